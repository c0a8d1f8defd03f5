#include "ModelRig.h"

#include "model/SweepModel.h"
#include "support/LanguageFixtures.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using namespace ModelRigs;
using Step = AppModel::SweepStep;

struct SweepModelTest : InEnglish
{
};

// The sweep screen's walk on a sweep day, through the screen's model: one
// quiet task, words written since the last sweep, a guide set before.
TEST_F(SweepModelTest, TheScreenWalksTheSweepThroughItsModel)
{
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
    model.beginSweep();
    ASSERT_TRUE(sweep.sweeping());
    EXPECT_EQ(changed.count(), 1);

    const QList<Lookback::DayWords> words = sweep.lookbackWords(sweep.lookback());
    ASSERT_EQ(words.size(), 1) << "only the days since the last sweep";
    EXPECT_EQ(words.first().morning, QStringLiteral("Slowly"));

    AppModel::Sweeping asking = *sweep.sweeping();
    asking.step = Step::asking(0);
    sweep.setSweeping(asking);
    ASSERT_TRUE(sweep.sweepingTask());
    EXPECT_EQ(sweep.sweepingTask()->id, quiet.id);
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

} // namespace
