#include "platform/desktop/KWinKeepAbove.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QStandardPaths>
#include <QWindow>

namespace {

const QString kService = QStringLiteral("org.kde.KWin");
const QString kScripting = QStringLiteral("org.kde.kwin.Scripting");

// A JavaScript string literal of the text.
QString quoted(const QString &text)
{
    QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

} // namespace

KWinKeepAbove::KWinKeepAbove(QObject *parent)
    : KWinKeepAbove(QDBusConnection::sessionBus(), QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation),
                    parent)
{
}

KWinKeepAbove::KWinKeepAbove(const QDBusConnection &bus, const QString &folder, QObject *parent)
    : KeepAbove(parent)
    , m_bus(bus)
    , m_folder(folder)
{
}

KWinKeepAbove::~KWinKeepAbove() = default;

bool KWinKeepAbove::isKWinSession()
{
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'));
    return desktops.contains(QLatin1String("KDE"), Qt::CaseInsensitive);
}

QString KWinKeepAbove::script(qint64 pid, const QString &title, bool above)
{
    return QStringLiteral("var windows = workspace.windowList ? workspace.windowList() : workspace.clientList();\n"
                          "for (var i = 0; i < windows.length; ++i) {\n"
                          "    var w = windows[i];\n"
                          "    if (w.pid == %1 && w.caption == %2)\n"
                          "        w.keepAbove = %3;\n"
                          "}\n")
        .arg(pid)
        .arg(quoted(title), above ? QStringLiteral("true") : QStringLiteral("false"));
}

void KWinKeepAbove::applyBeforeShowing(QWindow *window, bool above)
{
    m_waiting.insert(window, above);
}

void KWinKeepAbove::applyShown(QWindow *window, bool above)
{
    if (!window->isExposed()) {
        m_waiting.insert(window, above);
        return;
    }
    m_waiting.remove(window);
    send(window->title(), above);
}

bool KWinKeepAbove::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && watched->isWindowType()) {
        auto *window = static_cast<QWindow *>(watched);
        const auto found = m_waiting.constFind(window);
        if (found != m_waiting.constEnd() && window->isExposed()) {
            const bool above = *found;
            m_waiting.erase(found);
            send(window->title(), above);
        }
    } else if (event->type() == QEvent::Hide && watched->isWindowType()) {
        m_waiting.remove(static_cast<QWindow *>(watched));
    }
    return KeepAbove::eventFilter(watched, event);
}

void KWinKeepAbove::send(const QString &title, bool above)
{
    if (!m_available)
        return;
    // KWin reads the script from a file, when it runs it.
    const QString name =
        QStringLiteral("quillmere-keep-above-%1-%2").arg(QCoreApplication::applicationPid()).arg(++m_sent);
    const QString path = QDir(m_folder).filePath(name + QStringLiteral(".js"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(script(QCoreApplication::applicationPid(), title, above).toUtf8()) < 0) {
        file.remove();
        return;
    }
    file.close();
    QDBusMessage load = QDBusMessage::createMethodCall(kService, QStringLiteral("/Scripting"), kScripting,
                                                       QStringLiteral("loadScript"));
    load << path << name;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(load), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, name, path] {
        watcher->deleteLater();
        const QDBusPendingReply<int> reply = *watcher;
        if (reply.isError() || reply.value() < 0) {
            QFile::remove(path);
            if (reply.isError())
                lost();
            return;
        }
        run(reply.value(), name, path, true);
    });
}

void KWinKeepAbove::run(int id, const QString &name, const QString &path, bool plasma6Path)
{
    // Plasma 6 names a loaded script /Scripting/Script<id>; Plasma 5 /<id>.
    const QString object = plasma6Path ? QStringLiteral("/Scripting/Script%1").arg(id) : QStringLiteral("/%1").arg(id);
    QDBusMessage run =
        QDBusMessage::createMethodCall(kService, object, QStringLiteral("org.kde.kwin.Script"), QStringLiteral("run"));
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(run), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, id, name, path, plasma6Path] {
        watcher->deleteLater();
        if (watcher->isError() && plasma6Path) {
            this->run(id, name, path, false);
            return;
        }
        finish(name, path);
    });
}

void KWinKeepAbove::finish(const QString &name, const QString &path)
{
    QDBusMessage unload = QDBusMessage::createMethodCall(kService, QStringLiteral("/Scripting"), kScripting,
                                                         QStringLiteral("unloadScript"));
    unload << name;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(unload), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, path] {
        watcher->deleteLater();
        QFile::remove(path);
    });
}

void KWinKeepAbove::lost()
{
    if (!m_available)
        return;
    m_available = false;
    m_waiting.clear();
    emit availabilityChanged();
}
