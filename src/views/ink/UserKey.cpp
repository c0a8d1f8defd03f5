#include "views/ink/UserKey.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QObject>

namespace {

// The key event a window is being given, which the window hands on to its
// focused widget (compared only, never read through); forgotten once that
// delivery is over, before another event can take its place in memory.
const QEvent *g_windowKey = nullptr;

} // namespace

namespace UserKey {

bool isUsers(const QObject *watched, const QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return event->spontaneous();
    if (watched->isWindowType()) {
        if (g_windowKey != event) {
            g_windowKey = event;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [event] {
                    if (g_windowKey == event)
                        g_windowKey = nullptr;
                },
                Qt::QueuedConnection);
        }
        return true;
    }
    return event->spontaneous() || event == g_windowKey;
}

} // namespace UserKey
