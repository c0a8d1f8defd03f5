/*
 * Lays out the close of a finished run as one centred column and keeps it in step with the run
 * model. The constructor builds the widgets once, wires the three buttons to RunModel calls and
 * calls refresh on every change of the model; refresh shows, hides and fills them from
 * CompletionContent. The host reads actionsArea and markRoom and may hide the brush circle with
 * setMarkShown to fit a short window.
 */
#include "views/timer/CompletionView.h"

#include "model/RunModel.h"
#include "views/ink/EnsoMark.h"
#include "views/ink/FlowLayout.h"
#include "views/ink/TextBlock.h"
#include "views/timer/AgainButton.h"
#include "views/timer/CompleteTaskButton.h"
#include "views/timer/CompletionContent.h"
#include "views/timer/PutDownButton.h"
#include "views/timer/RoundsDwellList.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

CompletionView::CompletionView(RunModel &run, QWidget *parent)
    : QWidget(parent)
    , m_run(run)
    , m_mark(new EnsoMark(84, 1.0, Tone{Kiv::Colour::indigo}))
    , m_thanks(
          TextBlock::label(QString(), Kiv::tracked(Kiv::font(16, Kiv::Design::serif), 2.0, 0.24), {Kiv::Colour::ink}))
    , m_title(TextBlock::label(QString(), Kiv::font(13, Kiv::Design::serif), {Kiv::Colour::inkSoft}))
    , m_rounds(new RoundsDwellList(run))
    , m_mode(TextBlock::label(QString(), Kiv::font(12), {Kiv::Colour::inkFaint}))
    , m_again(new AgainButton)
    , m_putDown(new PutDownButton)
    , m_complete(new CompleteTaskButton)
{
    setObjectName(QStringLiteral("timer.completion"));
    m_thanks->setObjectName(QStringLiteral("timer.completionThanks"));
    m_title->setObjectName(QStringLiteral("timer.completionTitle"));
    m_mode->setObjectName(QStringLiteral("timer.completionMode"));
    // Centred text within the full width, so lines that wrap stay centred too.
    for (TextBlock *label : {m_thanks, m_title, m_mode})
        label->setAlignment(Qt::AlignCenter);

    // The title line keeps 24 px from the sides.
    auto *titleRow = new QWidget;
    auto *titleLayout = new QHBoxLayout(titleRow);
    titleLayout->setContentsMargins(24, 0, 24, 0);
    titleLayout->addWidget(m_title);

    // The ways on, centred in a row 14 apart, clear of the sides as the
    // title line is; where the row is too narrow for them (a large text
    // size), those that do not fit go on to a line of their own.
    auto *actions = new FlowLayout(14);
    // Each line of buttons is centred, not packed to the left, whether they all fit on one line or
    // wrap.
    actions->setCentred(true);
    actions->setContentsMargins(24, 14, 24, 0);
    actions->addWidget(m_again);
    actions->addWidget(m_putDown);
    actions->addWidget(m_complete);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The stretches above and below share any spare height, so the column stays centred top to
    // bottom.
    column->addStretch();
    column->addWidget(m_mark, 0, Qt::AlignHCenter);
    // Adds 2 to the column's gap between the brush circle and the thanks.
    column->addSpacing(2);
    column->addWidget(m_thanks);
    column->addWidget(titleRow);
    column->addWidget(m_rounds);
    column->addWidget(m_mode);
    column->addLayout(actions);
    column->addStretch();
    // Kept so refresh can hide the whole row, margins included, and not just its label.
    m_titleRow = titleRow;

    connect(m_again, &QAbstractButton::clicked, this, [this] { m_run.again(); });
    connect(m_putDown, &QAbstractButton::clicked, this, [this] { m_run.putDown(); });
    connect(m_complete, &QAbstractButton::clicked, this, [this] { m_run.completeSelectedTask(); });
    // Every model change refills the view; refresh itself ignores the changes that leave no mode.
    connect(&m_run, &RunModel::changed, this, &CompletionView::refresh);
    // Fills the view once at construction, before any change arrives.
    refresh();
}

QRect CompletionView::actionsArea() const
{
    QRect area;
    // The union of the visible buttons' rectangles in this widget's coordinates; with none visible
    // the result is an empty QRect.
    for (const QWidget *button : {static_cast<const QWidget *>(m_again), static_cast<const QWidget *>(m_putDown),
                                  static_cast<const QWidget *>(m_complete)})
        if (button->isVisibleTo(this))
            area |= QRect(button->mapTo(this, QPoint(0, 0)), button->size());
    return area;
}

void CompletionView::setMarkShown(bool shown)
{
    // Only an actual change reaches setVisible, so a repeated call does not touch the layout.
    if (shown != markShown())
        m_mark->setVisible(shown);
}

bool CompletionView::markShown() const
{
    // isHidden reports the mark's own flag, not its ancestors': the mark counts as shown even
    // while the whole view is hidden.
    return !m_mark->isHidden();
}

int CompletionView::markRoom() const
{
    // The mark's height plus the column's spacing after it: what the column gains when the mark is
    // hidden.
    return m_mark->sizeHint().height() + layout()->spacing();
}

void CompletionView::refresh()
{
    const std::optional<CompletionContent> content = CompletionContent::of(m_run);
    // Without a mode the view is on its way out; it keeps what it showed.
    if (!content)
        return;
    m_thanks->setText(content->thanks, content->thanksSaid);
    m_title->setText(content->titleLine.value_or(QString()));
    // Hidden after a rounds run, where the title line gives way to the rounds list.
    m_titleRow->setVisible(content->titleLine.has_value());
    m_rounds->setVisible(content->showsRoundsList);
    m_mode->setText(content->modeName);
    m_again->setVisible(content->again.visible);
    m_putDown->setVisible(content->putDown.visible);
    m_complete->setVisible(content->complete.visible);
    // The tool tip is set whether or not the button is visible, so it is ready when a linked task
    // brings it back.
    m_complete->setToolTip(content->complete.toolTip);
}
