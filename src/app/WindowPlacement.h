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
// edges level, a gap apart where the room allows one and a pixel at the
// least, so that both stay in sight; one a little too wide for a side is narrowed to that side's room
// where it can be. They keep clear of one another and of the main window
// while it is in sight: where that side is taken, at the main window's
// other side, then beside another of them, then at the free place nearest
// the first, then in the widest free strip left, narrowed to it as far as
// the window's least width allows; the same where the main window stands
// closed or minimised (it is no obstacle then). Only where no free place
// is left at the least width do they overlap, and then never over the main
// window while a place clear of it is left (pinned, it would stand over
// them; it is what the user works in): over another of them, narrowed to
// the widest strip clear of the main window as far as need be. Where no
// such place is left either, at the place nearest the first (where neither
// side has room, over the main window against the area's edge on the side
// with more room, the left on a tie, away from its pin and footer buttons).
// Where they overlap, every title bar they cover keeps a grip's width in
// reach and their corners stand a title bar's height and a gap above or
// below the others', and a step aside, as far as the room allows. No
// window reaches past the area.
namespace WindowPlacement {

constexpr int kGap = 12;
// The least room kept between two windows where they need not overlap:
// at a fractional scale, frames that meet at a logical pixel's edge share
// a column or a row of the screen's pixels.
constexpr int kLeastGap = 1;
// How far aside a window stands from one it has to overlap, at the least.
constexpr int kStep = 32;
QPoint beside(const QRect &main, const QSize &window, const QRect &available);

// The width a window that wants `wanted` and can be as narrow as `least`
// (frames included) opens at beside the main window: narrowed to the
// larger room at its sides where that lets it stand beside instead of
// over it, else as wanted.
int besideWidth(const QRect &main, int wanted, int least, const QRect &available);

// One of the other windows about to open, and what stands where it opens.
struct Opening
{
    // The main window's frame: where it stands, or where it stood while it
    // is closed or minimised.
    QRect main;
    // Shown and not minimised: a window to keep clear of.
    bool mainInSight = true;
    // The frames of the program's other windows in sight.
    QList<QRect> others;
    // The screen's available area.
    QRect available;
    // The window's frame as it wants it (no larger than the area), and the
    // narrowest it can be (the wanted width where it is fixed).
    QSize wanted;
    int leastWidth = 0;
    // The height of the desktop's title bars.
    int titleBar = 24;
};

// How much of a covered window's title bar stays in reach, at the least,
// where windows have to overlap: enough to grab it.
constexpr int kTitleReach = 120;

// The frame the window opens in.
QRect open(const Opening &opening);

// The nearest top-left corner to `at` that keeps a window frame of `window`'s
// size within `available` (the corner itself, where the window is the larger).
QPoint within(QPoint at, const QSize &window, const QRect &available);

// The frame a window that wants a frame of `wanted` opens in: centred on
// the area, and no larger than it in either direction.
QRect centred(const QSize &wanted, const QRect &available);

// Where GNOME's mutter puts a program's first window on Wayland, where the
// program may not place it: as if windows of its size tiled the area from
// its middle out (what a row of them leaves over shared at the left and
// the right, a third of what a column leaves over above), whole on the
// area.
QRect tiledFromTheMiddle(const QSize &wanted, const QRect &available);

// A frame brought wholly within the area: moved in, and where it is larger
// than the area cut at its right and bottom edges, so that its title bar
// stays in reach. A frame within the area already comes back as it is.
QRect fitted(const QRect &frame, const QRect &available);

} // namespace WindowPlacement
