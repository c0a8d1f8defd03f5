// Keeping a window above under Plasma on Wayland: KWin, on the test's own
// bus, is handed a script that sets keepAbove on this process's window of
// that title; the script is loaded, run and unloaded, and its file goes.
// Where KWin does not answer, the way turns out not to be there.
#include "platform/desktop/KWinKeepAbove.h"
#include "support/PrivateBus.h"

#include <QCoreApplication>
#include <QDir>
#include <QDBusConnection>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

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
        QFile file(m_path);
        *m_ran << (file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("(no file)"));
    }

private:
    QString m_path;
    QStringList *m_ran;
};

// KWin's scripting interface: Plasma 6's object names (/Scripting/Script<id>).
class StandInKWin : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kwin.Scripting")
public:
    explicit StandInKWin(QDBusConnection bus)
        : m_bus(bus)
    {
    }
    QStringList ran;
    QStringList unloaded;
    int loaded = 0;

public slots:
    int loadScript(const QString &path, const QString &name)
    {
        if (m_scripts.contains(name))
            return -1;
        const int id = ++loaded;
        auto *script = new StandInScript(path, &ran);
        script->setParent(this);
        m_scripts.insert(name, script);
        m_bus.registerObject(QStringLiteral("/Scripting/Script%1").arg(id), script, QDBusConnection::ExportAllSlots);
        return id;
    }
    bool unloadScript(const QString &name)
    {
        unloaded << name;
        return m_scripts.remove(name) > 0;
    }

private:
    QDBusConnection m_bus;
    QHash<QString, StandInScript *> m_scripts;
};

struct KWinKeepAboveTest : ::testing::Test
{
    PrivateBus bus;
    QTemporaryDir folder;
    QWindow window;

    void show()
    {
        window.setTitle(QStringLiteral("Quill\"mere"));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

TEST_F(KWinKeepAboveTest, KWinRunsAScriptThatKeepsThisWindowAbove)
{
    ASSERT_TRUE(bus.isUp());
    QDBusConnection kwinBus = bus.connect(QStringLiteral("kwin"));
    StandInKWin kwin(kwinBus);
    ASSERT_TRUE(kwinBus.registerService(QStringLiteral("org.kde.KWin")));
    ASSERT_TRUE(kwinBus.registerObject(QStringLiteral("/Scripting"), &kwin, QDBusConnection::ExportAllSlots));

    KWinKeepAbove keepAbove(bus.connect(QStringLiteral("program")), folder.path());
    EXPECT_TRUE(keepAbove.isAvailable());
    // Asked before the window is on screen: done once it is.
    keepAbove.setAbove(&window, true);
    EXPECT_TRUE(kwin.ran.isEmpty());
    show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return kwin.ran.size() == 1 && kwin.unloaded.size() == 1; }));
    const QString script = kwin.ran.first();
    EXPECT_TRUE(script.contains(QStringLiteral("w.pid == %1").arg(QCoreApplication::applicationPid())));
    EXPECT_TRUE(script.contains(QStringLiteral("w.caption == \"Quill\\\"mere\"")));
    EXPECT_TRUE(script.contains(QStringLiteral("w.keepAbove = true;")));

    keepAbove.setAbove(&window, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return kwin.ran.size() == 2 && kwin.unloaded.size() == 2; }));
    EXPECT_TRUE(kwin.ran.last().contains(QStringLiteral("w.keepAbove = false;")));
    // Each script was unloaded by its own name, and no file is left.
    EXPECT_NE(kwin.unloaded[0], kwin.unloaded[1]);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QDir(folder.path()).entryList(QDir::Files).isEmpty(); }));
}

TEST_F(KWinKeepAboveTest, WithoutKWinTheWayIsNotThere)
{
    ASSERT_TRUE(bus.isUp());
    KWinKeepAbove keepAbove(bus.connect(QStringLiteral("program")), folder.path());
    QSignalSpy changed(&keepAbove, &KeepAbove::availabilityChanged);
    show();
    keepAbove.setAbove(&window, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !changed.isEmpty(); }));
    EXPECT_FALSE(keepAbove.isAvailable());
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

} // namespace

#include "KWinKeepAboveTest.moc"
