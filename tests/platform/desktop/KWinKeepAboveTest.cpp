// Keeping a window above under Plasma on Wayland: once the window is on
// screen, KWin, on the test's own bus, is asked for this process's windows
// and their ids, then handed a script that sets keepAbove on the window of
// this process with its id (never by its caption: a second copy's is
// "Quillmere <2>"); each script is loaded, run and unloaded, and its file
// goes. Where KWin does not answer, the way turns out not to be there.
#include "platform/desktop/KWinKeepAbove.h"
#include "StandInKWin.h"
#include "platform/desktop/KWinWindows.h"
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
        window.setTitle(QStringLiteral("Quillmere"));
        window.resize(380, 740);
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

    KWinWindows windows(bus.connect(QStringLiteral("program")), folder.path());
    KWinKeepAbove keepAbove(&windows);
    EXPECT_TRUE(keepAbove.isAvailable());
    // Asked before the window is on screen: done once it is, and KWin has
    // told its id.
    keepAbove.setAbove(&window, true);
    EXPECT_TRUE(kwin.ran.isEmpty());
    show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return kwin.ran.size() == 1; }));
    ASSERT_TRUE(kwin.answer(kwin.ran.first(),
                            QStringLiteral(R"([{"id": "{5c1}", "frame": [0, 0, 380, 777], "inner": [0, 37, 380, 740],)"
                                           R"( "area": [0, 0, 1600, 1000], "minimized": false}])")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return kwin.ran.size() == 2 && kwin.unloaded.size() == 2; }));
    const QString script = kwin.ran.last();
    EXPECT_TRUE(script.contains(QStringLiteral("w.pid == %1").arg(QCoreApplication::applicationPid())));
    EXPECT_TRUE(script.contains(QStringLiteral("String(w.internalId) == \"{5c1}\"")));
    EXPECT_FALSE(script.contains(QStringLiteral("caption")));
    EXPECT_TRUE(script.contains(QStringLiteral("w.keepAbove = true;")));

    // Known now: at once.
    keepAbove.setAbove(&window, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return kwin.ran.size() == 3 && kwin.unloaded.size() == 3; }));
    EXPECT_TRUE(kwin.ran.last().contains(QStringLiteral("String(w.internalId) == \"{5c1}\"")));
    EXPECT_TRUE(kwin.ran.last().contains(QStringLiteral("w.keepAbove = false;")));
    // Each script was unloaded by its own name, and no file is left.
    EXPECT_NE(kwin.unloaded[1], kwin.unloaded[2]);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QDir(folder.path()).entryList(QDir::Files).isEmpty(); }));

    // Hidden and shown again, it is another window to KWin: its new id is
    // learnt, and the wish given to it.
    keepAbove.setAbove(&window, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return kwin.ran.size() == 4; }));
    window.hide();
    const qsizetype shownAgain = kwin.ran.size();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return kwin.ran.size() > shownAgain; }));
    QTest::qWait(50);
    const QString listing = kwin.ran.last();
    ASSERT_TRUE(listing.contains(QStringLiteral("callDBus")));
    ASSERT_TRUE(
        kwin.answer(listing, QStringLiteral(R"([{"id": "{6d2}", "frame": [0, 0, 380, 777], "inner": [0, 37, 380, 740],)"
                                            R"( "area": [0, 0, 1600, 1000], "minimized": false}])")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return kwin.ran.last().contains(QStringLiteral("keepAbove")); }));
    EXPECT_TRUE(kwin.ran.last().contains(QStringLiteral("String(w.internalId) == \"{6d2}\"")));
    EXPECT_TRUE(kwin.ran.last().contains(QStringLiteral("w.keepAbove = true;")));
}

TEST_F(KWinKeepAboveTest, WithoutKWinTheWayIsNotThere)
{
    ASSERT_TRUE(bus.isUp());
    KWinWindows windows(bus.connect(QStringLiteral("program")), folder.path());
    KWinKeepAbove keepAbove(&windows);
    QSignalSpy changed(&keepAbove, &KeepAbove::availabilityChanged);
    show();
    keepAbove.setAbove(&window, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !changed.isEmpty(); }));
    EXPECT_FALSE(keepAbove.isAvailable());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QDir(folder.path()).entryList(QDir::Files).isEmpty(); }));
}

} // namespace
