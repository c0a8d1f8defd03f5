#include "views/ink/MenuPlace.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace MenuPlace {

QPoint within(QPoint at, int flipAt, const QSize &size, const QRect &window, const QRect &screen)
{
    const QRect inWindow = window & screen;
    const bool fitsWindow =
        !inWindow.isEmpty() && size.width() <= inWindow.width()
        && (at.y() + size.height() <= inWindow.bottom() + 1 || flipAt - size.height() >= inWindow.top());
    const QRect bounds = fitsWindow ? inWindow : screen;
    int y = at.y();
    if (y + size.height() > bounds.bottom() + 1 && flipAt - size.height() >= bounds.top())
        y = flipAt - size.height();
    const int x = std::max(bounds.left(), std::min(at.x(), bounds.right() + 1 - size.width()));
    y = std::max(bounds.top(), std::min(y, bounds.bottom() + 1 - size.height()));
    return {x, y};
}

namespace {

QRect windowOf(const QWidget *widget)
{
    const QWidget *window = widget->window();
    return QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
}

QRect screenOf(const QWidget *widget, QPoint near)
{
    QScreen *screen = QGuiApplication::screenAt(near);
    if (!screen)
        screen = widget->screen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
}

} // namespace

QPoint under(QMenu *menu, QWidget *anchor)
{
    const QPoint top = anchor->mapToGlobal(QPoint(0, 0));
    return within(QPoint(top.x(), top.y() + anchor->height()), top.y(), menu->sizeHint(), windowOf(anchor),
                  screenOf(anchor, top));
}

QPoint at(QMenu *menu, QPoint global, QWidget *widget)
{
    return within(global, global.y(), menu->sizeHint(), windowOf(widget), screenOf(widget, global));
}

} // namespace MenuPlace
