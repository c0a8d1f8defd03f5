#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QStringList>

// KWin's scripting interface on a test's own bus, as Plasma 6 names its
// objects (/Scripting/Script<id>): it keeps the text of each script it runs
// and the name of each it unloads.
class StandInKWin : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kwin.Scripting")
public:
    explicit StandInKWin(QDBusConnection bus);

    // Registers as org.kde.KWin on the bus; false where it could not.
    bool serve();

    QStringList ran;
    QStringList unloaded;
    int loaded = 0;

    // What a script that hands its findings back does in KWin: calls the
    // member its callDBus() names with `windows` (a JSON text) as the script
    // would have found them, and the script's request. False where the
    // script hands nothing back or the call fails.
    bool answer(const QString &script, const QString &windows);

    // The slots carry the interface's own member names.
    // NOLINTBEGIN(readability-identifier-naming)
public slots:
    int loadScript(const QString &path, const QString &name);
    bool unloadScript(const QString &name);
    // NOLINTEND(readability-identifier-naming)

private:
    QDBusConnection m_bus;
    QHash<QString, QObject *> m_scripts;
};
