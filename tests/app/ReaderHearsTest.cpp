// What a screen reader hears as the user works by keys, read through
// QAccessible and the events the program sends as the AT-SPI bridge gets
// them: a control is never heard under a name it has for an instant only,
// a fold says whether it is open and its rows are read by their tasks, and
// each change the user makes is said once, and once only.
#include "ShownApp.h"
#include "core/PomodoroEngine.h"
#include "model/RunModel.h"
#include "sources/TaskHub.h"
#include "stores/DayNoteStore.h"
#include "stores/LocalTaskStore.h"
#include "support/ReaderEvents.h"
#include "support/RealInput.h"
#include "views/ink/Announcer.h"
#include "views/ink/Popover.h"
#include "views/ink/TextBlock.h"
#include "views/settings/PickerRow.h"
#include "views/tasks/ClosedArchive.h"
#include "views/tasks/TodoRow.h"
#include "views/day/DayView.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QMenu>

namespace {

QAccessibleInterface *ax(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

struct ReaderHearsTest : ShownApp
{
    QStringList said; // what the main window's announcer said
    std::unique_ptr<ReaderEvents> reader;

    void SetUp() override
    {
        ShownApp::SetUp();
        Lang::setForTesting(false);
        reader = std::make_unique<ReaderEvents>();
    }
    void TearDown() override
    {
        reader.reset();
        ShownApp::TearDown();
    }
    void listen()
    {
        QObject::connect(Announcer::of(main()), &Announcer::announced, main(),
                         [this](const QString &text) { said << text; });
    }
    // A key on the control, given the keyboard as Tab gives it, after the
    // moment a reader's user takes to hear what the last key did.
    void key(QWidget *control, Qt::Key key)
    {
        ASSERT_TRUE(control);
        if (!control->hasFocus())
            control->setFocus(Qt::TabFocusReason);
        pause(1500);
        RealInput::key(key);
        settle();
    }
    // The names a reader was told the object has had since the last clear.
    QStringList namesTold(QObject *object) const
    {
        QStringList names;
        for (const ReaderEvents::Event &e : reader->of(object, QAccessible::NameChanged))
            if (e.object)
                names << ax(e.object)->text(QAccessible::Name);
        return names;
    }
};

// With the keyboard on Pause, a phase that ends and the next that starts
// keep the button "Pause" throughout: a reader is told no other name, and
// hears the phase change once.
TEST_F(ReaderHearsTest, APhaseChangeWithTheKeyboardOnPauseNeverRenamesIt)
{
    rig->settings.setPrepares(false);
    open();
    listen();
    // Two rounds: a walk follows the first, and the second follows the walk.
    rig->model->run().beginRounds({QStringLiteral("Letters"), QStringLiteral("Garden")});
    settle();
    QWidget *button = find("timer.primaryButton");
    ASSERT_TRUE(button);
    button->setFocus(Qt::TabFocusReason);
    settle();
    ASSERT_EQ(ax(button)->text(QAccessible::Name), QStringLiteral("Pause"));
    struct Change
    {
        const char *what;
        std::function<void()> act;
        Phase phase;
    };
    const QList<Change> changes = {
        {"the focus runs out",
         [this] {
             pause(10 * 60 * 1000);
             for (int i = 0; i < 3; ++i)
                 pause(1000);
         },
         Phase::shortBreak},
        {"the walk ended by the Next command", [this] { rig->collaborators->engine().finishPhase(false); },
         Phase::focus},
    };
    for (const Change &c : changes) {
        SCOPED_TRACE(c.what);
        reader->clear();
        said.clear();
        c.act();
        settle();
        ASSERT_EQ(rig->collaborators->engine().phase(), c.phase);
        ASSERT_EQ(rig->collaborators->engine().state(), RunState::running);
        EXPECT_TRUE(button->hasFocus());
        EXPECT_EQ(ax(button)->text(QAccessible::Name), QStringLiteral("Pause"));
        EXPECT_TRUE(namesTold(button).isEmpty()) << namesTold(button).join(u'|').toStdString();
        EXPECT_EQ(said.size(), 1) << said.join(u'|').toStdString();
    }
}

// The tasks finished today fold away under a header that says whether it
// is open, each flip heard once; open, it tells the tasks it shows, each
// line is read by its task, its button by the task it brings back, and a
// task brought back is said once.
TEST_F(ReaderHearsTest, TheFinishedFoldSaysItsStateAndItsRowsByTheirTasks)
{
    const LocalTask porch = *rig->local.add(QStringLiteral("Sweep the porch"));
    rig->local.complete(porch.id, rig->clock.now().addSecs(-60));
    open();
    listen();
    rig->model->setTab(RootTab::tasks);
    settle();
    auto *archive = main()->findChild<ClosedArchive *>(QStringLiteral("tasks.archiveToday"));
    QWidget *header = find("tasks.archiveToday.header");
    ASSERT_TRUE(archive && header);
    EXPECT_TRUE(ax(header)->state().expandable);
    for (const bool open : {true, false, true}) {
        SCOPED_TRACE(open ? "opened" : "closed");
        reader->clear();
        key(header, open ? Qt::Key_Return : Qt::Key_Space);
        EXPECT_EQ(archive->isOpen(), open);
        EXPECT_EQ(ax(header)->state().expanded, open);
        EXPECT_EQ(reader->stateChanges(header, [](const QAccessible::State &s) { return bool(s.expanded); }), 1);
        EXPECT_EQ(ax(header)->text(QAccessible::Description).contains(QStringLiteral("Sweep the porch")), open);
    }
    QWidget *line = find("tasks.closedRow");
    ASSERT_TRUE(line && line->isVisible());
    EXPECT_EQ(ax(line)->text(QAccessible::Name), QStringLiteral("Sweep the porch"));
    EXPECT_TRUE(line->focusPolicy() & Qt::TabFocus);
    line->setFocus(Qt::TabFocusReason);
    settle();
    QWidget *back = find("tasks.closedRow.revive");
    ASSERT_TRUE(back && back->isVisible());
    EXPECT_EQ(ax(back)->text(QAccessible::Name), QStringLiteral("Bring back: Sweep the porch"));
    // A reader finds the button among its line's children: one that is not
    // there is a lost object to it, and Tab onto it was silent.
    ASSERT_TRUE(ax(back)->parent());
    EXPECT_GE(ax(back)->parent()->indexOfChild(ax(back)), 0) << "the button is not a child of its line";
    said.clear();
    key(back, Qt::Key_Space);
    EXPECT_EQ(said, QStringList{QStringLiteral("Brought back “Sweep the porch”.")});
    EXPECT_FALSE(rig->local.task(porch.id)->completedAt) << "the store did not take it back";
}

// Every picker opens with the keyboard on an item a reader hears, never on
// the paper around its items: the placement calendar on today, the due
// day's on the day picked, a drop-down's open list on its entry. The two
// calendar chips of a task's panel say which they pick for.
TEST_F(ReaderHearsTest, EveryPickerOpensOnAnItemAReaderHears)
{
    rig->local.add(QStringLiteral("Letters"));
    open();
    rig->model->setTab(RootTab::tasks);
    settle();
    TodoRow *letters = main()->findChild<TodoRow *>(QStringLiteral("tasks.row"));
    ASSERT_TRUE(letters);
    struct Picker
    {
        const char *chip;  // in the task's panel
        const char *named; // what the chip is called
        std::function<Popover *()> popover;
        bool checks; // its days are check boxes
    };
    const QList<Picker> pickers = {
        {"tasks.place.calendar", "Place on a day: Pick a day from the calendar",
         [letters] { return letters->placePopover(); }, true},
        {"tasks.due.calendar", "Due: Pick a day from the calendar", [letters] { return letters->datePopover(); },
         false},
    };
    for (const Picker &p : pickers) {
        SCOPED_TRACE(p.chip);
        key(letters->findChild<QWidget *>(QStringLiteral("tasks.row.name")), Qt::Key_Return);
        QWidget *chip = QApplication::activePopupWidget()
                            ? QApplication::activePopupWidget()->findChild<QWidget *>(QString::fromLatin1(p.chip))
                            : nullptr;
        ASSERT_TRUE(chip);
        EXPECT_EQ(ax(chip)->text(QAccessible::Name), QString::fromUtf8(p.named));
        EXPECT_TRUE(ax(chip)->text(QAccessible::Description).isEmpty()) << "the tool tip said after the name again";
        reader->clear();
        key(chip, Qt::Key_Space);
        Popover *popover = p.popover();
        ASSERT_TRUE(popover && popover->isVisible());
        QWidget *day = QApplication::focusWidget();
        ASSERT_TRUE(day && popover->isAncestorOf(day));
        EXPECT_EQ(ax(day)->text(QAccessible::Name), QStringLiteral("Mar 5")) << "the keyboard is not on today";
        EXPECT_EQ(ax(day)->role(), p.checks ? QAccessible::CheckBox : QAccessible::Button);
        EXPECT_FALSE(reader->of(day, QAccessible::Focus).isEmpty()) << "a reader was not told the day";
        pause(1500); // the day is heard before it is chosen
        RealInput::key(Qt::Key_Return);
        settle();
        EXPECT_FALSE(popover->isVisible()) << "Return did not close it";
        while (QWidget *open = QApplication::activePopupWidget())
            open->close();
        settle();
    }
    EXPECT_TRUE(rig->days.note(rig->clock.now()).plans.isEmpty()) << "Return on a day placed it";

    // A drop-down's list opened with Alt+Down tells its entry; the entry
    // chosen there with Return is not told again as a changed selection.
    app->openSettings();
    settle();
    QWidget *settings = app->window(QStringLiteral("settings"));
    ASSERT_TRUE(settings);
    activate(settings);
    auto *face = settings->findChild<PickerRow *>(QStringLiteral("settings.appearance.face"));
    ASSERT_TRUE(face);
    QComboBox *combo = face->combo();
    reader->clear();
    key(combo, Qt::Key_Down);
    settle();
    const QString chosen = combo->currentText();
    reader->clear();
    RealInput::key(Qt::Key_Down, Qt::AltModifier);
    settle();
    ASSERT_TRUE(combo->view()->isVisible());
    QStringList told;
    for (const ReaderEvents::Event &e : reader->of(combo->view(), QAccessible::Focus))
        if (e.child >= 0)
            told << ax(combo->view())->child(e.child)->text(QAccessible::Name);
    // (Qt tells the list's entry too, before its window holds the keyboard,
    // where a reader takes it for no window's.)
    ASSERT_FALSE(told.isEmpty()) << "the entry the list opened on was not told";
    EXPECT_EQ(told.last(), chosen);
    reader->clear();
    RealInput::key(Qt::Key_Up);
    RealInput::key(Qt::Key_Return);
    settle();
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_NE(combo->currentText(), chosen);
    EXPECT_TRUE(reader->of(combo, QAccessible::ValueChanged).isEmpty()) << "the entry was told a third time";
}

// Each change the user makes by key is said once, and what the keys
// come to says what it is: a practice added is said as the keyboard comes
// back to the add button; a tab chosen with a click is described once; a
// round in History opens its menu on Return, on its first entry, and the
// row the keys stand on is ringed however the list took the keyboard; the
// first open slot of the day Tab comes to tells what the slots do, the
// arrows then only the times.
TEST_F(ReaderHearsTest, EachChangeByKeyIsSaidOnceAndWhatTheKeysReachSaysWhatItIs)
{
    rig->store.append(ModelRigs::finishedRound(QStringLiteral("Letters"), rig->clock.now().addSecs(-3600)));
    open();
    listen();

    // A practice added with Return in its composer.
    rig->model->setTab(RootTab::daily);
    settle();
    key(find("daily.add"), Qt::Key_Space);
    QWidget *field = QApplication::focusWidget();
    ASSERT_TRUE(field);
    said.clear();
    RealInput::type(QStringLiteral("Stretch"), 0, [this](int ms) { pause(ms); });
    RealInput::key(Qt::Key_Return);
    settle();
    EXPECT_EQ(said, QStringList{QStringLiteral("Added “Stretch”.")});
    EXPECT_EQ(QApplication::focusWidget(), find("daily.add"));

    // A control given a new description as the keyboard comes to it (a
    // tab chosen with a click describes itself anew) is read as it stands
    // once the focus is told: the new description is not told again after
    // it; one given later is told.
    QWidget *add = find("daily.add");
    add->clearFocus();
    settle();
    reader->clear();
    add->setFocus(Qt::TabFocusReason);
    add->setAccessibleDescription(QStringLiteral("Now and then"));
    settle();
    EXPECT_TRUE(reader->of(add, QAccessible::DescriptionChanged).isEmpty())
        << "told again after the focus that reads it";
    add->setAccessibleDescription(QStringLiteral("Daily"));
    settle();
    EXPECT_EQ(reader->of(add, QAccessible::DescriptionChanged).size(), 1);
    add->setAccessibleDescription(QString());
    rig->model->setTab(RootTab::tasks);
    settle();

    // History: the keys on a round, ringed; Return opens its menu on its
    // first entry.
    app->openWindow(QStringLiteral("history"));
    settle();
    QWidget *history = app->window(QStringLiteral("history"));
    ASSERT_TRUE(history);
    activate(history);
    auto *list = history->findChild<QAbstractItemView *>(QStringLiteral("history.list"));
    ASSERT_TRUE(list);
    RealInput::key(Qt::Key_Tab); // the user works by keys
    list->setFocus(Qt::OtherFocusReason);
    settle();
    for (int i = 0;
         i < 3
         && !ax(list)->child(list->currentIndex().row())->text(QAccessible::Name).startsWith(QStringLiteral("Letters"));
         ++i)
        key(list, Qt::Key_Down);
    ASSERT_TRUE(
        ax(list)->child(list->currentIndex().row())->text(QAccessible::Name).startsWith(QStringLiteral("Letters")));
    const QRect row = list->visualRect(list->currentIndex());
    const QImage ringed = list->viewport()->grab(row).toImage();
    list->clearFocus();
    settle();
    EXPECT_NE(list->viewport()->grab(row).toImage(), ringed) << "the keyboard's row shows no ring";
    list->setFocus(Qt::OtherFocusReason);
    settle();
    reader->clear();
    key(list, Qt::Key_Return);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu) << "Return opened no menu";
    ASSERT_TRUE(menu->activeAction());
    EXPECT_EQ(menu->activeAction()->text(), QStringLiteral("Remove this record"));
    EXPECT_FALSE(reader->of(menu, QAccessible::Focus).isEmpty()) << "a reader was not told where the keys are";
    menu->close();
    settle();

    // The day's open slots.
    activate(main());
    rig->model->setTab(RootTab::day);
    settle();
    auto *day = main()->findChild<DayView *>();
    ASSERT_TRUE(day);
    QWidget *slot = nullptr;
    for (QWidget *w : day->findChildren<QWidget *>())
        if (w->objectName().startsWith(QLatin1String("day.opening")) && w->isVisible()
            && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            slot = w;
    ASSERT_TRUE(slot) << "no open slot Tab comes to";
    slot->setFocus(Qt::TabFocusReason);
    settle();
    auto *hint = find<TextBlock>("day.placingHint");
    ASSERT_TRUE(hint);
    EXPECT_EQ(ax(slot)->text(QAccessible::Description), hint->text());
    key(slot, Qt::Key_Down);
    QWidget *next = QApplication::focusWidget();
    ASSERT_TRUE(next && next != slot);
    EXPECT_TRUE(next->objectName().startsWith(QLatin1String("day.opening")));
    EXPECT_TRUE(ax(next)->text(QAccessible::Description).isEmpty()) << "each arrow said the hint again";
}

// A round removed from History by keys leaves the keyboard on a round that
// is still there, and a reader is told that round once the row is gone
// (it heard only "List with 2 items", on no row).
TEST_F(ReaderHearsTest, ARoundRemovedByKeysLeavesTheKeysOnARoundAReaderHears)
{
    rig->store.append(ModelRigs::finishedRound(QStringLiteral("Letters"), rig->clock.now().addSecs(-3600)));
    rig->store.append(ModelRigs::finishedRound(QStringLiteral("Accounts"), rig->clock.now().addSecs(-7200)));
    open();
    app->openWindow(QStringLiteral("history"));
    settle();
    QWidget *history = app->window(QStringLiteral("history"));
    ASSERT_TRUE(history);
    activate(history);
    auto *list = history->findChild<QAbstractItemView *>(QStringLiteral("history.list"));
    ASSERT_TRUE(list);
    RealInput::key(Qt::Key_Tab);
    list->setFocus(Qt::OtherFocusReason);
    settle();
    const auto currentName = [&] {
        return list->currentIndex().isValid() ? ax(list)->child(list->currentIndex().row())->text(QAccessible::Name)
                                              : QString();
    };
    for (int i = 0; i < 3 && !currentName().startsWith(QStringLiteral("Letters")); ++i)
        key(list, Qt::Key_Down);
    ASSERT_TRUE(currentName().startsWith(QStringLiteral("Letters")));
    list->clearFocus();
    settle();
    list->setFocus(Qt::OtherFocusReason);
    settle();
    key(list, Qt::Key_Return);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu) << "Return opened no menu";
    pause(400);
    reader->clear();
    RealInput::key(Qt::Key_Return);
    settle();
    pause(50);
    settle();

    EXPECT_TRUE(list->hasFocus());
    EXPECT_TRUE(currentName().startsWith(QStringLiteral("Accounts"))) << currentName().toStdString();
    const QList<ReaderEvents::Event> told = reader->of(list, QAccessible::Focus);
    ASSERT_FALSE(told.isEmpty()) << "a reader heard no row after the removal";
    EXPECT_EQ(told.last().child, list->currentIndex().row()) << "the last row told is not the keyboard's";
}

// The sweep begun by keys from its invitation opens with the keyboard on
// its Begin: the invitation that had the keyboard is gone with the list,
// and the keys were left on nothing (Tab went to the window's menu).
TEST_F(ReaderHearsTest, TheSweepBegunByKeysOpensWithTheKeysOnBegin)
{
    rig->local.add(QStringLiteral("Draft the spring letter"));
    rig->clock.setNow(ModelRigs::at(19, 9));
    rig->settings.setTextScale(1.6); // the sweep's page scrolls: Tab comes to its scroller too
    open();
    rig->model->setTab(RootTab::tasks);
    settle();
    QWidget *invitation = find("tasks.sweepInvitation");
    ASSERT_TRUE(invitation && invitation->isVisible());
    pause(400);
    key(invitation, Qt::Key_Space);
    pause(100);
    settle();
    ASSERT_TRUE(rig->model->sweep().sweeping().has_value()) << "Space began no sweep";
    QWidget *focus = QApplication::focusWidget();
    EXPECT_EQ(focus, find("sweep.begin")) << (focus ? focus->objectName().toStdString() : "nothing");
}

} // namespace
