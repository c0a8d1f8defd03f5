// Bringing a window forward under Plasma on Wayland without a token (or where
// KWin refused one), and marking it as asking for attention: KWin, on the
// test's own bus, runs a script that restores this process's window with
// KWin's id for it and makes it the active one, or marks it (what the
// scripts do is seen on a real KWin). Where KWin does not answer, the way is
// gone and the caller hears so.
#include "platform/desktop/KWinActivation.h"
#include "StandInKWin.h"
#include "platform/desktop/KWinWindows.h"
#include "support/PrivateBus.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

TEST(KWinActivationTest, KWinRunsItAndWithoutKWinTheWayIsGone)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isUp());
    QTemporaryDir folder;
    QWindow window;
    window.setTitle(QStringLiteral("Quillmere"));
    window.resize(380, 740);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    {
        QDBusConnection kwinBus = bus.connect(QStringLiteral("kwin"));
        StandInKWin kwin(kwinBus);
        ASSERT_TRUE(kwin.serve());
        KWinWindows windows(bus.connect(QStringLiteral("program")), folder.path());
        KWinActivation activation(&windows);
        EXPECT_TRUE(activation.bringForward(&window));
        // KWin tells the window's id first.
        ASSERT_TRUE(QTest::qWaitFor([&] { return kwin.ran.size() == 1; }));
        ASSERT_TRUE(kwin.answer(
            kwin.ran.first(), QStringLiteral(R"([{"id": "{a1}", "frame": [0, 0, 380, 777], "inner": [0, 37, 380, 740],)"
                                             R"( "area": [0, 0, 1600, 1000], "minimized": true}])")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return kwin.ran.size() == 2 && kwin.unloaded.size() == 2; }));
        const QString script = kwin.ran.last();
        EXPECT_TRUE(script.contains(QStringLiteral("w.pid == %1").arg(QCoreApplication::applicationPid())));
        EXPECT_TRUE(script.contains(QStringLiteral("String(w.internalId) == \"{a1}\"")));
        EXPECT_FALSE(script.contains(QStringLiteral("caption")));
        EXPECT_TRUE(script.contains(QStringLiteral("w.minimized = false;")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QDir(folder.path()).entryList(QDir::Files).isEmpty(); }));
        // Attention: the window marked, nothing restored or activated.
        EXPECT_TRUE(activation.askForAttention(&window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return kwin.ran.size() == 3; }));
        EXPECT_TRUE(kwin.ran.last().contains(QStringLiteral("String(w.internalId) == \"{a1}\"")));
        EXPECT_TRUE(kwin.ran.last().contains(QStringLiteral("w.demandsAttention = true;")));
        EXPECT_FALSE(kwin.ran.last().contains(QStringLiteral("minimized")));
        EXPECT_FALSE(kwin.ran.last().contains(QStringLiteral("activeWindow")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QDir(folder.path()).entryList(QDir::Files).isEmpty(); }));
    }
    KWinWindows windows(bus.connect(QStringLiteral("alone")), folder.path());
    KWinActivation activation(&windows);
    EXPECT_TRUE(activation.bringForward(&window)) << "taken to be there until KWin does not answer";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !activation.bringForward(&window); }));
    EXPECT_FALSE(activation.askForAttention(&window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QDir(folder.path()).entryList(QDir::Files).isEmpty(); }));
}

} // namespace
