#include "app/WindowPlacement.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <tuple>

namespace WindowPlacement {

namespace {

// The room a window may take between the main window's frame and the
// area's edge at its right and at its left: all of it but the least gap.
int roomAt(bool right, const QRect &main, const QRect &available)
{
    const int between = right ? available.right() - main.right() : main.left() - available.left();
    return std::max(between - kLeastGap, 0);
}

// At that side of the main window, top edges level; the gap gives way
// first where the room is short (down to the least gap), and without room
// the window stands against the area's edge on that side, over the main
// window.
QPoint atSide(bool right, const QRect &main, const QSize &window, const QRect &available)
{
    const int gap = kLeastGap + std::clamp(roomAt(right, main, available) - window.width(), 0, kGap - kLeastGap);
    const QPoint at(right ? main.right() + 1 + gap : main.left() - gap - window.width(), main.top());
    return within(at, window, available);
}

// Whether two frames keep the least gap between them.
bool apart(const QRect &one, const QRect &other)
{
    return !one.adjusted(-kLeastGap, -kLeastGap, kLeastGap, kLeastGap).intersects(other);
}

// The side beside() takes.
bool rightFirst(const QRect &main, const QSize &window, const QRect &available)
{
    const int roomRight = roomAt(true, main, available);
    const int roomLeft = roomAt(false, main, available);
    // The side with more room; where neither has room, the left on a tie:
    // the main window's pin and its footer's buttons are at its right.
    if (window.width() <= std::max(roomRight, roomLeft))
        return roomRight >= roomLeft;
    return roomRight > roomLeft;
}

} // namespace

QPoint beside(const QRect &main, const QSize &window, const QRect &available)
{
    return atSide(rightFirst(main, window, available), main, window, available);
}

int besideWidth(const QRect &main, int wanted, int least, const QRect &available)
{
    const int room = std::max(roomAt(true, main, available), roomAt(false, main, available));
    return wanted > room && least <= room ? room : wanted;
}

namespace {

// The stretches across the area that none of `obstacles` takes in the band
// of rows [top, top + height) and the least gap above and below it, as
// their first and last columns.
QList<std::pair<int, int>> freeSpans(const QRect &available, int top, int height, const QList<QRect> &obstacles)
{
    const QRect band(available.left(), top - kLeastGap, available.width(), height + 2 * kLeastGap);
    QList<std::pair<int, int>> taken;
    for (const QRect &obstacle : obstacles)
        if (obstacle.intersects(band))
            taken.append({obstacle.left(), obstacle.right()});
    std::sort(taken.begin(), taken.end());
    QList<std::pair<int, int>> spans;
    int x = available.left();
    for (const auto &[left, right] : taken) {
        if (left > x)
            spans.append({x, left - 1});
        x = std::max(x, right + 1);
    }
    if (x <= available.right())
        spans.append({x, available.right()});
    return spans;
}

// The widest frame of `height`, `wanted` wide at the most and `least` at
// the least, that covers none of `obstacles`, nearest `first`; a gap from
// the obstacles beside it where the room allows. A free frame slid up until
// it meets an obstacle or the area's top stands in one of the bands tried,
// so none wider is missed.
std::optional<QRect> widestFree(const QRect &available, QSize wanted, int least, const QList<QRect> &obstacles,
                                QPoint first)
{
    const int height = wanted.height();
    QList<int> rows{available.top(), available.bottom() + 1 - height, first.y()};
    for (const QRect &obstacle : obstacles)
        for (const int gap : {kLeastGap, kGap})
            rows << obstacle.bottom() + 1 + gap << obstacle.top() - gap - height << obstacle.top();
    std::optional<QRect> best;
    auto better = [&first, &best](const QRect &frame) {
        if (!best)
            return true;
        if (frame.width() != best->width())
            return frame.width() > best->width();
        return (frame.topLeft() - first).manhattanLength() < (best->topLeft() - first).manhattanLength();
    };
    for (const int row : rows) {
        if (row < available.top() || row + height > available.bottom() + 1)
            continue;
        for (const auto &[left, right] : freeSpans(available, row, height, obstacles)) {
            // An obstacle at either end keeps the least gap from it.
            const bool leftTaken = left > available.left();
            const bool rightTaken = right < available.right();
            const int room = right - left + 1 - (leftTaken ? kLeastGap : 0) - (rightTaken ? kLeastGap : 0);
            if (room < least)
                continue;
            const int width = std::min(room, wanted.width());
            const int spareLeft = leftTaken ? std::min(kGap - kLeastGap, room - width) : 0;
            const int gapLeft = leftTaken ? kLeastGap + spareLeft : 0;
            const int gapRight = rightTaken ? kLeastGap + std::min(kGap - kLeastGap, room - width - spareLeft) : 0;
            const int x = std::clamp(first.x(), left + gapLeft, right + 1 - gapRight - width);
            const QRect frame(x, row, width, height);
            if (better(frame))
                best = frame;
        }
    }
    return best;
}

// Where a frame of `size` overlaps others, when it has to: where every title
// bar it covers keeps a grip's width in reach (where no place does, where
// the least of them keeps most), its corner a title bar's height and a gap
// below or above each window it covers and a step aside, nearest the first
// place beside the main window; clear of the main window first where a
// place is. Stepped down from the first and from each title bar (and along
// `row`), and at every column across.
QRect overlapping(const Opening &opening, const QSize &size, const QList<QRect> &inSight, std::optional<int> row)
{
    const QRect &main = opening.main;
    const QRect &available = opening.available;
    const QPoint first = beside(main, size, available);
    auto reach = [&](const QRect &frame) {
        int least = kTitleReach;
        for (const QRect &other : inSight) {
            const QRect title(other.left(), other.top(), other.width(), opening.titleBar);
            if (!title.intersects(frame))
                continue;
            const int uncovered = std::max(frame.left() - title.left(), title.right() - frame.right());
            least = std::min(least, std::max(uncovered, 0));
        }
        return least;
    };
    const int down = std::max(opening.titleBar, 1) + kGap;
    auto offset = [&](const QRect &frame) {
        int least = 2;
        for (const QRect &other : inSight)
            if (other.intersects(frame))
                least = std::min(least, int(std::abs(frame.top() - other.top()) >= down)
                                            + int(std::abs(frame.left() - other.left()) >= kStep));
        return least;
    };
    QList<int> rows{available.top(), available.bottom() + 1 - size.height()};
    if (row)
        rows << *row;
    for (int y = first.y(); y + size.height() <= available.bottom() + 1; y += down)
        rows << y;
    for (int y = first.y() - down; y >= available.top(); y -= down)
        rows << y;
    for (const QRect &other : inSight)
        rows << other.top() + opening.titleBar << other.top() + down << other.top() - size.height();
    // Where the room is too short for a title bar's height between them:
    // as much of the covered title bars as it leaves.
    auto below = [&](const QRect &frame) {
        int least = down;
        for (const QRect &other : inSight)
            if (other.intersects(frame))
                least = std::min(least, std::abs(frame.top() - other.top()));
        return least;
    };
    // A pinned main window would stand over the window and hide it.
    auto clearOfMain = [&](const QRect &frame) { return !opening.mainInSight || apart(main, frame); };
    QRect best(first, size);
    auto rank = [&](const QRect &frame) {
        return std::tuple(clearOfMain(frame), reach(frame), offset(frame), below(frame),
                          -(frame.topLeft() - first).manhattanLength());
    };
    auto bestRank = rank(best);
    for (const int y : rows)
        for (int x = available.left(); x + size.width() <= available.right() + 1; ++x) {
            const QRect frame(within(QPoint(x, y), size, available), size);
            const auto frameRank = rank(frame);
            if (frameRank > bestRank) {
                best = frame;
                bestRank = frameRank;
            }
        }
    return best;
}

} // namespace

QRect open(const Opening &opening)
{
    const QRect &main = opening.main;
    const QRect &available = opening.available;
    const QSize wanted = opening.wanted.boundedTo(available.size());
    const int least =
        opening.leastWidth > 0 && opening.leastWidth < wanted.width() ? opening.leastWidth : wanted.width();
    QSize size = wanted;
    size.setWidth(besideWidth(main, wanted.width(), least, available));

    // What it keeps clear of while it can: the others, and the main window
    // where it stands or stood (closed or minimised, it comes back there).
    QList<QRect> clearOf = opening.others;
    clearOf.prepend(main);
    auto isFree = [&](const QRect &frame) {
        return available.contains(frame) && std::all_of(clearOf.begin(), clearOf.end(), [&frame](const QRect &other) {
                   return apart(other, frame);
               });
    };

    // Beside the main window, then at its other side, each side narrowing
    // the window to its own room where it can be (a side a few pixels short
    // of the window's frame takes it narrowed).
    const bool right = rightFirst(main, size, available);
    const QPoint first = atSide(right, main, size, available);
    for (const bool side : {right, !right}) {
        const int room = roomAt(side, main, available);
        const QSize there(wanted.width() > room && least <= room ? room : wanted.width(), size.height());
        const QRect frame(atSide(side, main, there, available), there);
        if (isFree(frame))
            return frame;
    }
    // Then beside each of the others, top edges level.
    for (const QRect &other : opening.others)
        for (const QPoint at : {within(QPoint(other.right() + 1 + kGap, other.top()), size, available),
                                within(QPoint(other.left() - kGap - size.width(), other.top()), size, available)})
            if (isFree(QRect(at, size)))
                return QRect(at, size);
    // Else the widest free place, as wide as wanted where one is, nearest
    // the first: a free strip narrows the window as far as it can go before
    // it covers anything. The place of a main window out of sight is given
    // up only where nothing else is free.
    if (const auto free = widestFree(available, wanted, least, clearOf, first))
        return *free;
    QList<QRect> inSight = opening.others;
    if (opening.mainInSight)
        inSight.prepend(main);
    else if (const auto free = widestFree(available, wanted, least, inSight, first))
        return *free;
    // No free place: over the others, never over the main window where a
    // strip clear of it is left, narrowed to that strip.
    if (opening.mainInSight)
        if (const auto strip = widestFree(available, wanted, least, {main}, first))
            return overlapping(opening, strip->size(), inSight, strip->top());
    return overlapping(opening, size, inSight, std::nullopt);
}

QPoint within(QPoint at, const QSize &window, const QRect &available)
{
    // The top-left corner wins where the window is the larger.
    at.setX(std::max(available.left(), std::min(at.x(), available.right() + 1 - window.width())));
    at.setY(std::max(available.top(), std::min(at.y(), available.bottom() + 1 - window.height())));
    return at;
}

QRect centred(const QSize &wanted, const QRect &available)
{
    QRect frame(QPoint(0, 0), wanted.boundedTo(available.size()));
    frame.moveCenter(available.center());
    frame.moveTopLeft(within(frame.topLeft(), frame.size(), available));
    return frame;
}

QRect tiledFromTheMiddle(const QSize &wanted, const QRect &available)
{
    const QSize size = wanted.boundedTo(available.size());
    const int left = available.width() % (size.width() + 1) / 2;
    const int top = available.height() % (size.height() + 1) / 3;
    return {within(available.topLeft() + QPoint(left, top), size, available), size};
}

QRect fitted(const QRect &frame, const QRect &available)
{
    const QSize size = frame.size().boundedTo(available.size());
    return QRect(within(frame.topLeft(), size, available), size);
}

} // namespace WindowPlacement
