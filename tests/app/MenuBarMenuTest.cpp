/*
 * Tests the menu-bar menu, whose entries and tooltip are rebuilt from the run's state on each
 * call. Entries are compared as pipe-joined lines through the helpers, and triggering an entry
 * either changes the run or calls one of the shell actions. Those actions record what they were
 * asked into the fixture's list, so a test can check which calls were made and in what order.
 */
#include "MenuTestHelpers.h"
#include "app/MenuBarMenu.h"
#include "model/ModelRig.h"
#include "model/RunModel.h"
#include "support/LanguageFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace ModelRigs;
using namespace MenuTests;

struct MenuBarMenuTest : InEnglish
{
    QStringList calls;
    ShellActions shell()
    {
        // The first callback opens a window by name and ignores its second argument; the second
        // quits. Each appends one line to calls.
        return ShellActions{
            [this](const QString &window, const QString &) { calls << QStringLiteral("open ") + window; },
            [this] { calls << QStringLiteral("quit"); }};
    }
};

// The shared tail of the menu: it follows the run-specific entries whether the run is idle,
// running, paused or finished.
const QStringList windows = {
    "-", "tray.openTimer|Open the timer", "tray.openHistory|Open History", "tray.openGlossary|Open the Glossary",
    "-", "tray.quit|Quit|Ctrl+Q"};

TEST_F(MenuBarMenuTest, EntriesAndToolTipByRun)
{
    Rig rig;
    AppModel &model = rig.build();
    const ShellActions actions = shell();

    // Idle: a heading, then one begin entry for each of the six modes.
    EXPECT_EQ(lines(MenuBarMenu::entries(model.run(), actions)),
              QStringList({"tray.heading|How will you go?|off", "tray.begin.open|Ninnun", "tray.begin.chore|Shōza",
                           "tray.begin.quick|Ichiza", "tray.begin.hour|Itchū", "tray.begin.clock|Jōjū",
                           "tray.begin.rounds|Junkō"})
                  + windows);
    EXPECT_EQ(MenuBarMenu::toolTip(model.run()), QStringLiteral("◯"));

    // The status line keeps the full clock whatever the tray title shows,
    // and is enabled, so that the arrows stop on it (it does nothing).
    rig.settings.setShowSecondsInMenuBar(false);
    // The seconds setting is off, yet the status line below still reads minutes and seconds.
    rig.engine().begin(Mode::quick, false, {});
    // After 60.25 seconds of a quick round, the status shows 24:00 and the tooltip shows 24 min.
    rig.clock.advance(60250);
    const QStringList controls = {"tray.next|Next", "tray.reset|Back", "tray.chooseAgain|Choose again"};
    EXPECT_EQ(lines(MenuBarMenu::entries(model.run(), actions)),
              QStringList({"tray.status|Ichiza　Savor　24:00", "tray.startPause|Pause|Ctrl+Return"}) + controls
                  + windows);
    EXPECT_EQ(MenuBarMenu::toolTip(model.run()), model.run().trayTitle());
    EXPECT_EQ(MenuBarMenu::toolTip(model.run()), QStringLiteral("◯ 24 min"));

    rig.engine().pause();
    EXPECT_EQ(lines(MenuBarMenu::entries(model.run(), actions)).mid(0, 2),
              QStringList({"tray.status|Ichiza　Savor　24:00", "tray.startPause|Begin|Ctrl+Return"}));
    EXPECT_EQ(MenuBarMenu::toolTip(model.run()), QStringLiteral("◯ 24 min ⏸"));

    // A finished run keeps its mode: status and controls stay; next and
    // begin leave it as it is.
    rig.engine().start();
    // Two finished phases bring the quick round to its end.
    rig.finishPhase();
    rig.finishPhase();
    ASSERT_EQ(rig.engine().state(), RunState::finished);
    const QList<MenuEntry> finished = MenuBarMenu::entries(model.run(), actions);
    EXPECT_EQ(lines(finished).mid(0, 2),
              QStringList({"tray.status|Ichiza　Kinhin (walking)　00:00", "tray.startPause|Begin|Ctrl+Return"}));
    // Triggering next and begin on a finished run leaves it finished.
    trigger(finished, "tray.next");
    trigger(finished, "tray.startPause");
    EXPECT_EQ(rig.engine().state(), RunState::finished);
    EXPECT_EQ(MenuBarMenu::toolTip(model.run()), QStringLiteral("◯ Done"));

    Lang::setForTesting(true);
    // Stopping returns the run to idle, so the heading and the mode entries are offered again, now
    // in Japanese.
    rig.engine().stop();
    EXPECT_EQ(MenuEntry::find(MenuBarMenu::entries(model.run(), actions), "tray.heading")->text,
              QStringLiteral("どう進めますか"));
    EXPECT_EQ(MenuEntry::find(MenuBarMenu::entries(model.run(), actions), "tray.begin.rounds")->text,
              QStringLiteral("巡香"));
    EXPECT_EQ(MenuEntry::find(MenuBarMenu::entries(model.run(), actions), "tray.quit")->text, QStringLiteral("終了"));
}

TEST_F(MenuBarMenuTest, ModeItemsBeginAtOnceAndBringTheTimerForward)
{
    Rig rig;
    rig.settings.setPrepares(true);
    AppModel &model = rig.build();
    model.run().begin(Mode::hour);
    ASSERT_TRUE(model.run().preparing());
    // While preparing, the engine has no mode yet.
    ASSERT_FALSE(rig.engine().mode()); // the menu offers the modes meanwhile
    model.setTab(RootTab::tasks);

    // A begin entry skips the preparation. It starts that mode at once, opens the timer window and
    // turns the main window to the round.
    trigger(MenuBarMenu::entries(model.run(), shell()), "tray.begin.quick");
    EXPECT_EQ(rig.engine().mode(), Mode::quick);
    EXPECT_EQ(rig.engine().state(), RunState::running);
    EXPECT_FALSE(model.run().preparing());
    EXPECT_EQ(calls, (QStringList{"open timer"}));
    EXPECT_EQ(model.tab(), RootTab::pomodoro); // the window opens on the round
    // Twenty seconds later the old preparation must not have started its own hour run.
    rig.clock.advance(20000);
    EXPECT_EQ(rig.engine().mode(), Mode::quick); // no second run from the old preparation

    calls.clear();
    const QList<MenuEntry> running = MenuBarMenu::entries(model.run(), shell());
    for (const char *id : {"tray.openHistory", "tray.openGlossary", "tray.openTimer", "tray.quit"})
        trigger(running, id);
    EXPECT_EQ(calls, (QStringList{"open history", "open glossary", "open timer", "quit"}));

    trigger(running, "tray.chooseAgain");
    EXPECT_FALSE(rig.engine().mode());
    // Choosing again stops the round, and stop leaves one record of the partial focus.
    EXPECT_EQ(rig.store.records().size(), 1); // the partial focus, as stop records it
}

} // namespace
