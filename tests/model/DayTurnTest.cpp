#include "model/DayTurn.h"

#include "ModelRig.h"
#include "platform/fakes/FakeClock.h"
#include "platform/fakes/FakeClockJumps.h"
#include "support/ScopedTimeZone.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A day turn on a fake clock, with each turn written down as the instant it
// came and the date it announced.
struct Turns
{
    FakeClock clock;
    FakeClockJumps jumps;
    std::unique_ptr<DayTurn> turn;
    std::vector<std::pair<QDateTime, QDate>> seen;

    explicit Turns(const QDateTime &start)
        : clock(start)
    {
        Clock::setCurrent(&clock);
        turn = std::make_unique<DayTurn>(&jumps);
        QObject::connect(turn.get(), &DayTurn::turned, [this] { seen.push_back({clock.now(), turn->today()}); });
    }
    ~Turns()
    {
        turn.reset();
        Clock::setCurrent(nullptr);
    }
    // The machine sleeps until `to`: no timer runs meanwhile; then it wakes.
    void sleepUntil(const QDateTime &to)
    {
        clock.setNow(to);
        jumps.jump();
    }
    void advanceTo(const QDateTime &to) { clock.advance(clock.now().msecsTo(to)); }
};

QDateTime local(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2025, month, day), QTime(hour, minute));
}

// Over a year and more in zones whose days are not all 24 hours long, the
// day turns once for every date, at its first instant on the wall clock.
TEST(DayTurnTest, TurnsOnceAtTheFirstInstantOfEveryDate)
{
    // Berlin: 23 and 25 hour days at 02:00 and 03:00. Havana and Santiago:
    // spring forward at midnight (the day begins at 01:00), fall back at
    // 01:00 into midnight again or from midnight into the day before. Lord
    // Howe: half-hour changes. Kiritimati: far from UTC.
    for (const char *zone :
         {"UTC", "Europe/Berlin", "America/Havana", "America/Santiago", "Australia/Lord_Howe", "Pacific/Kiritimati"}) {
        SCOPED_TRACE(zone);
        ScopedTimeZone tz(zone);
        const QDateTime start(QDate(2024, 12, 30), QTime(15, 17));
        Turns turns(start);
        const QDateTime end = start.addDays(400);
        turns.advanceTo(end);

        ASSERT_EQ(qint64(turns.seen.size()), start.date().daysTo(end.date()));
        QDate expected = start.date();
        for (const auto &[at, today] : turns.seen) {
            expected = expected.addDays(1);
            EXPECT_EQ(today, expected);
            EXPECT_EQ(at.toLocalTime().date(), expected) << at.toString(Qt::ISODate).toStdString();
            EXPECT_EQ(at.addSecs(-1).toLocalTime().date(), expected.addDays(-1))
                << at.toString(Qt::ISODate).toStdString();
        }
        EXPECT_EQ(turns.turn->today(), end.date());
    }
}

// A timer does not run while the machine sleeps, and a clock set by hand
// moves midnight: told of either, the day turns at once when its date
// changed, and the next turn is the next midnight as the clock now reads.
TEST(DayTurnTest, AWakeOrASetClockTurnsTheDayAtOnce)
{
    struct Case
    {
        const char *what;
        QDateTime before, after;
        int turns;
        QDate today;
    };
    const Case cases[] = {
        {"asleep over midnight", local(3, 5, 23), local(3, 6, 7), 1, QDate(2025, 3, 6)},
        {"asleep for three nights", local(3, 5, 23), local(3, 8, 7), 1, QDate(2025, 3, 8)},
        {"asleep within the day", local(3, 5, 9), local(3, 5, 17), 0, QDate(2025, 3, 5)},
        {"the clock set back over midnight", local(3, 6, 0, 30), local(3, 5, 23, 30), 1, QDate(2025, 3, 5)},
        {"the clock set forward to just before midnight", local(3, 5, 9), local(3, 5, 23, 59), 0, QDate(2025, 3, 5)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Turns turns(c.before);
        turns.sleepUntil(c.after);
        ASSERT_EQ(int(turns.seen.size()), c.turns);
        EXPECT_EQ(turns.turn->today(), c.today);
        if (c.turns) {
            EXPECT_EQ(turns.seen.back().first, c.after);
        }

        // The wait armed before the jump is gone: the next turn comes at the
        // next midnight, once.
        const QDateTime midnight(c.today.addDays(1), QTime(0, 0));
        turns.advanceTo(midnight.addMSecs(-1));
        EXPECT_EQ(int(turns.seen.size()), c.turns);
        turns.advanceTo(midnight.addSecs(3600));
        ASSERT_EQ(int(turns.seen.size()), c.turns + 1);
        EXPECT_EQ(turns.seen.back(), std::make_pair(midnight, c.today.addDays(1)));
    }
}

// Flying east past the date line: with the new zone it is tomorrow already,
// and the next midnight is the new zone's.
TEST(DayTurnTest, ANewTimeZoneMovesTheDay)
{
    ScopedTimeZone london("Europe/London");
    Turns turns(QDateTime(QDate(2025, 3, 5), QTime(14, 30), Qt::UTC));
    ASSERT_EQ(turns.turn->today(), QDate(2025, 3, 5));
    {
        ScopedTimeZone kiritimati("Pacific/Kiritimati"); // UTC+14: 04:30 on the 6th
        turns.jumps.jump();
        ASSERT_EQ(turns.seen.size(), 1u);
        EXPECT_EQ(turns.turn->today(), QDate(2025, 3, 6));
        EXPECT_EQ(turns.turn->nextTurn(), QDateTime(QDate(2025, 3, 6), QTime(10, 0), Qt::UTC));
        turns.advanceTo(QDateTime(QDate(2025, 3, 6), QTime(10, 0), Qt::UTC));
        ASSERT_EQ(turns.seen.size(), 2u);
        EXPECT_EQ(turns.turn->today(), QDate(2025, 3, 7));
    }
}

// The model tells the screens once the new day is in place: the plans of
// the new day have their notices by then.
TEST(DayTurnTest, TheModelTellsOfTheNewDayWithItsPlanNoticesInPlace)
{
    using namespace ModelRigs;
    Rig rig(at(5, 22));
    DayPlan early;
    early.title = QStringLiteral("Letters");
    early.startMinutes = 8 * 60;
    early.minutes = 30;
    rig.days.replacePlans({early}, at(6, 12));
    AppModel &model = rig.build();
    ASSERT_TRUE(model.planArrivals().isEmpty()) << "only today's plans are announced";

    QList<QDateTime> arrivalsWhenTold;
    QObject::connect(&model, &AppModel::dayChanged, [&] {
        for (const PlanNotice::Item &item : model.planArrivals())
            arrivalsWhenTold << item.start;
    });
    QSignalSpy told(&model, &AppModel::dayChanged);
    rig.clock.advance(2 * 3600 * 1000);
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(model.today(), QDate(2025, 3, 6));
    EXPECT_EQ(arrivalsWhenTold, QList<QDateTime>{at(6, 8)});

    // And after a night asleep, on waking.
    rig.clock.setNow(at(7, 6));
    rig.clockJumps.jump();
    EXPECT_EQ(told.count(), 2);
    EXPECT_EQ(model.today(), QDate(2025, 3, 7));
    EXPECT_TRUE(model.planArrivals().isEmpty());
}

} // namespace
