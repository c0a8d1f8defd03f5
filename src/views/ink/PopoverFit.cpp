#include "views/ink/PopoverFit.h"

#include <algorithm>

namespace PopoverFit {

namespace {

// One axis of the problem: the span of the anchor, the window and the
// screen along it, and the sheet's length.
struct Span
{
    int start;
    int end; // one past
};

Span along(const QRect &r, bool vertical)
{
    return vertical ? Span{r.top(), r.bottom() + 1} : Span{r.left(), r.right() + 1};
}

// The nearest start to `at` that keeps a length within `bounds`, or that
// covers `bounds` where the length is the larger.
int within(int at, int length, Span bounds)
{
    if (length <= bounds.end - bounds.start)
        return std::clamp(at, bounds.start, bounds.end - length);
    return std::clamp(at, bounds.end - length, bounds.start);
}

// Past `bounds` by how much, a length starting at `at`.
int overrun(int at, int length, Span bounds)
{
    return std::max(0, bounds.start - at) + std::max(0, at + length - bounds.end);
}

} // namespace

int width(int wanted, int least, const QRect &window, const QRect &screen)
{
    const QRect bounds = window & screen;
    int room = (bounds.isEmpty() ? screen.width() : bounds.width()) - 2 * kInset;
    int width = std::max(std::min(wanted, room), least);
    return std::min(width, screen.width());
}

QPoint placement(const QRect &anchor, const QSize &size, const QRect &window, const QRect &screen, Qt::Edge edge,
                 int gap)
{
    // Below or above the anchor (vertical), or beside it.
    const bool vertical = edge == Qt::BottomEdge || edge == Qt::TopEdge;
    const bool afterFirst = edge == Qt::BottomEdge || edge == Qt::RightEdge;
    const QRect inWindow = window & screen;
    const Span bounds = along(inWindow.isEmpty() ? screen : inWindow, vertical);
    const Span crossBounds = along(inWindow.isEmpty() ? screen : inWindow, !vertical);
    const Span screenAlong = along(screen, vertical);
    const Span screenAcross = along(screen, !vertical);
    const Span a = along(anchor, vertical);
    const Span across = along(anchor, !vertical);
    const int length = vertical ? size.height() : size.width();
    const int breadth = vertical ? size.width() : size.height();

    // Along: the side asked for where it fits, else the other where that
    // fits, else the side that runs past the window by less.
    const int after = a.end + gap;
    const int before = a.start - gap - length;
    const int overAfter = overrun(after, length, bounds);
    const int overBefore = overrun(before, length, bounds);
    int at = 0;
    if (afterFirst)
        at = overAfter <= overBefore ? after : before;
    else
        at = overBefore <= overAfter ? before : after;
    at = within(at, length, screenAlong);

    // Across: centred on the anchor, within the window (kInset off its
    // edges where it has room for that), then the screen.
    int cross = across.start + (across.end - across.start) / 2 - breadth / 2;
    const int inset = std::clamp((crossBounds.end - crossBounds.start - breadth) / 2, 0, kInset);
    cross = within(cross, breadth, Span{crossBounds.start + inset, crossBounds.end - inset});
    cross = within(cross, breadth, screenAcross);

    return vertical ? QPoint(cross, at) : QPoint(at, cross);
}

} // namespace PopoverFit
