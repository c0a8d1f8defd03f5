#pragma once

#include "views/timer/RunningFit.h"
#include "views/timer/TimerViewState.h"

#include <QRect>
#include <QSize>
#include <optional>

class CompletionView;
class QScrollArea;
class QSpacerItem;
class QVBoxLayout;
class QWidget;
class RunningColumn;

// Fits the timer screen's running column (or the completion in its place)
// into the room the scroll area leaves under the header and above the
// foot: the column gives way as RunningFit tells, and only then does the
// screen scroll. The column as last laid out is kept, so that nothing is
// laid out again where neither it nor the room has changed.
class TimerFit
{
public:
    // What the screen is made of: `body` holds the header, the top gap, the
    // column, the completion, the bottom gap and the foot.
    struct Screen
    {
        QWidget *screen = nullptr;
        QWidget *body = nullptr;
        QScrollArea *scroll = nullptr; // none in a still picture
        QWidget *header = nullptr;
        QVBoxLayout *foot = nullptr;
        QSpacerItem *topGap = nullptr;
        QSpacerItem *bottomGap = nullptr;
        RunningColumn *column = nullptr;
        CompletionView *completion = nullptr;
    };

    explicit TimerFit(const Screen &screen);

    // Lays the column out for the room the scroll area has, from what it
    // holds measured at the scroll area's width; does nothing where neither
    // has changed since the last time. The sitting's column places the
    // controls, and every other look stands pinned to it.
    void fit();
    // Lays the column out now, as it stands.
    void settle();

private:
    void apply(const RunningFit::Layout &layout, int width);
    // The completion in place of the column: centred, clear of where the
    // sitting's controls stand.
    void placeCompletion();
    // The column's fit forgotten: the completion shows in its place.
    void forgetColumn();
    // The room under the header and above the foot, and the completion's
    // height at the full width (0 while it is hidden).
    int completionRoom() const;
    int completionHeight() const;
    // The completion `top` below the header, the gap below it as large as
    // the room leaves it.
    void placeCompletionAt(int top, int room);
    // The completion as it stands placed `centred`: its height, where its
    // ways on stand from the gap above it, and its circle and the room the
    // circle takes.
    struct Standing
    {
        int height = 0;
        int offset = 0;
        QRect actions;
        bool markShown = false;
        int markRoom = 0;
    };
    Standing standingAt(int centred, int height) const;
    // The completion in a room, its ways on (`actions`, from the top of
    // the room with the completion at its top) and where the sitting's
    // controls stand, in the body.
    struct Clear
    {
        int room = 0;
        int height = 0;
        QRect actions;
        int pauseTop = 0;
        int pauseBottom = 0;
        int edge = 0; // the least paper left between it and the room's top and bottom
        // Its height and its ways on with the circle or without.
        void take(const Standing &standing, bool mark);
    };
    Clear clearOfControls(int room) const;
    // Where the room is too short: at its top, or below the controls'
    // place, the screen scrolling to it.
    void placeCompletionScrolled(const Clear &clear);
    // The gap above the completion that leaves its ways on clear of the
    // controls' place: centred where they are clear, else moved up or
    // down just clear of it; none where the room has no such place.
    static std::optional<int> clearTop(const Clear &clear);
    // The scroll area's view as it is without a scroll bar, whether one
    // shows now or not, and the width a bar takes.
    QSize viewWithoutBar() const;
    int barWidth() const;
    // Shows the scroll bar where the screen scrolls, and only there.
    void showBar(bool scrolls);

    Screen m_screen;
    // The column as last laid out: what it held, in what room, at which
    // level, and for which look (a window dragged about a height keeps the
    // level it settled at, RunningFit::settle; a new look starts afresh).
    RunningFit::Column m_measured;
    RunningFit::Column m_measuredSit;
    int m_room = -1;
    QSize m_window; // the window's size at the last fit
    std::optional<RunningFit::Level> m_level;
    std::optional<TimerViewState::Face> m_levelLook;
    bool m_fitting = false;
};
