/*
 * Builds the popover's chooser for what a round is about: a title, an empty-state block, the
 * scrolling chooser list, a hairline and a footer button, stacked with no margins or spacing. The
 * list follows the run and takes `m_empty` for the state with nothing to choose, and each change
 * of what it shows resizes the picker. A chosen row is taken on the run before the picker asks to
 * close and reports the title. The footer asks to close before it shows the task list.
 */
#include "views/timer/TaskPicker.h"

#include "core/Kiv.h"
#include "core/L.h"
#include "model/RunModel.h"
#include "views/ink/InkButton.h"
#include "views/ink/TextBlock.h"
#include "views/ink/HairlineRule.h"
#include "views/timer/Padded.h"
#include "views/timer/TaskChooserView.h"

#include <QPainter>
#include <cmath>
#include <QVBoxLayout>

namespace {

// A text-and-symbol button whose label sits at its leading edge.
class LeadingButton : public InkButton
{
public:
    using InkButton::InkButton;

protected:
    void paintLabel(QPainter &painter, const QRectF &rect, const QColor &colour) override
    {
        // The label gets a box only as wide as its own size and never wider than the rect. For
        // example, a 60-wide label in a 200-wide rect is drawn in the 60 from the rect's left
        // edge.
        const double width = std::min(labelSize().width(), rect.width());
        InkButton::paintLabel(painter, QRectF(rect.left(), rect.top(), width, rect.height()), colour);
    }
};

} // namespace

TaskPicker::TaskPicker(RunModel &run, const ViewContext &context, QWidget *parent)
    : QWidget(parent)
    , m_run(run)
{
    setObjectName(QStringLiteral("timer.taskPicker"));
    // The width is fixed at 268 times the text scale, and the list's cap below uses the same
    // scale.
    setFixedWidth(int(std::round(268 * Kiv::scale())));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *title = TextBlock::label(L(QStringLiteral("何に向かうかを選ぶ")), Kiv::tracked(Kiv::font(12), 2, 0.24),
                                   Tone{Kiv::Colour::inkSoft}, this);
    title->setObjectName(QStringLiteral("timer.taskPicker.title"));
    Padded::add(column, title, QMargins(14, 12, 14, 8));

    m_empty = new QWidget(this);
    m_empty->setObjectName(QStringLiteral("timer.taskPicker.empty"));
    auto *empty = new QVBoxLayout(m_empty);
    empty->setContentsMargins(14, 0, 14, 12);
    empty->setSpacing(8);
    // Both captions break by phrase, so their lines wrap at phrase boundaries within the fixed
    // width.
    for (TextBlock *caption : {new TextBlock(L(QStringLiteral("まだありません")), Kiv::font(13, Kiv::Design::serif),
                                             Tone{Kiv::Colour::inkSoft}, m_empty),
                               new TextBlock(L(QStringLiteral("「作務」に書くと、ここから選べます。")), Kiv::font(12),
                                             Tone{Kiv::Colour::inkFaint}, m_empty)}) {
        caption->setBreaksByPhrase(true);
        empty->addWidget(caption);
    }
    column->addWidget(m_empty);

    m_list = new TaskChooserView(run, context, TaskChooserView::Look::picker, 240 * Kiv::scale(), this);
    m_list->setObjectName(QStringLiteral("timer.taskPicker.list"));
    m_list->setAccessibleName(L(QStringLiteral("何に向かうかを選ぶ")));
    column->addWidget(m_list);
    // The task is taken on the run first. The close request and the title report follow, in that
    // order.
    connect(m_list, &TaskChooserView::chosen, this, [this](const TodoItem &item) {
        m_run.take(item);
        emit dismissRequested();
        emit taken(item.title);
    });

    column->addWidget(new HairlineRule(this));

    InkLook look = InkLook::plain(Kiv::font(12), Tone{Kiv::Colour::indigo}, Tone{Kiv::Colour::indigo});
    look.symbol = Symbol::listBullet;
    look.symbolSize = 9 * Kiv::scale();
    look.padding = QMarginsF(14, 10, 14, 10);
    m_footer = new LeadingButton(L(QStringLiteral("作務を開く")), look, this);
    m_footer->setObjectName(QStringLiteral("timer.taskPicker.openTasks"));
    m_footer->setAccessibleDescription(L(QStringLiteral("作務から選ぶ")));
    m_footer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(m_footer);
    connect(m_footer, &QAbstractButton::clicked, this, &TaskPicker::openTasks);

    // This is connected before followRun(), so any listChanged() it emits already refits the
    // picker.
    connect(m_list, &TaskChooserView::listChanged, this, [this] { adjustSize(); });
    m_list->followRun(m_empty);
}

void TaskPicker::openTasks()
{
    // The close is asked for before the run switches to the task list.
    emit dismissRequested();
    m_run.showTasks();
}

void TaskPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Only the background is painted here; the children draw themselves over it.
    painter.fillRect(rect(), Kiv::paperRaised());
}
