#pragma once

#include <QtGlobal>
#include <optional>

// How long a change of the screen holds back the presses and keys that were
// meant for what stood there before it, and on which controls. The guards
// (ClickGuard for the mouse, KeyGuard for the keyboard) ask these rules;
// the times are milliseconds.
namespace GuardMoment {

// What a guarded control does when it is pressed.
enum class Stakes {
    // It comes and goes under the pointer (a row that slides up, a pick):
    // only the second half of a double click is held back from it.
    plain,
    // It begins or ends something (a round, a phase, a run, the
    // preparation): a slow double click, and a press aimed at the control
    // that stood there a moment before, are held back from it too.
    startsOrEnds,
};

// The shortest moment a control that begins or ends something holds back
// presses: a slow double click (many users double-click buttons, some
// slowly).
inline constexpr int kSlowDoubleClickMs = 500;
// A key is on its way before the eye has taken in the change: what a
// person takes to stop a finger already moving, on top of the moment a
// press is held back.
inline constexpr int kStopKeyMs = 200;

// How long a control that came up after a click holds back presses.
int afterClick(Stakes stakes, int doubleClickInterval);
// How long Space and Return do nothing on a control the program has just
// moved the keyboard to.
int afterFocusMove(int doubleClickInterval);
// A move of the keyboard this soon after the user's own key or click is
// that input's answer (Space on Stay puts the keyboard on Pause), not a
// move the program made by itself.
inline constexpr int kAnswerMs = 100;

// Whether `at` falls less than `moment` after `since` (never before it).
bool within(qint64 since, qint64 at, int moment);
// Whether Space and Return are held back from a control the program moved
// the keyboard to at `movedAt`: only one that begins or ends something,
// only when the move was the program's own (it answers no key or click of
// the user's), and only for the moment after.
bool holdsKey(Stakes stakes, bool answersInput, qint64 movedAt, qint64 at, int doubleClickInterval);
// Whether a move of the keyboard at `movedAt` answers the user's last key
// or click, at `inputAt` (none yet: it does not).
bool answers(std::optional<qint64> inputAt, qint64 movedAt);
// Whether a press at `at` on a control that came up after a click at
// `since` is held back. A press aimed anew (away from the click before it)
// is the user's own on a plain control; on one that begins or ends
// something it is held back all the same.
bool holdsPress(Stakes stakes, qint64 since, qint64 at, bool aimedAnew, int doubleClickInterval);

} // namespace GuardMoment
