// Where the keyboard goes when a sheet, popover or menu closes, through the
// real window: back to the control the user opened it with (or to the one
// drawn in its place), whichever way it closed; to what begins after "Begin
// with this"; and into the new task's panel before any row the panel covers.
#include "ShownApp.h"
#include "app/TopTabs.h"
#include "stores/DayNoteStore.h"
#include "support/RealInput.h"
#include "views/ink/Popover.h"
#include "views/ink/ReadingOrder.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMenu>
#include <functional>

namespace {

struct FocusReturnTest : ShownApp
{
    void SetUp() override
    {
        rig->local.add(QStringLiteral("Mend the gate"));
        rig->local.add(QStringLiteral("Write to Dana"));
        rig->local.setDaily(rig->local.add(QStringLiteral("Sit"))->id, true);
        ShownApp::SetUp();
        open();
        DayPlan plan;
        plan.title = QStringLiteral("Walk");
        plan.startMinutes = 10 * 60;
        plan.minutes = 30;
        rig->plans().placePlan(plan, rig->clock.now());
        settle();
    }
    std::string focused() const
    {
        QWidget *w = QApplication::focusWidget();
        return (w ? w->objectName() + QLatin1Char('|') + w->accessibleName() : QStringLiteral("(none)")).toStdString();
    }
    // The shown widget named so, anywhere in the program's windows.
    static QWidget *shown(const QString &name)
    {
        for (QWidget *w : QApplication::allWidgets())
            if (w->objectName() == name && w->isVisible())
                return w;
        return nullptr;
    }
    static void click(QWidget *w)
    {
        ASSERT_TRUE(w);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        settle();
    }
    // The name of the task's row, to press.
    QWidget *taskNamed(const QString &title) const
    {
        for (QWidget *w : main()->findChildren<QWidget *>(QStringLiteral("tasks.row.name")))
            if (w->isVisible() && w->accessibleName() == title)
                return w;
        return nullptr;
    }
    // A right click as the window hands it on: the context menu comes.
    void rightClick(QWidget *w)
    {
        ASSERT_TRUE(w);
        const QPoint at = w->mapTo(w->window(), w->rect().center());
        QTest::mouseClick(w->window()->windowHandle(), Qt::RightButton, {}, at);
        settle();
    }
    static void choose(const char *action)
    {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        for (QAction *a : menu->actions())
            if (a->objectName() == QLatin1String(action) || a->text() == QString::fromUtf8(action)) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                settle();
                return;
            }
        FAIL() << "no entry " << action;
    }
    // The keyboard somewhere else in the window, as after a click on a tab.
    void parkOnTheTabs()
    {
        QWidget *tab = find("root.tabs")
                           ? find("root.tabs")->findChild<QWidget *>(TopTabs::labelName(rig->model->tab()))
                           : nullptr;
        if (tab && tab->focusPolicy() != Qt::NoFocus)
            tab->setFocus(Qt::MouseFocusReason);
        else if (QWidget *w = QApplication::focusWidget())
            w->clearFocus();
        settle();
    }
    void go(RootTab tab)
    {
        rig->model->setTab(tab);
        settle();
    }
};

// Each frame opened with the mouse while the keyboard was elsewhere, and
// closed each way it closes: the keyboard is back on the control that
// opened it, or on the one the page drew in its place.
TEST_F(FocusReturnTest, ClosingAFrameGivesTheKeyboardBackToWhatOpenedIt)
{
    struct Case
    {
        const char *what;
        RootTab tab;
        std::function<void()> open;
        std::function<void()> close;
        std::string lands; // object name | accessible name
    };
    const auto escape = [] {
        RealInput::key(Qt::Key_Escape);
        settle();
    };
    const auto press = [](const char *name) { return [name] { click(shown(QString::fromLatin1(name))); }; };
    const std::string rounds = "timer.mode.rounds|巡香ではじめる";
    const std::string howTo = "footer.howTo|使い方";
    const std::string gate = "tasks.row.name|Mend the gate";
    const std::string walk = "day.plan|Walk";
    const auto gateRow = [&] { click(taskNamed(QStringLiteral("Mend the gate"))); };
    const Case cases[] = {
        {"the how-to, Escape", RootTab::pomodoro, press("footer.howTo"), escape, howTo},
        {"the how-to, Close", RootTab::pomodoro, press("footer.howTo"), press("sheet.close"), howTo},
        {"the rounds picker, Escape", RootTab::pomodoro, press("timer.mode.rounds"), escape, rounds},
        {"the rounds picker, Cancel", RootTab::pomodoro, press("timer.mode.rounds"), press("timer.roundsPicker.cancel"),
         rounds},
        {"the commands menu, Escape", RootTab::pomodoro, press("root.commands"), escape, "root.commands|メニュー"},
        {"the place picker of 10:30, Escape", RootTab::day,
         [&] {
             for (QWidget *w : main()->findChildren<QWidget *>(QStringLiteral("day.opening")))
                 if (w->isVisible() && w->accessibleName() == QLatin1String("10:30"))
                     click(w);
         },
         escape, "day.opening|10:30"},
        {"the plan's panel, Escape", RootTab::day, press("day.plan"), escape, walk},
        {"the plan's editor from its panel, Cancel", RootTab::day,
         [&] {
             click(shown(QStringLiteral("day.plan")));
             click(shown(QStringLiteral("day.plan.edit")));
         },
         press("day.planEditor.cancel"), walk},
        {"the task's panel, Escape", RootTab::tasks, gateRow, escape, gate},
        {"the note from the task's panel, Escape", RootTab::tasks,
         [&] {
             gateRow();
             click(shown(QStringLiteral("tasks.row.panel.note")));
         },
         escape, gate},
        {"the due day's month from the task's panel, Escape: the panel again", RootTab::tasks,
         [&] {
             gateRow();
             click(shown(QStringLiteral("tasks.due.calendar")));
         },
         escape, "tasks.due.calendar|いつまでに：暦から日を選ぶ"},
        {"the task's context menu, Escape", RootTab::tasks,
         [&] { rightClick(taskNamed(QStringLiteral("Mend the gate"))); }, escape, gate},
        {"the practice's panel, Escape", RootTab::daily, press("daily.card.title"), escape, "daily.card.title|Sit"},
        {"the practice's days from its panel, Escape: the panel again", RootTab::daily,
         [&] {
             click(shown(QStringLiteral("daily.card.title")));
             click(shown(QStringLiteral("tasks.place.calendar")));
         },
         escape, "tasks.place.calendar|いつに置く：暦から日を選ぶ"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        go(c.tab);
        parkOnTheTabs();
        c.open();
        ASSERT_TRUE(QApplication::activePopupWidget() || main()->findChildren<QDialog *>().size() > 0);
        c.close();
        EXPECT_EQ(focused(), c.lands);
        while (QWidget *popup = QApplication::activePopupWidget()) {
            popup->close();
            settle();
        }
    }
}

// A frame that placed or changed an item hands the keyboard on to it: the
// plan placed from a free half hour, the task whose due day was chosen.
TEST_F(FocusReturnTest, AFrameThatMadeOrChangedAnItemHandsTheKeyboardToIt)
{
    go(RootTab::tasks);
    parkOnTheTabs();
    click(taskNamed(QStringLiteral("Mend the gate")));
    click(shown(QStringLiteral("tasks.due.calendar")));
    RealInput::key(Qt::Key_Right);
    RealInput::key(Qt::Key_Return);
    settle();
    EXPECT_FALSE(QApplication::activePopupWidget()) << "a day chosen: the panel stays closed";
    EXPECT_EQ(focused(), "tasks.row.name|Mend the gate");

    go(RootTab::day);
    parkOnTheTabs();
    for (QWidget *w : main()->findChildren<QWidget *>(QStringLiteral("day.opening")))
        if (w->isVisible() && w->accessibleName() == QLatin1String("14:00"))
            click(w);
    QAbstractButton *task = nullptr;
    for (auto *b : main()->findChildren<QAbstractButton *>(QStringLiteral("place.task")))
        if (b->isVisible() && b->text() == QLatin1String("Mend the gate"))
            task = b;
    click(task);
    EXPECT_EQ(focused(), "day.plan|Mend the gate");
}

// "Begin with this", pressed with the mouse while the keyboard was on the
// tabs: the keyboard goes to what begins, on the timer's page, from the
// task's panel, its context menu, a plan's panel and a practice's panel.
TEST_F(FocusReturnTest, BeginWithThisPutsTheKeyboardOnWhatBegins)
{
    struct Case
    {
        const char *what;
        RootTab tab;
        std::function<void()> begin;
    };
    const Case cases[] = {
        {"the task's panel", RootTab::tasks,
         [&] {
             click(shown(QStringLiteral("tasks.row.name")));
             click(shown(QStringLiteral("tasks.row.panel.begin")));
         }},
        {"the task's context menu", RootTab::tasks,
         [&] {
             rightClick(shown(QStringLiteral("tasks.row.name")));
             choose("これで始める");
         }},
        {"the plan's panel", RootTab::day,
         [&] {
             click(shown(QStringLiteral("day.plan")));
             click(shown(QStringLiteral("day.plan.begin")));
         }},
        {"the practice's panel", RootTab::daily,
         [&] {
             click(shown(QStringLiteral("daily.card.title")));
             click(shown(QStringLiteral("daily.panel.begin")));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        rig->engine().stop();
        go(c.tab);
        parkOnTheTabs();
        c.begin();
        pause(1000);
        ASSERT_EQ(rig->model->tab(), RootTab::pomodoro);
        QWidget *page = main()->findChild<QWidget *>(QStringLiteral("timer.modeSelection"));
        if (!page || !page->isVisible())
            page = main()->findChild<QWidget *>(QStringLiteral("timer.running"));
        ASSERT_TRUE(page && page->isVisible());
        EXPECT_TRUE(ReadingOrder::holdsFocus(page)) << "the keyboard is on " << focused();
    }
}

// A new task's panel opens aside, the keyboard staying in "Write a task":
// Tab from the field reaches the panel before any row it covers, and
// Escape there brings the keyboard back.
TEST_F(FocusReturnTest, TabFromTheFieldReachesTheNewTasksPanelBeforeWhatItCovers)
{
    go(RootTab::tasks);
    QWidget *composer = find("tasks.composer");
    click(composer);
    RealInput::type(QStringLiteral("Sweep the yard"), 0, [&](int ms) { pause(ms); });
    RealInput::key(Qt::Key_Return);
    pause(600);
    Popover *panel = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<Popover *>(w); p && p->isVisible() && p->isAside())
            panel = p;
    ASSERT_TRUE(panel) << "the new task's panel opens aside";
    ASSERT_EQ(QApplication::focusWidget(), composer);
    const QRect covered = panel->geometry();
    QWidget *before = nullptr;
    for (int presses = 0; presses < 12 && !panel->isAncestorOf(QApplication::focusWidget()); ++presses) {
        RealInput::key(Qt::Key_Tab);
        settle();
        QWidget *now = QApplication::focusWidget();
        ASSERT_TRUE(now);
        if (panel->isAncestorOf(now))
            break;
        EXPECT_FALSE(QRect(now->mapToGlobal(QPoint(0, 0)), now->size()).intersects(covered))
            << now->objectName().toStdString() << " under the panel";
        before = now;
    }
    ASSERT_TRUE(panel->isAncestorOf(QApplication::focusWidget())) << "Tab never reached the panel";
    EXPECT_EQ(QApplication::activePopupWidget(), panel) << "it takes the keys now";
    RealInput::key(Qt::Key_Escape);
    settle();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), before);
}

} // namespace
