/*
 * Tests how plans become timed notices and how taps on them come back. PlanNotice::upcoming and
 * PlanNotice::arrivals pick the plans still ahead. Notifier turns them into requests on a
 * FakeNotificationCenter, and FakeClock::advance delivers whatever has come due. Notifier also
 * handles the phase-end notice, the two day prompts, immediate posts and the permission question.
 * NoticeRoute reads the userInfo of tapped notices and either emits planTapped or keeps the tap.
 * The fixture installs its fake clock as the global Clock in SetUp and removes it in TearDown, so
 * every call under test reads 09:50 of kDay until the test advances it.
 */
#include "core/AppSettings.h"
#include "core/DayQuestion.h"
#include "core/KivJSON.h"
#include "platform/fakes/FakeClock.h"
#include "platform/fakes/FakeNotificationCenter.h"
#include "platform/files/Preferences.h"
#include "sources/NoticeRoute.h"
#include "sources/Notifier.h"
#include "sources/PlanNotice.h"
#include "support/LanguageFixtures.h"
#include "support/ScopedDirs.h"

#include <gtest/gtest.h>

namespace {

// Every time in these tests is built on this day, so the userInfo "day" value the tests expect
// must match it.
const QDate kDay(2025, 3, 4);

// Builds a 30-minute plan whose start is given in minutes after midnight, so 600 is 10:00 and 660
// is 11:00. The id is left as DayPlan sets it.
DayPlan plan(const QString &title, int start, bool timed = true)
{
    DayPlan p;
    p.title = title;
    p.startMinutes = start;
    p.minutes = 30;
    p.timed = timed;
    return p;
}

// Gives a local time on kDay. Expected due times and clock readings are compared against values
// built here.
QDateTime at(int hour, int minute)
{
    return QDateTime(kDay, QTime(hour, minute));
}

// Keeps the order in which the center lists its pending requests, so comparing against a
// QStringList also checks that order.
QStringList identifiers(const QList<PendingNotification> &pending)
{
    QStringList out;
    for (const PendingNotification &p : pending)
        out << p.request.identifier;
    return out;
}

// A notifier over a fake center on a fake clock at 09:50 of the test day.
struct NotifierTest : InJapanese
{
    // Starting at 09:50 leaves both notices of a 10:00 plan ahead: the advance notice at 09:55 and
    // the arrival at 10:00.
    FakeClock clock{at(9, 50)};
    FakeNotificationCenter center;
    Notifier notifier{&center};

    void SetUp() override
    {
        InJapanese::SetUp();
        // TearDown clears this again before the base teardown, so the global never points at this
        // fixture's clock once the fixture is gone.
        Clock::setCurrent(&clock);
    }
    void TearDown() override
    {
        Clock::setCurrent(nullptr);
        InJapanese::TearDown();
    }

    // Passes the fake clock's current time for every time argument of both PlanNotice calls and of
    // schedulePlanNotices, and gives the same running flag to both lists.
    void planNotices(const QList<DayPlan> &plans, bool running = false)
    {
        const QDateTime now = clock.now();
        notifier.schedulePlanNotices(PlanNotice::upcoming(plans, now, now, running),
                                     PlanNotice::arrivals(plans, now, now, running), now, now);
    }
};

} // namespace

// At 09:56 the 09:55 advance notice has passed but the arrival has not. At exactly 10:00 neither
// counts. While a round runs, neither list has items, whatever the time.
TEST(PlanNoticeItems, TimedPlansOfTheDayStillAhead)
{
    const DayPlan ten = plan(QStringLiteral("見積書"), 600);
    struct Case
    {
        const char *name;
        QDateTime now;
        bool running;
        int advance, arrivals;
    };
    const Case cases[] = {
        {"seen at 09:50: both", at(9, 50), false, 1, 1},
        {"seen at 09:56: only the arrival", at(9, 56), false, 0, 1},
        {"seen at 10:00: none", at(10, 0), false, 0, 0},
        {"while a round runs: none", at(9, 0), true, 0, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PlanNotice::upcoming({ten}, c.now, c.now, c.running).size(), c.advance) << c.name;
        EXPECT_EQ(PlanNotice::arrivals({ten}, c.now, c.now, c.running).size(), c.arrivals) << c.name;
    }
    const QList<PlanNotice::Item> advance = PlanNotice::upcoming({ten}, at(9, 50), at(9, 50), false);
    ASSERT_EQ(advance.size(), 1);
    // The advance item carries the plan's start (10:00) and its notice time five minutes earlier
    // (09:55).
    EXPECT_EQ(advance[0], (PlanNotice::Item{ten.id, ten.title, at(10, 0), at(9, 55)}));

    // Untimed plans never give notices; plans at the same minute keep their order.
    const DayPlan a = plan(QStringLiteral("a"), 660), b = plan(QStringLiteral("b"), 600),
                  c = plan(QStringLiteral("c"), 600);
    // Seen at 08:00, the untimed plan x at 10:20 is dropped. b and c share 10:00 and keep their
    // input order, ahead of a at 11:00.
    const QList<PlanNotice::Item> items =
        PlanNotice::arrivals({a, plan(QStringLiteral("x"), 620, false), b, c}, at(8, 0), at(8, 0), false);
    QStringList titles;
    for (const PlanNotice::Item &item : items)
        titles << item.title;
    EXPECT_EQ(titles, (QStringList{"b", "c", "a"}));
}

TEST_F(NotifierTest, PlanNoticesCarryTimesTextsAndUserInfo)
{
    // The title contains angle brackets and is still expected back unchanged as the body of the
    // advance notice.
    const DayPlan ten = plan(QStringLiteral("見積書 <案>"), 600);
    planNotices({ten});
    const QList<PendingNotification> pending = center.pendingRequests();
    ASSERT_EQ(pending.size(), 2);
    const QString uuid = KivJSON::uuidString(ten.id);
    // Both notices of a plan carry the same userInfo: the plan's uuid string and the day in
    // yyyy-MM-dd form. NoticeRoute later reads these two keys.
    const QVariantMap info{{QStringLiteral("planID"), uuid}, {QStringLiteral("day"), QStringLiteral("2025-03-04")}};

    // The identifiers come from the plan's uuid: "kiv.plan." for the advance notice and
    // "kiv.plan.arrive." for the arrival. Scheduling the same plan again therefore reuses the same
    // two identifiers.
    EXPECT_EQ(pending[0].request.identifier, QStringLiteral("kiv.plan.") + uuid);
    EXPECT_EQ(pending[0].due, at(9, 55));
    EXPECT_EQ(pending[0].request.title, QStringLiteral("まもなく 10:00"));
    EXPECT_EQ(pending[0].request.body, ten.title);
    // The advance notice is silent. Only the arrival at the start time plays the default sound.
    EXPECT_EQ(pending[0].request.sound, NotificationRequest::Sound::None);
    EXPECT_EQ(pending[0].request.userInfo, info);

    EXPECT_EQ(pending[1].request.identifier, QStringLiteral("kiv.plan.arrive.") + uuid);
    EXPECT_EQ(pending[1].due, at(10, 0));
    EXPECT_EQ(pending[1].request.title, QStringLiteral("10:00　始める時刻です"));
    EXPECT_EQ(pending[1].request.sound, NotificationRequest::Sound::Default);
    EXPECT_EQ(pending[1].request.userInfo, info);

    // Five minutes moves the clock from 09:50 to 09:55. That delivers only the advance notice, and
    // the 10:00 arrival stays pending.
    clock.advance(5 * 60 * 1000);
    ASSERT_EQ(center.delivered().size(), 1);
    EXPECT_EQ(center.delivered()[0].identifier, QStringLiteral("kiv.plan.") + uuid);

    // The hour has no leading zero and the minutes always have two digits.
    EXPECT_EQ(Notifier::clockText(QDateTime(kDay, QTime(9, 5))), QStringLiteral("9:05"));
    EXPECT_EQ(Notifier::clockText(QDateTime(kDay, QTime(14, 30))), QStringLiteral("14:30"));
}

TEST_F(NotifierTest, ReplacingAndWithdrawingPlanNoticesNeverRemovesTheReplacements)
{
    const DayPlan ten = plan(QStringLiteral("a"), 600), eleven = plan(QStringLiteral("b"), 660);
    planNotices({ten, eleven});
    // Two plans with two notices each make four requests.
    ASSERT_EQ(center.pendingRequests().size(), 4);

    // The same plans again: the old requests go, the new ones (same identifiers) stay.
    planNotices({ten, eleven});
    // The replacement requests share their identifiers with the removed ones, yet the count stays
    // at four instead of dropping to zero.
    EXPECT_EQ(center.pendingRequests().size(), 4);

    // Withdrawing and scheduling at once, in either order of arrival, leaves the new set.
    notifier.cancelPlanNotices();
    planNotices({eleven});
    const QString uuid = KivJSON::uuidString(eleven.id);
    // After the withdrawal, only the two notices of the 11:00 plan remain.
    EXPECT_EQ(identifiers(center.pendingRequests()), (QStringList{"kiv.plan." + uuid, "kiv.plan.arrive." + uuid}));

    // While a round runs, only the withdrawal happens; other notices are kept.
    notifier.schedule(600, QStringLiteral("t"), QStringLiteral("b"));
    planNotices({ten, eleven}, true);
    // With running true, both lists are empty, so the plan notices scheduled just before are
    // withdrawn and none are added.
    EXPECT_EQ(identifiers(center.pendingRequests()), (QStringList{"kiv.phase.end"}));
}

TEST_F(NotifierTest, PhaseEndDayPromptsAndImmediateNotices)
{
    struct Case
    {
        double after;
        bool scheduled;
    };
    // A delay of 0.5 or less, including 0 and negatives, schedules nothing, while 0.51 and above
    // does.
    for (const Case c : {Case{0.5, false}, Case{0.51, true}, Case{0, false}, Case{-3, false}, Case{1500, true}}) {
        // Each round first schedules an "old" request. The pending count of exactly 0 or 1 shows
        // that the next call removes it even when it schedules nothing.
        notifier.schedule(600, QStringLiteral("old"), QStringLiteral("old"));
        notifier.schedule(c.after, QStringLiteral("終"), QStringLiteral("次へ"));
        const QList<PendingNotification> pending = center.pendingRequests();
        ASSERT_EQ(pending.size(), c.scheduled ? 1 : 0) << c.after;
        if (c.scheduled) {
            EXPECT_EQ(pending[0].request.title, QStringLiteral("終"));
            EXPECT_EQ(pending[0].request.sound, NotificationRequest::Sound::Default);
        }
    }
    // Withdraws the phase-end request so that pending holds only the day prompts.
    notifier.schedule(0, {}, {});

    // Out-of-range hours are clamped: morning 25 becomes 23:00 and evening -1 becomes 00:00. Seen
    // at 09:50, 23:00 today falls before 00:00 tomorrow, so the morning prompt is listed first.
    notifier.scheduleDayPrompts(25, -1, true);
    QList<PendingNotification> prompts = center.pendingRequests();
    ASSERT_EQ(prompts.size(), 2);
    EXPECT_EQ(prompts[0].request.identifier, QStringLiteral("kiv.day.morning")) << "23:00 today comes first";
    EXPECT_EQ(prompts[0].request.trigger, NotificationTrigger::timeOfDay(23, 0, true));
    EXPECT_EQ(prompts[0].request.title, QStringLiteral("朝"));
    EXPECT_EQ(prompts[0].request.body, DayQuestion::morning());
    EXPECT_EQ(prompts[1].request.identifier, QStringLiteral("kiv.day.evening"));
    EXPECT_EQ(prompts[1].request.trigger, NotificationTrigger::timeOfDay(0, 0, true));
    EXPECT_EQ(prompts[1].due, QDateTime(kDay.addDays(1), QTime(0, 0)));
    EXPECT_EQ(prompts[1].request.body, DayQuestion::evening());
    // With the flag off, both prompts are removed whatever the hours.
    notifier.scheduleDayPrompts(8, 21, false);
    EXPECT_TRUE(center.pendingRequests().isEmpty());

    // From the settings: off by default; on, at the stored hours.
    ScopedDirs dirs;
    Preferences prefs(QStringLiteral("notifier-test"));
    AppSettings settings(prefs);
    // Fresh settings have day prompts off, so nothing is scheduled.
    notifier.scheduleDayPrompts(settings);
    EXPECT_TRUE(center.pendingRequests().isEmpty());
    settings.setDayPrompts(true);
    settings.setMorningHour(6);
    // Evening hour 30 is clamped to 23. The 23:00 prompt comes today and 06:00 comes tomorrow, so
    // the evening trigger is listed first.
    settings.setEveningHour(30);
    notifier.scheduleDayPrompts(settings);
    prompts = center.pendingRequests();
    ASSERT_EQ(prompts.size(), 2);
    EXPECT_EQ(prompts[0].request.trigger, NotificationTrigger::timeOfDay(23, 0, true));
    EXPECT_EQ(prompts[1].request.trigger, NotificationTrigger::timeOfDay(6, 0, true));
    notifier.scheduleDayPrompts(0, 0, false);

    // Shown at once only once permission was granted; asked once per run.
    notifier.post(QStringLiteral("before"), QString());
    notifier.requestAuthorizationIfNeeded();
    notifier.requestAuthorizationIfNeeded();
    // The second request is absorbed because the first is still outstanding.
    EXPECT_EQ(center.outstandingAuthorizationRequests(), 1);
    notifier.post(QStringLiteral("waiting"), QString());
    center.answerAuthorization(false);
    notifier.post(QStringLiteral("refused"), QString());
    EXPECT_TRUE(center.delivered().isEmpty());

    // A second notifier on the same center gets a granted answer. Its post is delivered at once,
    // silent, under a fresh uuid identifier.
    Notifier granted(&center);
    granted.requestAuthorizationIfNeeded();
    center.answerAuthorization(true);
    granted.post(QStringLiteral("一坐 終わり"), QStringLiteral("body"));
    ASSERT_EQ(center.delivered().size(), 1);
    EXPECT_EQ(center.delivered()[0].title, QStringLiteral("一坐 終わり"));
    EXPECT_EQ(center.delivered()[0].sound, NotificationRequest::Sound::None);
    EXPECT_TRUE(KivJSON::parseUuid(center.delivered()[0].identifier));
}

TEST_F(NotifierTest, WithoutANotificationServiceNothingReachesTheCenter)
{
    // With the service unavailable, none of the calls below leave any trace in the center's log,
    // and the notifier never counts as having asked.
    center.setAvailable(false);
    notifier.requestAuthorizationIfNeeded();
    notifier.schedule(60, QStringLiteral("t"), QStringLiteral("b"));
    planNotices({plan(QStringLiteral("a"), 600)});
    notifier.cancelPlanNotices();
    notifier.scheduleDayPrompts(8, 21, true);
    notifier.post(QStringLiteral("t"), QStringLiteral("b"));
    EXPECT_TRUE(center.log().isEmpty()) << center.log().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(notifier.asked());

    // A notifier built without a center takes the same calls and also never asks.
    Notifier none;
    none.requestAuthorizationIfNeeded();
    none.schedule(60, QStringLiteral("t"), QStringLiteral("b"));
    EXPECT_FALSE(none.asked());
}

TEST_F(NotifierTest, TapsOnPlanNoticesAreToldOrKeptUntilTakenEvenWhenTheyComeFirst)
{
    NoticeRoute route;
    route.listen(&center);
    QList<NoticeRoute::Tap> seen;
    const DayPlan first = plan(QStringLiteral("a"), 600), second = plan(QStringLiteral("b"), 660);
    planNotices({first, second});
    // Seventy-five minutes moves the clock to 11:05, so all four notices of the 10:00 and 11:00
    // plans have been delivered and can be tapped.
    clock.advance(75 * 60 * 1000);

    // Two taps before anyone listens: only the later one is kept, and taken once.
    ASSERT_TRUE(center.tap(QStringLiteral("kiv.plan.") + KivJSON::uuidString(first.id)));
    ASSERT_TRUE(center.tap(QStringLiteral("kiv.plan.arrive.") + KivJSON::uuidString(second.id)));
    // Nothing is connected to planTapped yet, so the route keeps the tap. Only the later of the
    // two is kept, with the second plan's id.
    ASSERT_TRUE(route.pending());
    const QMetaObject::Connection listening =
        QObject::connect(&route, &NoticeRoute::planTapped, [&](const QUuid &id, const QString &day) {
            seen << NoticeRoute::Tap{id, day};
        });
    // The tap can be taken once. Afterwards pending and takePending are both empty.
    EXPECT_EQ(route.takePending(), (NoticeRoute::Tap{second.id, QStringLiteral("2025-03-04")}));
    EXPECT_FALSE(route.pending());
    EXPECT_FALSE(route.takePending());

    // While someone listens a tap goes through at once and is not kept.
    ASSERT_TRUE(center.tap(QStringLiteral("kiv.plan.") + KivJSON::uuidString(first.id)));
    // While connected, the tap goes straight to the slot with its plan id and day and is not kept.
    EXPECT_EQ(seen, (QList<NoticeRoute::Tap>{{first.id, QStringLiteral("2025-03-04")}}));
    EXPECT_FALSE(route.pending());

    // Taps that name no plan change nothing.
    const QString id = KivJSON::uuidString(first.id);
    // A tap counts only with a parseable uuid string under planID and a string under day. A QUuid
    // value or an integer day is refused.
    const QVariantMap notPlans[] = {
        {},
        {{QStringLiteral("planID"), QStringLiteral("not-a-uuid")},
         {QStringLiteral("day"), QStringLiteral("2025-03-04")}},
        {{QStringLiteral("planID"), id}},
        {{QStringLiteral("planID"), id}, {QStringLiteral("day"), 20250304}},
        {{QStringLiteral("planID"), QUuid::fromString(id)}, {QStringLiteral("day"), QStringLiteral("2025-03-04")}},
    };
    QObject::disconnect(listening);
    for (const QVariantMap &info : notPlans) {
        EXPECT_FALSE(route.route(info));
        EXPECT_FALSE(route.pending());
    }
    // With nobody listening any more a later tap is kept again.
    EXPECT_TRUE(
        route.route({{QStringLiteral("planID"), id.toLower()}, {QStringLiteral("day"), QStringLiteral("2025-03-05")}}));
    EXPECT_EQ(route.pending(), (NoticeRoute::Tap{first.id, QStringLiteral("2025-03-05")}));
    // The slot was disconnected, so it saw only the one earlier tap.
    EXPECT_EQ(seen.size(), 1);
}
