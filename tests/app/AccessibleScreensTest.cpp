// What a screen reader meets on the settings, the practice shelf, the
// reading pages, the history, the glossary, the introduction and the day
// page, read through QAccessible as the AT-SPI bridge reads it, with real
// keys and clicks: drop-downs tell their chosen entry, ticks and folds
// their state (and a change of it is heard once), either/or choices are
// radio buttons, lists are lists, windows are frames, rows read what they
// show, changes that move nothing under the focus are said once, and the
// focus lands where the user can see it after every action.
#include "ShownApp.h"
#include "app/FooterBar.h"
#include "app/RootWorkspace.h"
#include "views/ink/SheetDialog.h"
#include "core/AppSettings.h"
#include "model/RootTab.h"
#include "platform/time/Clock.h"
#include "sources/TaskHub.h"
#include "stores/DayNoteStore.h"
#include "stores/LocalTaskStore.h"
#include "stores/SessionStore.h"
#include "support/ReaderEvents.h"
#include "support/RealInput.h"
#include "views/daily/TodayMark.h"
#include "views/day/DayView.h"
#include "views/day/DeedItem.h"
#include "views/day/PlanItem.h"
#include "views/ink/Announcer.h"
#include "views/ink/ReadingOrder.h"
#include "views/ink/SegmentedControl.h"
#include "views/reading/GlossaryRow.h"
#include "views/reading/Intro.h"
#include "views/reading/IntroView.h"
#include "views/settings/PickerRow.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QComboBox>
#include <QDialog>
#include <QScrollArea>
#include <QScrollBar>

namespace {

using namespace ModelRigs;

QAccessibleInterface *ax(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// The interfaces under one, in tree order, shown or not.
QList<QAccessibleInterface *> below(QAccessibleInterface *iface, int depth = 0)
{
    QList<QAccessibleInterface *> out;
    if (!iface || depth > 60)
        return out;
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        // A null child is skipped and the walk goes on with its siblings.
        if (!child)
            continue;
        out << child;
        out << below(child, depth + 1);
    }
    return out;
}

// The name of the first labelled-by target, or an empty string when nothing labels the interface.
QString labelOf(QAccessibleInterface *iface)
{
    const auto labels = iface->relations(QAccessible::Label);
    return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
}

// The sentences a reader was told, as the announcer showed them: once a
// sentence, the first one too (the announcer is made for it).
QStringList sentencesTold(const ReaderEvents &reader)
{
    QStringList sentences;
    // Only ObjectShow events from an Announcer count, so each showing of the announcer is one
    // sentence. The name is read when this function runs, not when the event arrived.
    for (const ReaderEvents::Event &e : reader.events())
        if (auto *announcer = qobject_cast<Announcer *>(e.object.data());
            announcer && e.type == QAccessible::ObjectShow)
            sentences << ax(announcer)->text(QAccessible::Name);
    return sentences;
}

// Whether the widget is inside the visible part of the scroll area it is in
// (a widget in no scroll area counts as in view).
bool inSight(QWidget *widget)
{
    if (!widget || !widget->isVisible())
        return false;
    // Only the nearest enclosing scroll area decides; scroll areas further out are not checked.
    for (QWidget *w = widget->parentWidget(); w; w = w->parentWidget())
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w)) {
            const QRect shown = area->viewport()->rect();
            const QRect at(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
            // The widget's whole rectangle must fit inside the viewport. Example: a widget 30
            // pixels tall at y=580 in a viewport 600 pixels tall reaches 610, so it counts as out
            // of sight.
            return shown.contains(at);
        }
    return true;
}

struct AccessibleScreensTest : ShownApp
{
    void SetUp() override
    {
        ShownApp::SetUp();
        Lang::setForTesting(false);
    }
    QWidget *settingsWindow()
    {
        app->openSettings();
        settle();
        // Returns null if no settings window opened; callers assert on the result.
        return app->window(QStringLiteral("settings"));
    }
    DayView *dayPage()
    {
        rig->model->setTab(RootTab::day);
        settle();
        return main()->findChild<DayView *>();
    }
    // On the day page, from the keyboard: the free half hour at `minute`,
    // then the first task the place picker offers.
    void placeTheFirstTask(int minute)
    {
        DayView *day = dayPage();
        ASSERT_TRUE(day);
        QWidget *opening = nullptr;
        // If several visible openings start at minute, the last one found wins. minute counts from
        // midnight, so 16 * 60 + 30 is the 16:30 slot.
        for (QWidget *w : day->findChildren<QWidget *>())
            if (w->objectName() == QLatin1String("day.opening") && w->isVisible()
                && w->property("start").toInt() == minute)
                opening = w;
        ASSERT_TRUE(opening);
        tabTo(opening);
        RealInput::key(Qt::Key_Return);
        settle();
        QWidget *task =
            day->openSheet() ? day->openSheet()->findChild<QWidget *>(QStringLiteral("place.task")) : nullptr;
        ASSERT_TRUE(task);
        tabTo(task);
        RealInput::key(Qt::Key_Space);
        settle();
    }
    // Gives the keyboard to a widget as the user's Tab presses would.
    static void tabTo(QWidget *widget)
    {
        // The window is activated first so that the focus set below is the application's focus
        // widget, where the real keys go.
        activate(widget->window());
        // The user's Tab comes to it (where the program put the keyboard
        // as a page opened, it comes by again).
        if (widget->hasFocus())
            widget->clearFocus();
        widget->setFocus(Qt::TabFocusReason);
        settle();
    }
    static QWidget *focused() { return QApplication::focusWidget(); }
    static std::string nameOf(QWidget *w) { return w ? w->objectName().toStdString() : std::string("(none)"); }
};

TEST_F(AccessibleScreensTest, EveryDropDownTellsItsChosenEntryAndTheLabelBesideIt)
{
    rig->settings.setDayPrompts(true);
    open();
    QWidget *settings = settingsWindow();
    ASSERT_TRUE(settings);
    // Every PickerRow in the settings window is checked, and the label of each is collected for
    // the list of expected labels below.
    const QList<PickerRow *> pickers = settings->findChildren<PickerRow *>();
    QStringList labels;
    for (PickerRow *picker : pickers) {
        QComboBox *combo = picker->combo();
        // The combo's accessible name is the row's label. The interface must report that label
        // through the labelled-by relation, while its own name, value and text are the chosen
        // entry.
        const QString label = combo->accessibleName();
        labels << label;
        SCOPED_TRACE(label.toStdString());
        QAccessibleInterface *iface = ax(combo);
        ASSERT_TRUE(iface);
        EXPECT_EQ(iface->role(), QAccessible::ComboBox);
        EXPECT_EQ(labelOf(iface), label) << "the label beside it is its labelled-by relation";
        ASSERT_GE(combo->currentIndex(), 0) << "nothing chosen";
        const QString entry = combo->currentText();
        EXPECT_EQ(iface->text(QAccessible::Name), entry);
        EXPECT_EQ(iface->text(QAccessible::Value), entry);
        ASSERT_TRUE(iface->textInterface());
        EXPECT_EQ(iface->textInterface()->text(0, -1), entry);
        // There is one ListItem child per entry, each parented to the combo at its own index, and
        // only the chosen entry is selected.
        ASSERT_EQ(iface->childCount(), combo->count());
        QStringList selected;
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface *item = iface->child(i);
            ASSERT_TRUE(item);
            EXPECT_EQ(item->role(), QAccessible::ListItem);
            EXPECT_EQ(item->parent(), iface);
            EXPECT_EQ(iface->indexOfChild(item), i);
            if (item->state().selected)
                selected << item->text(QAccessible::Name);
        }
        EXPECT_EQ(selected, QStringList{entry});
    }
    for (const char *expected :
         {"Bell", "Soundscape", "While sitting", "Morning", "Dusk", "Write plans to", "Write what you did to"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(expected)))
            << expected << " missing from " << labels.join(u'|').toStdString();

    // Chosen with the keyboard, the entry is heard once and is what the
    // drop-down tells; chosen through the tree, it is what the settings keep.
    auto *face = settings->findChild<PickerRow *>(QStringLiteral("settings.appearance.face"));
    ASSERT_TRUE(face);
    QComboBox *combo = face->combo();
    ASSERT_EQ(combo->currentText(), QStringLiteral("Incense"));
    ReaderEvents reader;
    // The event counts below need the reader's event source; without it the test stops here.
    ASSERT_TRUE(ReaderEvents::available());
    tabTo(combo);
    // Events caused by tabbing to the combo are cleared, so that only the Down key's change is
    // counted.
    reader.clear();
    RealInput::key(Qt::Key_Down);
    settle();
    const QString next = combo->currentText();
    ASSERT_NE(next, QStringLiteral("Incense"));
    EXPECT_NE(rig->settings.focusVisual(), FocusVisual::incense) << "the settings did not receive the choice";
    EXPECT_EQ(ax(combo)->text(QAccessible::Name), next);
    // Exactly one ValueChanged event for one choice made with the keyboard.
    EXPECT_EQ(reader.of(combo, QAccessible::ValueChanged).size(), 1);
    QAccessibleInterface *incense = nullptr;
    for (int i = 0; i < ax(combo)->childCount(); ++i)
        if (ax(combo)->child(i)->text(QAccessible::Name) == QStringLiteral("Incense"))
            incense = ax(combo)->child(i);
    ASSERT_TRUE(incense && incense->actionInterface());
    // Pressing a list item through the tree must choose it as a key would, and the setting must
    // follow.
    incense->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    EXPECT_EQ(rig->settings.focusVisual(), FocusVisual::incense);
    EXPECT_EQ(ax(combo)->text(QAccessible::Value), QStringLiteral("Incense"));
}

TEST_F(AccessibleScreensTest, APracticesTickSaysWhetherTodayIsDoneAndItsChangeIsHeardOnce)
{
    // A daily local task gives the practice shelf a card with a tick for today.
    const LocalTask sit = *rig->local.add(QStringLiteral("Sit"));
    rig->local.setDaily(sit.id, true);
    open();
    rig->model->setTab(RootTab::daily);
    settle();
    auto *tick = main()->findChild<TodayMark *>(QStringLiteral("daily.card.today"));
    ASSERT_TRUE(tick && tick->isVisible());
    QAccessibleInterface *iface = ax(tick);
    EXPECT_EQ(iface->role(), QAccessible::CheckBox);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Sit"));
    EXPECT_TRUE(iface->state().checkable);
    EXPECT_FALSE(iface->state().checked);

    ReaderEvents reader;
    tabTo(tick);
    // Space is pressed twice, first ticking and then unticking. Each time the widget, the store's
    // done days for today's ISO date, the tree's checked state and a count of exactly one checked
    // change must all agree.
    for (const bool done : {true, false}) {
        SCOPED_TRACE(done ? "ticked" : "unticked");
        reader.clear();
        RealInput::key(Qt::Key_Space);
        settle();
        EXPECT_EQ(tick->isDone(), done) << "the shelf did not take the tick";
        EXPECT_EQ(rig->local.task(sit.id)->doneDays.contains(Clock::current().now().date().toString(Qt::ISODate)), done)
            << "the store did not receive it";
        EXPECT_EQ(ax(tick)->state().checked, done);
        EXPECT_EQ(reader.stateChanges(tick, [](const QAccessible::State &s) { return bool(s.checked); }), 1);
    }
}

TEST_F(AccessibleScreensTest, FoldsSayWhetherTheyAreOpenAndOpeningOneReadsWhatItShows)
{
    open();
    app->openWindow(QStringLiteral("glossary"));
    settle();
    QWidget *glossary = app->window(QStringLiteral("glossary"));
    ASSERT_TRUE(glossary);
    GlossaryRow *entry = nullptr;
    // The first row with a non-empty detail is used, so that its description when opened can be
    // checked to contain that detail.
    for (GlossaryRow *row : glossary->findChildren<GlossaryRow *>())
        if (!row->entry().detail.isEmpty()) {
            entry = row;
            break;
        }
    ASSERT_TRUE(entry);
    struct Fold
    {
        const char *what;
        QWidget *button;
        QString shown; // what opening it shows
        std::function<bool()> open;
    };
    QWidget *hint = find("root.meaning.hint");
    ASSERT_TRUE(hint);
    // The tab-meaning hint has no text to compare, so its shown text is empty, and when it is open
    // only a non-empty description is required.
    const QList<Fold> folds = {
        {"a glossary entry", entry, entry->entry().detail, [entry] { return entry->isOpen(); }},
        {"what the tab's word means", hint, QString(),
         [this] { return find("root.meaning.text") && find("root.meaning.text")->isVisibleTo(main()); }},
    };
    ReaderEvents reader;
    for (const Fold &fold : folds) {
        SCOPED_TRACE(fold.what);
        QAccessibleInterface *iface = ax(fold.button);
        EXPECT_EQ(iface->role(), QAccessible::Button);
        EXPECT_TRUE(iface->state().expandable);
        EXPECT_FALSE(iface->state().expanded);
        ASSERT_TRUE(iface->actionInterface());
        EXPECT_TRUE(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        tabTo(fold.button);
        // Space first opens the fold and then closes it, and each toggle must produce exactly one
        // change of the expanded state.
        for (const bool open : {true, false}) {
            // The user hears the fold open before closing it.
            pause(1000);
            reader.clear();
            RealInput::key(Qt::Key_Space);
            settle();
            EXPECT_EQ(fold.open(), open);
            EXPECT_EQ(ax(fold.button)->state().expanded, open);
            EXPECT_EQ(reader.stateChanges(fold.button, [](const QAccessible::State &s) { return bool(s.expanded); }),
                      1);
            const QString description = ax(fold.button)->text(QAccessible::Description);
            if (open) {
                EXPECT_FALSE(description.isEmpty());
                EXPECT_TRUE(fold.shown.isEmpty() || description.contains(fold.shown)) << description.toStdString();
            }
        }
        // The reader's press does what the click does.
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        settle();
        EXPECT_TRUE(fold.open());
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        settle();
        EXPECT_FALSE(fold.open());
    }
}

TEST_F(AccessibleScreensTest, WindowsAreFramesHeadingsHeadAndListsAreLists)
{
    open();
    app->openSettings();
    app->openWindow(QStringLiteral("history"));
    app->openWindow(QStringLiteral("glossary"));
    settle();
    for (const char *id : {"timer", "settings", "history", "glossary"}) {
        QWidget *window = app->window(QString::fromLatin1(id));
        ASSERT_TRUE(window) << id;
        EXPECT_EQ(ax(window)->role(), QAccessible::Window) << id;
        // Each window reads as a Window whose name is its title.
        EXPECT_EQ(ax(window)->text(QAccessible::Name), window->windowTitle()) << id;
    }

    // The glossary's and the how-to's title and section titles are headings.
    QStringList headings;
    for (QAccessibleInterface *i : below(ax(app->window(QStringLiteral("glossary")))))
        if (i->role() == QAccessible::Heading)
            headings << i->text(QAccessible::Name);
    // At least three headings: the glossary's title and at least two section titles.
    EXPECT_GE(headings.size(), 3) << headings.join(u'|').toStdString();

    // The how-to's lines: one list item each, read as the line, the bullet
    // never read on its own.
    auto *footer = main()->findChild<FooterBar *>();
    ASSERT_TRUE(footer);
    footer->showHowTo();
    settle();
    QWidget *howTo = footer->howToSheet();
    ASSERT_TRUE(howTo);
    int lists = 0, items = 0, sectionHeadings = 0;
    // below includes hidden nodes, so a bullet read on its own fails even if it is not shown.
    for (QAccessibleInterface *i : below(ax(howTo))) {
        const QString name = i->text(QAccessible::Name);
        EXPECT_NE(name.trimmed(), QStringLiteral("・")) << "a bullet read on its own";
        if (i->role() == QAccessible::List) {
            ++lists;
            for (int c = 0; c < i->childCount(); ++c) {
                QAccessibleInterface *item = i->child(c);
                EXPECT_EQ(item->role(), QAccessible::ListItem);
                EXPECT_EQ(item->childCount(), 0);
                EXPECT_FALSE(item->text(QAccessible::Name).startsWith(QStringLiteral("・")));
                EXPECT_FALSE(item->text(QAccessible::Name).isEmpty());
                ++items;
            }
        }
        sectionHeadings += i->role() == QAccessible::Heading;
    }
    EXPECT_GE(lists, 3);
    EXPECT_GE(items, 8);
    // Example: three lists require four headings, the page title plus one per list.
    EXPECT_EQ(sectionHeadings, lists + 1) << "the page's title and one per section";
}

TEST_F(AccessibleScreensTest, EitherOrChoicesOfThePlacePickerAreRadioButtons)
{
    rig->local.add(QStringLiteral("Letters"));
    open();
    DayView *day = dayPage();
    ASSERT_TRUE(day);
    QWidget *opening = nullptr;
    // The first visible opening found is clicked with the mouse, whatever minute it starts at.
    for (QWidget *w : day->findChildren<QWidget *>())
        if (w->objectName().startsWith(QLatin1String("day.opening")) && w->isVisible()) {
            opening = w;
            break;
        }
    ASSERT_TRUE(opening);
    QTest::mouseClick(opening, Qt::LeftButton, {}, opening->rect().center());
    settle();
    QWidget *picker = day->openSheet();
    ASSERT_TRUE(picker);
    const QList<SegmentedControl *> controls = picker->findChildren<SegmentedControl *>();
    // At least two segmented controls, each a grouping of radio segments with exactly one checked.
    ASSERT_GE(controls.size(), 2);
    for (SegmentedControl *control : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_EQ(ax(control)->role(), QAccessible::Grouping);
        int checked = 0;
        for (int i = 0; i < control->count(); ++i) {
            QAccessibleInterface *segment = ax(control->segment(i));
            EXPECT_EQ(segment->role(), QAccessible::RadioButton);
            checked += segment->state().checked;
        }
        EXPECT_EQ(checked, 1);
    }
    // Pressed through the tree, a radio chooses: the picker writes a deed.
    SegmentedControl *mode = picker->findChild<SegmentedControl *>(QStringLiteral("place.mode"));
    ASSERT_TRUE(mode);
    // Segment 1 is pressed through its action interface rather than clicked, so the test covers a
    // press from the tree reaching the control.
    ax(mode->segment(1))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    EXPECT_EQ(mode->currentIndex(), 1);
    EXPECT_TRUE(ax(mode->segment(1))->state().checked);
    EXPECT_FALSE(ax(mode->segment(0))->state().checked);
    // Closes the picker without accepting it.
    qobject_cast<QDialog *>(picker)->reject();
    settle();
}

TEST_F(AccessibleScreensTest, RowsReadWhatTheyShow)
{
    // Three completed rounds on one day, lasting 25, 20 and 5 minutes, the last one untitled.
    // Together they make the 3 sits and 50 min that the day's row must read.
    for (const auto &[title, hour, minutes] :
         {std::tuple{"Letters", 8, 25}, std::tuple{"Garden", 9, 20}, std::tuple{"", 10, 5}}) {
        SessionRecord round;
        round.id = QUuid::createUuid();
        round.title = QString::fromUtf8(title);
        round.start = at(5, hour);
        round.end = round.start.addSecs(minutes * 60);
        round.completed = true;
        rig->store.append(round);
    }
    CalendarEvent dentist;
    dentist.calendarId = QStringLiteral("rounds");
    dentist.title = QStringLiteral("Dentist");
    dentist.start = at(5, 13);
    dentist.end = dentist.start.addSecs(45 * 60);
    rig->calendars.addEvent(dentist);
    const LocalTask letters = *rig->local.add(QStringLiteral("Answer the letters"));
    const LocalTask moss = *rig->local.add(QStringLiteral("Water the moss"));
    open();

    // The history: a day reads its date and its totals, a round its title,
    // its time and its length.
    app->openWindow(QStringLiteral("history"));
    settle();
    auto *list = app->window(QStringLiteral("history"))->findChild<QAbstractItemView *>(QStringLiteral("history.list"));
    ASSERT_TRUE(list);
    QStringList rows;
    for (int i = 0; i < ax(list)->childCount(); ++i)
        rows << ax(list)->child(i)->text(QAccessible::Name);
    ASSERT_GE(rows.size(), 4) << rows.join(u'|').toStdString();
    // The first row is the day, and its totals come from 25 + 20 + 5 = 50 minutes over three
    // rounds.
    EXPECT_EQ(rows.value(0), QStringLiteral("Mar 5, 2025, 3 sits · 50 min"));
    EXPECT_TRUE(rows.contains(QStringLiteral("Letters, 8:00 AM – 8:25 AM, 25 min"))) << rows.join(u'|').toStdString();
    // A round with no title reads only its time and its length.
    EXPECT_TRUE(rows.contains(QStringLiteral("10:00 AM – 10:05 AM, 5 min"))) << "an untitled round";

    // The day page: a placed plan and a round are buttons that do what their
    // click does; a calendar's event is an item that Tab reaches, read as
    // it is; the buttons of a plan placed without a time name their plan.
    rig->plans().placePlan(
        [&] {
            DayPlan plan;
            plan.id = QUuid::createUuid();
            plan.taskID = letters.id;
            plan.title = letters.title;
            // 15 * 60 is 900 minutes from midnight, which gives a timed plan from 15:00 lasting 30
            // minutes.
            plan.startMinutes = 15 * 60;
            plan.minutes = 30;
            plan.timed = true;
            return plan;
        }(),
        at(5, 12));
    rig->plans().placePlan(
        [&] {
            DayPlan plan;
            plan.id = QUuid::createUuid();
            plan.taskID = moss.id;
            plan.title = moss.title;
            // Untimed, so this is the plan named by the untimedPlan buttons checked below.
            plan.timed = false;
            return plan;
        }(),
        at(5, 12));
    DayView *day = dayPage();
    ASSERT_TRUE(day);
    settle();
    auto *plan = day->findChild<PlanItem *>(QStringLiteral("day.plan"));
    auto *deed = day->findChild<DeedItem *>(QStringLiteral("day.deed"));
    QWidget *event = day->findChild<QWidget *>(QStringLiteral("day.event"));
    ASSERT_TRUE(plan && deed && event);
    for (QWidget *item : {static_cast<QWidget *>(plan), static_cast<QWidget *>(deed)}) {
        SCOPED_TRACE(nameOf(item));
        QAccessibleInterface *iface = ax(item);
        EXPECT_EQ(iface->role(), QAccessible::Button);
        EXPECT_TRUE(iface->state().focusable);
        EXPECT_FALSE(iface->text(QAccessible::Name).isEmpty());
        EXPECT_FALSE(iface->text(QAccessible::Description).isEmpty()) << "its time and length";
        ASSERT_TRUE(iface->actionInterface());
        EXPECT_TRUE(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
    ax(plan)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    // A plan's press opens its actions, which are closed before the deed is pressed.
    ASSERT_TRUE(plan->actions()) << "the press did not open the plan's actions";
    plan->actions()->close();
    settle();
    ax(deed)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    // A deed's press opens the round in the day view's sheet, which is then rejected to close it.
    ASSERT_TRUE(day->openSheet()) << "the press did not open the round";
    qobject_cast<QDialog *>(day->openSheet())->reject();
    settle();

    for (const auto &[name, said] : {std::pair{"day.untimedPlan.begin", "Begin with this: Water the moss"},
                                     std::pair{"day.untimedPlan.setTime", "Set a time: Water the moss"}}) {
        QWidget *button = day->findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_TRUE(button) << name;
        EXPECT_EQ(ax(button)->text(QAccessible::Name), QString::fromLatin1(said));
    }

    QAccessibleInterface *read = ax(event);
    EXPECT_EQ(read->role(), QAccessible::ListItem);
    EXPECT_EQ(read->text(QAccessible::Name), QStringLiteral("Dentist"));
    EXPECT_TRUE(read->text(QAccessible::Description).contains(QStringLiteral("45"))) << "its length";
    // ReadingOrder::stops lists the window's Tab stops, and the event must be one of them.
    EXPECT_TRUE(ReadingOrder::stops(main()).contains(event)) << "Tab never reaches the calendar's event";
}

TEST_F(AccessibleScreensTest, WhatChangesAwayFromTheFocusIsSaidOnce)
{
    rig->local.add(QStringLiteral("Letters"));
    open();
    ReaderEvents reader;
    // The reader is cleared before each action, so each call counts only the sentences of that
    // action.
    auto told = [&reader] { return sentencesTold(reader); };
    struct Action
    {
        const char *what;
        std::function<void()> act;
        std::function<QString()> expected; // what is said, once
    };
    const QList<Intro::Page> &pages = Intro::pages();
    // The expected text for intro page i is its heading with line breaks folded into spaces. It is
    // worked out when checked, from the pages list.
    auto page = [&](int i) {
        return [&pages, i] { return pages.at(i).heading.split(u'\n', Qt::SkipEmptyParts).join(u' '); };
    };
    // Each intro press is a Tab to the named button followed by a real Space.
    auto introButton = [this](const char *name) {
        return [this, name] {
            QWidget *button = find(name);
            ASSERT_TRUE(button);
            tabTo(button);
            RealInput::key(Qt::Key_Space);
            settle();
        };
    };
    // The actions run in order and depend on each other. Resetting hasSeenIntro brings the
    // introduction back silently. Next moves to page 1, then to page 2, Back returns to 1, and
    // Next goes to 2 again. Begin leaves silently. Placing a plan at 16:30 is said once.
    const QList<Action> actions = {
        {"the introduction comes back", [this] { rig->settings.setHasSeenIntro(false); }, nullptr},
        {"Next", introButton("intro.main"), page(1)},
        {"Next again", introButton("intro.main"), page(2)},
        {"Back", introButton("intro.back"), page(1)},
        {"Next once more", introButton("intro.main"), page(2)},
        {"Begin", introButton("intro.main"), nullptr},
        {"a plan placed",
         [this] {
             placeTheFirstTask(16 * 60 + 30);
             ASSERT_EQ(rig->days.note(at(5, 12)).plans.size(), 1);
         },
         [] { return QStringLiteral("Placed: 16:30"); }},
    };
    for (const Action &action : actions) {
        SCOPED_TRACE(action.what);
        reader.clear();
        action.act();
        settle();
        const QStringList said = told();
        if (action.expected) {
            ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
            // startsWith lets the sentence carry more text after the expected part.
            EXPECT_TRUE(said.first().startsWith(action.expected())) << said.first().toStdString();
        } else {
            EXPECT_TRUE(said.isEmpty()) << said.join(u'|').toStdString();
        }
    }
}

// A control that changes under the user's hands tells its change as speech
// once: Qt 6.4's bridge sends a renamed control in a form Orca cannot speak,
// so the new name alone would be silent.
TEST_F(AccessibleScreensTest, AChangeUnderTheFocusIsSaidOnce)
{
    open();
    ReaderEvents reader;
    auto told = [&reader] { return sentencesTold(reader); };
    const QList<Intro::Page> &pages = Intro::pages();
    // The same heading text as in the previous test: line breaks folded into spaces.
    auto heading = [&pages](int i) { return pages.at(i).heading.split(u'\n', Qt::SkipEmptyParts).join(u' '); };
    auto keyOn = [this](const char *name, Qt::Key key) {
        return [this, name, key] {
            QWidget *control = find(name);
            ASSERT_TRUE(control);
            // Tabs only when the focus is elsewhere, so repeated presses reach the control as the
            // previous press left it.
            if (!control->hasFocus())
                tabTo(control);
            // The user hears the last change before pressing again.
            pause(1000);
            RealInput::key(key);
            settle();
        };
    };
    struct Action
    {
        const char *what;
        std::function<void()> act;
        QString said; // empty: nothing
    };
    // The pin's label flips with each press: pinning says the unpin label, and letting go says the
    // pin label.
    const QList<Action> actions = {
        {"the pin pinned with Space", keyOn("root.pin", Qt::Key_Space), QStringLiteral("Unpin from the front")},
        {"and let go with Space", keyOn("root.pin", Qt::Key_Space), QStringLiteral("Pin to the front")},
        {"the introduction comes back", [this] { rig->settings.setHasSeenIntro(false); }, QString()},
        {"its page turned with Right", keyOn("intro.page", Qt::Key_Right), heading(1)},
        {"and back with Left", keyOn("intro.page", Qt::Key_Left), heading(0)},
        {"Left on the first page: nothing turns", keyOn("intro.page", Qt::Key_Left), QString()},
    };
    for (const Action &action : actions) {
        SCOPED_TRACE(action.what);
        reader.clear();
        action.act();
        settle();
        const QStringList said = told();
        // An empty expected sentence means nothing may be said.
        if (action.said.isEmpty()) {
            EXPECT_TRUE(said.isEmpty()) << said.join(u'|').toStdString();
            continue;
        }
        ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
        EXPECT_TRUE(said.first().startsWith(action.said)) << said.first().toStdString();
    }
}

TEST_F(AccessibleScreensTest, AfterEachActionTheFocusIsOnASensibleControlInSight)
{
    rig->local.add(QStringLiteral("Letters"));
    open();
    struct Step
    {
        const char *what;
        std::function<void()> act;
        std::function<void()> check;
    };
    QWidget *settings = settingsWindow();
    // Checks the settings window's own focus widget, which stays set even when another window is
    // active.
    auto settingsFocus = [this] {
        QWidget *window = app->window(QStringLiteral("settings"));
        ASSERT_TRUE(window);
        QWidget *w = window->focusWidget();
        ASSERT_TRUE(w);
        EXPECT_TRUE(inSight(w)) << nameOf(w) << " is out of sight";
    };
    const QList<Step> steps = {
        {"choosing the largest text size",
         [&] {
             QWidget *largest = settings->findChild<QWidget *>(QStringLiteral("settings.appearance.textSize3"));
             ASSERT_TRUE(largest);
             tabTo(largest);
             RealInput::key(Qt::Key_Space);
             settle();
             // The largest size must scale the text above 1.2, and the focus must stay on that
             // radio and in sight even though the layout has grown.
             ASSERT_GT(rig->settings.textScale(), 1.2);
         },
         [&] {
             QWidget *w = focused();
             EXPECT_EQ(nameOf(w), "settings.appearance.textSize3");
             EXPECT_TRUE(inSight(w)) << "the chosen size is out of sight";
         }},
        {"back to the default size",
         [&] {
             QWidget *normal = app->window(QStringLiteral("settings"))
                                   ->findChild<QWidget *>(QStringLiteral("settings.appearance.textSize0"));
             ASSERT_TRUE(normal);
             tabTo(normal);
             RealInput::key(Qt::Key_Space);
             settle();
             ASSERT_EQ(rig->settings.textScale(), 1.0);
         },
         [&] {
             EXPECT_EQ(nameOf(focused()), "settings.appearance.textSize0");
             EXPECT_TRUE(inSight(focused()));
         }},
        {"reopening the settings scrolled away from the focus",
         [&] {
             QWidget *window = app->window(QStringLiteral("settings"));
             QWidget *far = window->findChild<QWidget *>(QStringLiteral("settings.devices.syncPlace"));
             ASSERT_TRUE(far);
             tabTo(far);
             auto *scroll = window->findChild<QScrollArea *>(QStringLiteral("settings.scroll"));
             ASSERT_TRUE(scroll);
             // Scrolling to the bottom takes the focused sync-place control out of view, and
             // Escape then hides the window. After reopening, the focus must be in sight again.
             scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
             settle();
             ASSERT_FALSE(inSight(far));
             RealInput::key(Qt::Key_Escape);
             settle();
             ASSERT_FALSE(window->isVisible());
             app->openSettings();
             activate(app->window(QStringLiteral("settings")));
         },
         settingsFocus},
        {"the first three pages, once more",
         [&] {
             QWidget *window = app->window(QStringLiteral("settings"));
             QWidget *again = window->findChild<QWidget *>(QStringLiteral("settings.reading.intro"));
             ASSERT_TRUE(again);
             tabTo(again);
             RealInput::key(Qt::Key_Space);
             settle();
             // Pressing this setting clears hasSeenIntro, and the check expects the introduction
             // to be shown in the main window with the focus.
             ASSERT_FALSE(rig->settings.hasSeenIntro());
         },
         [&] {
             QWidget *intro = main()->findChild<IntroView *>();
             ASSERT_TRUE(intro);
             EXPECT_EQ(QApplication::activeWindow(), main());
             EXPECT_TRUE(ReadingOrder::holdsFocus(intro)) << nameOf(focused());
             EXPECT_TRUE(inSight(focused()));
             // The next Space is the introduction's, not a setting's.
             const SyncPlace place = rig->settings.syncPlace();
             RealInput::key(Qt::Key_Space);
             settle();
             EXPECT_EQ(rig->settings.syncPlace(), place);
         }},
        {"the introduction's last page",
         [&] {
             // Three presses of the main button take the introduction through to its end, which
             // sets hasSeenIntro.
             for (int i = 0; i < 3; ++i) {
                 QWidget *next = find("intro.main");
                 ASSERT_TRUE(next);
                 tabTo(next);
                 RealInput::key(Qt::Key_Space);
                 settle();
             }
             ASSERT_TRUE(rig->settings.hasSeenIntro());
         },
         [&] {
             auto *workspace = main()->findChild<RootWorkspace *>();
             ASSERT_TRUE(workspace);
             QWidget *w = focused();
             EXPECT_TRUE(w && workspace->isAncestorOf(w)) << nameOf(w);
             EXPECT_TRUE(inSight(w));
             EXPECT_TRUE(ReadingOrder::stops(main()).contains(w)) << nameOf(w) << " is no stop of the window";
         }},
        {"placing a plan", [&] { placeTheFirstTask(20 * 60); },
         [&] {
             // The sheet has closed: the window, active again, has the keyboard on the new plan.
             activate(main());
             auto *plan = qobject_cast<PlanItem *>(focused());
             ASSERT_TRUE(plan) << nameOf(focused());
             // 20 * 60 is the 20:00 opening, so the focused plan must start at minute 1200.
             EXPECT_EQ(plan->plan().startMinutes, 20 * 60);
             EXPECT_TRUE(inSight(plan));
         }},
    };
    // The steps run in order, each starting from the state the previous step left.
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        settle();
        step.check();
    }
}

} // namespace
