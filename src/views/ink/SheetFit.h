#pragma once

#include <QRect>
#include <QSize>

// Where a sheet stands in the window it belongs to, in the window's own
// coordinates. A sheet hangs from the window's top edge, centred across
// it, as wide as it would like where the window has room for that (less
// an inset at each side), else as wide as that room; as tall as its
// content, but ending an inset above the window's bottom (its content
// scrolls there). Its place depends on the window and the width it would
// like only, never on its content: a sheet whose content grows or changes
// stays where it stands and grows downwards.
namespace SheetFit {

// The room kept between a sheet and its window's sides and bottom.
constexpr int kInset = 8;

// The width of a sheet that would like `wanted` in a window `window` wide.
int width(int wanted, int window);

// The frame of a sheet `width` wide whose content is `height` tall in a
// window of `window`'s size.
QRect frame(const QSize &window, int width, int height);

} // namespace SheetFit
