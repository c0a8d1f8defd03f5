/*
 * Tests of the daily practice shelf, driven through a headless model rig. Practices go into the
 * rig as local tasks flagged daily (and sometimes occasional), and then a view is built over the
 * model's practices. Each test clicks or keys its way through cards, panels, menus, the composer
 * and the calendar. It then rereads the task file or the day notes from the data directory, so
 * what it checks is what was written, not what the view shows. The Pictures test saves stills for
 * each language, appearance and text scale.
 */
#include "model/ModelRig.h"
#include "views/ViewTest.h"
#include "views/daily/DailyCard.h"
#include "views/daily/DailyCardPanel.h"
#include "views/daily/DailyComposer.h"
#include "views/daily/DailyNotePanel.h"
#include "views/daily/DailyView.h"
#include "views/daily/TodayMark.h"
#include "views/ink/ChipButton.h"
#include "views/ink/InkButton.h"
#include "views/ink/PlainLineEdit.h"
#include "views/ink/PopupPanel.h"
#include "views/ink/SegmentedControl.h"
#include "views/ink/StillPicture.h"
#include "views/ink/TextBlock.h"
#include "views/tasks/PlaceCalendar.h"
#include "views/tasks/PlaceDayChips.h"

#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>

namespace {

// Stills land in a snapshots/daily folder under the build directory, whose path the build macro
// supplies at compile time.
const QString kFolder = QStringLiteral(QUILLMERE_BUILD_DIR "/snapshots/daily");

// The shelf over a headless model on 5 March 2025.
struct DailyViewTest : ViewTest
{
    // Owned by the fixture and destroyed in TearDown only after the view.
    std::unique_ptr<ModelRigs::Rig> rig = std::make_unique<ModelRigs::Rig>();
    // Stays null until the first build() or practice(); either one builds the model, so a test may
    // add practices before the view exists.
    AppModel *model = nullptr;
    // Each build() replaces it, which destroys the earlier view.
    std::unique_ptr<DailyView> view;

    void TearDown() override
    {
        // The view is built over the practices of the model the rig owns, so it goes first and
        // never outlives that model.
        view.reset();
        rig.reset();
        ViewTest::TearDown();
    }
    DailyView &build(bool snapshot = false)
    {
        // The model is built only once; a second build() in the same test reuses it, with every
        // practice added so far.
        if (!model)
            model = &rig->build();
        ViewContext context;
        context.snapshot = snapshot;
        view = std::make_unique<DailyView>(model->practices(), context);
        // Resized and shown, with events processed, so layout and visibility have settled before
        // any test asks for them.
        view->resize(420, 640);
        view->show();
        QCoreApplication::processEvents();
        return *view;
    }
    // A practice as the shelf's composer would add it.
    TodoItem practice(const QString &title, bool occasional = false)
    {
        // A practice added before build() therefore lands in the same model the view will read.
        if (!model)
            model = &rig->build();
        // The returned item is the task as first added; the daily and occasional flags set below
        // are not in it.
        const TodoItem item = rig->addTask(title);
        const QUuid id = QUuid::fromString(item.ref.id);
        rig->local.setDaily(id, true);
        if (occasional)
            rig->local.setOccasional(id, true);
        // The flags go straight to the local store, so the hub reloads to carry them into the
        // model.
        rig->hub->reload();
        return item;
    }
    bool shows(const QString &name) const
    {
        QWidget *w = view->findChild<QWidget *>(name);
        // False both when no such widget exists and when it is hidden relative to the view.
        return w && w->isVisibleTo(view.get());
    }
    static void click(QWidget *w)
    {
        // An ASSERT in a void helper only returns from the helper; the calling test goes on.
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        // Processing events lets any queued reaction to the click finish before the caller checks.
        QCoreApplication::processEvents();
    }
    // The practice as the task file holds it now.
    std::optional<LocalTask> stored(const TodoItem &item) const
    {
        // A fresh store read from disk, so the check sees what was saved rather than the model's
        // cache; it is empty once the task is gone (see the delete below).
        LocalTaskStore reread(rig->dirs.dataDir());
        return reread.task(QUuid::fromString(item.ref.id));
    }
    static QAction *action(QMenu *menu, const QString &text)
    {
        for (QAction *a : menu->actions())
            if (a->text() == text)
                return a;
        // A missing item is reported by its text as a non-fatal failure.
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
    QStringList titles(bool occasional) const
    {
        QStringList out;
        // Titles in the group's card order, for order-sensitive comparisons.
        for (DailyCard *c : view->cards(occasional))
            out << c->item().title;
        return out;
    }
};

TEST_F(DailyViewTest, AddingAPracticeTrimsItsTitleAndPutsItInTheChosenGroup)
{
    build();
    EXPECT_TRUE(shows(QStringLiteral("daily.empty")));
    EXPECT_FALSE(shows(QStringLiteral("daily.everyDayHeading")));
    EXPECT_TRUE(shows(QStringLiteral("daily.add")));

    click(view->findChild<InkButton *>(QStringLiteral("daily.add")));
    ASSERT_TRUE(view->composerIsOpen());
    DailyComposer *composer = view->composer();
    PlainLineEdit *field = composer->field();
    // A blank title adds nothing and keeps the composer as it is.
    QTest::keyClicks(field, QStringLiteral("   "));
    // Three spaces count as a blank title: nothing is added and the text stays in the field.
    click(composer->findChild<InkButton *>(QStringLiteral("daily.composer.add")));
    EXPECT_TRUE(view->composerIsOpen());
    EXPECT_EQ(field->text(), QStringLiteral("   "));
    EXPECT_TRUE(rig->local.daily().isEmpty());

    // The group chosen by the keyboard, the title added by Return.
    field->clear();
    // The surrounding spaces are expected to be trimmed to "cold bath".
    QTest::keyClicks(field, QStringLiteral("  cold bath  "));
    auto *group = composer->findChild<SegmentedControl *>(QStringLiteral("daily.composer.group"));
    // Segment 1 is the occasional group, as the draftOccasional check confirms.
    click(group->segment(1));
    EXPECT_TRUE(composer->draftOccasional());
    EXPECT_EQ(composer->findChild<QWidget *>(QStringLiteral("daily.composer.explanation"))->accessibleName(),
              QStringLiteral("毎日は問われません。やった日だけ跡が残ります。"));
    // Return commits like the add button, and the composer then closes and resets.
    QTest::keyClick(field, Qt::Key_Return);
    QCoreApplication::processEvents();

    // Read from disk, so trimming and both flags are checked where they are stored.
    const QList<LocalTask> daily = LocalTaskStore(rig->dirs.dataDir()).daily();
    ASSERT_EQ(daily.size(), 1);
    EXPECT_EQ(daily.first().title, QStringLiteral("cold bath"));
    EXPECT_TRUE(daily.first().isDaily);
    EXPECT_TRUE(daily.first().isOccasional);
    EXPECT_FALSE(view->composerIsOpen());
    EXPECT_EQ(titles(true), QStringList{QStringLiteral("cold bath")});
    EXPECT_TRUE(titles(false).isEmpty());
    EXPECT_TRUE(shows(QStringLiteral("daily.occasionalHeading")));
    EXPECT_FALSE(shows(QStringLiteral("daily.everyDayHeading")));
    EXPECT_FALSE(shows(QStringLiteral("daily.empty")));
    // Opened again: empty, every day.
    EXPECT_EQ(field->text(), QString());
    EXPECT_FALSE(composer->draftOccasional());

    // The add button adds to the every-day group.
    view->openComposer();
    // After reopening, the reset composer holds the every-day group, so this practice lands there.
    QTest::keyClicks(field, QStringLiteral("sit"));
    click(composer->findChild<InkButton *>(QStringLiteral("daily.composer.add")));
    EXPECT_EQ(titles(false), QStringList{QStringLiteral("sit")});
}

TEST_F(DailyViewTest, TheTodayMarkTogglesTodayAmongTheDoneDays)
{
    const TodoItem sit = practice(QStringLiteral("sit"));
    build();
    DailyCard *card = view->card(QStringLiteral("sit"));
    ASSERT_NE(card, nullptr);
    // The tally line before any day has been done.
    EXPECT_EQ(card->tallyText(), QStringLiteral("まだ手をつけていません"));
    auto *mark = card->findChild<TodayMark *>(QStringLiteral("daily.card.today"));
    ASSERT_TRUE(mark && mark->isVisibleTo(view.get()));
    EXPECT_EQ(mark->accessibleName(), QStringLiteral("sit"));
    EXPECT_EQ(mark->toolTip(), QStringLiteral("今日の分を済ませる"));

    click(mark);
    // Done days are stored as ISO date strings; one click adds the rig's today.
    EXPECT_EQ(stored(sit)->doneDays, QStringList{QStringLiteral("2025-03-05")});
    EXPECT_TRUE(mark->isDone());
    EXPECT_EQ(mark->toolTip(), QStringLiteral("今日は済ませています"));
    EXPECT_EQ(card->tallyText(), QStringLiteral("最後は3月5日"));

    // A second click on the same mark takes today back out.
    click(mark);
    EXPECT_TRUE(stored(sit)->doneDays.isEmpty());
    EXPECT_FALSE(mark->isDone());
    EXPECT_EQ(card->tallyText(), QStringLiteral("まだ手をつけていません"));

    // A round of the practice across midnight counts for its start day.
    SessionRecord r;
    r.id = QUuid::createUuid();
    // Started before midnight on day 3 and ended after it on day 4; the tally names day 3, the
    // start.
    r.start = ModelRigs::at(3, 23, 50);
    r.end = ModelRigs::at(4, 0, 15);
    r.completed = true;
    r.taskRef = sit.ref;
    r.title = QStringLiteral("sit");
    // The record is appended to the rig's session store, and events run so the card's tally
    // refreshes.
    rig->store.append(r);
    QCoreApplication::processEvents();
    EXPECT_EQ(card->tallyText(), QStringLiteral("最後は3月3日"));
}

TEST_F(DailyViewTest, MovesBetweenGroupsBackToTasksAndDelete)
{
    practice(QStringLiteral("sit"));
    const TodoItem bath = practice(QStringLiteral("bath"));
    const TodoItem walk = practice(QStringLiteral("walk"));
    build();
    // Cards keep the order the practices were added in.
    EXPECT_EQ(titles(false), (QStringList{QStringLiteral("sit"), QStringLiteral("bath"), QStringLiteral("walk")}));

    // From the context menu: to now and then, where the today mark goes.
    DailyCard *card = view->card(QStringLiteral("bath"));
    // buildMenu returns a menu the caller owns, so a unique_ptr holds it and each later reset
    // deletes the one before.
    std::unique_ptr<QMenu> menu(card->buildMenu(nullptr));
    action(menu.get(), QStringLiteral("折々に移す"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(titles(true), QStringList{QStringLiteral("bath")});
    EXPECT_TRUE(stored(bath)->isOccasional);
    // Moving between groups keeps the same card object rather than rebuilding it.
    EXPECT_EQ(view->card(QStringLiteral("bath")), card) << "the same card, moved";
    EXPECT_FALSE(card->showsTodayMark());

    // From the action panel's More menu: back to every day.
    card->openPanel();
    ASSERT_NE(card->panel(), nullptr);
    // The panel's More menu offers the same move back as the context menu.
    action(card->panel()->moreMenu(), QStringLiteral("日々に移す"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(titles(true).isEmpty());
    EXPECT_FALSE(stored(bath)->isOccasional);
    EXPECT_TRUE(card->showsTodayMark());

    // Back to the task list: off the shelf, still a task.
    menu.reset(view->card(QStringLiteral("walk"))->buildMenu(nullptr));
    // Leaving the shelf clears only the daily flag; the hub still lists the task.
    action(menu.get(), QStringLiteral("作務に戻す"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(titles(false), (QStringList{QStringLiteral("sit"), QStringLiteral("bath")}));
    ASSERT_TRUE(stored(walk));
    EXPECT_FALSE(stored(walk)->isDaily);
    bool listed = false;
    for (const TodoItem &i : rig->hub->items())
        listed = listed || i.ref == walk.ref;
    EXPECT_TRUE(listed);

    // Delete, at once.
    menu.reset(view->card(QStringLiteral("bath"))->buildMenu(nullptr));
    // Deleting needs no confirmation; the task is gone from the store straight away.
    action(menu.get(), QStringLiteral("消す"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(titles(false), QStringList{QStringLiteral("sit")});
    EXPECT_FALSE(stored(bath)) << "no live task left";
}

TEST_F(DailyViewTest, TheNoteShowsAndKeepsOnlyTheFreeTextBesideTheProgressLines)
{
    const TodoItem sit = practice(QStringLiteral("sit"));
    rig->local.setNotes(QUuid::fromString(sit.ref.id), QStringLiteral("posture first"));
    // Logging progress appends a progress line to the notes, which the timer glyph check below
    // relies on.
    rig->hub->logProgress(TaskProgress{ModelRigs::at(4, 9), 3, 75}, sit.ref);
    rig->hub->reload();
    // The whole stored note, free text plus progress lines, captured from disk before editing.
    const QString before = *stored(sit)->notes;
    ASSERT_TRUE(before.contains(QStringLiteral("⏱"))) << before.toStdString();
    build();

    DailyCard *card = view->card(QStringLiteral("sit"));
    card->openPanel();
    click(card->panel()->findChild<InkButton *>(QStringLiteral("daily.panel.note")));
    // Opening the note closes the action panel first.
    EXPECT_EQ(card->panel(), nullptr) << "the panel closes first";
    DailyNotePanel *note = card->notePanel();
    ASSERT_NE(note, nullptr);
    // The editor shows only the free text, not the progress lines.
    EXPECT_EQ(note->text(), QStringLiteral("posture first"));
    note->editor()->selectAll();
    QTest::keyClicks(note->editor(), QStringLiteral("breath first"));
    click(note->findChild<InkButton *>(QStringLiteral("daily.note.done")));
    QCoreApplication::processEvents();
    const QString after = stored(sit)->notes.value_or(QString());
    EXPECT_TRUE(after.startsWith(QStringLiteral("breath first"))) << after.toStdString();
    // Everything after the first line must be unchanged; this holds because the free text here is
    // one line.
    EXPECT_EQ(after.section(QLatin1Char('\n'), 1), before.section(QLatin1Char('\n'), 1)) << "progress lines kept";
    EXPECT_EQ(card->notePanel(), nullptr);
}

TEST_F(DailyViewTest, RenamingInPlaceCommitsOnceAndABlankNameKeepsTheTitle)
{
    const TodoItem sit = practice(QStringLiteral("sit"));
    build();
    DailyCard *card = view->card(QStringLiteral("sit"));
    card->openPanel();
    click(card->panel()->findChild<InkButton *>(QStringLiteral("daily.panel.rename")));
    ASSERT_TRUE(card->isEditing());
    auto *field = card->findChild<PlainLineEdit *>(QStringLiteral("daily.card.rename"));
    EXPECT_EQ(field->text(), QStringLiteral("sit"));
    // The stored result is "zazen", not "sitzazen", so the typed text replaces the title the field
    // opened with.
    QTest::keyClicks(field, QStringLiteral("zazen"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(card->isEditing());
    EXPECT_EQ(stored(sit)->title, QStringLiteral("zazen"));
    EXPECT_NE(view->card(QStringLiteral("zazen")), nullptr);

    card->startRename();
    field->selectAll();
    // A blank name ends editing but leaves the stored title as it was.
    QTest::keyClicks(field, QStringLiteral("   "));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(card->isEditing());
    EXPECT_EQ(stored(sit)->title, QStringLiteral("zazen"));

    // Leaving the field by the keyboard ends the rename with what was typed.
    QApplication::setActiveWindow(view.get());
    card->startRename();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("zazen at dawn"));
    // Tabbing away, not Return, must also commit what was typed.
    view->findChild<InkButton *>(QStringLiteral("daily.add"))->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_FALSE(card->isEditing());
    EXPECT_EQ(stored(sit)->title, QStringLiteral("zazen at dawn"));
}

TEST_F(DailyViewTest, BeginFromThePanel)
{
    const TodoItem sit = practice(QStringLiteral("sit"));
    build();
    DailyCard *card = view->card(QStringLiteral("sit"));
    card->openPanel();
    // Beginning selects the practice in the hub and switches the model to the timer tab.
    click(card->panel()->findChild<InkButton *>(QStringLiteral("daily.panel.begin")));
    EXPECT_EQ(card->panel(), nullptr);
    ASSERT_TRUE(rig->hub->selected());
    EXPECT_EQ(rig->hub->selected()->ref, sit.ref);
    EXPECT_EQ(model->tab(), RootTab::pomodoro);
}

// The title is the card's button: from the keyboard Space and Return open
// its panel, as a click does.
TEST_F(DailyViewTest, SpaceOrReturnOnTheTitleOpensThePanel)
{
    practice(QStringLiteral("sit"));
    build();
    // Enter is the keypad key, tested apart from Return.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        DailyCard *card = view->card(QStringLiteral("sit"));
        ASSERT_NE(card, nullptr);
        auto *title = card->findChild<QWidget *>(QStringLiteral("daily.card.title"));
        ASSERT_NE(title, nullptr);
        QApplication::setActiveWindow(view.get());
        // Focus has to sit on the title before the key reaches it; the window was activated just
        // above for that.
        title->setFocus(Qt::TabFocusReason);
        QTest::keyClick(title, key);
        QCoreApplication::processEvents();
        ASSERT_NE(card->panel(), nullptr) << QKeySequence(key).toString().toStdString();
        // The panel is closed through its window, and the deferred delete is flushed so panel() is
        // null before the next key.
        card->panel()->parentWidget()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(card->panel(), nullptr);
    }
}

// The empty shelf's two lines stay two lines in either language, at the
// window's usual width and at its narrowest: a line too long for the shelf
// broke in the middle and left its last words alone on a line.
TEST_F(DailyViewTest, TheEmptyShelfsHintKeepsItsTwoLines)
{
    for (const bool japanese : {true, false}) {
        // Each language needs a fresh view so that its texts are built in that language.
        Lang::setForTesting(japanese);
        view.reset();
        build();
        auto *hint = view->findChild<TextBlock *>(QStringLiteral("daily.empty.hint"));
        ASSERT_NE(hint, nullptr);
        for (const int width : {380, 340}) {
            view->resize(width, 640);
            QCoreApplication::processEvents();
            // The line count comes from the block's own wrapping at its content width, 380 and
            // then 340 wide.
            const QStringList lines = hint->linesAt(hint->contentsRect().width());
            EXPECT_EQ(lines.size(), 2) << (japanese ? "ja " : "en ") << width << ": " << lines.join(u'|').toStdString();
        }
    }
}

TEST_F(DailyViewTest, DayChipsPlaceThePracticeOnTodayTomorrowAndItsOtherDay)
{
    const TodoItem sit = practice(QStringLiteral("sit"));
    const QUuid id = QUuid::fromString(sit.ref.id);
    build();
    DailyCard *card = view->card(QStringLiteral("sit"));
    click(card->findChild<QWidget *>(QStringLiteral("daily.card.title")));
    PlaceDayChips *chips = card->panel()->dayChips();
    ASSERT_NE(chips, nullptr);
    // Chips are looked up by object name within the day-chip row.
    auto chip = [&](const char *name) { return chips->findChild<ChipButton *>(QLatin1String(name)); };
    // The other-day chip appears only once a day beyond today and tomorrow has been placed.
    EXPECT_FALSE(chip("tasks.place.other")->isVisibleTo(chips)) << "no other day yet";

    // A click places the practice on its day as an untimed plan, written to
    // the day notes; a second click on the lit chip takes it off again.
    const struct
    {
        const char *chip;
        QString text;
        int day;
    } cases[] = {{"tasks.place.today", QStringLiteral("今日 3/5"), 5},
                 {"tasks.place.tomorrow", QStringLiteral("明日 3/6"), 6}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chip);
        ChipButton *button = chip(c.chip);
        EXPECT_EQ(button->text(), c.text);
        click(button);
        // The day note is read at noon of the chip's day, from disk.
        const DayNote written = DayNoteStore(rig->dirs.dataDir()).note(ModelRigs::at(c.day, 12));
        ASSERT_EQ(written.plans.size(), 1);
        EXPECT_EQ(written.plans.first().taskID, id);
        // A chip places the practice without a time.
        EXPECT_FALSE(written.plans.first().timed);
        EXPECT_TRUE(button->isLit());
        EXPECT_NE(card->panel(), nullptr) << "the panel stays open";
        click(button);
        EXPECT_TRUE(DayNoteStore(rig->dirs.dataDir()).note(ModelRigs::at(c.day, 12)).plans.isEmpty());
        EXPECT_FALSE(button->isLit());
    }

    // One later day shows as a lit chip; a click takes the practice off it.
    rig->plans().placeOnDay(*rig->local.task(id), ModelRigs::at(9, 9));
    ChipButton *other = chip("tasks.place.other");
    EXPECT_TRUE(other->isVisibleTo(chips));
    EXPECT_EQ(other->text(), QStringLiteral("3/9"));
    // With only one such day, clicking its chip removes it instead of opening anything.
    click(other);
    EXPECT_TRUE(DayNoteStore(rig->dirs.dataDir()).note(ModelRigs::at(9, 12)).plans.isEmpty());
    EXPECT_FALSE(other->isVisibleTo(chips));

    // A card without a local task behind it has no day chips.
    TodoItem foreign = sit;
    // A source other than the local store means no local task stands behind the card.
    foreign.ref.source = QStringLiteral("elsewhere");
    ViewContext context;
    PracticeShelfModel::Card strange;
    strange.item = foreign;
    // A stand-alone card built from a hand-made shelf card, outside any view.
    DailyCard stranger(model->practices(), context, strange);
    stranger.show();
    stranger.openPanel();
    ASSERT_NE(stranger.panel(), nullptr);
    EXPECT_EQ(stranger.panel()->dayChips(), nullptr);
    // Asking for places on such a card opens no calendar.
    stranger.openPlaces();
    EXPECT_EQ(stranger.placePicker(), nullptr);
}

TEST_F(DailyViewTest, TheCalendarChipOpensTheMonthCalendarThatPlacesAnyDay)
{
    const TodoItem sit = practice(QStringLiteral("sit"));
    const QUuid id = QUuid::fromString(sit.ref.id);
    build();
    DailyCard *card = view->card(QStringLiteral("sit"));
    click(card->findChild<QWidget *>(QStringLiteral("daily.card.title")));
    ASSERT_NE(card->panel(), nullptr);
    click(card->panel()->dayChips()->findChild<ChipButton *>(QStringLiteral("tasks.place.calendar")));
    EXPECT_EQ(card->panel(), nullptr) << "the action panel closes first";
    PlaceCalendar *calendar = card->placePicker();
    ASSERT_NE(calendar, nullptr);
    // The calendar opens on midnight of the first day of the current month.
    EXPECT_EQ(calendar->month(), QDateTime(QDate(2025, 3, 1), QTime(0, 0))) << "the current month";

    InkButton *day = calendar->cellOf(QDate(2025, 3, 12));
    click(day);
    const DayNote written = DayNoteStore(rig->dirs.dataDir()).note(ModelRigs::at(12, 12));
    ASSERT_EQ(written.plans.size(), 1);
    EXPECT_EQ(written.plans.first().taskID, id);
    // Counted from the rig's today, the only placed day is the one clicked.
    EXPECT_EQ(rig->plans().placedDays(id, ModelRigs::at(5, 9)),
              QList<QDateTime>{QDateTime(QDate(2025, 3, 12), QTime(0, 0))});
    // Clicking the same cell again unplaces it.
    click(day);
    EXPECT_TRUE(DayNoteStore(rig->dirs.dataDir()).note(ModelRigs::at(12, 12)).plans.isEmpty());

    // Several later days: their chip opens the calendar and removes nothing.
    for (int d : {14, 20, 27})
        rig->plans().placeOnDay(*rig->local.task(id), ModelRigs::at(d, 9));
    // The calendar is still open from the clicks above; Return closes it.
    QTest::keyClick(calendar, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(card->placePicker(), nullptr) << "Return closes the calendar";
    click(card->findChild<QWidget *>(QStringLiteral("daily.card.title")));
    ASSERT_NE(card->panel(), nullptr);
    ChipButton *other = card->panel()->dayChips()->findChild<ChipButton *>(QStringLiteral("tasks.place.other"));
    // With three later days, the chip shows the first of them and counts the other two.
    EXPECT_EQ(other->text(), QStringLiteral("3/14 ほか2日"));
    // When there are several days, the chip opens the calendar instead of removing any; the count
    // stays at 3.
    click(other);
    EXPECT_EQ(card->panel(), nullptr);
    EXPECT_NE(card->placePicker(), nullptr);
    EXPECT_EQ(rig->plans().placedDays(id, ModelRigs::at(5, 9)).size(), 3);
}

TEST_F(DailyViewTest, Pictures)
{
    // The model is built first so that the practices below and the stills share it.
    model = &rig->build();
    const TodoItem sit = practice(QStringLiteral("坐禅 二十分"));
    practice(QStringLiteral("日記を一行、寝る前に書く。長く続けるための小さな約束として"));
    practice(QStringLiteral("素振り"));
    practice(QStringLiteral("髪を整える"), true);
    // One practice is marked done so the stills show a done card beside undone ones.
    rig->hub->toggleDone(sit.ref);
    using A = Kiv::Appearance;
    for (bool japanese : {true, false})
        for (A a : {A::light, A::dark})
            for (double scale : {1.0, 1.6}) {
                const StillPicture::Setting setting{a, scale, japanese, 1.0};
                // The setting is applied for this one iteration's still.
                StillPicture::Applied applied(setting);
                ViewContext context;
                context.snapshot = true;
                DailyView still(model->practices(), context);
                still.setPalette(Kiv::palette(a));
                // The window grows with the text scale: 420×560 at 1.0, and 672×896 at 1.6.
                still.resize(int(420 * scale), int(560 * scale));
                still.show();
                QCoreApplication::processEvents();
                ASSERT_TRUE(StillPicture::save(StillPicture::grab(&still, 1.0), kFolder,
                                               QStringLiteral("shelf-%1").arg(setting.tag())));
            }
    // The action panel with the day chips, placed today and on a later day.
    const std::optional<LocalTask> sitting = rig->local.task(QUuid::fromString(sit.ref.id));
    // Placed on the rig's today and on day 9, so the panel shows a lit today chip and an other-day
    // chip.
    rig->plans().placeOnDay(*sitting, ModelRigs::at(5, 9));
    rig->plans().placeOnDay(*sitting, ModelRigs::at(9, 9));
    PracticeShelfModel::Card sitCard;
    // The panel needs the shelf's own card for this practice, taken from the every-day group.
    for (const PracticeShelfModel::Card &c : model->practices().shelf().everyDay)
        if (c.item.ref == sit.ref)
            sitCard = c;
    for (bool japanese : {true, false})
        for (A a : {A::light, A::dark}) {
            const StillPicture::Setting setting{a, 1.0, japanese, 1.0};
            StillPicture::Applied applied(setting);
            ViewContext context;
            context.snapshot = true;
            DailyCardPanel panel(model->practices(), context, sitCard);
            panel.setPalette(Kiv::palette(a));
            // Without filled background the grab would leave the area behind the panel unpainted.
            panel.setAutoFillBackground(true);
            panel.adjustSize();
            panel.show();
            QCoreApplication::processEvents();
            ASSERT_TRUE(StillPicture::save(StillPicture::grab(&panel, 1.0), kFolder,
                                           QStringLiteral("panel-%1").arg(setting.tag())));
        }
    // The placements are undone before the empty-shelf still is taken.
    rig->plans().unplace(sitting->id, ModelRigs::at(5, 9));
    rig->plans().unplace(sitting->id, ModelRigs::at(9, 9));

    // The empty shelf.
    rig->local.setDaily(QUuid::fromString(sit.ref.id), false);
    // Deleting every daily item leaves the shelf empty; sit had its daily flag cleared first, so
    // it is not among them.
    for (const TodoItem &i : rig->hub->dailyItems())
        rig->hub->deleteTask(i.ref);
    StillPicture::Applied applied({A::light, 1.0, true, 1.0});
    ViewContext context;
    context.snapshot = true;
    DailyView still(model->practices(), context);
    still.resize(420, 560);
    still.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(StillPicture::save(StillPicture::grab(&still, 1.0), kFolder, QStringLiteral("shelf-empty")));
}

} // namespace

// At the largest text, in the least window and the usual one, a practice's
// panel opens within the shelf's window, and its "More" menu opens clear of
// the panel rather than over it.
TEST_F(DailyViewTest, ThePanelStaysWithinItsWindowAndItsMenuClearOfIt)
{
    practice(QStringLiteral("朝の坐禅"));
    // 1.6 is the largest scale these tests use; it is put back at the end, as TearDown also does.
    Kiv::setScale(1.6);
    for (const int width : {340, 380}) {
        SCOPED_TRACE(width);
        // A fresh view for each width, because each iteration resets it at its end.
        build();
        view->resize(width, 640);
        QCoreApplication::processEvents();
        DailyCard *card = view->card(QStringLiteral("朝の坐禅"));
        ASSERT_NE(card, nullptr);
        card->openPanel();
        QCoreApplication::processEvents();
        ASSERT_NE(card->panel(), nullptr);
        QWidget *popover = card->panel()->window();
        // The popup's window carries a margin of this size around the visible sheet, so the sheet
        // is the geometry inset by it.
        const int room = PopupPanel::room(popover);
        const QRect sheet = popover->geometry().adjusted(room, room, -room, -room);
        // The popover's geometry is in screen coordinates, so the view's rectangle is mapped to
        // global coordinates to compare them.
        const QRect window(view->mapToGlobal(QPoint(0, 0)), view->size());
        EXPECT_GE(sheet.left(), window.left());
        EXPECT_LE(sheet.right(), window.right());

        click(card->panel()->findChild<QWidget *>(QStringLiteral("daily.panel.more")));
        QMenu *menu = card->panel()->moreMenu();
        EXPECT_TRUE(menu->isVisible());
        const int menuRoom = PopupPanel::room(menu);
        // The menu's own margin is taken off too, so only its visible part is tested against the
        // sheet.
        EXPECT_FALSE(menu->geometry().adjusted(menuRoom, menuRoom, -menuRoom, -menuRoom).intersects(sheet))
            << "the menu leaves the panel in sight";
        menu->close();
        popover->close();
        // Closing both popups and dropping the view keeps anything from one width leaking into the
        // next.
        view.reset();
    }
    Kiv::setScale(1.0);
}
