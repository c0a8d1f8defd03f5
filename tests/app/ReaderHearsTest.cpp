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
#include "views/settings/PickerRow.h"
#include "views/tasks/ClosedArchive.h"
#include "views/tasks/TodoRow.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>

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
    // A key on the control, given the keyboard as Tab gives it.
    static void key(QWidget *control, Qt::Key key)
    {
        ASSERT_TRUE(control);
        if (!control->hasFocus())
            control->setFocus(Qt::TabFocusReason);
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

} // namespace
