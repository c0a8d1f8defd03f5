#include "app/WindowPlacement.h"

#include <algorithm>
#include <cstdlib>

namespace WindowPlacement {

QPoint beside(const QRect &main, const QSize &window, const QRect &available)
{
    QPoint at;
    if (main.right() + 1 + kGap + window.width() <= available.right() + 1)
        at = QPoint(main.right() + 1 + kGap, main.top());
    else if (main.left() - kGap - window.width() >= available.left())
        at = QPoint(main.left() - kGap - window.width(), main.top());
    else
        at = QPoint(main.left() + (main.width() - window.width()) / 2,
                    main.top() + (main.height() - window.height()) / 2);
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
