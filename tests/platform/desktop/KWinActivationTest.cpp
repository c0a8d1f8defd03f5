// Bringing a window forward under Plasma on Wayland without a token, and
// marking it as asking for attention: KWin, on the test's own bus, runs a
// script that restores this process's window of that title and makes it
// the active one, or marks it (what the scripts do is seen on a real KWin). Where KWin does not answer, the way is gone
// and the caller hears so.
#include "platform/desktop/KWinActivation.h"
#include "StandInKWin.h"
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
    {
        QDBusConnection kwinBus = bus.connect(QStringLiteral("kwin"));
        StandInKWin kwin(kwinBus);
        ASSERT_TRUE(kwin.serve());
        KWinActivation activation(bus.connect(QStringLiteral("program")), folder.path());
        EXPECT_TRUE(activation.bringForward(&window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return kwin.ran.size() == 1 && kwin.unloaded.size() == 1; }));
        const QString script = kwin.ran.first();
        EXPECT_TRUE(script.contains(QStringLiteral("w.pid == %1").arg(QCoreApplication::applicationPid())));
        EXPECT_TRUE(script.contains(QStringLiteral("w.caption == \"Quillmere\"")));
        EXPECT_TRUE(script.contains(QStringLiteral("w.minimized = false;")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QDir(folder.path()).entryList(QDir::Files).isEmpty(); }));
        // Attention: the window marked, nothing restored or activated.
        EXPECT_TRUE(activation.askForAttention(&window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return kwin.ran.size() == 2; }));
        EXPECT_TRUE(kwin.ran.last().contains(QStringLiteral("w.caption == \"Quillmere\"")));
        EXPECT_TRUE(kwin.ran.last().contains(QStringLiteral("w.demandsAttention = true;")));
        EXPECT_FALSE(kwin.ran.last().contains(QStringLiteral("minimized")));
        EXPECT_FALSE(kwin.ran.last().contains(QStringLiteral("activeWindow")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QDir(folder.path()).entryList(QDir::Files).isEmpty(); }));
    }
    KWinActivation activation(bus.connect(QStringLiteral("alone")), folder.path());
    EXPECT_TRUE(activation.bringForward(&window)) << "taken to be there until KWin does not answer";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !activation.bringForward(&window); }));
    EXPECT_FALSE(activation.askForAttention(&window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QDir(folder.path()).entryList(QDir::Files).isEmpty(); }));
}

} // namespace
