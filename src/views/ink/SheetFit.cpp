/*
 * Clamps a sheet's width to the window less both insets, and centres its frame along the window's
 * top edge.
 */
#include "views/ink/SheetFit.h"

#include <algorithm>

namespace SheetFit {

int width(int wanted, int window)
{
    // Asking for 500 in a 300-wide window gives 284; in a 10-wide window the result is 1.
    return std::max(1, std::min(wanted, window - 2 * kInset));
}

QRect frame(const QSize &window, int width, int height)
{
    const int w = std::min(width, std::max(1, window.width()));
    const int h = std::max(1, std::min(height, window.height() - kInset));
    return {(window.width() - w) / 2, 0, w, h};
}

} // namespace SheetFit
