#include "views/ink/ActiveFrame.h"

#include "platform/access/AtSpiSupplement.h"

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace {

struct Open
{
    QPointer<QWidget> frame;
    QPointer<QWidget> window;
};

// The open frames, the latest last.
QList<Open> &opened()
{
    static QList<Open> list;
    return list;
}

void forgetGone()
{
    opened().removeIf([](const Open &o) { return !o.frame || !o.window; });
}

// The top frame over `window`, or null.
QWidget *topOver(const QWidget *window)
{
    for (qsizetype i = opened().size() - 1; i >= 0; --i)
        if (opened()[i].window == window && opened()[i].frame)
            return opened()[i].frame;
    return nullptr;
}

// Tells a reader that `widget` became active or stopped being so. A window
// of the program is told by Qt's bridge from the state change; a frame
// that is no window in Qt's eyes (a dialog) is told beside the bridge.
void tell(QWidget *widget, bool active)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    if (!iface || !QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.active = true;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
    if (iface->role() != QAccessible::Window)
        AtSpiSupplement::windowActivated(iface, active);
}

} // namespace

void ActiveFrame::opened(QWidget *frame, QWidget *window)
{
    if (!frame || !window)
        return;
    forgetGone();
    if (isActive(frame))
        return;
    QWidget *below = topOver(window);
    ::opened().append(Open{frame, window});
    tell(below ? below : window, false);
    tell(frame, true);
}

void ActiveFrame::closed(QWidget *frame)
{
    forgetGone();
    for (qsizetype i = 0; i < ::opened().size(); ++i) {
        if (::opened()[i].frame != frame)
            continue;
        QWidget *window = ::opened()[i].window;
        const bool wasTop = topOver(window) == frame;
        ::opened().removeAt(i);
        if (!wasTop)
            return;
        tell(frame, false);
        QWidget *below = topOver(window);
        tell(below ? below : window, true);
        return;
    }
}

bool ActiveFrame::isActive(const QWidget *frame)
{
    for (const Open &o : ::opened())
        if (o.frame == frame)
            return o.window && topOver(o.window) == frame;
    return false;
}

bool ActiveFrame::isCovered(const QWidget *window)
{
    return topOver(window) != nullptr;
}

QList<QWidget *> ActiveFrame::frames()
{
    QList<QWidget *> found;
    for (const Open &o : ::opened())
        if (o.frame && o.window)
            found << o.frame;
    return found;
}
