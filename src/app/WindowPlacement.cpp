#include "app/WindowPlacement.h"

#include <algorithm>
#include <cstdlib>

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

QPoint besideClear(const QRect &main, const QSize &window, const QRect &available, const QList<QPoint> &taken)
{
    auto isTaken = [&taken](QPoint at) {
        return std::any_of(taken.begin(), taken.end(), [at](QPoint other) {
            return std::abs(other.x() - at.x()) < kCascade / 2 && std::abs(other.y() - at.y()) < kCascade / 2;
        });
    };
    const bool right = rightFirst(main, window, available);
    const QPoint first = atSide(right, main, window, available);
    if (!isTaken(first))
        return first;
    // The other side, where the window has room there.
    if (window.width() <= roomAt(!right, main, available)) {
        const QPoint other = atSide(!right, main, window, available);
        if (!isTaken(other))
            return other;
    }
    // A step down and away from the main window while the area has room,
    // then up (a window low on the screen has room only there).
    const QPoint step(right ? kCascade : -kCascade, kCascade);
    for (int direction : {1, -1})
        for (int count = 1; count <= 8; ++count) {
            const QPoint at = within(first + direction * count * step, window, available);
            if (!isTaken(at))
                return at;
        }
    return first;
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
