/*
 * Stands in for KWin's scripting service on a test bus. loadScript gives each new name a fresh id
 * and exports an object at /Scripting/Script<id>; that object's run slot appends the script file's
 * text to `ran`. answer plays back the D-Bus call that a loaded script's callDBus would make.
 */
#include "StandInKWin.h"

#include <QDBusMessage>
#include <QFile>
#include <QRegularExpression>

namespace {

// One loaded script, run by its own object as KWin's are.
class StandInScript : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kwin.Script")
public:
    StandInScript(QString path, QStringList *ran)
        : m_path(std::move(path))
        , m_ran(ran)
    {
    }

public slots:
    void run()
    {
        // The file is read when run is called, not when the script is loaded, so a file removed in
        // between yields "(no file)".
        QFile file(m_path);
        *m_ran << (file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("(no file)"));
    }

private:
    QString m_path;
    QStringList *m_ran;
};

} // namespace

StandInKWin::StandInKWin(QDBusConnection bus)
    : m_bus(std::move(bus))
{
}

bool StandInKWin::serve()
{
    return m_bus.registerService(QStringLiteral("org.kde.KWin"))
           && m_bus.registerObject(QStringLiteral("/Scripting"), this, QDBusConnection::ExportAllSlots);
}

int StandInKWin::loadScript(const QString &path, const QString &name)
{
    // A name already loaded gets -1 without using up an id.
    if (m_scripts.contains(name))
        return -1;
    // Ids start at 1, so the second load gets 2 at /Scripting/Script2.
    const int id = ++loaded;
    auto *script = new StandInScript(path, &ran);
    script->setParent(this);
    m_scripts.insert(name, script);
    m_bus.registerObject(QStringLiteral("/Scripting/Script%1").arg(id), script, QDBusConnection::ExportAllSlots);
    return id;
}

bool StandInKWin::unloadScript(const QString &name)
{
    // Every name is recorded here, even one never loaded, for which this returns false.
    unloaded << name;
    return m_scripts.remove(name) > 0;
}

bool StandInKWin::answer(const QString &script, const QString &windows)
{
    // The captures are the service, path, interface, method, and the number after "request: ".
    static const QRegularExpression call(
        QString::fromLatin1(R"re(callDBus\("([^"]+)", "([^"]+)", "([^"]+)", "([^"]+)", .*request: (\d+))re"));
    const QRegularExpressionMatch found = call.match(script);
    if (!found.hasMatch())
        return false;
    QDBusMessage message =
        QDBusMessage::createMethodCall(found.captured(1), found.captured(2), found.captured(3), found.captured(4));
    // For example, request 7 with windows "[]" sends {"request": 7, "windows": []}.
    message << QString::fromLatin1(R"({"request": %1, "windows": %2})").arg(found.captured(5), windows);
    return m_bus.send(message);
}

#include "StandInKWin.moc"
