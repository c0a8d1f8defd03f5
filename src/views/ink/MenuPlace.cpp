/*
 * Works out the global top-left corner of a menu from a wanted point, the menu's size hint, the
 * opening window's global rectangle and the available screen area. within() keeps the menu in the
 * part of the window on the screen when it fits there, else on the screen, and flips it upwards
 * when it would run past the bottom. clearOf() first tries the four sides of a panel and falls
 * back to within(). under() and at() gather these rectangles from widgets and pass them on.
 */
#include "views/ink/MenuPlace.h"

#include "views/ink/PopupPanel.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace MenuPlace {

QPoint within(QPoint at, int flipAt, const QSize &size, const QRect &window, const QRect &screen)
{
    const QRect inWindow = window & screen;
    // Example: the window spans y 100 to 599, the menu is 200 high and is wanted at y 450 with
    // flipAt 420. Below it would end at 650, past 600, but above it starts at 220, which is within
    // the window, so the window is used.
    const bool fitsWindow =
        !inWindow.isEmpty() && size.width() <= inWindow.width()
        && (at.y() + size.height() <= inWindow.bottom() + 1 || flipAt - size.height() >= inWindow.top());
    const QRect bounds = fitsWindow ? inWindow : screen;
    int y = at.y();
    // bottom() + 1 is the first row outside the bounds. The menu flips only when the upward place
    // stays inside; otherwise the clamp below pulls it up.
    if (y + size.height() > bounds.bottom() + 1 && flipAt - size.height() >= bounds.top())
        y = flipAt - size.height();
    // max is applied last, so a menu wider than the bounds keeps its left edge at the bounds'
    // left. For bounds 0 to 99 and a width of 150, min gives -50 and max gives 0.
    const int x = std::max(bounds.left(), std::min(at.x(), bounds.right() + 1 - size.width()));
    y = std::max(bounds.top(), std::min(y, bounds.bottom() + 1 - size.height()));
    return {x, y};
}

QPoint clearOf(QPoint at, const QSize &size, const QRect &panel, const QRect &window, const QRect &screen)
{
    const QPoint sides[] = {
        {at.x(), panel.bottom() + 1},
        {at.x(), panel.top() - size.height()},
        {panel.right() + 1, at.y()},
        {panel.left() - size.width(), at.y()},
    };
    // The window area is tried before the screen. An empty intersection, such as a window off this
    // screen, is skipped.
    for (const QRect &bounds : {window & screen, screen}) {
        if (bounds.isEmpty())
            continue;
        for (int side = 0; side < 4; ++side) {
            // Along the panel's edge the menu may move to stay within bounds.
            QPoint p = sides[side];
            if (side < 2)
                p.setX(std::max(bounds.left(), std::min(p.x(), bounds.right() + 1 - size.width())));
            else
                p.setY(std::max(bounds.top(), std::min(p.y(), bounds.bottom() + 1 - size.height())));
            if (bounds.contains(QRect(p, size)))
                return p;
        }
    }
    // flipAt is the wanted point itself, so the fallback never opens above the button.
    return within(at, at.y(), size, window, screen);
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
    // With no screen at all, a 65536-pixel square stands in for the bounds.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
}

} // namespace

QPoint under(QMenu *menu, QWidget *anchor)
{
    const QPoint top = anchor->mapToGlobal(QPoint(0, 0));
    // On a panel: clear of the panel's sheet (its shadow's room aside),
    // within the window it opened from.
    const QWidget *panel = anchor->window();
    if (panel->windowType() == Qt::Popup || panel->windowType() == Qt::ToolTip) {
        if (const QWidget *owner = panel->parentWidget()) {
            const int room = PopupPanel::room(panel);
            // The panel is shrunk by its shadow room on each side, so a menu may overlap the
            // shadow but not the sheet.
            const QRect sheet =
                QRect(panel->mapToGlobal(QPoint(0, 0)), panel->size()).adjusted(room, room, -room, -room);
            return clearOf(QPoint(top.x(), top.y() + anchor->height()), menu->sizeHint(), sheet, windowOf(owner),
                           screenOf(anchor, top));
        }
    }
    return within(QPoint(top.x(), top.y() + anchor->height()), top.y(), menu->sizeHint(), windowOf(anchor),
                  screenOf(anchor, top));
}

QPoint at(QMenu *menu, QPoint global, QWidget *widget)
{
    return within(global, global.y(), menu->sizeHint(), windowOf(widget), screenOf(widget, global));
}

} // namespace MenuPlace
