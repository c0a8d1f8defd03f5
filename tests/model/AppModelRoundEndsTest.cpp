// A round's end: what the model does when the engine ends a phase, and in
// which order. The record reaches the disk before anything is rung or told,
// so a program that goes at the bell (killed, its machine off) has kept it.
#include "core/PomodoroEngine.h"
#include "model/AppModel.h"
#include "stores/SessionStore.h"
#include "support/LanguageFixtures.h"
#include "ModelRig.h"
#include "model/RunModel.h"

#include <gtest/gtest.h>

namespace {

using namespace ModelRigs;

struct AppModelRoundEndsTest : InEnglish
{
};

TEST_F(AppModelRoundEndsTest, EachPhaseIsOnDiskWithItsCalendarEventBeforeItsBellRings)
{
    Rig rig;
    rig.settings.setCalendarEnabled(true);
    rig.settings.setCalendarIdentifier(QStringLiteral("rounds"));
    rig.settings.setRecordBreaks(true);
    AppModel &model = rig.build();
    // At each bell: how many records the history file holds, and how many of
    // them carry their calendar event.
    QList<std::pair<int, int>> onDiskAtBells;
    rig.onBell = [&rig, &onDiskAtBells](ChimeBell) {
        const QList<SessionRecord> saved = SessionStore(rig.dirs.dataDir()).records();
        const auto withEvent = std::count_if(saved.begin(), saved.end(),
                                             [](const SessionRecord &r) { return r.calendarEventID.has_value(); });
        onDiskAtBells << std::pair<int, int>(int(saved.size()), int(withEvent));
    };

    model.run().begin(Mode::quick); // the beginning's bell: nothing yet
    rig.finishPhase();              // the sit ends, the walk begins
    rig.finishPhase();              // the walk ends, and the run with it
    ASSERT_EQ(rig.engine().state(), RunState::finished);
    EXPECT_EQ(onDiskAtBells, (QList<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 2}}));
}

} // namespace
