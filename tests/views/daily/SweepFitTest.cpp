#include "views/daily/SweepFit.h"

#include "core/Kiv.h"
#include "core/LineBreaker.h"

#include <QFont>
#include <gtest/gtest.h>

namespace {

// A page 100 high besides its heading, which is 400 high at its whole size.
int pageAt(double share)
{
    return 100 + int(400 * share);
}

// The page's heading gives way in sixteenths of its size, only as far as
// the page needs to stand in its room, never below half its size.
TEST(SweepFitTest, TheHeadingGivesWayOnlyAsFarAsThePageNeeds)
{
    const struct
    {
        const char *what;
        int room;
        double share;
    } cases[] = {
        {"room to spare", 700, 1.0},
        {"just room", 500, 1.0},
        {"room for three quarters", 400, 0.75},
        {"between two steps: the smaller", 420, 0.75},
        {"room for half", 300, 0.5},
        {"too little room even for half: half, and the page scrolls", 120, 0.5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(SweepFit::headingShare(pageAt, c.room), c.share);
    }
}

// Texts side by side, each as wide as its widest word, are drawn smaller
// only where the words and the spaces between them are wider than the room.
TEST(SweepFitTest, ARowIsDrawnSmallerOnlyWhereItsWordsDoNotFit)
{
    const struct
    {
        const char *what;
        QList<double> widest;
        double spacing;
        double room;
        double share;
    } cases[] = {
        {"fits", {50, 60, 40}, 14, 200, 1.0},
        {"fits exactly", {50, 60, 40}, 14, 178, 1.0},
        {"twice too wide", {100, 100}, 20, 120, 0.5},
        {"one word in a narrow page", {300}, 0, 240, 0.8},
        {"no room besides the spaces", {50, 50}, 20, 10, 0.0},
        {"no words", {}, 14, 100, 1.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(SweepFit::rowShare(c.widest, c.spacing, c.room), c.share);
    }
}

// The narrowest width at which a heading takes its lines: at it the
// heading takes no more lines than asked, a pixel narrower it takes more,
// or it is as narrow as its widest word already.
TEST(SweepFitTest, TheNarrowestWidthForLinesIsTheLeastThatHoldsThem)
{
    const QFont font = Kiv::font(15);
    const struct
    {
        QString text;
        int lines;
    } cases[] = {
        {QStringLiteral("1 What you carry"), 2},
        {QStringLiteral("2 Your surroundings"), 2},
        {QStringLiteral("2 Your surroundings"), 1},
        {QStringLiteral("一 抱えているもの"), 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const double width = SweepFit::narrowest(c.text, font, c.lines);
        const auto linesAt = [&](double w) {
            return LineBreaker::lines(c.text, font, w, LineBreaker::Breaks::phrases).size();
        };
        const double widestWord = LineBreaker::widestPiece(c.text, font);
        EXPECT_LE(linesAt(width), c.lines);
        EXPECT_GE(width, widestWord);
        if (width > widestWord) {
            EXPECT_GT(linesAt(width - 1), c.lines);
        }
    }
}

} // namespace
