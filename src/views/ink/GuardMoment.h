#pragma once

#include <QPointF>
#include <QtGlobal>
#include <optional>

// The rules of what a press or a key may act on: what the user saw. A
// control that came, moved or changed what it does under a pointer held
// still takes no press there until the pointer moves or a moment has
// passed; a press after the pointer moved is the user's own, at once. The
// same for Space and Return on a control the program put under the
// keyboard. HandGuard watches the screen and asks these; the times are
// milliseconds on the program's clock.
namespace GuardMoment {

// How long a change under a still pointer, or under the keyboard, holds
// back a press or a key: the time to see that something else stands there
// (browsers hold the buttons of a permission prompt as long, for the same
// reason).
inline constexpr int kSeeMs = 1000;

// Whether `at` falls less than `moment` after `since` (never before it).
bool within(qint64 since, qint64 at, int moment);
// Whether the pointer at `to` has left `from`: a hand held still strays by
// a few pixels (the desktop's double-click distance, `stray`), a hand that
// aims goes further.
bool moved(const QPointF &from, const QPointF &to, int stray);
// Whether a press at `at`, with the pointer still since the user last
// aimed, is held back: what stands under it changed at `changedAt` (none:
// it is what the user aimed at). Held for the moment after the change, and
// always when it is the second press of a double click (the press before
// at `pressBefore`, within the desktop's double-click interval) whose first
// press came before the change: a double click is one act.
bool holdsPress(std::optional<qint64> changedAt, qint64 at, std::optional<qint64> pressBefore, int doubleClickInterval);
// Whether Space or Return at `at` is held back from the control under the
// keyboard, which the program put there or changed at `changedAt` (none:
// the user put the keyboard there and it still does what it did).
bool holdsKey(std::optional<qint64> changedAt, qint64 at);

} // namespace GuardMoment
