/*
 * Asks KWin, through scripts it runs, to raise a window or mark it as wanting attention. Both
 * requests go through run(), which first waits for KWinWindows to hand over KWin's id for the
 * window and only then builds the script for this process and that id. installForThisDesktop()
 * creates one instance and hooks its two requests into WindowActivation.
 */
#include "platform/desktop/KWinActivation.h"

#include "platform/desktop/KWinScript.h"
#include "platform/desktop/KWinWindows.h"
#include "platform/desktop/WindowActivation.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWindow>

KWinActivation::KWinActivation(KWinWindows *windows, QObject *parent)
    : QObject(parent)
    , m_windows(windows)
{
}

KWinActivation::~KWinActivation() = default;

QString KWinActivation::script(qint64 pid, const QString &id)
{
    // Plasma 6 calls the active window activeWindow, Plasma 5 activeClient.
    return KWinWindows::forWindow(pid, id,
                                  QStringLiteral("        w.minimized = false;\n"
                                                 "        if (workspace.windowList)\n"
                                                 "            workspace.activeWindow = w;\n"
                                                 "        else\n"
                                                 "            workspace.activeClient = w;\n"));
}

QString KWinActivation::attentionScript(qint64 pid, const QString &id)
{
    return KWinWindows::forWindow(pid, id, QStringLiteral("        w.demandsAttention = true;\n"));
}

bool KWinActivation::run(QWindow *window, const QString &purpose, QString (*script)(qint64, const QString &))
{
    // A null window, or a KWin that has stopped answering, gives false so the caller can take
    // another way.
    if (!window || !m_windows->isAvailable())
        return false;
    // The id arrives later through a callback, and the KWinWindows object may be gone by then; the
    // guarded pointer turns the callback into nothing in that case.
    QPointer<KWinWindows> windows(m_windows);
    m_windows->withId(window, [windows, purpose, script](const QString &id) {
        if (windows)
            windows->kwin()->run(purpose, script(QCoreApplication::applicationPid(), id));
    });
    // True means the request was queued, not that KWin has already acted on it.
    return true;
}

bool KWinActivation::askForAttention(QWindow *window)
{
    return run(window, QStringLiteral("attention"), &KWinActivation::attentionScript);
}

bool KWinActivation::bringForward(QWindow *window)
{
    return run(window, QStringLiteral("bring-forward"), &KWinActivation::script);
}

void KWinActivation::installForThisDesktop(QObject *parent)
{
    KWinWindows *windows = KWinWindows::forThisDesktop();
    // No KWinWindows for this desktop means neither hook is set.
    if (!windows)
        return;
    // Owned by `parent`; the guarded pointer makes both hooks return false once that parent has
    // destroyed it.
    QPointer<KWinActivation> kwin = new KWinActivation(windows, parent);
    WindowActivation::setWithoutToken([kwin](QWindow *window) { return kwin && kwin->bringForward(window); });
    WindowActivation::setAttentionWay([kwin](QWindow *window) { return kwin && kwin->askForAttention(window); });
}
