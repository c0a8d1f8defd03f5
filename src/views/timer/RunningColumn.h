#pragma once

#include "model/RunModel.h"
#include "views/ink/ViewContext.h"
#include "views/timer/RhythmPlan.h"
#include "views/timer/RunningFit.h"
#include "views/timer/TimerViewState.h"

#include <QWidget>
#include <optional>
#include <vector>

class QLayout;
class RhythmView;
class StayButton;
class TaskTitleField;
class TimerControls;
class TimerFace;

// The timer screen's running column: the face with its clock, the rounds
// line (the round's title field, or in a rounds walk the next task and the
// stay button), the day's three-minds card in focus, the rhythm strip, and
// the controls with the panel below them. It shows a look of the run,
// tells RunningFit what its rows take, and lays them out as told.
class RunningColumn : public QWidget
{
    Q_OBJECT
public:
    RunningColumn(RunModel &run, const ViewContext &context, QWidget *parent = nullptr);

    // The look `s` of the run at `now`; `kept` is the paused look, whose
    // panel's room is kept in every state of the phase.
    void show(const TimerViewState &s, const TimerViewState &kept, const TimerViewState::Inputs &inputs,
              const RunModel::Now &now);
    // The clock moving on within a step: only the face and the digits follow it.
    void followClock(const RunModel::Tick &now);

    // The column of this run's sitting, paused (whatever shows now), and
    // of the look that shows now, at `width`.
    RunningFit::Column measureSit(int width) const;
    RunningFit::Column measureColumn(int width) const;
    // The rows as a layout gives them way.
    void applyLayout(const RunningFit::Layout &layout, int width);

    // The sitting's look of this run (the ring or the incense), which
    // places the controls for every look.
    TimerViewState::Face sitFace() const { return m_sitFace; }
    TimerFace *face() const { return m_face; }
    TimerControls *controls() const { return m_controls; }
    StayButton *stay() const { return m_stay; }

private:
    void makeRoundsLine(RunModel &run, const ViewContext &context);
    void makeAsides(RunModel &run, const ViewContext &context);
    // Shows or hides the rows that a look wants and the layout leaves.
    void showRows();
    void showStrip(const std::optional<RhythmPlan> &strip);

    TimerFace *m_face;
    QWidget *m_roundsLine = nullptr;
    QWidget *m_next = nullptr;
    StayButton *m_stay = nullptr;
    QWidget *m_stayRow = nullptr;
    TaskTitleField *m_titleField = nullptr;
    QWidget *m_isshin = nullptr;
    QWidget *m_isshinRow = nullptr;
    RhythmView *m_rhythm = nullptr;
    QWidget *m_rhythmRow = nullptr;
    TimerControls *m_controls = nullptr;
    // The layouts of the rows under the face, in RunningFit's order, whose
    // top margin is the gap above the row (the clock and the break's note
    // are placed with the face).
    std::vector<QLayout *> m_rowLayouts;
    RunningFit::Layout m_layout;
    std::optional<RhythmPlan> m_shownPlan;
    TimerViewState::Face m_sitFace = TimerViewState::Face::incense;
    bool m_wantsStay = false;
    bool m_wantsIsshin = false;
    bool m_wantsRhythm = false;
};
