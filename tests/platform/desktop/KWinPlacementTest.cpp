// Placing a window under Plasma on Wayland: KWin, on the test's own bus, runs
// a script that hands back where this process's windows stand and the area
// they are placed on (the stand-in answers as the script would; what the
// script reads is seen on a real KWin), and one that gives a window its
// frame. Where KWin does not answer, the way is gone.
#include "platform/desktop/KWinPlacement.h"
#include "StandInKWin.h"
#include "support/PrivateBus.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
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
    KWinPlacement placement(bus.connect(QStringLiteral("program")), folder.path());
    ASSERT_TRUE(placement.isAvailable());

    std::optional<DesktopFrames> told;
    placement.ask(QStringLiteral("Hist\"ory"), [&told](const DesktopFrames &frames) { told = frames; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return kwin.ran.size() == 1 && kwin.unloaded.size() == 1; }));
    const QString script = kwin.ran.first();
    EXPECT_TRUE(script.contains(QStringLiteral("w.pid != %1").arg(QCoreApplication::applicationPid())));
    EXPECT_TRUE(script.contains(QStringLiteral("w.caption == \"Hist\\\"ory\"")));
    EXPECT_TRUE(script.contains(QStringLiteral("KWin.PlacementArea")));
    EXPECT_FALSE(told) << "nothing before KWin answers";

    // The pinned timer, and the history where KWin put it: over the timer.
    ASSERT_TRUE(kwin.answer(
        script,
        QStringLiteral(R"([{"title": "Quillmere", "frame": [610, 125, 380, 777], "inner": [610, 162, 380, 740],)"
                       R"( "minimized": false},)"
                       R"( {"title": "Hist\"ory", "frame": [570, 235, 460, 557], "inner": [570, 272, 460, 520],)"
                       R"( "minimized": false},)"
                       R"( {"title": "Glossary", "frame": [1, 2, 3, 4], "inner": [1, 2, 3, 4], "minimized": true}])"),
        QStringLiteral("[0, 26, 1600, 974]")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return told.has_value(); }));
    EXPECT_EQ(told->area, QRect(0, 26, 1600, 974));
    ASSERT_EQ(told->windows.size(), 3);
    EXPECT_EQ(told->windows[0].title, QStringLiteral("Quillmere"));
    EXPECT_EQ(told->windows[0].frame, QRect(610, 125, 380, 777));
    EXPECT_EQ(told->windows[0].inner, QRect(610, 162, 380, 740));
    EXPECT_EQ(told->windows[1].title, QStringLiteral("Hist\"ory"));
    EXPECT_FALSE(told->windows[1].minimized);
    EXPECT_TRUE(told->windows[2].minimized);

    // A second answer to the same request is not taken.
    told.reset();
    ASSERT_TRUE(kwin.answer(script, QStringLiteral("[]"), QStringLiteral("[0, 0, 10, 10]")));
    QTest::qWait(50);
    EXPECT_FALSE(told);

    placement.place(QStringLiteral("Hist\"ory"), QRect(1002, 125, 460, 557));
    ASSERT_TRUE(QTest::qWaitFor([&] { return kwin.ran.size() == 2 && kwin.unloaded.size() == 2; }));
    EXPECT_TRUE(kwin.ran.last().contains(QStringLiteral("w.caption == \"Hist\\\"ory\"")));
    EXPECT_TRUE(
        kwin.ran.last().contains(QStringLiteral("w.frameGeometry = {x: 1002, y: 125, width: 460, height: 557};")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QDir(folder.path()).entryList(QDir::Files).isEmpty(); }));
}

TEST(KWinPlacementTest, AnAnswerThatCannotBeReadTellsNoWindows)
{
    for (const QString &json : {QStringLiteral("not json"), QStringLiteral(R"({"windows": [{"title": "x"}]})"),
                                QStringLiteral(R"({"windows": [{"title": "x", "frame": [1, 2]}], "area": [1]})")}) {
        const DesktopFrames frames = KWinPlacement::read(json);
        EXPECT_TRUE(frames.windows.isEmpty()) << json.toStdString();
        EXPECT_FALSE(frames.area.isValid()) << json.toStdString();
    }
}

TEST(KWinPlacementTest, WithoutKWinTheWayIsGone)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isUp());
    QTemporaryDir folder;
    KWinPlacement placement(bus.connect(QStringLiteral("alone")), folder.path());
    EXPECT_TRUE(placement.isAvailable()) << "taken to be there until KWin does not answer";
    bool told = false;
    placement.ask(QStringLiteral("History"), [&told](const DesktopFrames &) { told = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !placement.isAvailable(); }));
    EXPECT_FALSE(told);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QDir(folder.path()).entryList(QDir::Files).isEmpty(); }));
}

} // namespace
