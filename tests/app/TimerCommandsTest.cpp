/*
 * The timer's menu commands checked against a model rig. Each test builds the rig's AppModel and
 * asks TimerCommands::entries for a fresh list from the run model and the settings; it then
 * compares that list as lines or triggers an item by its name. A list is asked for again after
 * every change, since its titles and enabled states follow the engine's state at the time it is
 * asked.
 */
#include "MenuTestHelpers.h"
#include "app/TimerCommands.h"
#include "model/ModelRig.h"
#include "model/RunModel.h"
#include "support/LanguageFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace ModelRigs;
using namespace MenuTests;

struct TimerCommandsTest : InEnglish
{
};

TEST_F(TimerCommandsTest, ItemsTitlesShortcutsAndEnabledStatesByRun)
{
    Rig rig;
    AppModel &model = rig.build();
    const QStringList begins = {"commands.begin.open|Begin Ninnun",
                                "commands.begin.chore|Begin Shōza",
                                "commands.begin.quick|Begin Ichiza",
                                "commands.begin.hour|Begin Itchū",
                                "commands.begin.clock|Begin Jōjū",
                                "commands.begin.rounds|Begin Junkō",
                                "-"};
    // The run's four controls in the form the expected lines take: name, title, shortcut, then
    // "|off" when disabled, with "-" for a separator. For example, controls("Begin", false) starts
    // "commands.startPause|Begin|Ctrl+Return|off".
    auto controls = [](const QString &startPause, bool on) {
        const QString off = on ? QString() : QStringLiteral("|off");
        return QStringList{"commands.startPause|" + startPause + "|Ctrl+Return" + off,
                           "commands.next|Next|Ctrl+Right" + off, "commands.reset|Back|Ctrl+R" + off,
                           "commands.chooseAgain|Choose again" + off, "-"};
    };
    const QStringList onTop = {"commands.alwaysOnTop|Keep on top|Ctrl+Shift+T", "-"};

    // Before any run, start/pause reads Begin and all four controls are off, while the begin items
    // and the pin stay enabled.
    EXPECT_EQ(lines(TimerCommands::entries(model.run(), rig.collaborators->settings())),
              begins + controls("Begin", false) + onTop);
    rig.engine().begin(Mode::quick, false, {});
    // Running, start/pause offers Pause and every control is on.
    EXPECT_EQ(lines(TimerCommands::entries(model.run(), rig.collaborators->settings())),
              begins + controls("Pause", true) + onTop);
    rig.engine().pause();
    // Paused, it reads Begin again but stays enabled.
    EXPECT_EQ(lines(TimerCommands::entries(model.run(), rig.collaborators->settings())),
              begins + controls("Begin", true) + onTop);
    rig.engine().start();
    // Two phases finished take the quick run to its end, which the assertion below confirms.
    rig.finishPhase();
    rig.finishPhase();
    ASSERT_EQ(rig.engine().state(), RunState::finished);
    // Finished, the controls still read Begin and stay on.
    EXPECT_EQ(lines(TimerCommands::entries(model.run(), rig.collaborators->settings())),
              begins + controls("Begin", true) + onTop);

    // The titles follow the language at the time the list is asked for, so the Japanese list is
    // built after the switch.
    Lang::setForTesting(true);
    const QList<MenuEntry> japanese = TimerCommands::entries(model.run(), rig.collaborators->settings());
    EXPECT_EQ(MenuEntry::find(japanese, "commands.begin.rounds")->text, QStringLiteral("巡香ではじめる"));
    EXPECT_EQ(MenuEntry::find(japanese, "commands.startPause")->text, QStringLiteral("はじめる"));
    EXPECT_EQ(MenuEntry::find(japanese, "commands.alwaysOnTop")->text, QStringLiteral("常に最前面に表示"));
}

TEST_F(TimerCommandsTest, ControlsDriveTheEngine)
{
    Rig rig;
    AppModel &model = rig.build();
    rig.engine().begin(Mode::hour, false, {});

    // Start/pause on a running engine pauses it, and the item's title turns to Begin.
    trigger(TimerCommands::entries(model.run(), rig.collaborators->settings()), "commands.startPause");
    EXPECT_EQ(rig.engine().state(), RunState::paused);
    EXPECT_EQ(MenuEntry::find(TimerCommands::entries(model.run(), rig.collaborators->settings()), "commands.startPause")
                  ->text,
              QStringLiteral("Begin"));
    trigger(TimerCommands::entries(model.run(), rig.collaborators->settings()), "commands.startPause");
    EXPECT_EQ(rig.engine().state(), RunState::running);

    rig.clock.advance(60000);
    // After a minute of work, Back returns the engine to idle.
    trigger(TimerCommands::entries(model.run(), rig.collaborators->settings()), "commands.reset");
    EXPECT_EQ(rig.engine().state(), RunState::idle);
    EXPECT_EQ(rig.engine().remaining(), 3000);
    // Next moves on to the short break.
    trigger(TimerCommands::entries(model.run(), rig.collaborators->settings()), "commands.next");
    EXPECT_EQ(rig.engine().phase(), Phase::shortBreak);
    // Choose again leaves the engine with no mode.
    trigger(TimerCommands::entries(model.run(), rig.collaborators->settings()), "commands.chooseAgain");
    EXPECT_FALSE(rig.engine().mode());

    // The pin flips the setting and its own title each time.
    for (bool expected : {true, false}) {
        // The rig's setting starts off, so the first trigger turns it on.
        trigger(TimerCommands::entries(model.run(), rig.collaborators->settings()), "commands.alwaysOnTop");
        EXPECT_EQ(rig.settings.alwaysOnTop(), expected);
        EXPECT_EQ(
            MenuEntry::find(TimerCommands::entries(model.run(), rig.collaborators->settings()), "commands.alwaysOnTop")
                ->text,
            expected ? QStringLiteral("Stop keeping on top") : QStringLiteral("Keep on top"));
    }
}

TEST_F(TimerCommandsTest, ModeItemsStopTheRunAndCancelThePreparationFirst)
{
    Rig rig;
    // With preparation on, begin enters the preparation before any round.
    rig.settings.setPrepares(true);
    AppModel &model = rig.build();

    // During a preparation: it is abandoned and never begins a second run.
    model.run().begin(Mode::hour);
    ASSERT_TRUE(model.run().preparing());
    // The bells are emptied here, so the final check shows that neither switch rang one.
    rig.bells.clear();
    // Another tab is in view, so the check below shows that the command brings the timer forward.
    model.setTab(RootTab::day);
    trigger(TimerCommands::entries(model.run(), rig.collaborators->settings()), "commands.begin.rounds");
    EXPECT_EQ(model.tab(), RootTab::pomodoro); // the round begun is in view
    EXPECT_FALSE(model.run().preparing());
    EXPECT_EQ(rig.engine().mode(), Mode::rounds);
    EXPECT_TRUE(rig.engine().rounds().isEmpty());

    // During a run: its worked part is recorded before the new one begins.
    rig.clock.advance(20000);
    EXPECT_EQ(rig.engine().mode(), Mode::rounds);
    trigger(TimerCommands::entries(model.run(), rig.collaborators->settings()), "commands.begin.chore");
    // Exactly one record: the abandoned preparation left none, and the 20 seconds of the rounds
    // run are kept.
    ASSERT_EQ(rig.store.records().size(), 1);
    EXPECT_EQ(rig.store.records().first().start.secsTo(rig.store.records().first().end), 20);
    EXPECT_EQ(rig.engine().mode(), Mode::chore);
    EXPECT_TRUE(rig.bells.isEmpty());
}

} // namespace
