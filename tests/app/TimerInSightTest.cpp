// The other windows keep clear of the timer, without widgets
// (WindowPlacement): on the screens people have, at text 1 and 1.5, for
// History, the glossary and the settings opened in every order, a window
// narrows to a free strip before it covers anything, and covers another
// window rather than the timer.
#include "app/WindowPlacement.h"
#include "views/reading/GlossaryView.h"
#include "views/reading/HistoryView.h"
#include "views/settings/SettingsView.h"

#include <QList>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The frames a desktop draws around the windows in these cases: a border of
// 1 and a title bar of 28 (openbox at 1×; its frames at 1.25 come out
// alike in logical pixels within a pixel).
constexpr int kTitleBar = 28;
const QSize kAround(2, kTitleBar + 1);

// The three other windows as they open at a text scale: the size they ask
// for and their least width, frames included.
struct Kind
{
    const char *name;
    QSize wanted;
    int leastWidth;
};
QList<Kind> kindsAt(double scale)
{
    return {
        {"history", QSize(460, 520) + kAround, HistoryView::kLeastWidth + kAround.width()},
        {"glossary",
         QSize(std::max(440, int(std::ceil(380 * scale))), std::max(560, int(std::ceil(420 * scale)))) + kAround,
         GlossaryView::kLeastWidth + kAround.width()},
        {"settings", QSize(SettingsView::kWidth, SettingsView::kHeight) + kAround,
         SettingsView::kLeastWidth + kAround.width()},
    };
}

// Whether a frame of `height` at least `least` and at most `wanted` wide
// has a place on the area that covers none of `obstacles` and keeps the
// least gap from them, and the widest such width (0: none); found by
// trying every row.
int widestPlace(const QRect &available, int wanted, int least, int height, const QList<QRect> &obstacles)
{
    const int gap = WindowPlacement::kLeastGap;
    int widest = 0;
    for (int y = available.top(); y + height <= available.bottom() + 1; ++y) {
        const QRect band(available.left(), y - gap, available.width(), height + 2 * gap);
        QList<bool> taken(available.width(), false);
        for (const QRect &o : obstacles)
            if (o.intersects(band))
                for (int x = std::max(o.left(), available.left()); x <= std::min(o.right(), available.right()); ++x)
                    taken[x - available.left()] = true;
        int run = 0;
        for (int i = 0; i <= available.width(); ++i) {
            if (i < available.width() && !taken[i]) {
                ++run;
                continue;
            }
            // Less the gap from a taken column at either end.
            const int room = run - (i < available.width() ? gap : 0) - (i - run > 0 ? gap : 0);
            if (room >= least)
                widest = std::max(widest, std::min(room, wanted));
            run = 0;
        }
    }
    return widest;
}

QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The property the user relies on, on the screens people have (1280×800 at
// 1.25, 1366×768, 1920×1080, and at 1.5), at text 1 and 1.5, for History,
// the glossary and the settings opened in every order, the timer in sight
// or minimised: a window covers nothing while the area has a free place for
// it, narrowed to the widest free strip (as far as its least width) before
// it covers anything; where nothing is free, it never covers the timer
// while it can stand clear of it over another window; where it must
// overlap, the title bars it covers stay in reach.
TEST(WindowPlacementTest, NoWindowCoversTheTimerWhileAnythingElseCanBeCovered)
{
    const struct
    {
        const char *what;
        QRect available;
    } screens[] = {
        {"1280×800 at 1.25", QRect(0, 0, 1024, 640)},
        {"1280×800 at 1.25, a top panel", QRect(0, 32, 1024, 640 - 32)},
        {"1366×768", QRect(0, 0, 1366, 768)},
        {"1920×1080", QRect(0, 0, 1920, 1080)},
        {"1920×1080 at 1.5, a bottom panel", QRect(0, 0, 1280, 720 - 30)},
    };
    QList<int> order{0, 1, 2};
    QList<QList<int>> orders;
    do
        orders << order;
    while (std::next_permutation(order.begin(), order.end()));
    for (const double scale : {1.0, 1.5})
        for (const auto &screen : screens)
            for (const bool timerInSight : {true, false})
                for (const QList<int> &opened : orders) {
                    const QList<Kind> kinds = kindsAt(scale);
                    const QRect timer = WindowPlacement::centred(QSize(380, 740) + kAround, screen.available);
                    QList<QRect> others;
                    QString trace = QStringLiteral("%1, text %2%3:")
                                        .arg(QString::fromUtf8(screen.what))
                                        .arg(scale)
                                        .arg(timerInSight ? QString() : QStringLiteral(", timer minimised"));
                    for (const int index : opened) {
                        const Kind &kind = kinds[index];
                        trace += QLatin1Char(' ') + QString::fromLatin1(kind.name);
                        SCOPED_TRACE(trace.toStdString());
                        WindowPlacement::Opening opening;
                        opening.main = timer;
                        opening.mainInSight = timerInSight;
                        opening.others = others;
                        opening.available = screen.available;
                        opening.wanted = kind.wanted.boundedTo(screen.available.size());
                        opening.leastWidth = kind.leastWidth;
                        opening.titleBar = kTitleBar;
                        const QRect frame = WindowPlacement::open(opening);
                        const QSize wanted = opening.wanted;
                        ASSERT_TRUE(screen.available.contains(frame)) << describe(frame).toStdString();
                        EXPECT_EQ(frame.height(), wanted.height());
                        EXPECT_LE(frame.width(), wanted.width());
                        EXPECT_GE(frame.width(), std::min(kind.leastWidth, wanted.width()));
                        // The timer's place is kept free while it can
                        // be, in sight or not: it comes back there.
                        QList<QRect> inSight = others;
                        inSight << timer;
                        int free =
                            widestPlace(screen.available, wanted.width(), kind.leastWidth, wanted.height(), inSight);
                        if (!timerInSight) {
                            inSight.removeLast();
                            if (free == 0)
                                free = widestPlace(screen.available, wanted.width(), kind.leastWidth, wanted.height(),
                                                   inSight);
                        }
                        const int clearOfTimer = timerInSight ? widestPlace(screen.available, wanted.width(),
                                                                            kind.leastWidth, wanted.height(), {timer})
                                                              : wanted.width();
                        if (free > 0) {
                            EXPECT_EQ(frame.width(), free) << "as wide as the widest free place";
                            for (const QRect &other : inSight)
                                EXPECT_FALSE(other.intersects(frame))
                                    << describe(frame).toStdString() << " covers " << describe(other).toStdString();
                        } else if (timerInSight && clearOfTimer > 0) {
                            EXPECT_FALSE(frame.intersects(timer))
                                << describe(frame).toStdString() << " covers the timer";
                        }
                        if (free == 0)
                            for (const QRect &other : others) {
                                const QRect title(other.left(), other.top(), other.width(), kTitleBar);
                                if (!title.intersects(frame))
                                    continue;
                                // A title bar's height and a gap between
                                // their tops, or as much as the area has.
                                const int room = std::max(screen.available.bottom() + 1 - frame.height() - other.top(),
                                                          other.top() - screen.available.top());
                                EXPECT_TRUE(std::abs(frame.top() - other.top())
                                                >= std::min(kTitleBar + WindowPlacement::kGap, room)
                                            || std::abs(frame.left() - other.left()) >= WindowPlacement::kStep)
                                    << describe(frame).toStdString() << " over " << describe(other).toStdString();
                            }
                        others << frame;
                    }
                }
}

// The two cases the property was found wanting in, as a user met them.
// A laptop's 1280×800 at 1.25 (1024×640 logical pixels): with History and
// the glossary open at the timer's sides, the settings go over one of them,
// narrowed to its side's room, sharing no pixel with the timer. A 1920×1080
// screen with the settings and History beside the timer: the glossary goes
// to the free strip at the screen's right edge, narrowed to it, covering
// nothing.
TEST(WindowPlacementTest, TheThirdWindowTakesAFreeStripOrCoversAnotherWindowNotTheTimer)
{
    for (const double scale : {1.0, 1.5}) {
        SCOPED_TRACE(scale);
        const QList<Kind> kinds = kindsAt(scale);
        WindowPlacement::Opening opening;
        opening.available = QRect(0, 0, 1024, 640);
        opening.main = WindowPlacement::centred(QSize(380, 740) + kAround, opening.available);
        opening.titleBar = kTitleBar;
        QList<QRect> opened;
        for (const Kind &kind : kinds) {
            opening.others = opened;
            opening.wanted = kind.wanted.boundedTo(opening.available.size());
            opening.leastWidth = kind.leastWidth;
            opened << WindowPlacement::open(opening);
        }
        const QRect settings = opened.last();
        EXPECT_FALSE(settings.intersects(opening.main))
            << "the settings at " << describe(settings).toStdString() << " over the timer at "
            << describe(opening.main).toStdString();
        EXPECT_TRUE(settings.intersects(opened[0]) || settings.intersects(opened[1])) << "over another instead";
    }

    const QList<Kind> kinds = kindsAt(1);
    WindowPlacement::Opening opening;
    opening.available = QRect(0, 0, 1920, 1080);
    opening.main = WindowPlacement::centred(QSize(380, 740) + kAround, opening.available);
    opening.titleBar = kTitleBar;
    QList<QRect> opened;
    for (const int index : {2, 0, 1}) {
        opening.others = opened;
        opening.wanted = kinds[index].wanted;
        opening.leastWidth = kinds[index].leastWidth;
        opened << WindowPlacement::open(opening);
    }
    ASSERT_FALSE(opened[0].intersects(opening.main));
    ASSERT_FALSE(opened[1].intersects(opening.main));
    ASSERT_FALSE(opened[0].intersects(opened[1]));
    const QRect glossary = opened[2];
    for (const QRect &other : {opening.main, opened[0], opened[1]})
        EXPECT_FALSE(glossary.intersects(other))
            << "the glossary at " << describe(glossary).toStdString() << " covers " << describe(other).toStdString();
    EXPECT_LT(glossary.width(), kinds[1].wanted.width()) << "narrowed to the strip";
    EXPECT_GE(glossary.width(), kinds[1].leastWidth);
}

} // namespace
