#include "app/WindowPlacement.h"

#include <algorithm>
#include <cstdlib>

namespace WindowPlacement {

QPoint beside(const QRect &main, const QSize &window, const QRect &available)
{
    // The room between the main window's frame and the area's edge on each side.
    const int roomRight = available.right() - main.right();
    const int roomLeft = main.left() - available.left();
    const bool fitsRight = window.width() <= roomRight;
    const bool fitsLeft = window.width() <= roomLeft;
    // Beside it on the side with more room; over it where neither side has
    // room, on its left where the rooms are equal: the main window's pin and
    // its footer's buttons are at its right.
    const bool right = fitsRight || fitsLeft ? roomRight >= roomLeft : roomRight > roomLeft;
    const int room = right ? roomRight : roomLeft;
    // The gap gives way first where the room is short; without room, the
    // window stands against the area's edge on that side.
    const int gap = std::clamp(room - window.width(), 0, kGap);
    const QPoint at(right ? main.right() + 1 + gap : main.left() - gap - window.width(), main.top());
    return within(at, window, available);
}

QPoint besideClear(const QRect &main, const QSize &window, const QRect &available, const QList<QPoint> &taken)
{
    const QPoint first = beside(main, window, available);
    auto isTaken = [&taken](QPoint at) {
        return std::any_of(taken.begin(), taken.end(), [at](QPoint other) {
            return std::abs(other.x() - at.x()) < kCascade / 2 && std::abs(other.y() - at.y()) < kCascade / 2;
        });
    };
    if (!isTaken(first))
        return first;
    // Down and right while the area has room, then up and left of the
    // first place (a window low on the screen has room only there).
    for (int direction : {1, -1})
        for (int step = 1; step <= 8; ++step) {
            const QPoint at = within(first + direction * step * QPoint(kCascade, kCascade), window, available);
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
