/*
 * Drives the day page through DayFixture and checks what it shows and what it stores. build()
 * makes the view, find() and click() reach its children by object name, settle() lets queued work
 * run, and rig holds the clock, stores, calendars and settings the page reads. Each test acts by
 * mouse, keys, drops or direct calls, then compares the widgets with the stores and, where it
 * matters, the files they write. Several tests change process-wide state, such as the language,
 * the default locale or the text scale, before building the view.
 */
#include "DayFixture.h"

#include "sources/CalendarService.h"
#include "stores/DayNoteStore.h"
#include "stores/SessionStore.h"
#include "views/day/DayItem.h"
#include "views/day/DeedItem.h"
#include "views/day/PlanItem.h"
#include "views/ink/PopupPanel.h"
#include "views/ink/TextBlock.h"
#include "views/ink/WrappingButton.h"
#include "views/reading/SanshinNote.h"
#include "core/Isshin.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

namespace {

// Adds one reader to the fixture: the text of the page heading, found by its object name.
struct DayViewTest : DayFixture
{
    QString title() const { return find<TextBlock>(QStringLiteral("day.title"))->text(); }
};

TEST_F(DayViewTest, ArrowsKeysAndTodayStepThroughDays)
{
    // The view opens on the clock's day, the 5th, so the keys hint shows and the Today button
    // stays hidden.
    build();
    EXPECT_EQ(title(), QStringLiteral("3月5日(水)"));
    EXPECT_TRUE(find(QStringLiteral("day.keysHint"))->isVisible());
    EXPECT_FALSE(find(QStringLiteral("day.today"))->isVisible());

    // Leaving today swaps the two: Today appears and the keys hint goes.
    click(QStringLiteral("day.previous"));
    EXPECT_EQ(view->day(), QDate(2025, 3, 4));
    EXPECT_TRUE(find(QStringLiteral("day.today"))->isVisible());
    EXPECT_FALSE(find(QStringLiteral("day.keysHint"))->isVisible());

    // The arrows act only while the scroll area holds the keyboard; two Rights from the 4th land
    // on the 6th.
    view->scrollArea()->setFocus();
    QTest::keyClick(view->scrollArea(), Qt::Key_Right);
    QTest::keyClick(view->scrollArea(), Qt::Key_Right);
    settle();
    EXPECT_EQ(view->day(), QDate(2025, 3, 6));
    QTest::keyClick(view->scrollArea(), Qt::Key_Left);
    EXPECT_EQ(view->day(), QDate(2025, 3, 5));
    // Next goes from the 5th to the 6th, and Today brings it back to the clock's day.
    click(QStringLiteral("day.next"));
    click(QStringLiteral("day.today"));
    EXPECT_EQ(view->day(), QDate(2025, 3, 5));
    EXPECT_FALSE(fileExists(DayNoteStore::fileName)) << "browsing days writes nothing";

    // The arrow buttons carry spoken names for screen readers.
    EXPECT_EQ(find<InkButton>(QStringLiteral("day.previous"))->accessibleName(), QStringLiteral("前の日へ"));
    EXPECT_EQ(find<InkButton>(QStringLiteral("day.next"))->accessibleName(), QStringLiteral("次の日へ"));
}

TEST_F(DayViewTest, EnglishTitleWhateverTheSystemLocale)
{
    // English is forced while the default locale is Japanese, so the title must follow the app's
    // language, not the locale.
    Lang::setForTesting(false);
    QLocale::setDefault(QLocale(QStringLiteral("ja_JP")));
    build();
    EXPECT_EQ(title(), QStringLiteral("Wed, Mar 5"));
    // The default locale is put back so later tests format dates as before.
    QLocale::setDefault(QLocale::c());
}

// The line of the mind opens the footer's note, for the mind of the shown
// day (not today's), 320 × the text scale wide, below its line; anywhere
// on the row opens it, and the note's button closes it and asks for the
// glossary once.
TEST_F(DayViewTest, TheMindLineOpensTheThreeMindsNoteOfTheShownDay)
{
    rig->settings.setTextScale(1.5); // the model takes the scale from the settings
    // 620 is the page width; the note's expected width is checked against it below.
    build(620);
    ASSERT_EQ(Kiv::scale(), 1.5);
    // The note must follow the shown day, so the test moves one day away from the clock's day
    // first.
    click(QStringLiteral("day.previous"));
    // If both days had the same mind, the check below could not tell the shown day from today.
    ASSERT_NE(Isshin::of(QDate(2025, 3, 4)), Isshin::of(QDate(2025, 3, 5))) << "the days differ in their mind";
    auto *line = find<InkButton>(QStringLiteral("day.mind"));
    click(line);
    SanshinNotePresenter *presenter = view->mindNote();
    ASSERT_NE(presenter, nullptr);
    ASSERT_TRUE(presenter->isOpen());
    SanshinNote *note = presenter->note();
    ASSERT_NE(note, nullptr);
    const Isshin shownDay = Isshin::of(QDate(2025, 3, 4));
    EXPECT_EQ(find(QStringLiteral("sanshin.name"), note)->accessibleName(),
              shownDay.name() + QLatin1Char(' ') + shownDay.reading());
    EXPECT_EQ(find<TextBlock>(QStringLiteral("sanshin.line"), note)->text(), shownDay.line());
    // 320 × 1.5 = 480.
    EXPECT_EQ(note->width(), 480);
    EXPECT_NE(note->findChild<TextBlock *>(QStringLiteral("sanshin.detail")), nullptr) << "the whole note";
    QWidget *row = find(QStringLiteral("day.mindLine"));
    // The bottom edge of the mind row, in screen coordinates, is where the note should hang from.
    const QPoint under = row->mapToGlobal(QPoint(0, row->height()));
    // The popover's sheet, inside the room a see-through window keeps for its shadow.
    const int sheetTop = note->window()->y() + PopupPanel::room(note->window());
    // The sheet may sit up to 1 px above the row's edge and must start less than 24 px below it.
    EXPECT_GE(sheetTop, under.y() - 1) << "below its line";
    EXPECT_LT(sheetTop, under.y() + 24);

    // The spy counts glossary requests from here on, so exactly one is expected after the button.
    QSignalSpy glossary(model, &AppModel::glossaryAsked);
    QTest::mouseClick(note->glossaryButton(), Qt::LeftButton, {}, note->glossaryButton()->rect().center());
    settle();
    EXPECT_FALSE(presenter->isOpen());
    EXPECT_EQ(glossary.count(), 1);

    // The row's own room past the line opens it too.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 4, row->height() / 2));
    settle();
    EXPECT_TRUE(presenter->isOpen());
    // The note is closed so it does not outlive the test.
    presenter->close();
}

TEST_F(DayViewTest, CardsSaveWhatIsTypedIntoTheShownDay)
{
    build();
    click(QStringLiteral("day.previous"));
    auto *morning = find<DayCard>(QStringLiteral("day.morning"));
    // Clicking gives the field the keyboard before typing.
    click(morning->field());
    QTest::keyClicks(morning->field(), QStringLiteral("walk "));
    // The stored intention is trimmed to "walk" and goes to the 4th only, while the 5th stays
    // empty.
    EXPECT_EQ(rig->days.note(QDateTime(QDate(2025, 3, 4), QTime(9, 0))).intention, QStringLiteral("walk"));
    EXPECT_TRUE(rig->days.note(QDateTime(QDate(2025, 3, 5), QTime(9, 0))).intention.isEmpty());
    EXPECT_EQ(morning->text(), QStringLiteral("walk ")) << "the screen keeps what was typed";
    // The note file holds a single entry, for the shown day.
    const QJsonArray stored = file(DayNoteStore::fileName);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].toObject()[QStringLiteral("day")].toString(), QStringLiteral("2025-03-04"));

    // A reload while typing (the program becoming active) keeps the text.
    rig->days.setIntention(QStringLiteral("synced"), QDateTime(QDate(2025, 3, 4), QTime(9, 0)));
    view->setDay(view->day());
    EXPECT_EQ(morning->text(), QStringLiteral("walk "));

    // A pasted line break is dropped and ends the entry.
    QApplication::clipboard()->setText(QStringLiteral("a\nb"));
    morning->field()->selectAll();
    QTest::keySequence(morning->field(), QKeySequence::Paste);
    settle();
    EXPECT_EQ(morning->text(), QStringLiteral("ab"));
    EXPECT_FALSE(morning->field()->hasFocus());
    EXPECT_EQ(rig->days.note(QDateTime(QDate(2025, 3, 4), QTime(9, 0))).intention, QStringLiteral("ab"));

    // Return hands the keys back to the page.
    auto *evening = find<DayCard>(QStringLiteral("day.evening"));
    click(evening->field());
    // Spaces alone store nothing.
    QTest::keyClicks(evening->field(), QStringLiteral("   "));
    EXPECT_TRUE(rig->days.note(QDateTime(QDate(2025, 3, 4), QTime(9, 0))).reflection.isEmpty());
    // Return moves focus to the scroll area, which is why the Right key that follows steps the
    // day.
    QTest::keyClick(evening->field(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(view->scrollArea()->hasFocus());
    QTest::keyClick(view->scrollArea(), Qt::Key_Right);
    EXPECT_EQ(view->day(), QDate(2025, 3, 5));
    EXPECT_TRUE(evening->text().isEmpty()) << "another day shows its own lines";
}

TEST_F(DayViewTest, TheTickRereadsAfterFiveMinutesAndBuildsOnlyWhatChanged)
{
    build();
    // The baseline read stamp and build count, against which each clock step is measured.
    const QDateTime read = view->lastRead();
    const int builds = view->builds();
    // One minute on: now follows the clock, nothing is reread, and only the now line is rebuilt.
    rig->clock.advance(60 * 1000);
    settle();
    EXPECT_EQ(view->now(), rig->clock.now());
    EXPECT_EQ(view->lastRead(), read);
    EXPECT_EQ(view->builds(), builds + 1) << "the now line moved a minute";

    // 60 + 239 = 299 s since the read, still short of a reread.
    rig->clock.advance(239 * 1000);
    settle();
    EXPECT_EQ(view->lastRead(), read) << "299 s: only now advances";
    // 299 + 61 = 360 s, yet the read stamp is exactly 300 s on, not 360 s.
    rig->clock.advance(61 * 1000);
    settle();
    EXPECT_EQ(view->lastRead(), read.addSecs(300)) << "the tick 300 s after the last read gathers again";

    // A calendar change that the day does not show builds nothing.
    view->setDay(QDate(2025, 3, 7));
    settle();
    // The build count after moving to the 7th, before any calendar change.
    const int quiet = view->builds();
    // An event on the 20th falls outside the shown day and must not rebuild the page.
    addEvent(QStringLiteral("Elsewhere"), QDateTime(QDate(2025, 3, 20), QTime(9, 0)), 30);
    settle();
    EXPECT_EQ(view->builds(), quiet);
    // An event on the shown day rebuilds once and lands in the 9 o'clock row.
    addEvent(QStringLiteral("Dentist"), QDateTime(QDate(2025, 3, 7), QTime(9, 0)), 30);
    settle();
    EXPECT_EQ(view->builds(), quiet + 1);
    ASSERT_EQ(view->events().size(), 1);
    ASSERT_EQ(row(9)->model().events.size(), 1);
}

TEST_F(DayViewTest, HiddenOrGoneThePageLeavesItsModelStill)
{
    build();
    DayPageModel &page = model->dayPage();
    EXPECT_TRUE(page.isInSight());
    // The hidden pass runs first, because the gone pass destroys the view.
    for (bool gone : {false, true}) {
        if (gone) {
            view->show(); // in sight again, then destroyed
            settle();
            ASSERT_TRUE(page.isInSight());
            view.reset();
        } else {
            view->hide();
        }
        EXPECT_FALSE(page.isInSight());
        const QDateTime before = page.now();
        // With the page out of sight, a minute's tick must leave the model's now untouched.
        rig->clock.advance(60 * 1000);
        settle();
        EXPECT_EQ(page.now(), before) << (gone ? "gone" : "hidden");
    }
}

TEST_F(DayViewTest, AnEventNamesItsCalendarAndItsMetaLineWrapsRatherThanLoseIt)
{
    build();
    // A 30-minute event at 9:00 on the shown day, from the fixture's calendar.
    addEvent(QStringLiteral("Dentist"), QDateTime(view->day(), QTime(9, 0)), 30);
    settle();
    DayItem *event = row(9)->findChild<DayItem *>(QStringLiteral("day.event"));
    ASSERT_NE(event, nullptr);
    // The meta line joins kind, time, length and calendar name with ideographic spaces.
    EXPECT_EQ(event->meta(), QStringLiteral("予定　9:00　30分　Rounds")) << "a plan would name its kind instead";
    // The height at a generous width is the baseline for the narrow case.
    const int wide = event->heightForWidth(1000);
    EXPECT_EQ(event->metaLinesAt(1000), QStringList{event->meta()});
    // Narrow, the line wraps and the item grows: the calendar's name stays.
    const QStringList narrow = event->metaLinesAt(70);
    EXPECT_GT(narrow.size(), 1);
    EXPECT_TRUE(narrow.last().endsWith(QStringLiteral("Rounds"))) << narrow.join(u'/').toStdString();
    // Joined back together without the ideographic spaces, the lines hold every character of the
    // meta line.
    EXPECT_EQ(narrow.join(QString()).remove(u'　'), QString(event->meta()).remove(u'　'));
    EXPECT_GT(event->heightForWidth(70), wide);
}

// The hour before now stands at the middle of the page as it is finally
// laid out, also in the window's own width at the largest text scale with
// a morning line that wraps and tasks placed on the day without a time.
TEST_F(DayViewTest, TodayScrollsToTheHourBeforeNow)
{
    // One layout to check: page width, text scale, the morning intention (possibly long enough to
    // wrap) and how many day-only tasks to place.
    struct Case
    {
        int width;
        double scale;
        QString intention;
        int dayOnly;
    };
    const QList<Case> cases = {
        {480, 1.0, QString(), 0},
        {380, 1.6, QStringLiteral("Finish the second chapter and send the proofs to the printer before noon"), 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        // The scale must be set before the view is built, since layout reads it then.
        Kiv::setScale(c.scale);
        // The model is made only once; it has to exist before the stores are filled for the view.
        if (!model)
            model = &rig->build();
        rig->days.setIntention(c.intention, rig->clock.now());
        // Each task is added to the local store and placed on today without a time.
        for (int i = 0; i < c.dayOnly; ++i)
            rig->plans().placeOnDay(*rig->local.add(QStringLiteral("Letters %1").arg(i)), rig->clock.now());
        build(c.width);
        settle();
        QScrollArea *scroll = view->scrollArea();
        // The middle of row 13, the hour before now, in the scrolled widget's coordinates.
        const int y = row(13)->mapTo(scroll->widget(), QPoint(0, row(13)->height() / 2)).y();
        // The scroll value should put that middle at the viewport's middle, within 2 px.
        EXPECT_NEAR(scroll->verticalScrollBar()->value(), y - scroll->viewport()->height() / 2, 2);
        EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
        // The view is dropped so the next case builds a new one at its own width and scale.
        view.reset();
    }
}

TEST_F(DayViewTest, ABannerOnSweepDays)
{
    // The clock is moved to the 4th at 9:00, a day the page treats as a sweep day.
    rig->clock.setNow(QDateTime(QDate(2025, 3, 4), QTime(9, 0)));
    build();
    auto *banner = find<InkButton>(QStringLiteral("day.sweepBanner"));
    ASSERT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->text(), QStringLiteral("四九日です。四九日をしませんか"));
    EXPECT_EQ(banner->accessibleName(), QStringLiteral("四九日を始める"));
    click(QStringLiteral("day.previous"));
    // On the 3rd the banner is hidden, even though the same widget remains.
    EXPECT_FALSE(banner->isVisible()) << "never on another day";
    click(QStringLiteral("day.today"));
    // Back on the sweep day, the banner starts a sweep in the model.
    click(banner);
    EXPECT_TRUE(model->sweep().sweeping());
}

// The banner's question is read whole at every text size and in the least
// window, in both languages: it wraps where the page is narrow, within the
// page's margins, and is drawn in the height it is given.
TEST_F(DayViewTest, TheBannersQuestionReadsWholeAtEveryTextSize)
{
    rig->clock.setNow(QDateTime(QDate(2025, 3, 4), QTime(9, 0)));
    // 2 languages × 5 scales × 3 widths = 30 builds, each traced by its settings.
    for (const bool japanese : {false, true})
        for (const double scale : {1.0, 1.15, 1.3, 1.5, 1.6})
            for (const int width : {340, 380, 480}) {
                SCOPED_TRACE(testing::Message() << (japanese ? "ja " : "en ") << scale << " " << width);
                Lang::setForTesting(japanese);
                Kiv::setScale(scale);
                // Each combination builds a new view, so no layout is left over from the previous
                // one.
                view.reset();
                build(width);
                auto *banner = find<WrappingButton>(QStringLiteral("day.sweepBanner"));
                ASSERT_TRUE(banner && banner->isVisible());
                const QMarginsF &pad = banner->look().padding;
                // Lines are wrapped at the banner's inner width: its width minus left and right
                // padding.
                const QStringList lines = banner->linesAt(banner->width() - pad.left() - pad.right());
                // Wrapping may drop spaces but no other character.
                EXPECT_EQ(lines.join(QString()).remove(QLatin1Char(' ')),
                          QString(banner->text()).remove(QLatin1Char(' ')));
                const QFontMetricsF metrics(banner->look().font);
                // Each line fits the inner width, with 1 px allowed for rounding.
                for (const QString &line : lines)
                    EXPECT_LE(metrics.horizontalAdvance(line), banner->width() - pad.left() - pad.right() + 1)
                        << line.toStdString();
                // The banner is at least as tall as its lines plus vertical padding, again with 1
                // px allowed.
                EXPECT_GE(banner->height() + 1,
                          double(lines.size()) * Kiv::lineHeight(banner->look().font) + pad.top() + pad.bottom());
                const QRect frame(banner->mapTo(view.get(), QPoint(0, 0)), banner->size());
                // 16 px is the page margin the banner must keep from the right edge.
                EXPECT_LE(frame.right(), view->width() - 16) << "inside the page's margin";
                // The mark before it keeps the width of its word.
                auto *mark = banner->parentWidget()->findChild<TextBlock *>();
                ASSERT_TRUE(mark);
                EXPECT_GE(mark->width(), mark->sizeHint().width()) << mark->text().toStdString();
            }
    // The language goes back to its default for the tests that follow.
    Lang::setForTesting(std::nullopt);
}

TEST_F(DayViewTest, PlacingADeedInAnEndedHour)
{
    build();
    // 14:20 on a narrow page: the 13 o'clock row has ended, so a deed.
    click(QStringLiteral("day.opening"), row(13));
    // QPointer, because placing may delete the sheet and the check below has to see that.
    QPointer<QDialog> picker = sheet();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->objectName(), QStringLiteral("day.placePicker"));
    auto *draft = find<QLineEdit>(QStringLiteral("place.draft"), picker);
    click(draft);
    QTest::keyClicks(draft, QStringLiteral("letters"));
    QTest::keyClick(draft, Qt::Key_Return);
    settle();
    // Either gone or hidden counts as closed.
    EXPECT_TRUE(!picker || !picker->isVisible()) << "placing closes the picker";
    const QList<SessionRecord> records = rig->store.records();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].title, QStringLiteral("letters"));
    // The deed takes the row's hour from 13:00 and lasts 30 minutes.
    EXPECT_EQ(records[0].start, QDateTime(QDate(2025, 3, 5), QTime(13, 0)));
    EXPECT_EQ(records[0].end, QDateTime(QDate(2025, 3, 5), QTime(13, 30)));
    // A deed typed in the picker is recorded as manual.
    EXPECT_EQ(records[0].manual, true);
    EXPECT_TRUE(rig->local.tasks().isEmpty()) << "a typed deed adds no task";
    // The session file holds the one new record.
    EXPECT_EQ(file(SessionStore::fileName).size(), 1);
    ASSERT_EQ(row(13)->model().deeds.size(), 1);
    EXPECT_NE(row(13)->findChild<DeedItem *>(QStringLiteral("day.deed")), nullptr);

    // The 14 o'clock row has not ended: a plan.
    click(QStringLiteral("day.opening"), row(15));
    picker = sheet();
    ASSERT_NE(picker, nullptr);
    // Cancelling here writes no second record.
    click(QStringLiteral("place.cancel"), picker);
    EXPECT_EQ(rig->store.records().size(), 1);
}

TEST_F(DayViewTest, PlacingAPlanFromTheTaskList)
{
    // A task due on the shown day at 18:00 is offered in the picker's list.
    const LocalTask task = *rig->local.add(QStringLiteral("Letters"), QDateTime(QDate(2025, 3, 5), QTime(18, 0)));
    build();
    // The opening in row 16 starts at 16:00, which is 960 minutes.
    click(QStringLiteral("day.opening"), row(16));
    QDialog *picker = sheet();
    ASSERT_NE(picker, nullptr);
    // The 60-minute chip sets the length before the task is chosen.
    click(QStringLiteral("place.chip60"), picker);
    click(QStringLiteral("place.task"), picker);
    const QList<DayPlan> plans = rig->days.note(day()).plans;
    ASSERT_EQ(plans.size(), 1);
    EXPECT_EQ(plans[0].taskID, task.id);
    EXPECT_EQ(plans[0].startMinutes, 960);
    EXPECT_EQ(plans[0].minutes, 60);
    EXPECT_TRUE(plans[0].timed);
    // A timed plan also gets a calendar event, whose id is kept on the plan.
    EXPECT_TRUE(plans[0].eventID) << "a timed plan is written as an event";
    settle();
    EXPECT_NE(row(16)->findChild<PlanItem *>(QStringLiteral("day.plan")), nullptr);
}

TEST_F(DayViewTest, PlanEditorOkCancelRemove)
{
    build();
    DayPlan plan;
    plan.title = QStringLiteral("Sit");
    // 600 minutes is 10:00, so the plan shows in row 10.
    plan.startMinutes = 600;
    plan.minutes = 30;
    rig->plans().placePlan(plan, day());
    settle();
    auto *item = row(10)->findChild<PlanItem *>(QStringLiteral("day.plan"));
    ASSERT_NE(item, nullptr);
    // Clicking the plan opens its actions, where Edit is found.
    click(item);
    ASSERT_NE(item->actions(), nullptr);
    click(QStringLiteral("day.plan.edit"), item->actions());
    QDialog *editor = sheet();
    ASSERT_NE(editor, nullptr);
    // The start is moved one step, then Cancel should leave the stored plan untouched.
    click(QStringLiteral("planEditor.startForward"), editor);
    click(QStringLiteral("day.planEditor.cancel"), editor);
    EXPECT_EQ(rig->days.note(day()).plans[0].startMinutes, 600) << "Cancel applies nothing";

    // The editor can be opened directly with a stored plan; one step forward plus OK moves 600 to
    // 615.
    view->openPlanEditor(rig->days.note(day()).plans[0]);
    editor = sheet();
    click(QStringLiteral("planEditor.startForward"), editor);
    click(QStringLiteral("day.planEditor.ok"), editor);
    ASSERT_EQ(rig->days.note(day()).plans.size(), 1);
    EXPECT_EQ(rig->days.note(day()).plans[0].startMinutes, 615);

    // Remove deletes the plan from the day note.
    view->openPlanEditor(rig->days.note(day()).plans[0]);
    click(QStringLiteral("day.planEditor.remove"), sheet());
    EXPECT_TRUE(rig->days.note(day()).plans.isEmpty());
}

// "Change time" by keyboard: once OK has moved the plan, the keyboard is
// on the plan where it now stands (its new time read out with it), not on
// the page; the arrows still step the days from there. A plan that had no
// time, given one, is the same.
TEST_F(DayViewTest, ChangeTimesOkLeavesTheKeyboardOnThePlanWhereItNowStands)
{
    build();
    // The window must be active for focus checks to see real keyboard focus.
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    for (const bool timed : {true, false}) {
        SCOPED_TRACE(timed ? "a timed plan" : "a plan without a time");
        DayPlan plan;
        plan.title = timed ? QStringLiteral("Sit") : QStringLiteral("Letters");
        // An untimed plan has no start; the editor gives it one.
        plan.startMinutes = timed ? 600 : 0;
        plan.minutes = 30;
        plan.timed = timed;
        rig->plans().placePlan(plan, day());
        settle();
        QWidget *opener = nullptr;
        if (timed) {
            auto *item = row(10)->findChild<PlanItem *>(QStringLiteral("day.plan"));
            ASSERT_NE(item, nullptr);
            // Space on a focused plan opens its actions, as a click would.
            item->setFocus(Qt::TabFocusReason);
            QTest::keyClick(item, Qt::Key_Space);
            settle();
            ASSERT_NE(item->actions(), nullptr);
            opener = find(QStringLiteral("day.plan.edit"), item->actions());
        } else {
            // An untimed plan has no row item; its set-time button sits elsewhere on the page.
            opener = find(QStringLiteral("day.untimedPlan.setTime"));
        }
        ASSERT_NE(opener, nullptr);
        opener->setFocus(Qt::TabFocusReason);
        QTest::keyClick(opener, Qt::Key_Return);
        settle();
        QDialog *editor = sheet();
        ASSERT_NE(editor, nullptr);
        click(QStringLiteral("planEditor.startForward"), editor);
        QWidget *ok = find(QStringLiteral("day.planEditor.ok"), editor);
        ok->setFocus(Qt::TabFocusReason);
        // OK is pressed by keyboard, so focus moves on from a widget that is about to close.
        QTest::keyClick(ok, Qt::Key_Return);
        settle();
        // The sheet took activation; the page window is activated again before focus is read.
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        settle();

        DayPlan moved;
        // The plan is matched by title, because both passes leave their plans on the same day.
        for (const DayPlan &p : rig->days.note(day()).plans)
            if (p.title == plan.title)
                moved = p;
        // After OK the untimed plan has become timed too.
        ASSERT_TRUE(moved.timed);
        auto *focus = qobject_cast<PlanItem *>(QApplication::focusWidget());
        ASSERT_NE(focus, nullptr) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                                  : QStringLiteral("(none)"))
                                         .toStdString();
        // Focus sits on the item of the moved plan, showing its new start.
        EXPECT_EQ(focus->plan().id, moved.id);
        EXPECT_EQ(focus->plan().startMinutes, moved.startMinutes);
        EXPECT_TRUE(focus->isVisible());
        const QDate shown = view->day();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        EXPECT_EQ(view->day(), shown.addDays(1)) << "the arrows step the days";
        // Stepping back keeps both passes on the same day.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        settle();
    }
}

TEST_F(DayViewTest, DeedEditorSavesOnReturnAndRemoves)
{
    build();
    // A 30-minute deed at 540 minutes, 9:00, shows in row 9.
    const SessionRecord deed = rig->plans().writeDeed(QStringLiteral("walk"), 540, 30, day());
    settle();
    auto *item = row(9)->findChild<DeedItem *>(QStringLiteral("day.deed"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->toolTip(), QStringLiteral("押すと、直す・消す"));
    click(item);
    QDialog *editor = sheet();
    ASSERT_NE(editor, nullptr);
    auto *title = find<QLineEdit>(QStringLiteral("day.deedEditor.title"), editor);
    // Selecting all makes "run" replace "walk".
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("run"));
    // The 60-minute chip makes the deed last 3600 s.
    click(QStringLiteral("deedEditor.chip60"), editor);
    // Return in the title field saves and closes the editor.
    QTest::keyClick(title, Qt::Key_Return);
    settle();
    SessionRecord s = *rig->store.liveRecord(deed.id);
    EXPECT_EQ(s.title, QStringLiteral("run"));
    EXPECT_EQ(s.start.secsTo(s.end), 3600);

    // The deed is reopened directly from the page's list of deeds.
    view->openDeedEditor(view->deeds().first());
    click(QStringLiteral("deedEditor.startForward"), sheet());
    click(QStringLiteral("day.deedEditor.cancel"), sheet());
    // After Cancel the record matches the saved one in every field.
    EXPECT_EQ(*rig->store.liveRecord(deed.id), s) << "Cancel leaves the deed as it was";

    view->openDeedEditor(view->deeds().first());
    click(QStringLiteral("day.deedEditor.remove"), sheet());
    // Removal leaves no live record, and the row's model empties after settling.
    EXPECT_FALSE(rig->store.liveRecord(deed.id));
    settle();
    EXPECT_TRUE(row(9)->model().deeds.isEmpty());
}

TEST_F(DayViewTest, ARoundAsksBeforeItIsDeleted)
{
    SessionRecord round;
    round.id = QUuid::createUuid();
    round.title = QStringLiteral("round");
    // A completed 25-minute round starting at 9:00:12, so it shows in row 9.
    round.start = QDateTime(QDate(2025, 3, 5), QTime(9, 0, 12));
    round.end = round.start.addSecs(1500);
    round.completed = true;
    rig->store.append(round);
    build();
    auto *item = row(9)->findChild<DeedItem *>(QStringLiteral("day.deed"));
    ASSERT_NE(item, nullptr);
    // Clicking a round asks about removal instead of opening the deed editor.
    click(item);
    QDialog *ask = sheet();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->objectName(), QStringLiteral("day.removeDeed"));
    click(QStringLiteral("day.removeDeed.cancel"), ask);
    // Cancel keeps the round; the second click and Remove delete it.
    EXPECT_TRUE(rig->store.liveRecord(round.id));
    click(item);
    click(QStringLiteral("day.removeDeed.remove"), sheet());
    EXPECT_FALSE(rig->store.liveRecord(round.id));
}

TEST_F(DayViewTest, DroppingAPlanMovesItAndItsEvent)
{
    build();
    DayPlan plan;
    plan.title = QStringLiteral("Sit");
    plan.startMinutes = 600;
    plan.minutes = 45;
    rig->plans().placePlan(plan, day());
    settle();
    // The plan's first event id, to check that the move replaces it.
    const QString oldEvent = *rig->days.note(day()).plans[0].eventID;

    // The drop is sent only if the enter event is accepted; the result tells whether it was.
    auto drop = [&](SlotRow *target, const QString &text) {
        QMimeData mime;
        mime.setText(text);
        QDragEnterEvent enter(QPoint(40, 5), Qt::MoveAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &enter);
        const bool accepted = enter.isAccepted();
        if (accepted) {
            QDropEvent dropped(QPointF(40, 5), Qt::MoveAction, &mime, Qt::LeftButton, {});
            QCoreApplication::sendEvent(target, &dropped);
        }
        settle();
        return accepted;
    };
    // Text that is not a plan id is refused, and the plan stays at 600.
    EXPECT_FALSE(drop(row(12), QStringLiteral("just text"))) << "foreign drops are refused";
    EXPECT_EQ(rig->days.note(day()).plans[0].startMinutes, 600);
    // Dropping the plan's id on row 16 moves it to 960 and keeps its 45 minutes.
    EXPECT_TRUE(drop(row(16), plan.id.toString(QUuid::WithoutBraces)));
    const DayPlan moved = rig->days.note(day()).plans[0];
    EXPECT_EQ(moved.startMinutes, 960);
    EXPECT_EQ(moved.minutes, 45);
    ASSERT_TRUE(moved.eventID);
    // The old event is gone; the new one starts at 16:00 on the day.
    EXPECT_FALSE(rig->calendars.eventWithId(oldEvent));
    EXPECT_EQ(rig->calendars.eventWithId(*moved.eventID)->start, QDateTime(QDate(2025, 3, 5), QTime(16, 0)));
}

TEST_F(DayViewTest, WidePagesOfferAPlanAndADeedInEveryFreeHalf)
{
    // At 519 px the page is narrow and each free hour has one opening.
    build(519);
    EXPECT_FALSE(view->line()->wide());
    EXPECT_NE(row(16)->findChild<QWidget *>(QStringLiteral("day.opening")), nullptr);
    // At 600 px the page is wide: row 16 loses its single opening and gains two plan openings, one
    // per half.
    view->resize(600, 800);
    settle();
    ASSERT_TRUE(view->line()->wide());
    EXPECT_EQ(row(16)->findChild<QWidget *>(QStringLiteral("day.opening")), nullptr);
    EXPECT_EQ(row(16)->findChildren<QWidget *>(QStringLiteral("day.openingPlan")).size(), 2);
    // On a past day the left column still places a plan.
    click(QStringLiteral("day.previous"));
    // The 9 o'clock hour of the day before has ended, yet its plan opening still opens the picker
    // in plan mode.
    click(row(9)->findChild<QWidget *>(QStringLiteral("day.openingPlan")));
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(find<QWidget>(QStringLiteral("place.timing"), sheet())->isVisible(), true) << "plan mode";
}

TEST_F(DayViewTest, StillPicturesTakeNoDrops)
{
    // A still picture is built without a scroll area, and none of its 24 hour rows accepts drops.
    build(480, true);
    EXPECT_EQ(view->scrollArea(), nullptr);
    for (int h = 0; h < 24; ++h)
        EXPECT_FALSE(row(h)->acceptDrops());
}

} // namespace

// When a sheet closes, the arrow keys step the days again: the keyboard is
// back in the page's scroll area, also when the deed that opened the editor
// was drawn anew while the sheet was up.
TEST_F(DayViewTest, AClosedSheetGivesTheKeysBackToThePage)
{
    build();
    rig->plans().writeDeed(QStringLiteral("walk"), 540, 30, day());
    settle();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    // Both endings of the editor must hand the keys back.
    for (const char *end : {"day.deedEditor.ok", "day.deedEditor.cancel"}) {
        SCOPED_TRACE(end);
        auto *item = row(9)->findChild<DeedItem *>(QStringLiteral("day.deed"));
        ASSERT_NE(item, nullptr);
        click(item);
        QDialog *editor = sheet();
        ASSERT_NE(editor, nullptr);
        // Typing a character changes the title, so OK has something to save.
        QTest::keyClicks(find<QLineEdit>(QStringLiteral("day.deedEditor.title"), editor), QStringLiteral("!"));
        click(QString::fromLatin1(end), editor);
        settle();
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        settle();
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // Focus may be the scroll area itself or any widget inside it.
        EXPECT_TRUE(focus == view->scrollArea() || view->scrollArea()->isAncestorOf(focus))
            << focus->objectName().toStdString();
        const QDate shown = view->day();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        EXPECT_EQ(view->day(), shown.addDays(1));
        // Stepping back keeps the deed in row 9 for the next pass.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    }
}
