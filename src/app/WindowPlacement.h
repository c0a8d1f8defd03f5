#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where the program's windows open, all in global coordinates of window
// frames (the desktop's decorations included) on a screen's available area
// (the screen less its panels).
//
// The main window opens centred, as large as it wants where the area has
// room and else as large as the area allows; its title bar is never off
// the area. The other windows (settings, history, glossary) open at the
// side of the main window that has more room (the right on a tie), top
// edges level, a gap apart where the room allows one, so that both stay
// in sight. Where neither side has room for the whole window, it opens
// over the main window, against the area's edge on the side with more
// room (the left on a tie, away from the main window's pin and footer
// buttons), covering as little of the main window as the area allows. One
// that would open exactly where another of them stands opens at the other
// side where that has room, else a step down and away from the main window,
// so that none hides another. No window reaches past the area.
namespace WindowPlacement {

constexpr int kGap = 12;
// How far a window steps from another that stands where it would open.
constexpr int kCascade = 28;

QPoint beside(const QRect &main, const QSize &window, const QRect &available);

// The width a window that wants `wanted` and can be as narrow as `least`
// (frames included) opens at beside the main window: narrowed to the
// larger room at its sides where that lets it stand beside instead of
// over it, else as wanted.
int besideWidth(const QRect &main, int wanted, int least, const QRect &available);

// beside(), or where one of `taken` (the top-left corners of the windows
// already open) stands there, the other side where it has room, else a
// step down and away from the main window (within the area) past them.
QPoint besideClear(const QRect &main, const QSize &window, const QRect &available, const QList<QPoint> &taken);

// The nearest top-left corner to `at` that keeps a window frame of `window`'s
// size within `available` (the corner itself, where the window is the larger).
QPoint within(QPoint at, const QSize &window, const QRect &available);

// The frame a window that wants a frame of `wanted` opens in: centred on
// the area, and no larger than it in either direction.
QRect centred(const QSize &wanted, const QRect &available);

// A frame brought wholly within the area: moved in, and where it is larger
// than the area cut at its right and bottom edges, so that its title bar
// stays in reach. A frame within the area already comes back as it is.
QRect fitted(const QRect &frame, const QRect &available);

} // namespace WindowPlacement
