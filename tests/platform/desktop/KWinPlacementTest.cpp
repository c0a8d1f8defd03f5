// Placing a window under Plasma on Wayland: KWin, on the test's own bus, runs
// a script that hands back where this process's windows stand, with KWin's
// ids for them and the areas they are placed on (the stand-in answers as the
// script would; what the script reads is seen on a real KWin), and one that
// gives a window its frame, finding it by this process and its id. Where
// KWin does not answer, the way is gone.
#include "platform/desktop/KWinPlacement.h"
#include "StandInKWin.h"
#include "platform/desktop/KWinWindows.h"
#include "support/PrivateBus.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <optional>

namespace {

TEST(KWinPlacementTest, KWinTellsWhereTheWindowsStandAndMovesOne)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isUp());
    QTemporaryDir folder;
    QDBusConnection kwinBus = bus.connect(QStringLiteral("kwin"));
    StandInKWin kwin(kwinBus);
    ASSERT_TRUE(kwin.serve());
    KWinWindows windows(bus.connect(QStringLiteral("program")), folder.path());
    KWinPlacement placement(&windows);
    ASSERT_TRUE(placement.isAvailable());

    // The timer, and the history just shown, both titled alike (KWin would
    // call the later "Quillmere <2>"): told apart by their sizes.
    QWindow timer;
    timer.setTitle(QStringLiteral("Quillmere"));
    timer.resize(380, 740);
    QWindow history;
    history.setTitle(QStringLiteral("Quillmere"));
    history.resize(460, 520);
    timer.show();
    history.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&history));

    std::optional<DesktopFrames> told;
    placement.ask({&history, &timer}, [&told](const DesktopFrames &frames) { told = frames; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return kwin.ran.size() == 1 && kwin.unloaded.size() == 1; }));
    const QString script = kwin.ran.first();
    EXPECT_TRUE(script.contains(QStringLiteral("w.pid != %1").arg(QCoreApplication::applicationPid())));
    EXPECT_TRUE(script.contains(QStringLiteral("String(w.internalId)")));
    EXPECT_FALSE(script.contains(QStringLiteral("caption")));
    EXPECT_TRUE(script.contains(QStringLiteral("KWin.PlacementArea")));
    EXPECT_FALSE(told) << "nothing before KWin answers";

    // The pinned timer, and the history where KWin put it: over the timer.
    ASSERT_TRUE(kwin.answer(
        script, QStringLiteral(R"([{"id": "{t}", "frame": [610, 125, 380, 777], "inner": [610, 162, 380, 740],)"
                               R"( "area": [0, 26, 1600, 974], "minimized": false},)"
                               R"( {"id": "{h}", "frame": [570, 235, 460, 557], "inner": [570, 272, 460, 520],)"
                               R"( "area": [0, 26, 1600, 974], "minimized": false},)"
                               R"( {"id": "{g}", "frame": [1, 2, 3, 4], "inner": [1, 2, 3, 4],)"
                               R"( "area": [0, 0, 1600, 1000], "minimized": true}])")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return told.has_value(); }));
    EXPECT_EQ(told->area, QRect(0, 26, 1600, 974));
    ASSERT_EQ(told->windows.size(), 3);
    EXPECT_EQ(told->windows[0].window, &timer);
    EXPECT_EQ(told->windows[0].frame, QRect(610, 125, 380, 777));
    EXPECT_EQ(told->windows[0].inner, QRect(610, 162, 380, 740));
    EXPECT_EQ(told->windows[1].window, &history);
    EXPECT_FALSE(told->windows[1].minimized);
    EXPECT_EQ(told->windows[2].window, nullptr) << "a window of the process the program did not ask about";
    EXPECT_TRUE(told->windows[2].minimized);

    // A second answer to the same request is not taken.
    told.reset();
    ASSERT_TRUE(kwin.answer(script, QStringLiteral("[]")));
    QTest::qWait(50);
    EXPECT_FALSE(told);

    placement.place(&history, QRect(1002, 125, 460, 557));
    ASSERT_TRUE(QTest::qWaitFor([&] { return kwin.ran.size() == 2 && kwin.unloaded.size() == 2; }));
    EXPECT_TRUE(kwin.ran.last().contains(QStringLiteral("String(w.internalId) == \"{h}\"")));
    EXPECT_TRUE(kwin.ran.last().contains(QStringLiteral("w.pid == %1").arg(QCoreApplication::applicationPid())));
    EXPECT_FALSE(kwin.ran.last().contains(QStringLiteral("caption")));
    EXPECT_TRUE(
        kwin.ran.last().contains(QStringLiteral("w.frameGeometry = {x: 1002, y: 125, width: 460, height: 557};")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QDir(folder.path()).entryList(QDir::Files).isEmpty(); }));
}

TEST(KWinPlacementTest, WithoutKWinTheWayIsGone)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isUp());
    QTemporaryDir folder;
    KWinWindows windows(bus.connect(QStringLiteral("alone")), folder.path());
    KWinPlacement placement(&windows);
    EXPECT_TRUE(placement.isAvailable()) << "taken to be there until KWin does not answer";
    QWindow history;
    bool told = false;
    placement.ask({&history}, [&told](const DesktopFrames &) { told = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !placement.isAvailable(); }));
    EXPECT_FALSE(told);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QDir(folder.path()).entryList(QDir::Files).isEmpty(); }));
}

} // namespace
