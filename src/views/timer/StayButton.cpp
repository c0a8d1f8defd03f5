#include "views/timer/StayButton.h"

#include "model/RunModel.h"
#include "views/timer/TimerViewState.h"

StayButton::StayButton(RunModel &run, QWidget *parent)
    : DwellButton(QString(), parent)
    , m_run(run)
{
    setObjectName(QStringLiteral("timer.stayButton"));
    connect(this, &QAbstractButton::clicked, this, [this] {
        // A copy: the dwell stops the run, which refreshes this button.
        const QString title = m_title;
        if (!title.isEmpty())
            m_run.stay(title);
    });
    connect(&m_run, &RunModel::changed, this, &StayButton::refresh);
    refresh();
}

void StayButton::refresh()
{
    const TimerViewState state = TimerViewState::of(m_run);
    m_title = state.stayTitle.value_or(QString());
    setText(state.stayLabel);
    setToolTip(state.stayToolTip);
    updateGeometry();
    // Shown only inside its host (never as a window of its own).
    const bool shown = state.stayTitle.has_value();
    if (parentWidget() || !shown)
        setVisible(shown);
}
