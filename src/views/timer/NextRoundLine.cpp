/*
 * Shows a caption over the next round's title, both centred. On every RunModel::changed it
 * recomputes TimerViewState, sets the title and shows or hides the whole line according to whether
 * a next round exists.
 */
#include "views/timer/NextRoundLine.h"

#include "core/Kiv.h"
#include "core/L.h"
#include "model/RunModel.h"
#include "views/ink/TextBlock.h"
#include "views/timer/TimerViewState.h"

#include <QVBoxLayout>
#include <cmath>

NextRoundLine::NextRoundLine(RunModel &run, QWidget *parent)
    : QWidget(parent)
    , m_run(run)
    , m_caption(TextBlock::label(L(QStringLiteral("次の作務")), Kiv::tracked(Kiv::font(12), 2.0, 0.24),
                                 {Kiv::Colour::inkFaint}))
    , m_title(TextBlock::label(QString(), Kiv::font(15, Kiv::Design::serif), {Kiv::Colour::ink}))
{
    setObjectName(QStringLiteral("timer.nextRoundLine"));
    m_caption->setObjectName(QStringLiteral("timer.nextRoundCaption"));
    m_title->setObjectName(QStringLiteral("timer.nextRoundTitle"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The gap follows the text scale, for example 6 at scale 1.5.
    column->setSpacing(int(std::lround(4 * Kiv::scale())));
    for (TextBlock *label : {m_caption, m_title}) {
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
    }
    connect(&m_run, &RunModel::changed, this, &NextRoundLine::refresh);
    refresh();
}

QString NextRoundLine::title() const
{
    return m_title->text();
}

void NextRoundLine::refresh()
{
    const TimerViewState state = TimerViewState::of(m_run);
    // With no next round the title is emptied as well as hidden, so title() then returns an empty
    // string.
    m_title->setText(state.nextRoundTitle.value_or(QString()));
    // Shown only inside its host (never as a window of its own).
    const bool shown = state.nextRoundTitle.has_value();
    // Without a parent the line can still be hidden, but it is never shown, since that would open
    // it as a window.
    if (parentWidget() || !shown)
        setVisible(shown);
}
