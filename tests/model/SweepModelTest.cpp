/*
 * Tests SweepModel, which runs the sweep: quiet tasks are kept or set down one by one, a guide is
 * written, and the day is marked swept. It also checks the step order, when a sweep is needed or
 * invited, and the look-back over the days since the last sweep. Each test seeds a Rig at a fixed
 * time with tasks, day notes or records before building the AppModel, so the model reads that
 * state from the start.
 */
#include "ModelRig.h"

#include "model/SweepModel.h"
#include "support/LanguageFixtures.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using namespace ModelRigs;
using Step = Sweeping::Step;

struct SweepModelTest : InEnglish
{
};

// The sweep screen's walk on a sweep day, through the screen's model: one
// quiet task, words written since the last sweep, a guide set before.
TEST_F(SweepModelTest, TheScreenWalksTheSweepThroughItsModel)
{
    // The task is 30 days untouched and the last sweep was five days ago. One intention was
    // written two days ago and one nine days ago, so only the first falls in the look-back.
    Rig rig(QDateTime(QDate(2025, 3, 19), QTime(9, 0)));
    LocalTask quiet = *rig.local.add(QStringLiteral("Quiet"));
    QList<LocalTask> all = rig.local.allTasks();
    all.first().createdAt = all.first().updatedAt = rig.clock.now().addDays(-30);
    rig.local.setAllTasks(all);
    rig.local.save();
    rig.days.markSwept(rig.clock.now().addDays(-5), rig.clock.now().addDays(-5));
    rig.days.setGuide(QStringLiteral("Sit first"), rig.clock.now().addDays(-5));
    rig.days.setIntention(QStringLiteral("Slowly"), rig.clock.now().addDays(-2));
    rig.days.setIntention(QStringLiteral("Before the span"), rig.clock.now().addDays(-9));
    AppModel &model = rig.build();
    SweepModel &sweep = model.sweep();
    QSignalSpy changed(&sweep, &SweepModel::changed);

    EXPECT_FALSE(sweep.sweeping());
    EXPECT_EQ(sweep.lastGuide(), QStringLiteral("Sit first"));
    model.sweep().begin();
    ASSERT_TRUE(sweep.sweeping());
    // begin emits changed exactly once.
    EXPECT_EQ(changed.count(), 1);

    const QList<Lookback::DayWords> words = sweep.lookbackWords(sweep.lookback());
    ASSERT_EQ(words.size(), 1) << "only the days since the last sweep";
    EXPECT_EQ(words.first().morning, QStringLiteral("Slowly"));

    Sweeping asking = *sweep.sweeping();
    // The screen itself moves to the first asking step; the model only stores the Sweeping it is
    // given.
    asking.step = Step::asking(0);
    sweep.setSweeping(asking);
    ASSERT_TRUE(sweep.sweepingTask());
    EXPECT_EQ(sweep.sweepingTask()->id, quiet.id);
    // Setting down the only target stamps abandonedAt and moves straight to tidying.
    sweep.answer(false);
    EXPECT_TRUE(rig.local.task(quiet.id)->abandonedAt) << "set down";
    EXPECT_EQ(sweep.sweeping()->step, Step::tidying());

    sweep.end(QStringLiteral("Walk after"), QStringLiteral("Swept."));
    EXPECT_FALSE(sweep.sweeping());
    EXPECT_EQ(model.notice(), QStringLiteral("Swept."));
    EXPECT_EQ(sweep.lastGuide(), QStringLiteral("Walk after"));
    EXPECT_TRUE(rig.days.isSwept(rig.clock.now()));
    EXPECT_EQ(changed.count(), 4) << "begun, asking, answered, ended";
}

// Adds a task last touched the given number of days before the rig's start.
LocalTask oldTask(Rig &rig, const QString &title, int daysAgo)
{
    LocalTask task = *rig.local.add(title);
    QList<LocalTask> all = rig.local.allTasks();
    for (LocalTask &t : all)
        if (t.id == task.id) {
            t.createdAt = t.updatedAt = rig.clock.now().addDays(-daysAgo);
            task = t;
        }
    rig.local.setAllTasks(all);
    rig.local.save();
    return task;
}

// With targets, looking leads to asking(0), and each asking(i) leads to the next one until the
// last, then to tidying; without targets, looking goes straight to tidying. Standing stays
// standing.
TEST_F(SweepModelTest, StepsFollowTheNumberOfQuietTasks)
{
    struct Case
    {
        Step step;
        int targets;
        Step next;
    };
    const Case cases[] = {
        {Step::opening(), 0, Step::looking()},  {Step::looking(), 0, Step::tidying()},
        {Step::looking(), 3, Step::asking(0)},  {Step::asking(1), 3, Step::asking(2)},
        {Step::asking(2), 3, Step::tidying()},  {Step::tidying(), 3, Step::resting()},
        {Step::resting(), 0, Step::standing()}, {Step::standing(), 0, Step::standing()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Step::following(c.step, c.targets), c.next) << int(c.step.kind) << " " << c.step.index;
    EXPECT_NE(Step::asking(0), Step::asking(1));
    // Equality ignores the index for a non-asking kind, while asking steps compare it.
    EXPECT_EQ((Step{Step::Kind::tidying, 4}), Step::tidying());
}

TEST_F(SweepModelTest, AWalkWithoutQuietTasks)
{
    // The 14th is a sweep day, and the one fresh task is not quiet, so there are no targets.
    Rig rig(QDateTime(QDate(2025, 3, 14), QTime(9, 0)));
    rig.local.add(QStringLiteral("Fresh"));
    AppModel &model = rig.build();
    EXPECT_TRUE(model.sweep().needsSweep());
    EXPECT_TRUE(model.sweep().invitesShikunichi());

    model.sweep().begin();
    EXPECT_EQ(model.tab(), RootTab::tasks);
    ASSERT_TRUE(model.sweep().sweeping());
    EXPECT_TRUE(model.sweep().sweeping()->targets.isEmpty());
    EXPECT_FALSE(model.sweep().invitesShikunichi()); // not while a sweep is under way
    // At the opening step an answer changes nothing.
    model.sweep().answer(true);                      // not an asking step: nothing
    EXPECT_EQ(model.sweep().sweeping()->step, Step::opening());

    // The guide is stored trimmed of its spaces and newline; once swept, the day neither needs nor
    // invites a sweep.
    model.sweep().end(QStringLiteral("  Sit first \n"), QStringLiteral("Swept."));
    EXPECT_FALSE(model.sweep().sweeping());
    EXPECT_EQ(rig.days.note(rig.clock.now()).guide, QStringLiteral("Sit first"));
    EXPECT_TRUE(rig.days.isSwept(rig.clock.now()));
    EXPECT_FALSE(model.sweep().needsSweep());
    EXPECT_FALSE(model.sweep().invitesShikunichi());
}

// Tasks 40, 20 and 12 days old are quiet while the two-day-old one is not, leaving three targets,
// oldest first.
TEST_F(SweepModelTest, AWalkThroughSeveralQuietTasks)
{
    Rig rig(QDateTime(QDate(2025, 3, 19), QTime(9, 0)));
    const LocalTask oldest = oldTask(rig, QStringLiteral("Oldest"), 40);
    const LocalTask middle = oldTask(rig, QStringLiteral("Middle"), 20);
    const LocalTask newer = oldTask(rig, QStringLiteral("Newer"), 12);
    oldTask(rig, QStringLiteral("Fresh"), 2);
    rig.days.setGuide(QStringLiteral("Earlier guide"), rig.clock.now().addDays(-5));
    AppModel &model = rig.build();
    model.setTab(RootTab::day);

    model.sweep().begin();
    EXPECT_EQ(model.tab(), RootTab::tasks);
    ASSERT_TRUE(model.sweep().sweeping());
    ASSERT_EQ(model.sweep().sweeping()->targets.size(), 3);
    EXPECT_EQ(model.sweep().sweeping()->targets.first().id, oldest.id);
    EXPECT_FALSE(model.sweep().sweepingTask());

    // The screen steps through the opening and the look-back.
    Sweeping s = *model.sweep().sweeping();
    // Two steps from the opening pass the look-back and reach asking(0).
    s.step = Step::following(Step::following(s.step, 3), 3);
    model.sweep().setSweeping(s);
    ASSERT_EQ(model.sweep().sweepingTask()->id, oldest.id);

    rig.clock.advance(60000);
    model.sweep().answer(false); // put down
    EXPECT_EQ(model.sweep().sweeping()->step, Step::asking(1));
    // Put down a minute later, the task is stamped with that moment and drops out of the hub's
    // items.
    EXPECT_EQ(rig.local.task(oldest.id)->abandonedAt, rig.clock.now());
    for (const TodoItem &item : rig.hub->items())
        EXPECT_NE(item.title, QStringLiteral("Oldest"));
    EXPECT_EQ(model.sweep().sweepingTask()->id, middle.id);
    // Kept tasks get reviewedAt set to now; the third answer ends the asking.
    model.sweep().answer(true); // kept
    EXPECT_EQ(rig.local.task(middle.id)->reviewedAt, rig.clock.now());
    model.sweep().answer(true);
    EXPECT_EQ(rig.local.task(newer.id)->reviewedAt, rig.clock.now());
    EXPECT_EQ(model.sweep().sweeping()->step, Step::tidying());
    model.sweep().answer(false); // on tidying: nothing
    EXPECT_EQ(model.sweep().sweeping()->step, Step::tidying());
    EXPECT_FALSE(rig.local.task(newer.id)->abandonedAt);

    // Beginning again starts from the opening with fresh targets.
    model.sweep().begin();
    EXPECT_EQ(model.sweep().sweeping()->step, Step::opening());
    EXPECT_TRUE(model.sweep().sweeping()->targets.isEmpty());

    // A blank guide leaves the earlier one; the day is swept.
    model.sweep().end(QStringLiteral(" \u3000\n"), QStringLiteral("Swept."));
    EXPECT_FALSE(rig.days.note(rig.clock.now()).guide);
    EXPECT_EQ(rig.days.lastGuide(rig.clock.now())->text, QStringLiteral("Earlier guide"));
    EXPECT_TRUE(rig.days.isSwept(rig.clock.now()));
}

// On the 16th, a guide from two days ago is current and asks nothing. One from eight days ago
// predates the sweep day of the 14th and has lapsed. Never having had a guide gives no invitation.
TEST_F(SweepModelTest, TheDayPageInvitationOutsideSweepDays)
{
    struct Case
    {
        const char *name;
        std::optional<int> guideDaysAgo;
        bool invites;
    };
    // On the 16th the last sweep day was the 14th, the next is the 19th.
    for (const Case &c :
         {Case{"never a guide", std::nullopt, false}, Case{"current guide", 2, false}, Case{"lapsed guide", 8, true}}) {
        SCOPED_TRACE(c.name);
        Rig rig(QDateTime(QDate(2025, 3, 16), QTime(9, 0)));
        rig.local.add(QStringLiteral("Task"));
        if (c.guideDaysAgo)
            rig.days.setGuide(QStringLiteral("Walk"), rig.clock.now().addDays(-*c.guideDaysAgo));
        AppModel &model = rig.build();
        EXPECT_FALSE(model.sweep().needsSweep());
        EXPECT_EQ(model.sweep().invitesShikunichi(), c.invites);
    }
    // A sweep day with no tasks needs no sweep but still invites one.
    Rig empty(QDateTime(QDate(2025, 3, 24), QTime(9, 0)));
    AppModel &model = empty.build();
    EXPECT_FALSE(model.sweep().needsSweep());
    EXPECT_TRUE(model.sweep().invitesShikunichi());
}

TEST_F(SweepModelTest, LookbackCountsFocusSinceTheLastSweep)
{
    Rig rig(QDateTime(QDate(2025, 3, 19), QTime(20, 0)));
    // Swept on the 14th, so the record from the 13th falls before the look-back.
    rig.days.markSwept(QDateTime(QDate(2025, 3, 14), QTime(9, 0)), QDateTime(QDate(2025, 3, 14), QTime(9, 0)));
    for (int day : {13, 15, 18}) {
        SessionRecord r;
        r.title = QStringLiteral("Letters");
        r.start = QDateTime(QDate(2025, 3, day), QTime(9, 0));
        r.end = r.start.addSecs(25 * 60);
        rig.store.append(r);
    }
    AppModel &model = rig.build();
    const Lookback::Summary summary = model.sweep().lookback();
    // Two 25-minute rounds, on the 15th and the 18th, make 50 minutes; the span begins at midnight
    // of the 15th, the day after the sweep.
    EXPECT_EQ(summary.sessions, 2);
    EXPECT_EQ(summary.minutes, 50);
    EXPECT_EQ(summary.from, QDateTime(QDate(2025, 3, 15), QTime(0, 0)));
}

} // namespace
