/*
 * Places windows under KWin: ask() reads where this process's windows stand through KWinWindows,
 * and place() sends a script setting one window's frame geometry once KWin's id for it is known.
 * Both do nothing while KWin is not available.
 */
#include "platform/desktop/KWinPlacement.h"

#include "platform/desktop/KWinScript.h"
#include "platform/desktop/KWinWindows.h"

#include <QCoreApplication>
#include <QPointer>

KWinPlacement::KWinPlacement(KWinWindows *windows, QObject *parent)
    : PlacementWay(parent)
    , m_windows(windows)
{
}

KWinPlacement::~KWinPlacement() = default;

KWinPlacement *KWinPlacement::forThisDesktop(QObject *parent)
{
    KWinWindows *windows = KWinWindows::forThisDesktop();
    // Null when this desktop has no KWinWindows, so callers must check.
    return windows ? new KWinPlacement(windows, parent) : nullptr;
}

bool KWinPlacement::isAvailable() const
{
    // Also covers a null KWinWindows passed to the constructor.
    return m_windows && m_windows->isAvailable();
}

QString KWinPlacement::placeScript(qint64 pid, const QString &id, const QRect &frame)
{
    // Fields fill %1 to %4 in order, e.g. a frame at (10, 20) of 800 by 600 gives {x: 10, y: 20,
    // width: 800, height: 600}.
    return KWinWindows::forWindow(pid, id,
                                  QStringLiteral("        w.frameGeometry = {x: %1, y: %2, width: %3, height: %4};\n")
                                      .arg(frame.x())
                                      .arg(frame.y())
                                      .arg(frame.width())
                                      .arg(frame.height()));
}

void KWinPlacement::ask(const QList<QWindow *> &windows, std::function<void(const DesktopFrames &)> done)
{
    // While KWin is unavailable, `done` is dropped without being called.
    if (isAvailable())
        m_windows->ask(windows, std::move(done));
}

void KWinPlacement::place(QWindow *window, const QRect &frame)
{
    if (!isAvailable())
        return;
    // Guards the callback against KWinWindows being destroyed before the window's id arrives.
    QPointer<KWinWindows> windows(m_windows);
    m_windows->withId(window, [windows, frame](const QString &id) {
        if (windows)
            windows->kwin()->run(QStringLiteral("place"), placeScript(QCoreApplication::applicationPid(), id, frame));
    });
}
