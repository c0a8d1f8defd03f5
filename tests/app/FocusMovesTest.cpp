// Where the focus goes when the widget that held it goes away with its
// page, through the real window: into the page that came, with its ring
// only for a keyboard user; never to a tab, the hint line or the
// soundscape chip that happened to follow.
#include "ShownApp.h"
#include "app/TabMeaning.h"
#include "core/PomodoroEngine.h"
#include "sources/TaskHub.h"
#include "support/RealInput.h"
#include "views/ink/Announcer.h"
#include "views/ink/ReadingOrder.h"

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QSignalSpy>
#include <QScrollBar>

namespace {

struct FocusMovesTest : ShownApp
{
    void SetUp() override
    {
        ShownApp::SetUp();
        open();
    }
    QString focused() const
    {
        QWidget *w = QApplication::focusWidget();
        return w ? w->objectName() : QStringLiteral("(none)");
    }
    // Whether the focused widget shows a ring: its picture changes when it
    // loses the focus (given back as the program gives it).
    static bool ringShows()
    {
        QWidget *w = QApplication::focusWidget();
        if (!w)
            return false;
        QWidget *window = w->window();
        const QRect around = QRect(w->mapTo(window, QPoint(0, 0)), w->size()).adjusted(-3, -3, 3, 3);
        const QImage with = window->grab(around).toImage();
        w->clearFocus();
        const QImage without = window->grab(around).toImage();
        w->setFocus(Qt::OtherFocusReason);
        return with != without;
    }
};

TEST_F(FocusMovesTest, ARunBegunByAClickPutsTheFocusOnItsButtonWithoutARing)
{
    QWidget *card = find("timer.mode.quick");
    ASSERT_TRUE(card);
    QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
    settle();
    ASSERT_EQ(rig->engine().mode(), Mode::quick);
    EXPECT_EQ(focused().toStdString(), "timer.primaryButton");
    EXPECT_FALSE(ringShows());

    // The round runs out, then its break: the completion takes the focus,
    // not the soundscape chip under it.
    rig->finishPhase();
    settle();
    rig->finishPhase();
    settle();
    ASSERT_TRUE(find("timer.completion")->isVisible());
    EXPECT_TRUE(find("timer.completion")->isAncestorOf(QApplication::focusWidget())) << focused().toStdString();
    EXPECT_FALSE(ringShows());
}

TEST_F(FocusMovesTest, ARunBegunFromTheKeyboardShowsWhereTheFocusWent)
{
    QWidget *card = find("timer.mode.quick");
    card->setFocus(Qt::TabFocusReason);
    RealInput::key(Qt::Key_Tab);
    RealInput::key(Qt::Key_Backtab); // the user's own Tab presses led here
    ASSERT_EQ(QApplication::focusWidget(), card);
    RealInput::key(Qt::Key_Space);
    settle();
    ASSERT_EQ(rig->engine().mode(), Mode::quick);
    EXPECT_EQ(focused().toStdString(), "timer.primaryButton");
    EXPECT_TRUE(ringShows());
    // The program put the keyboard there: a Space that follows at once was
    // on its way; one a moment later pauses, as the user now expects.
    RealInput::key(Qt::Key_Space);
    EXPECT_EQ(rig->engine().state(), RunState::running);
    pause(1000);
    RealInput::key(Qt::Key_Space);
    EXPECT_EQ(rig->engine().state(), RunState::paused);

    // Choosing again from the keyboard: the mode selection's field takes it.
    RealInput::key(Qt::Key_Return, Qt::ControlModifier); // resumes
    rig->engine().stop();
    settle();
    EXPECT_EQ(focused().toStdString(), "timer.titleField.edit");
}

// A button the focus fell to, after a click took the focused one away,
// does not take the next Space: the user never chose it.
TEST_F(FocusMovesTest, SpaceGoesNowhereOnAButtonTheFocusFellTo)
{
    // 21 tasks finished today: the archive's "Show more" shows the last one
    // and goes, and the focus its click gave it falls on.
    for (int i = 0; i < 21; ++i)
        rig->local.complete(rig->local.add(QStringLiteral("Done %1").arg(i))->id, rig->clock.now());
    rig->local.add(QStringLiteral("A"));
    rig->model->setTab(RootTab::tasks);
    settle();
    QWidget *header = find("tasks.archiveToday.header");
    ASSERT_TRUE(header);
    QTest::mouseClick(header, Qt::LeftButton, {}, header->rect().center());
    settle();
    QWidget *more = find("tasks.archiveToday.more");
    ASSERT_TRUE(more && more->isVisible());
    QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
    settle();
    ASSERT_FALSE(more->isVisible());
    QWidget *fell = QApplication::focusWidget();
    ASSERT_TRUE(fell) << "the focus fell somewhere";
    const QString fellOn = fell->objectName();
    RealInput::key(Qt::Key_Space);
    RealInput::key(Qt::Key_Return);
    settle();
    EXPECT_EQ(rig->local.tasks().size() - rig->local.completed(rig->clock.now()).size(), 1) << "nothing was closed";
    EXPECT_FALSE(app->window(QStringLiteral("settings"))) << fellOn.toStdString() << " took the key";
    EXPECT_FALSE(ringShows());

    // Reached by the user's own Tab, Space works on the hint line.
    auto *meaning = find<TabMeaning>("root.meaning");
    QWidget *composer = find("tasks.composer");
    QTest::mouseClick(composer, Qt::LeftButton);
    RealInput::key(Qt::Key_Backtab);
    ASSERT_EQ(focused().toStdString(), "root.meaning.hint");
    RealInput::key(Qt::Key_Space);
    settle();
    EXPECT_TRUE(meaning->isOpen());
}

// "Begin with this", from a task's panel or a plan's, pressed twice from
// the keyboard: the timer's page comes with the keyboard on the title it
// now holds, the caret after it (a stray key adds to it, never replaces
// it), and a reader is told what the round will be for. The second press
// begins nothing.
TEST_F(FocusMovesTest, BeginWithThisLeavesTheKeyboardOnTheTitleItTookAndSaysSo)
{
    const LocalTask task = *rig->local.add(QStringLiteral("Mend the gate"));
    DayPlan plan;
    plan.title = QStringLiteral("Walk");
    plan.startMinutes = 10 * 60;
    plan.minutes = 30;
    rig->plans().placePlan(plan, rig->clock.now());
    QSignalSpy said(Announcer::of(main()), &Announcer::announced);
    struct Case
    {
        RootTab tab;
        const char *item;
        const char *begin;
        QString title;
    };
    const Case cases[] = {{RootTab::tasks, "tasks.row.name", "tasks.row.panel.begin", task.title},
                          {RootTab::day, "day.plan", "day.plan.begin", plan.title}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.begin);
        rig->model->setTab(c.tab);
        settle();
        QWidget *item = find(c.item);
        ASSERT_TRUE(item);
        item->setFocus(Qt::TabFocusReason);
        RealInput::key(Qt::Key_Space);
        settle();
        QWidget *begin = QApplication::focusWidget();
        ASSERT_TRUE(begin);
        ASSERT_EQ(begin->objectName().toStdString(), c.begin);
        // A Space at once is the one that opened the panel, pressed twice.
        RealInput::key(Qt::Key_Space);
        settle();
        EXPECT_EQ(rig->model->tab(), c.tab) << "a Space right after the panel opened began its task";
        pause(1000);
        RealInput::key(Qt::Key_Space);
        settle();
        RealInput::key(Qt::Key_Space);
        settle();

        EXPECT_EQ(rig->model->tab(), RootTab::pomodoro);
        EXPECT_FALSE(rig->engine().mode()) << "the second press began nothing";
        ASSERT_EQ(focused().toStdString(), "timer.titleField.edit");
        auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        EXPECT_EQ(field->text().trimmed(), c.title);
        EXPECT_EQ(field->cursorPosition(), field->text().size());
        ASSERT_FALSE(said.isEmpty());
        EXPECT_EQ(said.last().first().toString(), QStringLiteral("「%1」に向かいます。").arg(c.title));
        rig->engine().setTaskTitle(QString());
        rig->collaborators->taskHub().setSelected(std::nullopt);
    }
}

// A button that turns itself off when pressed (the settings' copy of the
// advice prompt, for two seconds) hands the focus on to the next control
// beside it: the page stays where the user is, not thrown back to its top.
TEST_F(FocusMovesTest, AButtonThatTurnsItselfOffHandsTheFocusToItsNeighbour)
{
    app->openSettings();
    PaperWindow *settings = app->window(QStringLiteral("settings"));
    ASSERT_NE(settings, nullptr);
    activate(settings);
    auto *copy = settings->findChild<QWidget *>(QStringLiteral("settings.counsel.copy"));
    ASSERT_NE(copy, nullptr);
    auto *area = settings->findChild<QAbstractScrollArea *>();
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    settle();
    const int down = area->verticalScrollBar()->value();
    ASSERT_GT(down, 0);
    const QList<QWidget *> order = ReadingOrder::stops(settings);
    const qsizetype at = order.indexOf(copy);
    ASSERT_GE(at, 0);
    ASSERT_LT(at + 1, order.size());

    QTest::mouseClick(copy, Qt::LeftButton, {}, copy->rect().center());
    settle();

    ASSERT_FALSE(copy->isEnabled()) << "the copied label shows for a while";
    EXPECT_EQ(QApplication::focusWidget(), order.at(at + 1)) << focused().toStdString();
    EXPECT_EQ(area->verticalScrollBar()->value(), down);
}

} // namespace
