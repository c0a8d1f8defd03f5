#include "ModelRig.h"

#include "model/SanshinModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using namespace ModelRigs;

// Today's mind follows the program's clock, and the model tells when the
// date turns, at midnight as after a night asleep.
TEST(SanshinModelTest, TodaysMindTurnsWithTheDate)
{
    Rig rig(at(5, 22));
    AppModel &model = rig.build();
    SanshinModel &mind = model.sanshin();
    EXPECT_EQ(SanshinModel::today(), Isshin::of(QDate(2025, 3, 5)));

    QSignalSpy turned(&mind, &SanshinModel::dayChanged);
    rig.clock.advance(2 * 3600 * 1000);
    ASSERT_EQ(turned.count(), 1);
    EXPECT_EQ(SanshinModel::today(), Isshin::of(QDate(2025, 3, 6)));

    rig.clock.setNow(at(7, 6));
    rig.clockJumps.jump();
    EXPECT_EQ(turned.count(), 2);
    EXPECT_EQ(SanshinModel::today(), Isshin::of(QDate(2025, 3, 7)));
}

// Each ask tells the shell once, so that asking again while the glossary is
// open still brings it forward.
TEST(SanshinModelTest, EachAskForTheGlossaryTellsOnce)
{
    Rig rig;
    AppModel &model = rig.build();
    SanshinModel &mind = model.sanshin();
    QSignalSpy asked(&model, &AppModel::glossaryAsked);
    mind.askForGlossary();
    mind.askForGlossary();
    EXPECT_EQ(asked.count(), 2);
}

} // namespace
