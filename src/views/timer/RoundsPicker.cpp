#include "views/timer/RoundsPicker.h"

#include "core/Kiv.h"
#include "core/L.h"
#include "model/RunModel.h"
#include "views/ink/Announcer.h"
#include "views/ink/InkButton.h"
#include "views/ink/TextBlock.h"
#include "views/ink/HairlineRule.h"
#include "views/timer/Padded.h"
#include "views/timer/TaskChooserView.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
constexpr int kBarMargin = 16;
constexpr int kBarSpacing = 10;
// The list's height before it scrolls, and the least a short window leaves
// it (a few rows), before the text scale.
constexpr double kListHeight = 300;
constexpr double kLeastListHeight = 96;
} // namespace

RoundsPicker::RoundsPicker(RunModel &run, const ViewContext &context, QWidget *parent)
    : QWidget(parent)
    , m_run(run)
{
    setObjectName(QStringLiteral("timer.roundsPicker"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // It wraps where the sheet is narrower than its line.
    auto *title = new TextBlock(L(QStringLiteral("どれを回りますか")),
                                Kiv::tracked(Kiv::font(14, Kiv::Design::serif), 2, 0.24), Tone{Kiv::Colour::ink}, this);
    title->setBreaksByPhrase(true);
    title->setObjectName(QStringLiteral("timer.roundsPicker.title"));
    Padded::add(column, title, QMargins(16, 16, 16, 0));

    auto *explanation = new TextBlock(RoundsChoice::explanation(), Kiv::font(12), Tone{Kiv::Colour::inkFaint}, this);
    explanation->setObjectName(QStringLiteral("timer.roundsPicker.explanation"));
    explanation->setBreaksByPhrase(true);
    QSizePolicy natural(QSizePolicy::Preferred, QSizePolicy::Fixed);
    natural.setHeightForWidth(true);
    explanation->setSizePolicy(natural); // its full natural height, never more
    Padded::add(column, explanation, QMargins(16, 6, 16, 0));

    auto *empty = new TextBlock(L(QStringLiteral("まだありません。作務に書き出すと、ここから選べます。")),
                                Kiv::font(13, Kiv::Design::serif), Tone{Kiv::Colour::inkSoft}, this);
    empty->setBreaksByPhrase(true);
    m_empty = Padded::wrap(empty, QMargins(16, 16, 16, 16), this);
    m_empty->setObjectName(QStringLiteral("timer.roundsPicker.empty"));
    column->addWidget(m_empty);

    m_list = new TaskChooserView(run, context, TaskChooserView::Look::rounds, kListHeight * Kiv::scale(), this);
    m_list->setObjectName(QStringLiteral("timer.roundsPicker.list"));
    m_list->setAccessibleName(L(QStringLiteral("どれを回りますか")));
    m_list->setPositions([this](const QString &title) { return m_choice.position(title); });
    column->addWidget(m_list);
    connect(m_list, &TaskChooserView::chosen, this, [this](const TodoItem &item) {
        m_choice.toggle(item.title);
        refreshChoice();
        // The row's check is heard on the row; the count and length that
        // changed with it below are said.
        Announcer::of(this)->announce(m_choice.summary());
    });

    // A taller sheet keeps the bottom bar at its foot.
    column->addStretch(1);
    m_foot = new QWidget(this);
    m_foot->setObjectName(QStringLiteral("timer.roundsPicker.foot"));
    auto *footColumn = new QVBoxLayout(m_foot);
    footColumn->setContentsMargins(0, 0, 0, 0);
    footColumn->setSpacing(0);
    footColumn->addWidget(new HairlineRule(m_foot));

    // The bottom bar: the summary on the left, the buttons on the right; in
    // a narrow sheet the buttons go under the summary, and in the narrowest
    // one under each other (fitBar).
    m_bar = new QWidget(m_foot);
    m_bar->installEventFilter(this);
    m_barLayout = new QBoxLayout(QBoxLayout::LeftToRight, m_bar);
    m_barLayout->setContentsMargins(kBarMargin, 12, kBarMargin, 12);
    m_barLayout->setSpacing(kBarSpacing);
    m_summary = TextBlock::label(QString(), Kiv::font(12), Tone{Kiv::Colour::inkFaint}, m_bar);
    m_summary->setObjectName(QStringLiteral("timer.roundsPicker.summary"));
    m_barLayout->addWidget(m_summary, 1);
    m_buttons = new QBoxLayout(QBoxLayout::LeftToRight);
    m_buttons->setSpacing(kBarSpacing);
    m_buttons->addStretch(1);
    m_cancel = new InkButton(L(QStringLiteral("やめる")),
                             InkLook::plain(Kiv::font(12), Tone{Kiv::Colour::inkSoft}, Tone{Kiv::Colour::ink}), m_bar);
    m_cancel->setObjectName(QStringLiteral("timer.roundsPicker.cancel"));
    m_buttons->addWidget(m_cancel, 0, Qt::AlignRight);
    m_confirm = new InkButton(L(QStringLiteral("この順で回る")), InkLook(), m_bar);
    m_confirm->setObjectName(QStringLiteral("timer.roundsPicker.confirm"));
    m_buttons->addWidget(m_confirm, 0, Qt::AlignRight);
    m_barLayout->addLayout(m_buttons);
    footColumn->addWidget(m_bar);
    column->addWidget(m_foot);

    connect(m_cancel, &QAbstractButton::clicked, this, &RoundsPicker::dismissRequested);
    connect(m_confirm, &QAbstractButton::clicked, this, &RoundsPicker::confirm);

    connect(m_list, &TaskChooserView::listChanged, this, [this] { adjustSize(); });
    m_list->followRun(m_empty);
    refreshChoice();
}

void RoundsPicker::refreshChoice()
{
    m_summary->setText(m_choice.summary());
    const bool can = m_choice.canConfirm();
    const Tone tone = can ? Tone{Kiv::Colour::indigo} : Tone{Kiv::Colour::inkGhost};
    // The button draws its disabled state itself; the ghost ink already
    // says it, so the label keeps its full opacity.
    InkLook look = InkLook::plain(Kiv::font(14, Kiv::Design::serif), tone, tone);
    m_confirm->setLook(look);
    m_confirm->setEnabled(can);
    m_list->refreshMarks();
    fitBar();
}

void RoundsPicker::fitBar()
{
    const int buttons = m_cancel->sizeHint().width() + kBarSpacing + m_confirm->sizeHint().width();
    const int sideBySide = 2 * kBarMargin + m_summary->sizeHint().width() + kBarSpacing + buttons;
    const int under = 2 * kBarMargin + buttons;
    // Never wider than the buttons one under the other: the sheet decides.
    m_bar->setMinimumWidth(2 * kBarMargin + std::max(m_cancel->sizeHint().width(), m_confirm->sizeHint().width()));
    const int width = m_bar->width();
    const auto bar = width >= sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    const auto row = width >= under ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_barLayout->direction() != bar)
        m_barLayout->setDirection(bar);
    if (m_buttons->direction() != row)
        m_buttons->setDirection(row);
}

void RoundsPicker::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitBar();
}

bool RoundsPicker::eventFilter(QObject *watched, QEvent *event)
{
    // The bar in a sheet's foot follows the sheet's width.
    if (watched == m_bar && event->type() == QEvent::Resize)
        fitBar();
    return QWidget::eventFilter(watched, event);
}

void RoundsPicker::giveWay(int width, int room)
{
    // What stands above the list (and below it, while the bar is still
    // the picker's own) at this width, the list left out.
    const int others = layout()->totalHeightForWidth(width) - m_list->sizeHint().height();
    const double most = kListHeight * Kiv::scale();
    m_list->setMaxHeight(std::clamp(double(room - others), std::min(most, kLeastListHeight * Kiv::scale()), most));
}

void RoundsPicker::confirm()
{
    if (!m_choice.canConfirm())
        return;
    m_choice.confirm(m_run);
    emit dismissRequested();
}

void RoundsPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Kiv::paperRaised()); // a sheet's paper
}
