// Keeping a window above under Plasma on Wayland: KWin, on the test's own
// bus, is handed a script that sets keepAbove on this process's window of
// that title; the script is loaded, run and unloaded, and its file goes.
// Where KWin does not answer, the way turns out not to be there.
#include "platform/desktop/KWinKeepAbove.h"
#include "StandInKWin.h"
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
    ASSERT_TRUE(kwin.serve());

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
