/*
 * Keeps windows above under KWin by sending a script that sets keepAbove. Showing a window and
 * changing an already shown one both go through send(), which waits for KWin's id of the window
 * and only then sends the script. KWinWindows losing KWin is passed on as availabilityChanged().
 */
#include "platform/desktop/KWinKeepAbove.h"

#include "platform/desktop/KWinScript.h"
#include "platform/desktop/KWinWindows.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWindow>

KWinKeepAbove::KWinKeepAbove(KWinWindows *windows, QObject *parent)
    : KeepAbove(parent)
    , m_windows(windows)
{
    // When KWin stops answering, isAvailable() turns false, and listeners hear of it through
    // availabilityChanged().
    connect(m_windows, &KWinWindows::lost, this, &KeepAbove::availabilityChanged);
}

KWinKeepAbove::~KWinKeepAbove() = default;

bool KWinKeepAbove::isAvailable() const
{
    return m_windows->isAvailable();
}

bool KWinKeepAbove::isKWinSession()
{
    return KWinScript::isKWinSession();
}

QString KWinKeepAbove::script(qint64 pid, const QString &id, bool above)
{
    return KWinWindows::forWindow(pid, id,
                                  above ? QStringLiteral("        w.keepAbove = true;\n")
                                        : QStringLiteral("        w.keepAbove = false;\n"));
}

void KWinKeepAbove::applyBeforeShowing(QWindow *window, bool)
{
    // KWin knows the window once it is on screen; its id comes then.
    send(window);
}

void KWinKeepAbove::applyShown(QWindow *window, bool)
{
    send(window);
}

// A second request for the same window while its id is still awaited sends nothing more; the one
// script that goes out reads isAbove() when the id arrives, so it carries the latest wish.
void KWinKeepAbove::send(QWindow *window)
{
    // What is wished when KWin knows the window, not when it was asked.
    if (m_sending.contains(window))
        return;
    m_sending.insert(window);
    QPointer<KWinKeepAbove> self(this);
    QPointer<QWindow> target(window);
    m_windows->withId(window, [self, target, window](const QString &id) {
        if (!self)
            return;
        // Uses the raw pointer, so the entry is dropped even when the window was destroyed while
        // waiting; a destroyed window gets no script.
        self->m_sending.remove(window);
        if (target)
            self->m_windows->kwin()->run(QStringLiteral("keep-above"),
                                         script(QCoreApplication::applicationPid(), id, self->isAbove(target)));
    });
}
