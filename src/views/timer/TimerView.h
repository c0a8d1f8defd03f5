#pragma once

#include "core/Models.h"
#include "views/ink/ViewContext.h"
#include "views/timer/RhythmPlan.h"
#include "views/timer/RunningFit.h"
#include "views/timer/TimerViewState.h"

#include <QWidget>
#include <array>
#include <optional>
#include <utility>
#include <vector>

class BackButton;
class ClockDigits;
class CompleteTaskButton;
class CompletionView;
class Crossfade;
class EncoreButton;
class IncenseView;
class KinhinView;
class PrimaryButton;
class PutDownButton;
class QGridLayout;
class QLayout;
class QScrollArea;
class QSpacerItem;
class QVBoxLayout;
class QuietButton;
class Reveal;
class RhythmView;
class RingView;
class RunModel;
class StayButton;
class TaskTitleField;
class TextBlock;

// The timer tab while a run exists: the header (back, the mode's name, the
// phase's name), the face with its clock, the rounds line (the round's
// title field, or in a rounds walk the next task and the stay button), the
// day's three-minds card in focus, the rhythm strip, the controls (reset,
// begin/pause/resume, next) and, while paused and through every break, the
// panel with let go, mark done and one more sitting. A finished run shows
// the completion view in place of the running column. What shows follows
// TimerViewState; every button makes one call of the run model. The screen keeps no state of its own.
class TimerView : public QWidget
{
    Q_OBJECT
public:
    TimerView(const ViewContext &context, QWidget *parent = nullptr);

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
    Crossfade *controlsFade() const { return m_controlsFade; }
    Reveal *panelBox() const { return m_panelBox; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Tells the model whether the clock is in sight, and how finely.
    void reportClockInSight(bool inSight);
    // The phase's name in the header: centred, clear of the bar.
    void placeTitle();
    // The ring sized to hold the clock laid on it, drawn in `font` (or
    // smaller, as far as the narrowest window needs).
    void fitRingToClock(const QFont &font);
    // The day's three-minds card shown under the focus clock.
    QWidget *makeIsshinCard();
    // The face of this look, shown or (in a short window) gone.
    void placeFace(TimerViewState::Face face, bool largeClock, bool gone);
    // Lays the column out for the room the scroll area has (RunningFit),
    // from what it holds measured at the scroll area's width; does nothing
    // where neither has changed since the last time. The sitting's column
    // places the controls, and every other look stands pinned to it.
    void fitColumn();
    // The column of this run's sitting, paused (whatever shows now), and
    // of the look that shows now.
    RunningFit::Column measureSit(int width) const;
    RunningFit::Column measureColumn(int width) const;
    // The sitting's clock on the ring: at its own size where the ring has
    // room, drawn smaller (never below the default text's) to fit a ring of
    // `side`; and the ring's heights for it.
    QFont ringClockFont(int side) const;
    QString sitClockText() const;
    RunningFit::Face ringFace() const;
    void applyLayout(const RunningFit::Layout &layout);
    // The completion in place of the column: centred, clear of where the
    // sitting's controls stand.
    void placeCompletion();
    // Lays the column out now, as it stands.
    void settleColumn();
    // Shows or hides the rows that a look wants and the layout leaves.
    void showRows();
    // refresh() but for the column's fit and the fades it sets up.
    void showState();

    ViewContext m_context;
    RunModel *m_run;
    // The column as last laid out: what it held, in what room, at which
    // level, and for which look (a window dragged about a height keeps the
    // level it settled at, RunningFit::settle; a new look starts afresh).
    RunningFit::Column m_measured;
    RunningFit::Column m_measuredSit;
    int m_fitRoom = -1;
    std::optional<RunningFit::Level> m_level;
    std::optional<TimerViewState::Face> m_levelLook;
    RunningFit::Layout m_layout;
    bool m_fitting = false;
    // The rows of the column under the face, in RunningFit's order: the box
    // that shows and hides the row and the layout whose top margin is the
    // gap above it (the clock and the break's note are placed with the face).
    struct FitRow
    {
        QWidget *box;
        QLayout *layout;
    };
    std::vector<FitRow> m_fitRows;
    QSpacerItem *m_topGap = nullptr;
    QSpacerItem *m_bottomGap = nullptr;
    QWidget *m_body = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_roundsLine = nullptr;
    QWidget *m_helpRow = nullptr;
    bool m_wantsIsshin = false;
    bool m_wantsRhythm = false;
    bool m_wantsEncore = false;
    TimerViewState::Face m_sitFace = TimerViewState::Face::incense;
    bool m_placedGone = false;
    bool m_stale = false;
    bool m_refreshed = false;
    // A fade taken by showState, played once the new look is laid out.
    bool m_phaseFadeTaken = false;
    bool m_stateFadeTaken = false;

    // Header.
    QWidget *m_header;
    BackButton *m_back;
    TextBlock *m_modeName;
    TextBlock *m_title;

    // The running column.
    QWidget *m_column;
    QGridLayout *m_faceGrid;
    IncenseView *m_incense;
    RingView *m_ring;
    KinhinView *m_kinhin;
    QWidget *m_clock;
    QGridLayout *m_onRing;
    ClockDigits *m_digits;
    TextBlock *m_instruction;
    TextBlock *m_note;
    std::optional<TimerViewState::Face> m_placedFace;
    std::optional<bool> m_placedLarge;
    QWidget *m_next;
    StayButton *m_stay;
    TaskTitleField *m_titleField;
    QWidget *m_isshin;
    QWidget *m_isshinRow;
    RhythmView *m_rhythm;
    QWidget *m_rhythmRow;
    std::optional<RhythmPlan> m_shownPlan;
    QuietButton *m_reset;
    PrimaryButton *m_primary;
    QuietButton *m_nextPhase;
    QWidget *m_panel;
    Reveal *m_panelBox;
    Crossfade *m_controlsFade;
    Crossfade *m_screenFade;
    Phase m_shownPhase = Phase::focus;
    int m_shownStep = 0;
    RunState m_shownState = RunState::idle;
    TextBlock *m_help;
    QWidget *m_putDownRow;
    PutDownButton *m_putDown;
    CompleteTaskButton *m_complete;
    QWidget *m_encoreRow;
    EncoreButton *m_encore;
    TextBlock *m_encoreLine;
    std::array<TextBlock *, 2> m_encoreLineTwins{};
    QVBoxLayout *m_panelLayout = nullptr;
    QWidget *m_encoreSlot = nullptr;

    CompletionView *m_completion;
    QVBoxLayout *m_foot;
    QWidget *m_ambience = nullptr;
};
