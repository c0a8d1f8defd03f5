#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QMenu;
class QWidget;

// Where the program's menus open: inside the window of what opened them
// where they fit there, else on the screen (its available area), so that
// a menu opened near the window's edge does not run past it over another
// control when the window has room for it.
namespace MenuPlace {

// A menu opened by a button: under it, left edges level (above it where
// there is no room below). A button on a panel (a popover) opens its menu
// clear of the panel, within the window the panel belongs to (clearOf).
QPoint under(QMenu *menu, QWidget *anchor);
// A context menu opened at a point (global) in `widget`.
QPoint at(QMenu *menu, QPoint global, QWidget *widget);

// The rule, in global coordinates: a menu of `size` wanted at `at`, moved
// so that it stays within `window` where it fits there, else `screen`;
// where it would run past the bottom it opens upwards from `flipAt` (the
// anchor's top, or the point) when there is room there.
QPoint within(QPoint at, int flipAt, const QSize &size, const QRect &window, const QRect &screen);

// A menu of `size` opened from a button at `at` on `panel`, never over the
// panel: below it, else above it, else at its right, else at its left,
// level with the button, the first of these that fits within `window`,
// else the first that fits within `screen`; where none fits, within()
// (over the panel rather than off the screen).
QPoint clearOf(QPoint at, const QSize &size, const QRect &panel, const QRect &window, const QRect &screen);

} // namespace MenuPlace
