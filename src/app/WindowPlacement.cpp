#include "app/WindowPlacement.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <tuple>

namespace WindowPlacement {

namespace {

// The room between the main window's frame and the area's edge at its right
// and at its left.
int roomAt(bool right, const QRect &main, const QRect &available)
{
    return right ? available.right() - main.right() : main.left() - available.left();
}

// At that side of the main window, top edges level; the gap gives way
// first where the room is short, and without room the window stands
// against the area's edge on that side, over the main window.
QPoint atSide(bool right, const QRect &main, const QSize &window, const QRect &available)
{
    const int gap = std::clamp(roomAt(right, main, available) - window.width(), 0, kGap);
    const QPoint at(right ? main.right() + 1 + gap : main.left() - gap - window.width(), main.top());
    return within(at, window, available);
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

QRect open(const Opening &opening)
{
    const QRect &main = opening.main;
    const QRect &available = opening.available;
    const QSize wanted = opening.wanted.boundedTo(available.size());
    const int least =
        opening.leastWidth > 0 && opening.leastWidth < wanted.width() ? opening.leastWidth : wanted.width();
    QSize size = wanted;
    size.setWidth(besideWidth(main, wanted.width(), least, available));

    QList<QRect> inSight = opening.others;
    if (opening.mainInSight)
        inSight.prepend(main);
    auto isFree = [&](QPoint at) {
        const QRect frame(at, size);
        return available.contains(frame) && std::none_of(inSight.begin(), inSight.end(), [&frame](const QRect &other) {
                   return other.intersects(frame);
               });
    };

    // Beside the main window (where it stands or stood), then at its other
    // side, each side narrowing the window to its own room where it can be
    // (a side a few pixels short of the window's frame takes it narrowed).
    const bool right = rightFirst(main, size, available);
    const QPoint first = atSide(right, main, size, available);
    for (const bool side : {right, !right}) {
        const int room = roomAt(side, main, available);
        const QSize there(wanted.width() > room && least <= room ? room : wanted.width(), size.height());
        const QRect frame(atSide(side, main, there, available), there);
        if (available.contains(frame) && std::none_of(inSight.begin(), inSight.end(), [&frame](const QRect &other) {
                return other.intersects(frame);
            }))
            return frame;
    }
    // Then beside each of the others, top edges level.
    QList<QPoint> places;
    for (const QRect &other : opening.others) {
        places << within(QPoint(other.right() + 1 + kGap, other.top()), size, available)
               << within(QPoint(other.left() - kGap - size.width(), other.top()), size, available);
    }
    for (const QPoint at : places)
        if (isFree(at))
            return QRect(at, size);

    // Else the free place nearest the first. A free frame slid up and then
    // left until it meets an edge stands at one of these corners, so none
    // is missed.
    QList<int> xs{available.left(), available.right() + 1 - size.width()};
    QList<int> ys{available.top(), available.bottom() + 1 - size.height(), main.top()};
    for (const QRect &other : inSight) {
        for (int gap : {0, kGap}) {
            xs << other.right() + 1 + gap << other.left() - gap - size.width();
            ys << other.bottom() + 1 + gap << other.top() - gap - size.height();
        }
        ys << other.top();
    }
    std::optional<QPoint> nearest;
    for (int x : xs)
        for (int y : ys) {
            const QPoint at(x, y);
            if (isFree(at) && (!nearest || (at - first).manhattanLength() < (*nearest - first).manhattanLength()))
                nearest = at;
        }
    if (nearest)
        return QRect(*nearest, size);

    // No free place: where every title bar it covers keeps a grip's width
    // in reach (where no place does, where the least of them keeps most),
    // its corner a title bar's height and a gap below or above each window
    // it covers and a step aside, nearest the first. Stepped down from the
    // first and from each title bar, and at every column across.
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
    for (int y = first.y(); y + size.height() <= available.bottom() + 1; y += down)
        rows << y;
    for (int y = first.y() - down; y >= available.top(); y -= down)
        rows << y;
    for (const QRect &other : inSight)
        rows << other.top() + opening.titleBar << other.top() + down << other.top() - size.height();
    // Clear of the main window first where a place is: a pinned main window
    // would stand over the window and hide it.
    auto clearOfMain = [&](const QRect &frame) { return !opening.mainInSight || !main.intersects(frame); };
    QRect best(first, size);
    auto rank = [&](const QRect &frame) {
        return std::tuple(clearOfMain(frame), reach(frame), offset(frame),
                          -(frame.topLeft() - first).manhattanLength());
    };
    auto bestRank = rank(best);
    for (const int row : rows)
        for (int x = available.left(); x + size.width() <= available.right() + 1; ++x) {
            const QRect frame(within(QPoint(x, row), size, available), size);
            const auto frameRank = rank(frame);
            if (frameRank > bestRank) {
                best = frame;
                bestRank = frameRank;
            }
        }
    return best;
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

QRect fitted(const QRect &frame, const QRect &available)
{
    const QSize size = frame.size().boundedTo(available.size());
    return QRect(within(frame.topLeft(), size, available), size);
}

} // namespace WindowPlacement
