/*
 * Drives the task list's to-do rows through their visible behaviour: subtitles and screen-reader
 * text, hover actions, completion, the due and placement chips, the date and placement calendars,
 * renaming, notes, context menus, and the closed-row line. Each test builds its data through the
 * fixture's rig (the local store, calendars, day notes and the task hub). It then calls show(),
 * finds a row by title and acts on it with mouse, keyboard or menu actions. It checks both the
 * stored task and the widget state afterwards. Time is controlled by the rig's clock, so delays
 * such as the notice timeout and the just-added panel are stepped exactly. The fixture's "today"
 * is at(3, 5, ...), which is why tomorrow's chips read 3/6.
 */
#include "views/tasks/TaskRowsFixture.h"

#include "core/AppSettings.h"
#include "core/L.h"
#include "sources/RemindersTaskSource.h"
#include "stores/DayNoteStore.h"
#include "views/ink/ChipButton.h"
#include "views/ink/InkButton.h"
#include "views/ink/PlainLineEdit.h"
#include "views/ink/Popover.h"
#include "views/ink/PopupPanel.h"
#include "views/ink/TextBlock.h"
#include "views/tasks/ClosedRow.h"
#include "views/tasks/MonthGrid.h"
#include "views/tasks/PlaceCalendar.h"
#include "support/ReaderEvents.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>

namespace {

// Adds helpers on top of TaskRowsFixture for reminders, menu inspection, right clicks and opening
// a row's action panel.
struct TodoRowTest : TaskRowsFixture
{
    // A reminder in a list folder, shown beside the local tasks.
    TodoItem addReminder(const QString &title, const std::optional<QDateTime> &due = std::nullopt)
    {
        // The external-task mode is switched to mirror before the list and reminder are created,
        // so the hub can pick up reminders on the refresh below.
        rig->settings.setExternalTaskMode(ExternalTaskMode::mirror);
        CalendarInfo list;
        list.id = QStringLiteral("/home/sam/.calendars/home");
        list.title = QStringLiteral("Home");
        list.kind = CollectionKind::Reminders;
        list.writable = true;
        // A writable reminders collection is registered first, because the reminder's listId must
        // name an existing calendar.
        rig->calendars.addCalendar(list);
        Reminder reminder;
        reminder.listId = list.id;
        reminder.title = title;
        if (due) {
            reminder.due = *due;
            reminder.dueIsDate = true; // due on a day, not at a time of its own
        }
        // saveReminder returns the new id, or nothing on failure; the id itself is not needed,
        // only the success.
        const std::optional<QString> id = rig->calendars.saveReminder(reminder);
        EXPECT_TRUE(id);
        // The source needs full access before refreshing, or the hub would not list the reminder
        // and the search below would fail.
        rig->collaborators->taskHub().reminders().setAuthorization(CalendarAccess::FullAccess);
        rig->collaborators->taskHub().refresh();
        // The item is found by title, so titles passed here must be unique among the hub's items.
        for (const TodoItem &item : rig->collaborators->taskHub().items())
            if (item.title == title)
                return item;
        // On a miss the failure is recorded and a default item returned, so the calling test keeps
        // running and reports later assertions too.
        ADD_FAILURE() << "no reminder row";
        return {};
    }
    QStringList actionTexts(const QMenu *menu) const
    {
        // Separators become "-" so an expected list such as {"a", "-", "b"} captures the menu's
        // grouping as well as its order.
        QStringList texts;
        for (QAction *a : menu->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return texts;
    }
    QAction *action(const QMenu *menu, const QString &text) const
    {
        // Matches the exact action text, including any trailing ellipsis, and returns the first
        // match.
        for (QAction *a : menu->actions())
            if (a->text() == text)
                return a;
        // Records which text was missing before returning nullptr.
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
    // The context menu as the row pops it up on a right click.
    QMenu *contextMenu(TodoRow *row)
    {
        // The event's local point (40, 10) and its global point are kept consistent, so the row's
        // handler sees a click inside its own area.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(40, 10), row->mapToGlobal(QPoint(40, 10)));
        QApplication::sendEvent(row, &event);
        settle();
        // The menu is looked up by object name as a child of the row, so this only finds it if the
        // row parents its menu; otherwise it returns nullptr.
        return row->findChild<QMenu *>(QStringLiteral("tasks.row.menu"));
    }
    Popover *openPanel(TodoRow *row)
    {
        // A click on the name area is what opens the actions popover; the expectation records it
        // if the panel did not open.
        click(row, QStringLiteral("tasks.row.name"));
        EXPECT_TRUE(row->showsActions());
        return row->actionsPopover();
    }
};

} // namespace

TEST_F(TodoRowTest, SubtitleAndHelpFollowTheTaskAndItsPlacedDays)
{
    // One task with no due date and no placement, and one with a due date at(3, 14, 9), to compare
    // an empty subtitle with a filled one.
    rig->addTask(QStringLiteral("Mend the gate"));
    const TodoItem due = *rig->collaborators->taskHub().add(QStringLiteral("Pay the rent"), at(3, 14, 9));
    show();
    TodoRow *plain = row(QStringLiteral("Mend the gate"));
    ASSERT_NE(plain, nullptr);
    // With nothing to show, the subtitle string is empty and its TextBlock is hidden rather than
    // left as a blank second line.
    EXPECT_EQ(plain->model().shown().subtitle, "");
    EXPECT_FALSE(child<TextBlock>(plain, "tasks.row.subtitle")->isVisible()) << "no second line";
    EXPECT_EQ(plain->model().shown().helpText, "押すと、始める・いつまでに・置く");
    // The name area's tooltip is the same help text the model computes, so the two cannot drift
    // apart.
    EXPECT_EQ(child<QWidget>(plain, "tasks.row.name")->toolTip(), plain->model().shown().helpText);

    TodoRow *rent = row(QStringLiteral("Pay the rent"));
    // at(3, 6, 9) is tomorrow against the fixture's today, so the subtitle names the placement
    // relative to today, not as a date.
    rig->plans().placeOnDay(*task(QStringLiteral("Pay the rent")), at(3, 6, 9));
    // Due and placement are joined with " ・ " in that order; the check runs straight after
    // placeOnDay, with no settle, to prove the update is immediate.
    EXPECT_EQ(child<TextBlock>(rent, "tasks.row.subtitle")->text(), "3月14日まで ・ 明日に置いた")
        << "a placement shows at once";
    Q_UNUSED(due);

    // A reminder's subtitle begins with its list's title ("Home", set in addReminder), then its
    // due day.
    const TodoItem reminder = addReminder(QStringLiteral("Buy milk"), at(3, 14, 9));
    settle();
    TodoRow *milk = row(QStringLiteral("Buy milk"));
    ASSERT_NE(milk, nullptr);
    EXPECT_EQ(milk->model().shown().subtitle, "Home ・ 3月14日まで");
    // The reminder's help text differs from the local task's, since its name and due date are
    // edited in the reminders app.
    EXPECT_EQ(milk->model().shown().helpText, "押すと、始める・覚え書き（名前と期限は向こうで）");
    Q_UNUSED(reminder);
}

// A reader meets a row on its name area: each fact the row shows under the
// name (the list a to-do comes from, its due day, the day it is placed on)
// is in what that area reads, in Japanese as in English.
TEST_F(TodoRowTest, TheNameReadsEveryFactTheRowShows)
{
    // Placed on tomorrow, so the rent row shows exactly one fact: the placement.
    const LocalTask rent = *rig->local.add(QStringLiteral("Pay the rent"));
    rig->plans().placeOnDay(rent, at(3, 6, 9));
    // One reminder with a due day (two facts: list and due) and one without (one fact: the list).
    addReminder(QStringLiteral("Buy milk"), at(3, 14, 9));
    addReminder(QStringLiteral("Call the plumber"));
    // A to-do in a folder with no name of its own.
    CalendarInfo unnamed;
    // This collection gets no title, to cover a row whose list has no name of its own.
    unnamed.id = QStringLiteral("/home/sam/.calendars/4f2a9c1e");
    unnamed.kind = CollectionKind::Reminders;
    unnamed.writable = true;
    rig->calendars.addCalendar(unnamed);
    Reminder moss;
    moss.listId = unnamed.id;
    moss.title = QStringLiteral("Water the moss");
    ASSERT_TRUE(rig->calendars.saveReminder(moss));
    // Refresh so the hub lists the reminder just saved directly in the calendars.
    rig->collaborators->taskHub().refresh();
    struct Row
    {
        const char *title;
        // Each expected count is the number of " ・ "-separated parts in the subtitle.
        int facts; // how many the line under the name shows
    };
    // The whole check runs once per interface language, so the reader text is proven to carry the
    // facts in both.
    for (const bool japanese : {true, false}) {
        SCOPED_TRACE(japanese ? "Japanese" : "English");
        Lang::setForTesting(japanese);
        show();
        for (const Row &r :
             {Row{"Buy milk", 2}, Row{"Call the plumber", 1}, Row{"Water the moss", 1}, Row{"Pay the rent", 1}}) {
            SCOPED_TRACE(r.title);
            TodoRow *shown = row(QString::fromUtf8(r.title));
            ASSERT_NE(shown, nullptr);
            const QStringList facts =
                child<TextBlock>(shown, "tasks.row.subtitle")->text().split(QStringLiteral(" ・ "), Qt::SkipEmptyParts);
            EXPECT_EQ(facts.size(), r.facts) << facts.join(u'|').toStdString();
            QAccessibleInterface *name = QAccessible::queryAccessibleInterface(child<QWidget>(shown, "tasks.row.name"));
            ASSERT_TRUE(name);
            // The accessible name stays the bare title; the facts go into the description instead.
            EXPECT_EQ(name->text(QAccessible::Name), QString::fromUtf8(r.title));
            const QString read = name->text(QAccessible::Description);
            // Each fact is matched as a substring, so the description may add words around it but
            // must contain the shown text verbatim.
            for (const QString &fact : facts)
                EXPECT_TRUE(read.contains(fact)) << fact.toStdString() << " is not read in: " << read.toStdString();
        }
        // Dropping the host makes the next show() build fresh rows under the other language.
        host.reset();
    }
}

TEST_F(TodoRowTest, HoverShowsTheCheckAndTheQuickActions)
{
    rig->addTask(QStringLiteral("Mend the gate"));
    show();
    TodoRow *r = row(QStringLiteral("Mend the gate"));
    auto *note = child<InkButton>(r, "tasks.row.note");
    auto *begin = child<InkButton>(r, "tasks.row.begin");
    EXPECT_FALSE(r->isHovering());
    EXPECT_FALSE(begin->isVisible());
    // hover() targets the row's side margin, so the quick actions must appear even when the
    // pointer is beside the card, not on it.
    hover(r); // the side margin, outside the card
    EXPECT_TRUE(r->isHovering());
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(begin->isVisible());
    EXPECT_EQ(note->accessibleName(), "覚え書き");
    EXPECT_EQ(note->toolTip(), "覚え書きを書く");

    // The begin button makes this task the hub's selected task.
    QTest::mouseClick(begin, Qt::LeftButton, {}, begin->rect().center());
    ASSERT_TRUE(rig->collaborators->taskHub().selected());
    EXPECT_EQ(rig->collaborators->taskHub().selected()->title, "Mend the gate");
    settle();
    // After settling, the selected row shows its current-task dot.
    EXPECT_TRUE(child<QWidget>(r, "tasks.row.currentDot")->isVisible()) << "the current task's dot";
    // A reader hears it with the task's name, first, not as a thing apart.
    QAccessibleInterface *name = QAccessible::queryAccessibleInterface(child<QWidget>(r, "tasks.row.name"));
    // The selection state comes first in the name's description, followed by a newline, so a
    // reader hears it before the other facts.
    EXPECT_TRUE(name->text(QAccessible::Description).startsWith(QStringLiteral("いま選んでいるもの\n")))
        << name->text(QAccessible::Description).toStdString();
    // The dot has no accessible name of its own, so a reader does not stop on it as a separate
    // item.
    EXPECT_TRUE(child<QWidget>(r, "tasks.row.currentDot")->accessibleName().isEmpty());
}

TEST_F(TodoRowTest, CompletionClosesTheTaskAndItsRowGoes)
{
    // A second task remains after completion, so the counts below tell one removed row from an
    // emptied list.
    rig->addTask(QStringLiteral("Mend the gate"));
    rig->addTask(QStringLiteral("Oil the hinges"));
    show();
    TodoRow *r = row(QStringLiteral("Mend the gate"));
    auto *circle = child<InkButton>(r, "tasks.row.complete");
    EXPECT_EQ(circle->accessibleName(), "了とする");
    // The description embeds the task title, so a reader knows which task the button completes.
    EXPECT_EQ(circle->accessibleDescription(), "Mend the gate を終えたことにします");
    QTest::mouseClick(circle, Qt::LeftButton, {}, circle->rect().center());
    settle();
    // completed() is queried at the rig's current time; exactly one task has moved there.
    EXPECT_TRUE(rig->local.completed(rig->clock.now()).size() == 1);
    EXPECT_EQ(rig->collaborators->taskHub().items().size(), 1);
    // The host's row pool shrinks to one, showing that the row widget left rather than being
    // hidden.
    EXPECT_EQ(host->pool().size(), 1) << "the row left with its task";
    // A successful completion raises no notice.
    EXPECT_FALSE(model->notice());
}

TEST_F(TodoRowTest, CompletionRefusedByTheSourceShowsTheNoticeForFourSeconds)
{
    addReminder(QStringLiteral("Buy milk"));
    show();
    TodoRow *r = row(QStringLiteral("Buy milk"));
    ASSERT_NE(r, nullptr);
    // Access is revoked after the row is shown, so the row exists but the source refuses the
    // completion.
    rig->collaborators->taskHub().reminders().setAuthorization(CalendarAccess::Denied);
    auto *circle = child<InkButton>(r, "tasks.row.complete");
    QTest::mouseClick(circle, Qt::LeftButton, {}, circle->rect().center());
    settle();
    EXPECT_EQ(model->notice(), "完了にできませんでした。");
    // A refused completion leaves the row in place.
    EXPECT_NE(row(QStringLiteral("Buy milk")), nullptr) << "the row stays";
    // Advancing the clock by 4000 ms clears the notice; the test only checks the state at that
    // point, not before it.
    rig->clock.advance(4000);
    EXPECT_FALSE(model->notice());
}

TEST_F(TodoRowTest, DueChipsStoreNineOClockOrClearAndKeepThePanelOpen)
{
    rig->addTask(QStringLiteral("Mend the gate"));
    show();
    TodoRow *r = row(QStringLiteral("Mend the gate"));
    Popover *panel = openPanel(r);
    ASSERT_NE(panel, nullptr);
    // With no due date, the "none" chip is the lit one.
    EXPECT_TRUE(child<ChipButton>(panel, "tasks.due.none")->isLit()) << "no due date yet";
    // The tomorrow chip carries the month/day of at(3, 6, ...), one day after the fixture's today.
    EXPECT_EQ(child<ChipButton>(panel, "tasks.due.tomorrow")->text(), "明日 3/6");

    click(panel, QStringLiteral("tasks.due.tomorrow"));
    // Choosing a day stores it at 09:00, here at(3, 6, 9).
    EXPECT_EQ(task(QStringLiteral("Mend the gate"))->due, at(3, 6, 9));
    // The store's change reloads the list, yet the same row object is reused, which keeps the
    // panel it owns open.
    EXPECT_EQ(row(QStringLiteral("Mend the gate")), r) << "the same row after the reload";
    EXPECT_TRUE(r->showsActions()) << "the panel stays open";
    EXPECT_TRUE(child<ChipButton>(panel, "tasks.due.tomorrow")->isLit());
    EXPECT_FALSE(child<ChipButton>(panel, "tasks.due.none")->isLit());

    click(panel, QStringLiteral("tasks.due.none"));
    // The none chip clears the stored due date entirely rather than setting a time.
    EXPECT_FALSE(task(QStringLiteral("Mend the gate"))->due);

    // The context menu's due items write the same values.
    r->closeActions();
    QMenu *menu = contextMenu(r);
    ASSERT_NE(menu, nullptr);
    QMenu *due = action(menu, "いつまでに")->menu();
    // The due submenu lists today, tomorrow and "pick a day", then a separator before the entry
    // that clears the date.
    EXPECT_EQ(actionTexts(due), (QStringList{"今日のうちに", "明日", "日を選ぶ…", "-", "日を決めない"}));
    action(due, "今日のうちに")->trigger();
    // Triggering an action does not close its menu, so the test closes it before settling.
    menu->close();
    settle();
    // The menu's "today" entry stores today at 09:00, the same time the chips use.
    EXPECT_EQ(task(QStringLiteral("Mend the gate"))->due, at(3, 5, 9));
}

TEST_F(TodoRowTest, DueDatePopoverOpensAtTheDueDayAndStoresThePickedDay)
{
    rig->addTask(QStringLiteral("Mend the gate"));
    show();
    TodoRow *r = row(QStringLiteral("Mend the gate"));
    Popover *panel = openPanel(r);
    click(panel, QStringLiteral("tasks.due.calendar"));
    // Opening the calendar closes the actions panel; only one popover is shown at a time.
    EXPECT_FALSE(r->showsActions()) << "the panel hands over to the due-date popover";
    ASSERT_TRUE(r->showsDatePicker());
    // With no due date, the picker starts at today at 09:00.
    EXPECT_EQ(r->pickedDate(), at(3, 5, 9)) << "today 09:00 without a due date";
    auto *calendar = child<MonthGrid>(r->datePopover(), "tasks.row.dueCalendar");
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(child<TextBlock>(calendar, "tasks.row.dueCalendar.month")->text(), "2025年3月")
        << "the month is named in the interface language";
    // The first weekday header is Sunday, matching a Sunday-first grid.
    EXPECT_EQ(child<TextBlock>(calendar, "tasks.row.dueCalendar.weekday")->text(), "日") << "Sunday first";
    InkButton *day = calendar->cellOf(QDate(2025, 3, 20));
    ASSERT_NE(day, nullptr);
    QTest::mouseClick(day, Qt::LeftButton, {}, day->rect().center());
    // A click only changes the picked date; nothing is stored until the done button.
    EXPECT_EQ(r->pickedDate(), at(3, 20, 9)) << "a click chooses the day";
    click(r->datePopover(), QStringLiteral("tasks.row.dueDone"));
    EXPECT_FALSE(r->showsDatePicker());
    // Done stores the picked day at 09:00 and closes the picker.
    EXPECT_EQ(task(QStringLiteral("Mend the gate"))->due, at(3, 20, 9));

    // Opened again it starts at the due day; "no date" clears it.
    QMenu *menu = contextMenu(r);
    // The date picker can also be reached from the context menu's due submenu.
    action(action(menu, "いつまでに")->menu(), "日を選ぶ…")->trigger();
    menu->close();
    settle();
    ASSERT_TRUE(r->showsDatePicker());
    // Reopened, the picker starts at the stored due day, not at today.
    EXPECT_EQ(r->pickedDate(), at(3, 20, 9));
    // The dueNone button clears the stored date from inside the picker.
    click(r->datePopover(), QStringLiteral("tasks.row.dueNone"));
    EXPECT_FALSE(task(QStringLiteral("Mend the gate"))->due);

    // By keyboard: the chosen day has the focus, the arrows walk the days
    // (a week down crosses into April) and Return picks and closes.
    menu = contextMenu(r);
    action(action(menu, "いつまでに")->menu(), "日を選ぶ…")->trigger();
    menu->close();
    settle();
    calendar = child<MonthGrid>(r->datePopover(), "tasks.row.dueCalendar");
    ASSERT_NE(calendar, nullptr);
    // The due date was just cleared, so the picker starts at today; that cell receives focus
    // explicitly.
    QWidget *focused = calendar->cellOf(QDate(2025, 3, 5));
    ASSERT_NE(focused, nullptr);
    focused->setFocus(Qt::TabFocusReason);
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down})
        QTest::keyClick(r->datePopover()->focusWidget(), key);
    // MonthGrid::month() returns the first day of the shown month as a QDate.
    EXPECT_EQ(calendar->month(), QDate(2025, 4, 1));
    EXPECT_EQ(r->datePopover()->focusWidget(), calendar->cellOf(QDate(2025, 4, 3)));
    // Return both picks the focused day and closes the picker, storing it at 09:00.
    QTest::keyClick(r->datePopover()->focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(r->showsDatePicker());
    EXPECT_EQ(task(QStringLiteral("Mend the gate"))->due, at(4, 3, 9));
}

TEST_F(TodoRowTest, PlacementChipsWriteDayNotesAndTheOtherDaysChipFollows)
{
    rig->addTask(QStringLiteral("Mend the gate"));
    show();
    TodoRow *r = row(QStringLiteral("Mend the gate"));
    Popover *panel = openPanel(r);
    auto *today = child<ChipButton>(panel, "tasks.place.today");
    // The today chip shows the month/day of the fixture's today.
    EXPECT_EQ(today->text(), "今日 3/5");
    // The "other days" chip stays hidden while the task is placed on no day besides those the
    // fixed chips cover.
    EXPECT_FALSE(child<ChipButton>(panel, "tasks.place.other")->isVisible());

    click(panel, QStringLiteral("tasks.place.today"));
    // Placing writes a plan into that day's note; placed() reports the day at midnight (hour 0),
    // while the due chips use 09:00.
    EXPECT_EQ(placed(QStringLiteral("Mend the gate")), QList<QDateTime>{at(3, 5, 0)});
    ASSERT_EQ(rig->days.note(at(3, 5, 9)).plans.size(), 1);
    // A placement is an untimed plan, not one with a time of day.
    EXPECT_FALSE(rig->days.note(at(3, 5, 9)).plans.first().timed) << "an untimed plan";
    EXPECT_TRUE(today->isLit());
    // The panel stays open after placing, as it does after setting a due date.
    EXPECT_TRUE(r->showsActions());
    // The today chip toggles: a second tap on a placed day removes the placement.
    click(panel, QStringLiteral("tasks.place.today"));
    EXPECT_TRUE(placed(QStringLiteral("Mend the gate")).isEmpty()) << "a second tap takes it off";
    EXPECT_FALSE(today->isLit());

    // One other day: the chip names it and a tap takes the task off it.
    rig->plans().placeOnDay(*task(QStringLiteral("Mend the gate")), at(3, 9, 9));
    auto *other = child<ChipButton>(panel, "tasks.place.other");
    EXPECT_TRUE(other->isVisible());
    EXPECT_TRUE(other->isLit());
    // With a single other day, the chip names it as month/day and is lit.
    EXPECT_EQ(other->text(), "3/9");
    click(panel, QStringLiteral("tasks.place.other"));
    EXPECT_TRUE(placed(QStringLiteral("Mend the gate")).isEmpty());
    // Once that day is removed, the chip hides again.
    EXPECT_FALSE(other->isVisible());

    // Several: "ほか" and a tap opens the calendar instead.
    for (int day : {14, 20, 27})
        rig->plans().placeOnDay(*task(QStringLiteral("Mend the gate")), at(3, day, 9));
    // The chip names the earliest of them and counts the rest: 3 days give the 14th plus 2 more.
    EXPECT_EQ(other->text(), "3/14 ほか2日");
    click(panel, QStringLiteral("tasks.place.other"));
    // With several days the chip removes nothing and opens the placement calendar instead.
    EXPECT_EQ(placed(QStringLiteral("Mend the gate")).size(), 3) << "nothing removed";
    EXPECT_FALSE(r->showsActions());
    EXPECT_TRUE(r->showsPlacePicker());
}

TEST_F(TodoRowTest, MenuPlacesWithoutTogglingAndUnplacesFromToday)
{
    rig->addTask(QStringLiteral("Mend the gate"));
    show();
    TodoRow *r = row(QStringLiteral("Mend the gate"));
    // at(3, 1, ...) is before today, so this placement counts as past.
    rig->plans().placeOnDay(*task(QStringLiteral("Mend the gate")), at(3, 1, 9)); // a day gone by
    QMenu *menu = contextMenu(r);
    QMenu *place = action(menu, "置く")->menu();
    // The unplace entry only appears when the task is placed on today or a later day; a past-only
    // placement does not count.
    EXPECT_EQ(actionTexts(place), (QStringList{"今日に置く", "明日に置く", "日を選んで置く…"}))
        << "nothing to unplace from today on";
    action(place, "今日に置く")->trigger();
    // The menu's place entries only add, never toggle, so triggering twice still leaves a single
    // placement.
    action(place, "今日に置く")->trigger();
    menu->close();
    settle();
    // placed() lists only today's placement here, even though a note at(3, 1, ...) still holds a
    // plan, as checked at the end.
    EXPECT_EQ(placed(QStringLiteral("Mend the gate")), QList<QDateTime>{at(3, 5, 0)}) << "placing twice places once";

    menu = contextMenu(r);
    place = action(menu, "置く")->menu();
    // With a placement from today on, the unplace entry is added last in the submenu.
    EXPECT_EQ(actionTexts(place).last(), "置いたのを外す");
    action(place, "置いたのを外す")->trigger();
    menu->close();
    settle();
    EXPECT_TRUE(placed(QStringLiteral("Mend the gate")).isEmpty());
    // Unplacing removes placements from today onward; the day-note plan on the past day stays.
    EXPECT_EQ(rig->days.note(at(3, 1, 9)).plans.size(), 1) << "earlier days keep theirs";
}

TEST_F(TodoRowTest, CalendarShowsTheMonthGridAndPlacesFutureDaysOnly)
{
    rig->addTask(QStringLiteral("Mend the gate"));
    show();
    TodoRow *r = row(QStringLiteral("Mend the gate"));
    // A placement in the following month, to show that the counter includes days outside the month
    // on screen.
    rig->plans().placeOnDay(*task(QStringLiteral("Mend the gate")), at(4, 2, 9));
    Popover *panel = openPanel(r);
    click(panel, QStringLiteral("tasks.place.calendar"));
    ASSERT_TRUE(r->showsPlacePicker());
    auto *calendar = child<PlaceCalendar>(r->placePopover(), "tasks.placeCalendar");
    ASSERT_NE(calendar, nullptr);

    EXPECT_EQ(child<TextBlock>(calendar, "tasks.placeCalendar.month")->text(), "2025年3月");
    // Positions are (column, row) in a Sunday-first grid. The 1st falls in column 6 of the first
    // row, so the 2nd starts the second row at (0, 1).
    EXPECT_EQ(calendar->positionOf(QDate(2025, 3, 1)), QPoint(6, 0)) << "March 2025 begins on a Saturday";
    EXPECT_EQ(calendar->positionOf(QDate(2025, 3, 2)), QPoint(0, 1));
    // The count covers every placed day, including at(4, 2, ...) in a month not on screen.
    EXPECT_EQ(child<TextBlock>(calendar, "tasks.placeCalendar.count")->text(), "1日に置いています")
        << "a day of another month counts";
    auto *back = child<InkButton>(calendar, "tasks.placeCalendar.back");
    // Back is disabled on the current month, so the calendar cannot go to earlier months.
    EXPECT_FALSE(back->isEnabled());

    // The cell for the 4th is the day before today; past cells are disabled.
    InkButton *yesterday = calendar->cellOf(QDate(2025, 3, 4));
    EXPECT_FALSE(yesterday->isEnabled());
    QTest::mouseClick(yesterday, Qt::LeftButton, {}, yesterday->rect().center());
    // A click on a disabled past cell places nothing, so the count stays at the one April day.
    EXPECT_EQ(placed(QStringLiteral("Mend the gate")).size(), 1) << "a past day ignores the click";

    InkButton *day = calendar->cellOf(QDate(2025, 3, 12));
    EXPECT_EQ(day->accessibleName(), "3月12日");
    QTest::mouseClick(day, Qt::LeftButton, {}, day->rect().center());
    // placed() returns the days in ascending order, with the new day first, ahead of the April
    // one.
    EXPECT_EQ(placed(QStringLiteral("Mend the gate")), (QList<QDateTime>{at(3, 12, 0), at(4, 2, 0)}));
    // Any time on a day reaches the same note, so at(3, 12, 12) finds the plan just written.
    EXPECT_EQ(rig->days.note(at(3, 12, 12)).plans.size(), 1);
    // A placed cell's accessible description marks it as placed.
    EXPECT_EQ(day->accessibleDescription(), "置いています");
    EXPECT_EQ(child<TextBlock>(calendar, "tasks.placeCalendar.count")->text(), "2日に置いています");
    // A second click on the same cell removes the placement, leaving only the April day.
    QTest::mouseClick(day, Qt::LeftButton, {}, day->rect().center());
    EXPECT_EQ(placed(QStringLiteral("Mend the gate")), QList<QDateTime>{at(4, 2, 0)});

    // Forward to June (begins on a Sunday), back to March, where back is off again.
    auto *forward = child<InkButton>(calendar, "tasks.placeCalendar.forward");
    // Three steps forward from month 3 reach month 6.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(forward, Qt::LeftButton, {}, forward->rect().center());
    EXPECT_EQ(child<TextBlock>(calendar, "tasks.placeCalendar.month")->text(), "2025年6月");
    // The 1st of month 6 falls on a Sunday, so it sits at (0, 0).
    EXPECT_EQ(calendar->positionOf(QDate(2025, 6, 1)), QPoint(0, 0));
    EXPECT_TRUE(back->isEnabled());
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
    // PlaceCalendar::month() is compared with a QDateTime at midnight on the 1st, unlike
    // MonthGrid's QDate.
    EXPECT_EQ(calendar->month(), QDateTime(QDate(2025, 3, 1), QTime(0, 0)));
    EXPECT_FALSE(back->isEnabled());

    // Return closes.
    QTest::keyClick(calendar, Qt::Key_Return);
    settle();
    EXPECT_FALSE(r->showsPlacePicker());
}

// A day placed or removed from the keyboard is told as the day's check
// changing, the one thing a reader says for it; the other days, set again
// with the grid, tell nothing.
TEST_F(TodoRowTest, ADayPlacedOrRemovedWithSpaceIsToldAsItsCheckAlone)
{
    ReaderEvents reader;
    // The reader-event recorder is constructed before the check, and the test is skipped where no
    // accessibility events can be observed.
    if (!ReaderEvents::available())
        GTEST_SKIP() << "no accessibility on this platform";
    rig->addTask(QStringLiteral("Mend the gate"));
    show();
    TodoRow *r = row(QStringLiteral("Mend the gate"));
    Popover *panel = openPanel(r);
    click(panel, QStringLiteral("tasks.place.calendar"));
    ASSERT_TRUE(r->showsPlacePicker());
    auto *calendar = child<PlaceCalendar>(r->placePopover(), "tasks.placeCalendar");
    ASSERT_NE(calendar, nullptr);
    // Keyboard focus starts on a future day's cell, so Space acts on it.
    InkButton *day = calendar->cellOf(QDate(2025, 3, 12));
    day->setFocus(Qt::TabFocusReason);
    settle();
    QAccessibleInterface *cell = QAccessible::queryAccessibleInterface(day);
    // Each day cell presents itself to a reader as a check box, so placing it is announced as
    // checking it.
    EXPECT_EQ(cell->role(), QAccessible::CheckBox);
    // Counts NameChanged events from the clicked cell's siblings, which would reveal other cells
    // being announced as the grid is set again.
    auto renamed = [&] {
        int count = 0;
        for (const ReaderEvents::Event &e : reader.events())
            count += e.type == QAccessible::NameChanged && e.object && e.object->parent() == day->parent();
        return count;
    };
    // The first pass places the day, the second removes it, each starting from a cleared event
    // log.
    for (const bool place : {true, false}) {
        SCOPED_TRACE(place ? "placed" : "removed");
        reader.clear();
        QTest::keyClick(day, Qt::Key_Space);
        settle();
        EXPECT_EQ(placed(QStringLiteral("Mend the gate")).size(), place ? 1 : 0);
        EXPECT_EQ(cell->state().checked, place);
        // (The button tells its check with its press and release too.)
        EXPECT_GE(reader.stateChanges(day, [](const QAccessible::State &s) { return bool(s.checked); }), 1);
        // The description is present only while the day is placed, and empty once it is removed.
        EXPECT_EQ(cell->text(QAccessible::Description), place ? QStringLiteral("置いています") : QString());
        EXPECT_EQ(renamed(), 0);
        // Exactly one DescriptionChanged event per toggle, so a reader announces the change once.
        EXPECT_EQ(reader.of(day, QAccessible::DescriptionChanged).size(), 1);
    }
}

TEST_F(TodoRowTest, RenameCommitsOnceOnReturnOrOnFocusLoss)
{
    rig->addTask(QStringLiteral("Mend the gate"));
    rig->addTask(QStringLiteral("Oil the hinges"));
    show();
    // The window is activated so focus changes, such as the rename field taking focus, take
    // effect.
    host->activateWindow();
    TodoRow *r = row(QStringLiteral("Mend the gate"));
    Popover *panel = openPanel(r);
    click(panel, QStringLiteral("tasks.row.panel.rename"));
    // Starting a rename closes the actions panel.
    EXPECT_FALSE(r->showsActions());
    EXPECT_TRUE(r->isEditing());
    auto *field = child<PlainLineEdit>(r, "tasks.row.renameField");
    EXPECT_EQ(field->text(), "Mend the gate");
    EXPECT_TRUE(field->hasFocus());
    // The quick actions are hidden while the title field is open.
    EXPECT_FALSE(child<InkButton>(r, "tasks.row.begin")->isVisible()) << "no quick actions while editing";

    // A click on the name does not open the panel while editing.
    QTest::mouseClick(child<QWidget>(r, "tasks.row.name"), Qt::LeftButton, {}, QPoint(300, 4));
    EXPECT_FALSE(r->showsActions());

    // Counting the store's changed signals shows how many commits were made.
    QSignalSpy saves(&rig->local, &LocalTaskStore::changed);
    field->selectAll();
    // selectAll first, so the typed text replaces the old title instead of joining it.
    QTest::keyClicks(field, QStringLiteral("Mend the east gate"));
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    EXPECT_EQ(saves.count(), 1);
    EXPECT_FALSE(r->isEditing());
    EXPECT_TRUE(task(QStringLiteral("Mend the east gate")));
    EXPECT_FALSE(field->isVisible());
    // The field loses focus when it hides after Return; the spy confirms that loss does not commit
    // a second time.
    EXPECT_EQ(saves.count(), 1) << "the focus loss after Return commits nothing";
    // The Return key that committed is not taken as a click that opens the panel.
    EXPECT_FALSE(r->showsActions()) << "the Return that ended the rename opens nothing";

    // The focus leaving the field commits too.
    r->beginEdit();
    settle();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Gate"));
    // Moving focus to another row's name is a focus loss like a mouse click away, and it commits
    // the typed title.
    child<QWidget>(row(QStringLiteral("Oil the hinges")), "tasks.row.name")->setFocus(Qt::MouseFocusReason);
    settle();
    EXPECT_TRUE(task(QStringLiteral("Gate")));
    // One more commit from the focus loss, for two in all.
    EXPECT_EQ(saves.count(), 2);
}

TEST_F(TodoRowTest, ViewStateSurvivesAReloadOfTheList)
{
    rig->addTask(QStringLiteral("Mend the gate"));
    show();
    TodoRow *r = row(QStringLiteral("Mend the gate"));
    r->beginEdit();
    settle();
    auto *field = child<PlainLineEdit>(r, "tasks.row.renameField");
    field->setText(QStringLiteral("Mend the g"));
    // host->rebuilds counts list reloads, proving that adding a task rebuilt the list while the
    // row was being edited.
    const int before = host->rebuilds;
    rig->addTask(QStringLiteral("Another"));
    settle();
    EXPECT_GT(host->rebuilds, before);
    // The reload keeps the same row object, so its edit state and field survive.
    EXPECT_EQ(row(QStringLiteral("Mend the gate")), r);
    EXPECT_TRUE(r->isEditing());
    // The half-typed text in the field is neither reset to the title nor committed.
    EXPECT_EQ(field->text(), "Mend the g") << "the draft is kept";
    // Ends the edit so the panel can be opened next.
    r->commitEdit();
    settle();

    Popover *panel = openPanel(r);
    rig->addTask(QStringLiteral("And another"));
    settle();
    EXPECT_TRUE(r->showsActions()) << "the panel stays open";
    // After another reload, the panel is the same popover object, not a new one.
    EXPECT_EQ(r->actionsPopover(), panel);
}

TEST_F(TodoRowTest, ARowThatDeletesOrSetsDownItsTaskGoesWithoutHarm)
{
    rig->addTask(QStringLiteral("Mend the gate"));
    rig->addTask(QStringLiteral("Learn the cello"));
    show();
    // QPointer nulls itself when the row is deleted, so the checks below can test deletion without
    // touching a dangling pointer.
    QPointer<TodoRow> r = row(QStringLiteral("Mend the gate"));
    Popover *panel = openPanel(r);
    auto *more = child<InkButton>(panel, "tasks.row.panel.more");
    // The More button pops up its menu as a child of the panel.
    QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
    settle();
    auto *menu = panel->findChild<QMenu *>(QStringLiteral("tasks.row.panel.moreMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(actionTexts(menu),
              (QStringList{"行持（日々）に移す", "行持（折々）に移す", "-", "放下する（やらないと決める）", "消す"}));
    // Delete acts at once, with no confirmation dialog.
    action(menu, "消す")->trigger(); // no question asked
    settle();
    EXPECT_FALSE(task(QStringLiteral("Mend the gate")));
    // The row is gone once the pending deletion has run during settle.
    EXPECT_TRUE(r.isNull()) << "deleted from a later turn of the event loop";

    QPointer<TodoRow> cello = row(QStringLiteral("Learn the cello"));
    QMenu *context = contextMenu(cello);
    // Setting a task aside goes through the submenu labelled 直す in the context menu, and also
    // removes its row.
    action(action(context, "直す")->menu(), "放下する（やらないと決める）")->trigger();
    settle();
    EXPECT_TRUE(cello.isNull());
    // The task is kept in the store's set-aside list rather than deleted.
    ASSERT_EQ(rig->local.setAside().size(), 1);
    EXPECT_EQ(rig->local.setAside().first().title, "Learn the cello");
}

TEST_F(TodoRowTest, PracticeMovesTakeTheTaskToTheShelf)
{
    rig->addTask(QStringLiteral("Stretch"));
    rig->addTask(QStringLiteral("Water the plants"));
    show();
    QMenu *menu = contextMenu(row(QStringLiteral("Stretch")));
    // Both moves are triggered before one settle, each from its own row's context menu.
    action(action(menu, "直す")->menu(), "行持（日々）に移す")->trigger();
    menu = contextMenu(row(QStringLiteral("Water the plants")));
    action(action(menu, "直す")->menu(), "行持（折々）に移す")->trigger();
    settle();
    EXPECT_TRUE(task(QStringLiteral("Stretch"))->isDaily);
    // The two practice kinds are exclusive: the daily move does not also set the occasional flag.
    EXPECT_FALSE(task(QStringLiteral("Stretch"))->isOccasional);
    EXPECT_TRUE(task(QStringLiteral("Water the plants"))->isOccasional);
    // Both tasks leave the to-do list even though they remain in the local store.
    EXPECT_TRUE(rig->collaborators->taskHub().items().isEmpty());
}

TEST_F(TodoRowTest, NotePopoverSavesTheUserPartOfTheNotes)
{
    rig->addTask(QStringLiteral("Mend the gate"));
    show();
    TodoRow *r = row(QStringLiteral("Mend the gate"));
    // The note button shows only on hover, so the row is hovered before it is clicked.
    hover(r);
    click(r, QStringLiteral("tasks.row.note"));
    ASSERT_TRUE(r->showsNote());
    auto *editor = child<QPlainTextEdit>(r->notePopover(), "tasks.row.noteEditor");
    // A task with no notes opens an empty editor.
    EXPECT_EQ(editor->toPlainText(), "");
    QTest::keyClicks(editor, QStringLiteral("Ask Dana for the key"));
    click(r->notePopover(), QStringLiteral("tasks.row.noteDone"));
    // Done closes the note popover straight away; the stored notes are checked after settling.
    EXPECT_FALSE(r->showsNote());
    settle();
    EXPECT_EQ(task(QStringLiteral("Mend the gate"))->notes, "Ask Dana for the key");
    // Once notes exist, the note button's tooltip switches to the one for editing existing notes.
    EXPECT_EQ(child<InkButton>(r, "tasks.row.note")->toolTip(), "覚え書きを直す");
}

TEST_F(TodoRowTest, ReminderRowsOfferOnlyBeginNoteAndOpeningTheirList)
{
    addReminder(QStringLiteral("Buy milk"));
    show();
    TodoRow *r = row(QStringLiteral("Buy milk"));
    ASSERT_NE(r, nullptr);
    Popover *panel = openPanel(r);
    // The due section exists but is hidden for a reminder.
    EXPECT_FALSE(child<QWidget>(panel, "tasks.due.today")->isVisible()) << "no due section";
    // The placement section is never built for a reminder, so findChild returns nullptr.
    EXPECT_EQ(panel->findChild<QWidget *>(QStringLiteral("tasks.place.today")), nullptr) << "no placement section";
    EXPECT_FALSE(child<QWidget>(panel, "tasks.row.panel.rename")->isVisible());
    EXPECT_FALSE(child<QWidget>(panel, "tasks.row.panel.more")->isVisible());
    auto *open = child<InkButton>(panel, "tasks.row.panel.open");
    EXPECT_EQ(open->text(), "リマインダーで開く");
    click(panel, QStringLiteral("tasks.row.panel.open"));
    // The open button asks the desk to open the reminder's list by its id, the same path set in
    // addReminder.
    EXPECT_EQ(desk.openedFolders(), QStringList{"/home/sam/.calendars/home"}) << "the list's folder";
    // Opening the list closes the panel.
    EXPECT_FALSE(r->showsActions());

    QMenu *menu = contextMenu(r);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(actionTexts(menu), (QStringList{"これで始める", "-", "覚え書き…", "-", "リマインダーで開いて直す",
                                              "名前と期限はリマインダー側で"}));
    // The last entry is a disabled label, shown as information rather than as an action.
    EXPECT_FALSE(action(menu, "名前と期限はリマインダー側で")->isEnabled());
    menu->close();

    r->beginEdit();
    // beginEdit does nothing for a reminder; it is renamed in its own app.
    EXPECT_FALSE(r->isEditing()) << "renamed in its own app";
}

TEST_F(TodoRowTest, ALocalTaskWhoseIdIsNotAUuidChangesNothing)
{
    // The row is built on its own, outside any host, to feed it an item the store does not know.
    TodoRow r(context(), model->taskList());
    TodoItem item;
    // A "local" reference whose id is not a UUID, so no store task can match it.
    item.ref = {"local", "not-a-uuid", std::nullopt};
    item.title = "Odd";
    // The arguments to set() are used as given; the test only needs the row to hold this one item.
    r.set(item, TodoGroup{3, {item}}, false);
    r.show();
    settle();
    // buildMenu hands back the menu; the test deletes it when done.
    QMenu *menu = r.buildMenu();
    // Without a valid id there is no placement submenu.
    EXPECT_EQ(actionTexts(menu), (QStringList{"これで始める", "-", "いつまでに", "-", "直す"}))
        << "no placement submenu";
    action(action(menu, "いつまでに")->menu(), "明日")->trigger();
    action(action(menu, "直す")->menu(), "行持（日々）に移す")->trigger();
    delete menu;
    // The due and practice actions fail quietly: nothing is written to the local store.
    EXPECT_TRUE(rig->local.tasks().isEmpty());
}

TEST_F(TodoRowTest, AJustAddedRowOpensItsPanelAfterHalfASecond)
{
    const TodoItem fresh = *rig->collaborators->taskHub().add(QStringLiteral("Write to Aunt May"));
    rig->addTask(QStringLiteral("Older"));
    // The host is rebuilt by hand so justAdded can be set before its first rebuild.
    host = std::make_unique<RowsHost>(model->taskList(), context(), *rig->hub);
    host->justAdded = fresh.ref;
    host->rebuild();
    host->show();
    settle();
    TodoRow *r = row(QStringLiteral("Write to Aunt May"));
    EXPECT_FALSE(r->showsActions());
    // At 499 ms the panel is still closed; one more millisecond reaches 500 ms and opens it.
    rig->clock.advance(499);
    EXPECT_FALSE(r->showsActions());
    rig->clock.advance(1);
    EXPECT_TRUE(r->showsActions());
    // Only the row matching justAdded opens its panel by itself.
    EXPECT_FALSE(row(QStringLiteral("Older"))->showsActions()) << "an ordinary row never does";
}

TEST_F(TodoRowTest, ClosedRowShowsBringBackOnHoverAndRevivesTheTask)
{
    const TodoItem item = rig->addTask(QStringLiteral("Paint the fence"));
    rig->collaborators->taskHub().complete(item.ref);
    // completed() at the current time returns the task just finished; the closed row is built from
    // that stored task.
    const LocalTask done = rig->local.completed(rig->clock.now()).first();
    ClosedRow line(context(), model->taskList(), done);
    line.setGeometry(300, 300, 420, 40);
    // Moving the pointer away before showing keeps the line from starting in its hovered state.
    QCursor::setPos(QPoint(0, 0)); // the pointer starts away from the line
    line.show();
    settle();
    auto *revive = child<InkButton>(&line, "tasks.closedRow.revive");
    EXPECT_FALSE(revive->isVisible());
    // The line shows the completion day, which is the fixture's today.
    EXPECT_EQ(child<TextBlock>(&line, "tasks.closedRow.date")->text(), "3月5日");
    hover(&line);
    EXPECT_TRUE(revive->isVisible());
    EXPECT_EQ(revive->text(), "手元へ戻す");
    QTest::mouseClick(revive, Qt::LeftButton, {}, revive->rect().center());
    // Reviving takes the task out of the completed list and returns it to the hub's open items.
    EXPECT_TRUE(rig->local.completed(rig->clock.now()).isEmpty());
    ASSERT_EQ(rig->collaborators->taskHub().items().size(), 1) << "open again";
    EXPECT_EQ(rig->collaborators->taskHub().items().first().title, "Paint the fence");
    QTest::mouseMove(&line, QPoint(-20, -20));
    // A Leave event is sent explicitly after the mouse move, because the move alone may not make
    // the widget see the pointer leave.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&line, &leave);
    EXPECT_FALSE(revive->isVisible());
}

// At every text size and in every window from the least to a wide one, a
// row's panel opens within the window (narrowed to it, its chips wrapping
// rather than running past it), and its "More" menu opens clear of it.
TEST_F(TodoRowTest, ThePanelStaysWithinItsWindowAndItsMenuClearOfIt)
{
    rig->collaborators->taskHub().add(QStringLiteral("Draft the spring letter with a long title"), at(3, 6, 9));
    // Three text scales by three window widths give nine layouts; 340 is the narrowest window
    // checked.
    for (const double scale : {1.0, 1.25, 1.6}) {
        for (const int width : {340, 380, 475}) {
            // The trace names the scale and width, so a failure reports which of the nine layouts
            // broke.
            SCOPED_TRACE(QStringLiteral("text %1, window %2").arg(scale).arg(width).toStdString());
            Kiv::setScale(scale);
            // show() after setScale builds rows at the new text size; the host is resized before
            // the panel opens.
            show();
            host->resize(width, 600);
            settle();
            Popover *panel = openPanel(row(QStringLiteral("Draft the spring letter with a long title")));
            ASSERT_NE(panel, nullptr);
            settle();
            const int room = PopupPanel::room(panel);
            // The panel's geometry less PopupPanel::room on each side is taken as the drawn sheet
            // that must fit.
            const QRect sheet = panel->geometry().adjusted(room, room, -room, -room);
            // The window rectangle is in global coordinates, to compare it with the panel's
            // top-level geometry.
            const QRect window(host->mapToGlobal(QPoint(0, 0)), host->size());
            EXPECT_GE(sheet.left(), window.left());
            EXPECT_LE(sheet.right(), window.right());
            for (auto *chip : panel->findChildren<ChipButton *>()) {
                // Chips hidden in this panel, such as the other-days chip, are skipped.
                if (!chip->isVisibleTo(panel))
                    continue;
                const QRect shown(chip->mapToGlobal(QPoint(0, 0)), chip->size());
                // Each visible chip must lie wholly inside the sheet, so the chips wrap rather
                // than run off its edge.
                EXPECT_TRUE(sheet.contains(shown)) << chip->objectName().toStdString() << " whole on the panel";
            }

            auto *more = child<InkButton>(panel, "tasks.row.panel.more");
            QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
            settle();
            auto *menu = panel->findChild<QMenu *>(QStringLiteral("tasks.row.panel.moreMenu"));
            ASSERT_NE(menu, nullptr);
            EXPECT_TRUE(menu->isVisible());
            const int menuRoom = PopupPanel::room(menu);
            // The menu's own sheet, reduced the same way, must not overlap the panel's sheet.
            EXPECT_FALSE(menu->geometry().adjusted(menuRoom, menuRoom, -menuRoom, -menuRoom).intersects(sheet))
                << "the menu leaves the panel in sight";
            menu->close();
            panel->close();
            // Each layout closes its popups and drops the host, so the next pass starts from a
            // fresh show().
            host.reset();
            settle();
        }
    }
    // The scale is put back to 1.0, so tests run after this one see the default text size.
    Kiv::setScale(1.0);
}
