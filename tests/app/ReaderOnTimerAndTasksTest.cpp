// What a screen reader meets on the timer and the task list, read through
// QAccessible as the AT-SPI bridge reads it, with every event the program
// sends caught by an update handler: popovers stand among the program's
// windows as dialogs named by their title, with the keyboard on their first
// control; the items of the task picker do what their click does; a title
// given through the text interface is the round's; what changes by itself
// or by the user's hand is said once; rows say what they show; and the
// keyboard is never left nowhere after an action.
#include "support/AtSpiBus.h"
#include "support/ReaderEvents.h"
#include "ShownApp.h"
#include "core/L.h"
#include "core/PomodoroEngine.h"
#include "sources/RemindersTaskSource.h"
#include "sources/TaskHub.h"
#include "support/RealInput.h"
#include "stores/DayMath.h"
#include "views/ink/Announcer.h"
#include "views/ink/InkButton.h"
#include "views/ink/Popover.h"
#include "views/ink/ReadingOrder.h"
#include "model/PlaceDay.h"
#include "views/tasks/TodoNameArea.h"
#include "views/tasks/TodoRow.h"
#include "views/timer/TaskChooserView.h"

#include <QAccessible>
#include <QLineEdit>

namespace {

struct ReaderOnTimerAndTasksTest : ShownApp
{
    QStringList said; // what the announcer said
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
    // Opens the window with three tasks, "Letters" due today, and records
    // what the program says.
    void openWithTasks()
    {
        for (const char *title : {"Letters", "Garden", "Taxes"})
            rig->local.add(QString::fromLatin1(title));
        open();
        const TodoItem letters = item(QStringLiteral("Letters"));
        rig->collaborators->taskHub().setDue(letters.ref, DayMath::startOfDay(rig->clock.now()));
        settle();
        QObject::connect(Announcer::of(main()), &Announcer::announced, main(),
                         [this](const QString &text) { said << text; });
    }
    TodoItem item(const QString &title) const
    {
        for (const TodoItem &i : rig->collaborators->taskHub().items())
            if (i.title == title)
                return i;
        ADD_FAILURE() << "no task " << title.toStdString();
        return {};
    }
    TodoRow *row(const QString &title) const
    {
        for (TodoRow *r : main()->findChildren<TodoRow *>())
            if (r->isVisible() && r->item().title == title)
                return r;
        return nullptr;
    }
    QWidget *nameOf(const QString &title) const
    {
        TodoRow *r = row(title);
        return r ? r->findChild<QWidget *>(QStringLiteral("tasks.row.name")) : nullptr;
    }
    // A key on the control, given the focus from the keyboard first.
    static void press(QWidget *control, Qt::Key key = Qt::Key_Space)
    {
        ASSERT_TRUE(control);
        // The user's Tab comes to it (where the program put the keyboard as
        // a page opened, it comes by again).
        if (control->hasFocus())
            control->clearFocus();
        control->setFocus(Qt::TabFocusReason);
        RealInput::key(key);
        settle();
    }
    static QWidget *focus() { return QApplication::focusWidget(); }
    static QString focusName() { return focus() ? focus()->objectName() : QStringLiteral("(nothing)"); }
    // The dialog named `name` among the application's windows, if any.
    static QAccessibleInterface *dialogNamed(const QString &name)
    {
        QAccessibleInterface *app = QAccessible::queryAccessibleInterface(qApp);
        for (int i = 0; i < app->childCount(); ++i) {
            QAccessibleInterface *window = app->child(i);
            if (window && window->role() == QAccessible::Dialog && window->text(QAccessible::Name) == name) {
                EXPECT_EQ(app->indexOfChild(window), i);
                EXPECT_EQ(window->parent(), app);
                return window;
            }
        }
        return nullptr;
    }
    // Where among the events heard the first change of `frame`'s active
    // state is, and the first focus on a widget inside `frame`; -1: none.
    qsizetype firstActiveChange(QWidget *frame) const
    {
        const QList<ReaderEvents::Event> &all = reader->events();
        for (qsizetype i = 0; i < all.size(); ++i)
            if (all[i].object == frame && all[i].type == QAccessible::StateChanged && all[i].changed.active)
                return i;
        return -1;
    }
    qsizetype firstFocusInside(QWidget *frame) const
    {
        const QList<ReaderEvents::Event> &all = reader->events();
        for (qsizetype i = 0; i < all.size(); ++i)
            if (all[i].type == QAccessible::Focus && all[i].object && all[i].object->isWidgetType()
                && frame->isAncestorOf(static_cast<QWidget *>(all[i].object.data())))
                return i;
        return -1;
    }
    static bool isAncestor(QAccessibleInterface *above, QWidget *widget)
    {
        for (QAccessibleInterface *i = QAccessible::queryAccessibleInterface(widget); i; i = i->parent())
            if (i == above)
                return true;
        return false;
    }
};

// Each popover, opened from the keyboard as a user would: a dialog among the
// program's windows, named by its title, holding the keyboard on its first
// control, which a reader was told took the focus.
TEST_F(ReaderOnTimerAndTasksTest, PopoversAreDialogsNamedByTheirTitleWithTheKeyboardInside)
{
    openWithTasks();
    auto panelOf = [&](const QString &title) {
        rig->model->setTab(RootTab::tasks);
        settle();
        press(nameOf(title), Qt::Key_Return);
    };
    auto fromPanel = [&](const char *button) {
        panelOf(QStringLiteral("Letters"));
        press(find(button, QApplication::activePopupWidget()));
    };
    struct Case
    {
        const char *name;
        std::function<void()> open;
        const char *title;
        const char *first; // the object name the focus lands on (its start)
    };
    const QList<Case> cases = {
        {"task picker", [&] { press(find("timer.titleField.list")); }, "Choose what to turn to",
         "timer.taskPicker.list"},
        {"task panel", [&] { panelOf(QStringLiteral("Letters")); }, "Letters", "tasks.row.panel.begin"},
        {"due day (month grid)", [&] { fromPanel("tasks.due.calendar"); }, "Due", "tasks.row.dueCalendar.day"},
        {"note", [&] { fromPanel("tasks.row.panel.note"); }, "Note", "tasks.row.noteEditor"},
        {"practice composer",
         [&] {
             rig->model->setTab(RootTab::daily);
             settle();
             press(find("daily.add"));
         },
         "Something you repeat", "daily.composer.title"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reader->clear();
        c.open();
        QWidget *popover = QApplication::activePopupWidget();
        ASSERT_TRUE(qobject_cast<Popover *>(popover));
        QAccessibleInterface *dialog = dialogNamed(QString::fromUtf8(c.title));
        ASSERT_TRUE(dialog) << "no dialog named " << c.title;
        EXPECT_EQ(dialog->object(), popover);
        ASSERT_TRUE(focus());
        EXPECT_TRUE(focusName().startsWith(QLatin1String(c.first))) << focusName().toStdString();
        EXPECT_TRUE(isAncestor(dialog, focus()));
        EXPECT_TRUE(!reader->of(focus(), QAccessible::Focus).isEmpty())
            << "the reader was not told where the focus went";
        // The only active frame, told so before the focus moved in: the
        // window under it is not active meanwhile.
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(main());
        EXPECT_TRUE(dialog->state().active);
        EXPECT_FALSE(window->state().active);
        const qsizetype activated = firstActiveChange(popover), focused = firstFocusInside(popover);
        EXPECT_GE(activated, 0);
        EXPECT_LT(activated, focused) << "the focus was told before the frame became active";
        EXPECT_GE(firstActiveChange(main()), 0) << "the window was not told it is no longer active";
        reader->clear();
        RealInput::key(Qt::Key_Escape);
        settle();
        EXPECT_FALSE(dialogNamed(QString::fromUtf8(c.title))) << "still listed once closed";
        // A picker the panel handed over to gives the panel back: the
        // panel is the active frame again, the window once it closes too.
        if (QWidget *back = QApplication::activePopupWidget()) {
            EXPECT_TRUE(c.name == std::string("due day (month grid)")) << "a frame stayed open";
            QAccessibleInterface *panel = dialogNamed(QStringLiteral("Letters"));
            ASSERT_TRUE(panel);
            EXPECT_EQ(panel->object(), back);
            EXPECT_TRUE(panel->state().active);
            EXPECT_EQ(focusName(), QStringLiteral("tasks.due.calendar"));
            reader->clear();
            RealInput::key(Qt::Key_Escape);
            settle();
        }
        EXPECT_TRUE(window->state().active);
        EXPECT_GE(firstActiveChange(main()), 0) << "the window was not told it is active again";
        while (QWidget *open = QApplication::activePopupWidget())
            open->close();
        settle();
    }
}

// The picker's rows offer the action their click does: a reader's action
// takes the task for the round and closes the picker, as Return does; either
// way the keyboard is back on the list button that opened it, and the task
// chosen is said (it was chosen silently).
TEST_F(ReaderOnTimerAndTasksTest, ThePickersRowsDoWhatTheirClickDoes)
{
    openWithTasks();
    struct Case
    {
        const char *name;
        const char *title;
        std::function<void(TaskChooserView *, int row)> choose;
    };
    const QList<Case> cases = {
        {"the reader's action", "Letters",
         [](TaskChooserView *list, int row) {
             QAccessibleInterface *item = QAccessible::queryAccessibleInterface(list)->child(row);
             ASSERT_TRUE(item);
             EXPECT_TRUE(item->text(QAccessible::Name).startsWith(QStringLiteral("Letters")));
             QAccessibleActionInterface *actions = item->actionInterface();
             ASSERT_TRUE(actions);
             ASSERT_FALSE(actions->actionNames().isEmpty());
             actions->doAction(actions->actionNames().first());
         }},
        {"Return on the row, behind the fold the reader's action opened", "Taxes",
         [this](TaskChooserView *list, int row) {
             QAccessibleInterface *fold = QAccessible::queryAccessibleInterface(list)->child(list->foldRow());
             ASSERT_TRUE(fold && fold->actionInterface());
             fold->actionInterface()->doAction(fold->actionInterface()->actionNames().first());
             ASSERT_TRUE(list->showsUndated());
             row = list->rowOf(QStringLiteral("Taxes"));
             list->setCurrentIndex(list->model()->index(row, 0));
             pause(1000); // the reader says the row the keyboard is on
             RealInput::key(Qt::Key_Return);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget *button = find("timer.titleField.list");
        press(button);
        auto *list = find<TaskChooserView>("timer.taskPicker.list", QApplication::activePopupWidget());
        ASSERT_TRUE(list);
        said.clear();
        c.choose(list, std::max(0, list->rowOf(QString::fromUtf8(c.title))));
        settle();
        settle();
        // The task chosen is said once, as the keyboard comes back.
        EXPECT_EQ(said, QStringList{QString::fromUtf8(c.title)});
        EXPECT_FALSE(QApplication::activePopupWidget()) << "the picker stayed open";
        EXPECT_EQ(rig->collaborators->engine().taskTitle(), QString::fromUtf8(c.title));
        ASSERT_TRUE(rig->collaborators->taskHub().selected());
        EXPECT_EQ(rig->collaborators->taskHub().selected()->title, QString::fromUtf8(c.title));
        EXPECT_EQ(focus(), button) << focusName().toStdString();
        EXPECT_TRUE(static_cast<InkButton *>(button)->showsFocusRing());
    }
}

// A title given through the accessible text interface, as dictation and
// voice control give it, is the round's title, as a typed one is.
TEST_F(ReaderOnTimerAndTasksTest, ATitleGivenThroughTheTextInterfaceBeginsTheRoundTitled)
{
    rig->settings.setPrepares(false);
    open();
    struct Case
    {
        const char *name;
        std::function<void(QAccessibleInterface *)> give;
        const char *title;
    };
    const QList<Case> cases = {
        {"the value set",
         [](QAccessibleInterface *field) { field->setText(QAccessible::Value, QStringLiteral("Write the report")); },
         "Write the report"},
        {"text inserted",
         [](QAccessibleInterface *field) {
             ASSERT_TRUE(field->editableTextInterface());
             field->editableTextInterface()->insertText(0, QStringLiteral("Mend "));
         },
         "Mend the fence"},
        {"text replaced",
         [](QAccessibleInterface *field) {
             ASSERT_TRUE(field->editableTextInterface());
             field->editableTextInterface()->replaceText(0, 3, QStringLiteral("Paint"));
         },
         "Paint fence"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rig->collaborators->engine().stop();
        rig->collaborators->engine().setTaskTitle(QStringLiteral("the fence"));
        settle();
        auto *edit = find<QLineEdit>("timer.titleField.edit");
        ASSERT_TRUE(edit && edit->isVisible());
        ASSERT_EQ(edit->text(), QStringLiteral("the fence"));
        c.give(QAccessible::queryAccessibleInterface(edit));
        settle();
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.title));
        QTest::mouseClick(find("timer.mode.quick"), Qt::LeftButton);
        settle();
        ASSERT_EQ(rig->collaborators->engine().state(), RunState::running);
        EXPECT_EQ(rig->collaborators->engine().taskTitle(), QString::fromUtf8(c.title));
    }
}

// Each change the user makes or the round makes by itself is said once,
// in words, and the clock's seconds never; the time left is there on the
// main button for the reader who asks, current, with nothing sent as it
// moves.
TEST_F(ReaderOnTimerAndTasksTest, ChangesAreSaidOnceEach)
{
    rig->settings.setPrepares(true);
    openWithTasks();
    struct Step
    {
        const char *name;
        std::function<void()> act;
        QStringList said;
    };
    const QString onItsOwn = QStringLiteral("It will begin on its own");
    const QList<Step> steps = {
        {"a preparation begins",
         [&] { QTest::mouseClick(find("timer.mode.quick"), Qt::LeftButton); },
         {QStringLiteral("Lengthen your back, let your shoulders drop, settle your posture\n") + onItsOwn}},
        {"its next step", [&] { pause(4000); }, {QStringLiteral("Take one deep breath in, and let it out slowly")}},
        {"the round begins now", [&] { RealInput::key(Qt::Key_Space); }, {}},
        {"the clock moves on",
         [&] {
             for (int i = 0; i < 10; ++i)
                 pause(1000);
         },
         {}},
        {"pause", [&] { press(find("timer.primaryButton")); }, {QStringLiteral("Paused")}},
        {"resume",
         [&] {
             pause(1000); // "Paused" heard
             RealInput::key(Qt::Key_Space);
         },
         {QStringLiteral("Resumed")}},
        {"a task added",
         [&] {
             rig->collaborators->engine().stop();
             rig->model->setTab(RootTab::tasks);
             settle();
             QWidget *composer = find("tasks.composer");
             composer->setFocus(Qt::TabFocusReason);
             RealInput::type(QStringLiteral("Water the moss"), 0, [&](int ms) { pause(ms); });
             RealInput::key(Qt::Key_Return);
         },
         {QStringLiteral("Added “Water the moss”.")}},
        // Aside, away from the keyboard: a reader is told it is there, by
        // its task and what it offers.
        {"the new task's panel opens aside", [&] { pause(600); }, {QStringLiteral("Water the moss\nPlace on a day")}},
        {"a task marked done",
         [&] { press(row(QStringLiteral("Garden"))->findChild<QWidget *>(QStringLiteral("tasks.row.complete"))); },
         {QStringLiteral("Marked “Garden” as done.")}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        said.clear();
        step.act();
        settle();
        // Each sentence as expected, or begun so (a panel said with all it
        // offers).
        ASSERT_EQ(said.size(), step.said.size()) << said.join(u'|').toStdString();
        for (qsizetype i = 0; i < said.size(); ++i)
            EXPECT_TRUE(said.at(i).startsWith(step.said.at(i))) << said.at(i).toStdString();
    }
}

TEST_F(ReaderOnTimerAndTasksTest, TheTimeLeftIsOnTheMainButtonWhenAsked)
{
    rig->settings.setPrepares(false);
    open();
    QTest::mouseClick(find("timer.mode.quick"), Qt::LeftButton);
    settle();
    ASSERT_EQ(rig->collaborators->engine().state(), RunState::running);
    QWidget *primary = find("timer.primaryButton");
    ASSERT_TRUE(primary);
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(primary);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(QAccessible::Description), QStringLiteral("25:00 left"));
    reader->clear();
    for (int i = 0; i < 61; ++i)
        pause(1000);
    // What the clock shows, a minute on.
    QWidget *digits = find("timer.clockDigits");
    ASSERT_TRUE(digits);
    const QString shown = digits->property("text").toString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("2"))) << shown.toStdString();
    EXPECT_NE(shown, QStringLiteral("25:00"));
    EXPECT_EQ(button->text(QAccessible::Description), shown + QStringLiteral(" left"));
    for (const ReaderEvents::Event &h : reader->events())
        EXPECT_NE(h.object, primary) << "the button told the reader something as the clock moved: " << int(h.type);
    // Paused, it still says how long is left; an open round, how long so far.
    press(primary);
    ASSERT_EQ(rig->collaborators->engine().state(), RunState::paused);
    EXPECT_EQ(button->text(QAccessible::Description), digits->property("text").toString() + QStringLiteral(" left"));
    rig->collaborators->engine().stop();
    settle();
    ASSERT_TRUE(find("timer.mode.open"));
    QTest::mouseClick(find("timer.mode.open"), Qt::LeftButton);
    settle();
    for (int i = 0; i < 3; ++i)
        pause(1000);
    primary = find("timer.primaryButton"); // the running screen is built anew
    ASSERT_TRUE(primary);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(primary)->text(QAccessible::Description),
              find("timer.clockDigits")->property("text").toString() + QStringLiteral(" so far"));
}

// After each action the keyboard lands on the next sensible control, in
// view, with its ring showing: it is never left nowhere, nor on a control
// far from where the user was.
TEST_F(ReaderOnTimerAndTasksTest, TheKeyboardLandsOnTheNextSensibleControlAfterEachAction)
{
    openWithTasks();
    rig->model->setTab(RootTab::tasks);
    settle();
    const auto ringShows = [] {
        if (auto *button = qobject_cast<InkButton *>(focus()))
            return button->showsFocusRing();
        if (auto *name = dynamic_cast<TodoNameArea *>(focus()))
            return name->showsFocusRing();
        return qobject_cast<QLineEdit *>(focus()) != nullptr; // its caret shows
    };
    const auto inView = [] {
        QWidget *f = focus();
        return f && !f->visibleRegion().isEmpty();
    };
    struct Case
    {
        const char *name;
        std::function<void()> act;
        std::function<QWidget *()> lands;
        std::function<void()> check;
    };
    const QList<Case> cases = {
        {"a due day picked with Return in the month grid",
         [&] {
             press(nameOf(QStringLiteral("Letters")), Qt::Key_Return);
             press(find("tasks.due.calendar", QApplication::activePopupWidget()));
             ASSERT_TRUE(focusName().startsWith(QLatin1String("tasks.row.dueCalendar.day")));
             RealInput::key(Qt::Key_Right);
             RealInput::key(Qt::Key_Return);
             settle();
         },
         [&] { return nameOf(QStringLiteral("Letters")); },
         [&] {
             const QDateTime due = *item(QStringLiteral("Letters")).due;
             EXPECT_EQ(DayMath::dateIn(due), DayMath::dateIn(rig->clock.now()).addDays(1));
         }},
        {"the panel closed with Escape",
         [&] {
             press(nameOf(QStringLiteral("Garden")), Qt::Key_Return);
             RealInput::key(Qt::Key_Escape);
             settle();
         },
         [&] { return nameOf(QStringLiteral("Garden")); }, nullptr},
        {"the note written and kept with Ctrl+Return",
         [&] {
             press(nameOf(QStringLiteral("Taxes")), Qt::Key_Return);
             press(find("tasks.row.panel.note", QApplication::activePopupWidget()));
             RealInput::type(QStringLiteral("Ask Dana"), 0, [&](int ms) { pause(ms); });
             RealInput::key(Qt::Key_Return, Qt::ControlModifier);
             settle();
         },
         [&] { return nameOf(QStringLiteral("Taxes")); },
         [&] {
             EXPECT_TRUE(item(QStringLiteral("Taxes")).notes.value_or(QString()).contains(QStringLiteral("Ask Dana")));
         }},
        {"a task added",
         [&] {
             find("tasks.composer")->setFocus(Qt::TabFocusReason);
             RealInput::type(QStringLiteral("Sweep"), 0, [&](int ms) { pause(ms); });
             RealInput::key(Qt::Key_Return);
             pause(600); // the new task's panel opens aside
         },
         [&] { return find("tasks.composer"); }, nullptr},
        {"\u201cBegin with this\u201d pressed",
         [&] {
             press(nameOf(QStringLiteral("Garden")), Qt::Key_Return);
             ASSERT_EQ(focusName(), QStringLiteral("tasks.row.panel.begin"));
             pause(1000); // the reader says where the keyboard went
             RealInput::key(Qt::Key_Return);
             settle();
         },
         // The field that now holds the task taken, above the modes to begin it in.
         [&] { return find("timer.titleField.edit"); },
         [&] { EXPECT_EQ(find<QLineEdit>("timer.titleField.edit")->text(), QStringLiteral("Garden")); }},
        {"a task taken from the picker with Return",
         [&] {
             rig->collaborators->engine().stop();
             settle();
             press(find("timer.titleField.list"));
             auto *list = find<TaskChooserView>("timer.taskPicker.list", QApplication::activePopupWidget());
             ASSERT_TRUE(list);
             list->setCurrentIndex(list->model()->index(list->rowOf(QStringLiteral("Letters")), 0));
             pause(1000);
             RealInput::key(Qt::Key_Return);
             settle();
         },
         [&] { return find("timer.titleField.list"); }, [&] { EXPECT_FALSE(QApplication::activePopupWidget()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        settle();
        settle();
        QWidget *expected = c.lands();
        ASSERT_TRUE(expected) << focusName().toStdString();
        EXPECT_EQ(focus(), expected) << focusName().toStdString();
        EXPECT_TRUE(ringShows());
        EXPECT_TRUE(inView());
        if (c.check)
            c.check();
    }
}

// A task row reads what it shows: the list a reminder came from, its due
// day, after its name.
TEST_F(ReaderOnTimerAndTasksTest, ATaskRowReadsItsFacts)
{
    openWithTasks();
    rig->model->setTab(RootTab::tasks);
    settle();
    QAccessibleInterface *name = QAccessible::queryAccessibleInterface(nameOf(QStringLiteral("Letters")));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(QAccessible::Name), QStringLiteral("Letters"));
    const QString due = L(QStringLiteral("{0}まで"), PlaceDay::monthDay(*item(QStringLiteral("Letters")).due));
    EXPECT_TRUE(name->text(QAccessible::Description).startsWith(due + QLatin1Char('\n')))
        << name->text(QAccessible::Description).toStdString();
}

// In a task's panel the due day is one of several: a radio group of one Tab
// stop whose arrows choose; the days to place it on are several: check
// boxes. Each chip is named with its group, so the two lines read apart.
TEST_F(ReaderOnTimerAndTasksTest, TheDueDayIsARadioGroupAndThePlacementDaysCheckBoxes)
{
    openWithTasks();
    rig->model->setTab(RootTab::tasks);
    settle();
    press(nameOf(QStringLiteral("Letters")), Qt::Key_Return);
    QWidget *panel = QApplication::activePopupWidget();
    ASSERT_TRUE(panel);
    auto chip = [panel](const char *name) { return panel->findChild<QAbstractButton *>(QString::fromLatin1(name)); };
    const QList<QAbstractButton *> due = {chip("tasks.due.today"), chip("tasks.due.tomorrow"), chip("tasks.due.none")};
    ASSERT_FALSE(due.contains(nullptr));
    QAbstractButton *calendar = chip("tasks.due.calendar");
    ASSERT_TRUE(calendar);
    for (QAbstractButton *b : due) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(b);
        EXPECT_EQ(iface->role(), QAccessible::RadioButton);
        EXPECT_TRUE(iface->text(QAccessible::Name).startsWith(QStringLiteral("Due: ")))
            << iface->text(QAccessible::Name).toStdString();
        // Only the chosen day is a Tab stop: Letters is due today.
        EXPECT_EQ(bool(b->focusPolicy() & Qt::TabFocus), b == due[0]);
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(calendar)->role(), QAccessible::Button);
    for (const char *name : {"tasks.place.today", "tasks.place.tomorrow"}) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(chip(name));
        ASSERT_TRUE(iface);
        EXPECT_EQ(iface->role(), QAccessible::CheckBox);
        EXPECT_TRUE(iface->text(QAccessible::Name).startsWith(QStringLiteral("Place on a day: ")))
            << iface->text(QAccessible::Name).toStdString();
    }

    // The arrows choose where they move: tomorrow, then (past the calendar
    // chip, which opens a picker) no date.
    press(due[0], Qt::Key_Right);
    ASSERT_TRUE(item(QStringLiteral("Letters")).due);
    EXPECT_TRUE(PlaceDay::isTomorrow(*item(QStringLiteral("Letters")).due, rig->clock.now()));
    ASSERT_EQ(QApplication::activePopupWidget(), panel);
    EXPECT_EQ(focus(), due[1]) << focusName().toStdString();
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(due[1])->state().checked);
    RealInput::key(Qt::Key_Right);
    settle();
    EXPECT_FALSE(item(QStringLiteral("Letters")).due);
    EXPECT_EQ(focus(), due[2]) << focusName().toStdString();
    EXPECT_TRUE(due[2]->focusPolicy() & Qt::TabFocus);
}

// Read over AT-SPI as a reader reads it: the composer adds what is written
// by an action as Return does (for voice control and switch access), and
// the date groups' titles are headings a reader can move between.
TEST_F(ReaderOnTimerAndTasksTest, TheComposerAddsByItsActionAndTheGroupsAreHeadings)
{
    reader.reset(); // the bus first: a reader switches accessibility on after it
    AtSpiBus bus;
    if (!bus.isUp())
        GTEST_SKIP() << "dbus-daemon is not available";
    reader = std::make_unique<ReaderEvents>();
    openWithTasks();
    rig->model->setTab(RootTab::tasks);
    settle();

    QStringList headings;
    for (QWidget *title : main()->findChildren<QWidget *>(QStringLiteral("tasks.sectionTitle")))
        if (title->isVisible()) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(title);
            EXPECT_EQ(iface->role(), QAccessible::Heading);
            EXPECT_EQ(bus.attributes(iface).value(QStringLiteral("level")), QStringLiteral("2"));
            headings << iface->text(QAccessible::Name);
        }
    EXPECT_TRUE(headings.contains(QStringLiteral("Today"))) << headings.join(u'|').toStdString();

    auto *composer = find<QLineEdit>("tasks.composer");
    ASSERT_TRUE(composer);
    composer->setText(QStringLiteral("Water the moss"));
    QAccessibleInterface *field = QAccessible::queryAccessibleInterface(composer);
    const QStringList actions = bus.actionNames(field);
    ASSERT_FALSE(actions.isEmpty());
    EXPECT_EQ(actions.first(), QStringLiteral("Add"));
    EXPECT_TRUE(bus.doAction(field, 0));
    settle();
    EXPECT_EQ(item(QStringLiteral("Water the moss")).title, QStringLiteral("Water the moss"));
    EXPECT_TRUE(composer->text().isEmpty());
}

// The pages that scroll are no Tab stops: Tab goes from control to control
// and each is scrolled into view, so no ring goes round a whole page.
TEST_F(ReaderOnTimerAndTasksTest, ScrollingPagesAreNoTabStops)
{
    openWithTasks();
    rig->local.setDaily(rig->local.add(QStringLiteral("Sit"))->id, true);
    const QList<QPair<RootTab, const char *>> pages = {{RootTab::pomodoro, "timer.modeSelection.scroll"},
                                                       {RootTab::tasks, "tasks.scroll"},
                                                       {RootTab::daily, "daily.scroll"},
                                                       {RootTab::day, "day.scroll"}};
    for (const auto &[tab, name] : pages) {
        SCOPED_TRACE(name);
        rig->model->setTab(tab);
        settle();
        QWidget *scroll = find(name);
        ASSERT_TRUE(scroll && scroll->isVisible());
        EXPECT_FALSE(scroll->focusPolicy() & Qt::TabFocus);
        EXPECT_FALSE(ReadingOrder::stops(main()).contains(scroll));
    }
}

} // namespace
