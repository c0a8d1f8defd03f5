// The tray item without a tray: its menu as the run changes (brought up to
// date, also from its own items, keeping its items), the status line's clock, the tooltip equal to
// the tray title, the icon drawn again only when its ring moves or the
// appearance changes, and nothing at all while no run is under way.
#include "app/TrayController.h"
#include "core/AppSettings.h"
#include "model/ModelRig.h"
#include "model/RunModel.h"
#include "support/ReaderEvents.h"
#include "views/ink/Announcer.h"
#include "platform/fakes/FakeAppearance.h"
#include "views/ViewTest.h"
#include "views/ink/ThemeBinding.h"

#include <QAccessible>
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QTest>

namespace {

using ModelRigs::Rig;

struct TrayControllerTest : ViewTest
{
    Rig rig;
    AppModel *model = nullptr;
    QStringList calls;
    std::unique_ptr<TrayController> tray;
    int iconChanges = 0;

    void SetUp() override
    {
        ViewTest::SetUp();
        Lang::setForTesting(false);
        rig.settings.setShowSecondsInMenuBar(true);
        model = &rig.build();
        ShellActions shell{[this](const QString &id, const QString &) { calls << QStringLiteral("open ") + id; },
                           [this] { calls << QStringLiteral("quit"); }};
        tray = std::make_unique<TrayController>(model->run(), shell);
        QObject::connect(tray.get(), &TrayController::iconChanged, [this] { ++iconChanges; });
    }
    void TearDown() override
    {
        tray.reset();
        ViewTest::TearDown();
    }
    QStringList items() const
    {
        QCoreApplication::processEvents();
        QStringList out;
        for (QAction *a : tray->menu()->actions())
            if (a->isVisible())
                out << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        return out;
    }
    QAction *item(const QString &id) const
    {
        QCoreApplication::processEvents();
        for (QAction *a : tray->menu()->actions())
            if (a->objectName() == id)
                return a;
        return nullptr;
    }
    PomodoroEngine &engine() { return rig.collaborators->engine(); }
};

const QStringList kWindows = {"-", "tray.openTimer", "tray.openHistory", "tray.openGlossary", "-", "tray.quit"};

TEST_F(TrayControllerTest, MenuFollowsTheRunAndItsOwnItems)
{
    const QStringList modes = {"tray.heading",    "tray.begin.open",  "tray.begin.chore", "tray.begin.quick",
                               "tray.begin.hour", "tray.begin.clock", "tray.begin.rounds"};
    const QStringList controls = {"tray.status", "tray.startPause", "tray.next", "tray.reset", "tray.chooseAgain"};
    EXPECT_EQ(items(), modes + kWindows);
    EXPECT_FALSE(item("tray.heading")->isEnabled());

    // A mode chosen from the menu itself: the menu turns to the run's
    // controls (its own clicked item is not pulled from under it).
    item("tray.begin.quick")->trigger();
    EXPECT_EQ(engine().mode(), Mode::quick);
    EXPECT_EQ(calls, (QStringList{"open timer"}));
    EXPECT_EQ(items(), controls + kWindows);
    EXPECT_EQ(item("tray.status")->text(), QStringLiteral("Ichiza　Savor　25:00"));
    EXPECT_EQ(item("tray.startPause")->text(), QStringLiteral("Pause"));
    EXPECT_EQ(item("tray.startPause")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Return));
    EXPECT_EQ(item("tray.quit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

    // The open menu's status line runs with the phase.
    emit tray->menu()->aboutToShow();
    rig.clock.advance(61000);
    EXPECT_EQ(item("tray.status")->text(), QStringLiteral("Ichiza　Savor　23:59"));
    // A closed menu's line is not written at every second; opening the
    // menu shows the clock as it is.
    emit tray->menu()->aboutToHide();
    rig.clock.advance(2000);
    EXPECT_EQ(item("tray.status")->text(), QStringLiteral("Ichiza　Savor　23:59"));
    emit tray->menu()->aboutToShow();
    EXPECT_EQ(item("tray.status")->text(), QStringLiteral("Ichiza　Savor　23:57"));

    item("tray.startPause")->trigger();
    EXPECT_EQ(engine().state(), RunState::paused);
    EXPECT_EQ(item("tray.startPause")->text(), QStringLiteral("Begin"));
    EXPECT_EQ(item("tray.status")->text(), QStringLiteral("Ichiza　Savor　23:57"));

    item("tray.next")->trigger();
    EXPECT_EQ(engine().phase(), Phase::shortBreak);
    EXPECT_EQ(item("tray.status")->text(), QStringLiteral("Ichiza　Kinhin (walking)　05:00"));

    item("tray.chooseAgain")->trigger();
    EXPECT_FALSE(engine().mode());
    EXPECT_EQ(items(), modes + kWindows);

    calls.clear();
    item("tray.openHistory")->trigger();
    item("tray.quit")->trigger();
    EXPECT_EQ(calls, (QStringList{"open history", "quit"}));
}

// A tray host shows the menu from its layout and clicks its items by the
// ids of the platform menu's items, one per action, made with the action.
// Qt's menu gives every layout the same revision, so a host may click an id
// from an older layout: the actions are kept and brought up to date, never
// made anew, and an item from before any change still does its work.
TEST_F(TrayControllerTest, TheMenuKeepsItsItemsAcrossEveryChange)
{
    const QList<QAction *> atStart = tray->menu()->actions();
    QAction *history = item("tray.openHistory");
    QAction *quick = item("tray.begin.quick");
    engine().begin(Mode::open, false, {});
    items();
    const QList<QAction *> withRun = tray->menu()->actions();
    for (QAction *a : atStart)
        EXPECT_TRUE(withRun.contains(a)) << a->objectName().toStdString();
    EXPECT_FALSE(quick->isVisible());

    // Through every state and back: the same actions, in the same order.
    const std::function<void()> steps[] = {
        [this] { engine().pause(); },
        [this] { engine().start(); },
        [this] { rig.finishPhase(); },
        [this] { engine().stop(); },
        [this] { engine().begin(Mode::quick, false, {}); },
        [this] { engine().stop(); },
        [this] { engine().begin(Mode::open, false, {}); },
    };
    for (const auto &step : steps) {
        step();
        items();
        EXPECT_EQ(tray->menu()->actions(), withRun);
    }
    calls.clear();
    history->trigger();
    EXPECT_EQ(calls, (QStringList{"open history"}));
    // An item hidden meanwhile, clicked from an older layout, does its work.
    quick->trigger();
    EXPECT_EQ(engine().mode(), Mode::quick);
}

// Opened from the tray, the menu stands among the program's windows in a
// reader's tree, named, and says what it is and its first line as it opens
// (no focus moves into it until the arrows do).
TEST_F(TrayControllerTest, TheOpenMenuIsInTheReadersTreeAndSaysItOpened)
{
    ReaderEvents reader;
    QStringList said;
    QObject::connect(Announcer::of(tray->menu()), &Announcer::announced,
                     [&said](const QString &text) { said << text; });
    auto menus = [] {
        QStringList found;
        QAccessibleInterface *app = QAccessible::queryAccessibleInterface(qApp);
        for (int i = 0; i < app->childCount(); ++i)
            if (QAccessibleInterface *w = app->child(i); w && w->role() == QAccessible::PopupMenu)
                found << w->text(QAccessible::Name);
        return found;
    };
    EXPECT_TRUE(menus().isEmpty());
    tray->menu()->popup(QPoint(10, 10));
    QCoreApplication::processEvents();
    EXPECT_EQ(menus(), QStringList{QStringLiteral("Quillmere")});
    EXPECT_EQ(said, QStringList{QStringLiteral("Quillmere, How will you go?")});
    tray->menu()->hide();
    QCoreApplication::processEvents();
    EXPECT_TRUE(menus().isEmpty());
    EXPECT_EQ(said.size(), 1) << "said once";
}

// The status line (the time left) is where the arrows stop first in the
// open menu, so a reader reads it; choosing it does nothing.
TEST_F(TrayControllerTest, TheArrowsReachTheStatusLineWhichDoesNothing)
{
    item("tray.begin.quick")->trigger();
    QMenu *menu = tray->menu();
    menu->popup(QPoint(10, 10));
    QCoreApplication::processEvents();
    QTest::keyClick(menu, Qt::Key_Down);
    ASSERT_NE(menu->activeAction(), nullptr);
    EXPECT_EQ(menu->activeAction()->objectName(), QStringLiteral("tray.status"));
    QTest::keyClick(menu, Qt::Key_Down);
    EXPECT_EQ(menu->activeAction()->objectName(), QStringLiteral("tray.startPause"));
    QTest::keyClick(menu, Qt::Key_Up);
    QTest::keyClick(menu, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(engine().state(), RunState::running) << "the status line does nothing";
    EXPECT_EQ(engine().mode(), Mode::quick);
    menu->hide();
}

TEST_F(TrayControllerTest, ToolTipIsTheTrayTitle)
{
    struct Step
    {
        std::function<void()> act;
        QString title;
    };
    const QList<Step> steps = {
        {[] {}, QStringLiteral("◯")},
        {[this] { engine().begin(Mode::quick, false, {}); }, QStringLiteral("◯ 25:00")},
        {[this] { rig.clock.advance(90000); }, QStringLiteral("◯ 23:30")},
        {[this] { engine().pause(); }, QStringLiteral("◯ 23:30 ⏸")},
        {[this] { rig.settings.setShowSecondsInMenuBar(false); }, QStringLiteral("◯ 23 min ⏸")},
        {[this] {
             engine().start();
             rig.finishPhase();
         },
         QStringLiteral("· 5 min")},
        {[this] { rig.finishPhase(); }, QStringLiteral("◯ Done")},
    };
    for (const Step &step : steps) {
        step.act();
        EXPECT_EQ(tray->toolTip(), step.title);
        EXPECT_EQ(tray->toolTip(), model->run().trayTitle());
    }
}

TEST_F(TrayControllerTest, IconMovesOnlyWithItsRingAndNothingRunsWithoutARun)
{
    EXPECT_EQ(tray->iconState(), TrayIconPainter::State{});
    rig.clock.advance(3600 * 1000);
    EXPECT_EQ(iconChanges, 0);
    EXPECT_EQ(tray->toolTip(), QStringLiteral("◯"));

    // A whole 25-minute focus ticks four times a second; the icon is drawn
    // once per step of its ring, not on every tick.
    engine().begin(Mode::quick, false, {});
    iconChanges = 0;
    rig.clock.advance(25 * 60 * 1000 - 100);
    EXPECT_EQ(engine().phase(), Phase::focus);
    EXPECT_GE(iconChanges, 100);
    EXPECT_LE(iconChanges, TrayIconPainter::kSteps);
    EXPECT_EQ(tray->iconState().sweep, 1);

    // A paused phase holds its icon; a new appearance draws it again.
    engine().pause();
    iconChanges = 0;
    rig.clock.advance(10 * 60 * 1000);
    EXPECT_EQ(iconChanges, 0);
    const QImage before = tray->icon().pixmap(32, 32).toImage();
    FakeAppearance appearance(Kiv::Appearance::light);
    ThemeBinding binding(&appearance);
    iconChanges = 0;
    appearance.set(Kiv::Appearance::dark);
    EXPECT_EQ(iconChanges, 1);
    EXPECT_NE(tray->icon().pixmap(32, 32).toImage(), before);
}

} // namespace
