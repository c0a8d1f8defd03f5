// Knowing the program's windows by KWin's ids for them: which window a newly
// listed id belongs to (the one new id to the one window waiting for its,
// else by size, never a guess), and what of KWin's answer is read.
#include "platform/desktop/KWinWindows.h"

#include <QWindow>
#include <gtest/gtest.h>

namespace {

DesktopWindow listed(const char *id, QSize size)
{
    DesktopWindow w;
    w.id = QString::fromLatin1(id);
    w.inner = QRect(QPoint(10, 47), size);
    w.frame = w.inner.adjusted(0, -37, 0, 0);
    return w;
}

TEST(KWinWindowsTest, ANewIdGoesToTheWindowThatCameUnlessItCannotBeTold)
{
    QWindow timer;
    QWindow history;
    QWindow glossary;
    const QSize timerSize(380, 740);
    const QSize historySize(460, 520);
    const QSize glossarySize(440, 560);
    using U = KWinWindows::Unknown;
    const struct
    {
        const char *what;
        QList<DesktopWindow> listed;
        QList<QString> known;
        QList<U> unknown;
        QHash<QWindow *, QString> found;
    } cases[] = {
        {"the one new id to the one window that came, whatever its size",
         {listed("{t}", timerSize), listed("{h}", QSize(1, 1))},
         {QStringLiteral("{t}")},
         {U{&history, historySize}},
         {{&history, QStringLiteral("{h}")}}},
        {"two came at once: told apart by their sizes",
         {listed("{t}", timerSize), listed("{h}", historySize)},
         {},
         {U{&history, historySize}, U{&timer, timerSize}},
         {{&history, QStringLiteral("{h}")}, {&timer, QStringLiteral("{t}")}}},
        {"a second copy's windows are not listed (another process): the one of the size",
         {listed("{t}", timerSize), listed("{h}", historySize), listed("{g}", glossarySize)},
         {QStringLiteral("{t}")},
         {U{&glossary, glossarySize}},
         {{&glossary, QStringLiteral("{g}")}}},
        {"two of one size: left unknown rather than guessed",
         {listed("{h}", historySize), listed("{g}", historySize)},
         {},
         {U{&history, historySize}, U{&glossary, historySize}},
         {}},
        {"one waiting, two new of other sizes: left unknown",
         {listed("{h}", historySize), listed("{g}", glossarySize)},
         {},
         {U{&timer, timerSize}},
         {}},
        {"nothing new: nothing", {listed("{t}", timerSize)}, {QStringLiteral("{t}")}, {U{&history, historySize}}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(KWinWindows::match(c.listed, c.known, c.unknown), c.found);
    }
}

TEST(KWinWindowsTest, WhatKWinTellsIsReadAndNothingElse)
{
    const QList<DesktopWindow> read = KWinWindows::read(
        QStringLiteral(R"({"request": 3, "windows": [{"id": "{a}", "frame": [1, 2, 30, 40], "inner": [1, 12, 30, 30],)"
                       R"( "area": [0, 0, 800, 600], "minimized": true}]})"));
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].id, QStringLiteral("{a}"));
    EXPECT_EQ(read[0].frame, QRect(1, 2, 30, 40));
    EXPECT_EQ(read[0].inner, QRect(1, 12, 30, 30));
    EXPECT_EQ(read[0].area, QRect(0, 0, 800, 600));
    EXPECT_TRUE(read[0].minimized);
    EXPECT_EQ(read[0].window, nullptr);
    // At a fractional scale KWin's frames start and end within a logical
    // pixel: a window's taken whole, every pixel it touches, and an area as
    // the pixels it holds whole; never as nothing.
    const QList<DesktopWindow> scaled = KWinWindows::read(
        QStringLiteral(R"({"windows": [{"id": "{b}", "frame": [321.6, 31.2, 380.8, 605], "inner": [321.6, 68, 380.8,)"
                       R"( 568.2], "area": [0, 28.8, 1024, 611.2]}]})"));
    ASSERT_EQ(scaled.size(), 1);
    EXPECT_EQ(scaled[0].frame, QRect(QPoint(321, 31), QPoint(702, 636)));
    EXPECT_EQ(scaled[0].inner, QRect(QPoint(321, 68), QPoint(702, 636)));
    EXPECT_EQ(scaled[0].area, QRect(QPoint(0, 29), QPoint(1023, 639)));
    for (const QString &json : {QStringLiteral("not json"), QStringLiteral(R"({"windows": [{"id": "x"}]})"),
                                QStringLiteral(R"({"windows": [{"frame": [1, 2, 3, 4]}]})"),
                                QStringLiteral(R"({"windows": [{"id": "x", "frame": [1, 2]}]})")})
        EXPECT_TRUE(KWinWindows::read(json).isEmpty()) << json.toStdString();
    // The scripts find a window by process and id alone.
    const QString script = KWinWindows::forWindow(42, QStringLiteral("{b\"}"), QStringLiteral("  w.x = 1;\n"));
    EXPECT_TRUE(script.contains(QStringLiteral("w.pid == 42 && String(w.internalId) == \"{b\\\"}\"")));
    EXPECT_FALSE(script.contains(QStringLiteral("caption")));
}

} // namespace
