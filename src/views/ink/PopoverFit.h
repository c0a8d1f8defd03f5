#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// How large a popover's sheet is and where it opens beside its anchor, in
// global coordinates, given the anchor's window and the screen's available
// area.
//
// A sheet opens as wide as its content wants where the window has room for
// that (less an inset at each side), else narrower, as wide as the window's
// room, its content wrapping; never narrower than the least its content
// can be, and never wider than the screen. It opens on the side of the
// anchor asked for where it fits within the window there, else on the
// other side where it fits there; where it fits on neither, on the side
// where it runs past the window by less. Across, it is centred on the
// anchor, moved within the window and kept off its edges by the inset
// where there is room for that; where it is wider than the window it
// covers the window and runs past its edges by no more than it must.
// Always within the screen.
namespace PopoverFit {

// The room kept between a sheet and its window's edges.
constexpr int kInset = 8;

// The width of a sheet whose content wants `wanted` and can be no
// narrower than `least`.
int width(int wanted, int least, const QRect &window, const QRect &screen);

// The top-left corner of a sheet of `size` opened on `edge` of `anchor`,
// `gap` away from it.
QPoint placement(const QRect &anchor, const QSize &size, const QRect &window, const QRect &screen, Qt::Edge edge,
                 int gap = 6);

} // namespace PopoverFit
