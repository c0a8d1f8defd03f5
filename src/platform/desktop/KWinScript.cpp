/*
 * Hands JavaScript to KWin over the session bus and cleans up afterwards. run() writes the script
 * to an owner-only file in the folder and asks KWin's Scripting object to load it. When the reply
 * comes, start() calls run on the loaded script's object, and finish() unloads the script by name
 * and removes its file. Each step is an asynchronous call whose watcher is deleted once its reply
 * arrives. A bus error from loadScript reaches fail(), which turns m_available false and emits
 * lost() once, and from then on run() does nothing.
 */
#include "platform/desktop/KWinScript.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

namespace {

const QString kService = QStringLiteral("org.kde.KWin");
const QString kScripting = QStringLiteral("org.kde.kwin.Scripting");

} // namespace

KWinScript::KWinScript(QObject *parent)
    : KWinScript(QDBusConnection::sessionBus(), QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation),
                 parent)
{
}

KWinScript::KWinScript(const QDBusConnection &bus, const QString &folder, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
    , m_folder(folder)
{
}

KWinScript::~KWinScript() = default;

// True when any colon-separated entry of XDG_CURRENT_DESKTOP equals KDE in any letter case.
bool KWinScript::isKWinSession()
{
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'));
    return desktops.contains(QLatin1String("KDE"), Qt::CaseInsensitive);
}

QString KWinScript::quoted(const QString &text)
{
    // Serialises a one-element JSON array and cuts off its brackets, leaving a quoted, escaped
    // string: a"b becomes ["a\"b"] and then "a\"b".
    QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

void KWinScript::run(const QString &purpose, const QString &script)
{
    if (!m_available)
        return;
    // KWin reads the script from a file, when it runs it.
    const QString name =
        QStringLiteral("quillmere-%1-%2-%3").arg(purpose).arg(QCoreApplication::applicationPid()).arg(++m_sent);
    // The name carries the purpose, the process id and a count that grows with each call, so no
    // two scripts of one process share a name or file: purpose keep-above, pid 4242 and the third
    // call give a name ending keep-above-4242-3.
    const QString path = QDir(m_folder).filePath(name + QStringLiteral(".js"));
    QFile file(path);
    // Only the owner may read or write the file; if it cannot be opened or written, the file is
    // removed and nothing is sent to KWin.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(script.toUtf8()) < 0) {
        file.remove();
        return;
    }
    // Closed before the load call, so the whole script is on disk when KWin reads it.
    file.close();
    QDBusMessage load = QDBusMessage::createMethodCall(kService, QStringLiteral("/Scripting"), kScripting,
                                                       QStringLiteral("loadScript"));
    load << path << name;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(load), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, name, path] {
        watcher->deleteLater();
        const QDBusPendingReply<int> reply = *watcher;
        // A negative id means KWin did not load the script: its file is removed but KWin still
        // counts as there, since only a bus error makes it lost.
        if (reply.isError() || reply.value() < 0) {
            QFile::remove(path);
            if (reply.isError())
                fail();
            return;
        }
        start(reply.value(), name, path, true);
    });
}

void KWinScript::start(int id, const QString &name, const QString &path, bool plasma6Path)
{
    // Plasma 6 names a loaded script /Scripting/Script<id>; Plasma 5 /<id>.
    const QString object = plasma6Path ? QStringLiteral("/Scripting/Script%1").arg(id) : QStringLiteral("/%1").arg(id);
    QDBusMessage run =
        QDBusMessage::createMethodCall(kService, object, QStringLiteral("org.kde.kwin.Script"), QStringLiteral("run"));
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(run), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, id, name, path, plasma6Path] {
        watcher->deleteLater();
        // On a bus error at the Plasma 6 path, the same id is tried once at the Plasma 5 path;
        // after that, whether or not it ran, the script is unloaded and its file removed.
        if (watcher->isError() && plasma6Path) {
            start(id, name, path, false);
            return;
        }
        finish(name, path);
    });
}

void KWinScript::finish(const QString &name, const QString &path)
{
    QDBusMessage unload = QDBusMessage::createMethodCall(kService, QStringLiteral("/Scripting"), kScripting,
                                                         QStringLiteral("unloadScript"));
    // unloadScript takes the name that was given to loadScript, not the id.
    unload << name;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(unload), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, path] {
        watcher->deleteLater();
        QFile::remove(path);
    });
}

void KWinScript::fail()
{
    // Guards lost() so it goes out once, however many replies fail.
    if (!m_available)
        return;
    m_available = false;
    emit lost();
}
