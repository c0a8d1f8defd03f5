#include "platform/desktop/KWinActivation.h"

#include "platform/desktop/KWinScript.h"

#include "platform/desktop/WindowActivation.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

KWinActivation::KWinActivation(QObject *parent)
    : QObject(parent)
    , m_kwin(new KWinScript(this))
{
}

KWinActivation::KWinActivation(const QDBusConnection &bus, const QString &folder, QObject *parent)
    : QObject(parent)
    , m_kwin(new KWinScript(bus, folder, this))
{
}

KWinActivation::~KWinActivation() = default;

QString KWinActivation::script(qint64 pid, const QString &title)
{
    // Plasma 6 calls the active window activeWindow, Plasma 5 activeClient.
    return KWinScript::forEachWindow(pid, title,
                                     QStringLiteral("        w.minimized = false;\n"
                                                    "        if (workspace.windowList)\n"
                                                    "            workspace.activeWindow = w;\n"
                                                    "        else\n"
                                                    "            workspace.activeClient = w;\n"));
}

QString KWinActivation::attentionScript(qint64 pid, const QString &title)
{
    return KWinScript::forEachWindow(pid, title, QStringLiteral("        w.demandsAttention = true;\n"));
}

bool KWinActivation::askForAttention(QWindow *window)
{
    if (!window || !m_kwin->isAvailable())
        return false;
    m_kwin->run(QStringLiteral("attention"), attentionScript(QCoreApplication::applicationPid(), window->title()));
    return true;
}

bool KWinActivation::bringForward(QWindow *window)
{
    if (!window || !m_kwin->isAvailable())
        return false;
    m_kwin->run(QStringLiteral("bring-forward"), script(QCoreApplication::applicationPid(), window->title()));
    return true;
}

void KWinActivation::installForThisDesktop(QObject *parent)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")) || !KWinScript::isKWinSession())
        return;
    QPointer<KWinActivation> kwin = new KWinActivation(parent);
    WindowActivation::setWithoutToken([kwin](QWindow *window) { return kwin && kwin->bringForward(window); });
    WindowActivation::setAttentionWay([kwin](QWindow *window) { return kwin && kwin->askForAttention(window); });
}
