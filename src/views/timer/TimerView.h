#pragma once

#include "core/Models.h"
#include "model/RunModel.h"
#include "views/ink/ViewContext.h"
#include "views/timer/TimerFit.h"
#include "views/timer/TimerViewState.h"

#include <QWidget>
#include <optional>

class CompletionView;
class Crossfade;
class QScrollArea;
class QVBoxLayout;
class Reveal;
class RunningColumn;
class TimerHeader;

// The timer tab while a run exists: the header (back, the mode's name, the
// phase's name), the running column (RunningColumn: the face, the rounds
// line, the cards, the controls and the paused panel) and the foot with the ambience picker.
// A finished run shows the completion view in place of the running column;
// TimerFit fits either into the window. What shows follows TimerViewState;
// every button makes one call of the run model. The screen keeps no state
// of its own.
class TimerView : public QWidget
{
    Q_OBJECT
public:
    TimerView(RunModel &run, const ViewContext &context, QWidget *parent = nullptr);

    // The ambience picker at the foot of the screen (the shell's widget);
    // replaces one given before.
    void setAmbiencePicker(QWidget *picker);

    void refresh();
    // The clock moving on within a step: only the face and the digits follow it.
    void followClock();

    // A change of phase eases the whole screen, a change of state the
    // running column (its controls and the paused panel).
    static constexpr int kPhaseMs = 300;
    static constexpr int kStateMs = 250;
    Crossfade *screenFade() const { return m_screenFade; }
    Crossfade *controlsFade() const;
    Reveal *panelBox() const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The screen's body in its scroll area (alone in a still picture).
    void makeBody();
    void connectRun();
    // Tells the model whether the clock is in sight, and how finely.
    void reportClockInSight(bool inSight);
    // Takes the old look before a new phase or state shows, for the fade.
    void takeFades(const RunModel::Now &now, bool moves);
    // refresh() but for the column's fit and the fades it sets up.
    void showState();

    ViewContext m_context;
    RunModel &m_run;
    bool m_stale = false;
    bool m_refreshed = false;
    // A fade taken by showState, played once the new look is laid out.
    bool m_phaseFadeTaken = false;
    bool m_stateFadeTaken = false;
    Phase m_shownPhase = Phase::focus;
    int m_shownStep = 0;
    RunState m_shownState = RunState::idle;

    TimerHeader *m_header;
    RunningColumn *m_column;
    CompletionView *m_completion;
    Crossfade *m_screenFade;
    QWidget *m_body = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_foot = nullptr;
    QWidget *m_ambience = nullptr;
    std::optional<TimerFit> m_fit;
};
