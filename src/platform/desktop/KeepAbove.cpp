/*
 * Remembers for each window whether it should be kept above, and replays that wish to the subclass
 * hooks. setAbove() records the wish and applies it at once to a shown window, and the event
 * filter applies it again on every Show. forThisDesktop() picks the X11 or KWin implementation, or
 * this base one, whose hooks do nothing.
 */
#include "platform/desktop/KeepAbove.h"

#include "platform/desktop/KWinKeepAbove.h"
#include "platform/desktop/KWinWindows.h"
#include "platform/desktop/X11KeepAbove.h"
#include "platform/desktop/XConnection.h"
#include "platform/desktop/XcbWindowStates.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

KeepAbove::KeepAbove(QObject *parent)
    : QObject(parent)
{
}

KeepAbove::~KeepAbove() = default;

void KeepAbove::setAbove(QWindow *window, bool above)
{
    if (!window)
        return;
    const auto found = m_wanted.constFind(window);
    // Asking again for the wish already recorded does nothing.
    if (found != m_wanted.constEnd() && *found == above)
        return;
    // Filter and cleanup are set up only the first time a window is seen, so neither is installed
    // twice.
    if (found == m_wanted.constEnd()) {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, this, [this, window] { m_wanted.remove(window); });
    }
    m_wanted.insert(window, above);
    // Without a native handle, or while hidden, the wish waits for the next Show.
    if (isAvailable() && window->isVisible() && window->handle())
        applyShown(window, above);
}

void KeepAbove::applyBeforeShowing(QWindow *, bool) { }

void KeepAbove::applyShown(QWindow *, bool) { }

bool KeepAbove::eventFilter(QObject *watched, QEvent *event)
{
    // A window's show event comes before its native window is mapped.
    if (event->type() == QEvent::Show && watched->isWindowType() && isAvailable()) {
        auto *window = static_cast<QWindow *>(watched);
        const auto found = m_wanted.constFind(window);
        if (found != m_wanted.constEnd())
            applyBeforeShowing(window, *found);
    }
    return QObject::eventFilter(watched, event);
}

KeepAbove *KeepAbove::forThisDesktop(QObject *parent)
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        return new X11KeepAbove(std::make_unique<XcbWindowStates>(XConnection::current()), parent);
    if (KWinWindows *windows = KWinWindows::forThisDesktop())
        return new KWinKeepAbove(windows, parent);
    return new KeepAbove(parent);
}
