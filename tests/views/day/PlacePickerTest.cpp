/*
 * Exercises the place picker, the sheet the day page opens at a free gap in its timeline. The
 * fixture opens it through the view and keeps it in a QPointer, because placing can close and
 * delete it; titles() reads the visible buttons of one object name, and type() writes a title in
 * the draft field and presses Return. Tests then check what the picker wrote to the local tasks,
 * the day note's plans and the session records, and how the sheet names itself, takes focus, folds
 * its list and fits in its window.
 */
#include "DayFixture.h"
#include "views/ManualMotion.h"

#include "stores/DayNoteStore.h"
#include "stores/LocalTaskStore.h"
#include "views/day/PlacePicker.h"
#include "views/ink/SegmentedControl.h"
#include "views/ink/SheetFit.h"
#include "views/ink/TextBlock.h"

#include <QAccessible>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QPointer>
#include <functional>

namespace {

// Adds to the fixture a handle on the open picker and helpers to read its lists and type titles.
struct PlacePickerTest : DayFixture
{
    // Goes null when the sheet is deleted, so checks after a close read null rather than a
    // dangling pointer.
    QPointer<QDialog> picker;

    // The gap is given as start minutes and length; asDeed opens it in deed mode instead of plan
    // mode.
    void open(DayLine::Opening gap, bool asDeed)
    {
        view->openPicker(gap, asDeed);
        picker = sheet();
        ASSERT_NE(picker.data(), nullptr);
        settle();
    }
    QStringList titles(const QString &name) const
    {
        QStringList out;
        for (QAbstractButton *b : picker->findChildren<QAbstractButton *>(name))
            if (b->isVisibleTo(picker))
                out << b->text();
        return out;
    }
    void type(const QString &text)
    {
        auto *draft = find<QLineEdit>(QStringLiteral("place.draft"), picker);
        click(draft);
        QTest::keyClicks(draft, text);
        QTest::keyClick(draft, Qt::Key_Return);
        settle();
    }
};

TEST_F(PlacePickerTest, ATypedTitleBecomesATaskAndItsPlan)
{
    build();
    open({16 * 60, 120}, false);
    // Only whitespace is typed: nothing is placed, the sheet stays open and the place button is
    // disabled.
    type(QStringLiteral("  \t "));
    EXPECT_TRUE(picker && picker->isVisible()) << "a blank title places nothing";
    EXPECT_FALSE(find<QAbstractButton>(QStringLiteral("place.placeDraft"), picker)->isEnabled());
    // The blank text is cleared so the real title is not appended to it.
    find<QLineEdit>(QStringLiteral("place.draft"), picker)->clear();
    type(QStringLiteral("Write to Ann"));
    // A typed title creates a task, and a plan for it at the gap start, 16:00 (960 minutes), for
    // 30 minutes.
    ASSERT_EQ(rig->local.tasks().size(), 1);
    const LocalTask task = rig->local.tasks().first();
    const QList<DayPlan> plans = rig->days.note(day()).plans;
    ASSERT_EQ(plans.size(), 1);
    EXPECT_EQ(plans[0].taskID, task.id);
    EXPECT_EQ(plans[0].startMinutes, 960);
    EXPECT_EQ(plans[0].minutes, 30);
    EXPECT_TRUE(plans[0].timed);
    EXPECT_FALSE(plans[0].isDaily);
}

TEST_F(PlacePickerTest, DayOnlyPlansAndDailyPractices)
{
    // One undated task, one task dated for the 9th, and one daily practice.
    const LocalTask undated = *rig->local.add(QStringLiteral("Tidy shelf"));
    const LocalTask dated = *rig->local.add(QStringLiteral("Letters"), QDateTime(QDate(2025, 3, 9), QTime(9, 0)));
    const LocalTask practice = *rig->local.add(QStringLiteral("Sit"));
    rig->local.setDaily(practice.id, true);
    build();

    open({10 * 60, 60}, false);
    // Only the dated task shows at first; the undated one waits in the fold, and the practice is
    // listed on its own.
    EXPECT_EQ(titles(QStringLiteral("place.task")), QStringList{"Letters"}) << "the undated task is folded";
    EXPECT_EQ(titles(QStringLiteral("place.daily")), QStringList{"Sit"});
    {
        // The fold shows its tasks over 0.15 s, growing from nothing.
        ManualMotion motion;
        auto *undated = find(QStringLiteral("place.undated"), picker);
        click(QStringLiteral("place.undatedFold"), picker);
        // 64 ms into the 150 ms unfold, the fold is taller than nothing but not yet a full task
        // button tall.
        ManualMotion::advance(64);
        settle();
        EXPECT_GT(undated->height(), 0);
        EXPECT_LT(undated->height(), find(QStringLiteral("place.task"), undated)->height() + 1);
        // 150 − 64 = 86 ms of the motion remain.
        EXPECT_TRUE(ManualMotion::lastsFor(150 - 64));
        settle();
    }
    EXPECT_EQ(titles(QStringLiteral("place.task")), (QStringList{"Letters", "Tidy shelf"}));

    auto *timing = find<SegmentedControl>(QStringLiteral("place.timing"), picker);
    // The second timing segment is the day only: its note shows and the time chooser hides.
    click(timing->segment(1));
    EXPECT_TRUE(find(QStringLiteral("place.dayOnlyNote"), picker)->isVisible());
    EXPECT_FALSE(find(QStringLiteral("place.chooser"), picker)->isVisible());
    // The last task button is now the undated task; placed for the day only, it gets no time and
    // no event.
    click(picker->findChildren<QAbstractButton *>(QStringLiteral("place.task")).last());
    QList<DayPlan> plans = rig->days.note(day()).plans;
    ASSERT_EQ(plans.size(), 1);
    EXPECT_EQ(plans[0].taskID, undated.id);
    EXPECT_FALSE(plans[0].timed);
    EXPECT_FALSE(plans[0].eventID);

    // Reopened, the task now placed on the day leads the list.
    open({10 * 60, 60}, false);
    EXPECT_EQ(titles(QStringLiteral("place.task")), (QStringList{"Tidy shelf", "Letters"}))
        << "a task on the day comes first and is never folded";
    // The gap 10:00–11:00 has ended, so the practice gets 655 (11:00 less 5) for 5 minutes.
    click(picker->findChildren<QAbstractButton *>(QStringLiteral("place.daily")).first());
    plans = rig->days.note(day()).plans;
    ASSERT_EQ(plans.size(), 2);
    EXPECT_EQ(plans[1].taskID, practice.id);
    EXPECT_TRUE(plans[1].isDaily);
    EXPECT_TRUE(plans[1].timed);
    EXPECT_EQ(plans[1].startMinutes, 655) << "a gap wholly past starts five minutes before its end";
    EXPECT_EQ(plans[1].minutes, 5);
    Q_UNUSED(dated);
}

// With no open task and no daily practice there is nothing to choose: the
// list area is left out, with no box and no scroll bar.
TEST_F(PlacePickerTest, NothingToChooseLeavesNoListArea)
{
    build();
    open({10 * 60, 60}, false);
    EXPECT_TRUE(picker->findChildren<QAbstractButton *>(QStringLiteral("place.task")).isEmpty());
    QWidget *list = find(QStringLiteral("place.list"), picker);
    EXPECT_FALSE(list->isVisibleTo(picker));
    EXPECT_FALSE(find(QStringLiteral("place.undatedFold"), picker)->isVisibleTo(picker));
    for (QScrollBar *bar : picker->findChildren<QScrollBar *>())
        EXPECT_FALSE(bar->isVisibleTo(picker)) << "no bare scroll bar";
    // The sheet is dismissed before the next open.
    picker->reject();

    // A single undated task is enough to bring the list area back.
    rig->local.add(QStringLiteral("Letters"));
    open({10 * 60, 60}, false);
    EXPECT_TRUE(find(QStringLiteral("place.list"), picker)->isVisibleTo(picker)) << "one task brings the list";
}

TEST_F(PlacePickerTest, DeedModeAndBackToPlan)
{
    build();
    // Today 14:20, a gap 8:00–9:00 opened as a deed.
    open({8 * 60, 60}, true);
    auto *mode = find<SegmentedControl>(QStringLiteral("place.mode"), picker);
    // Index 1 is the deed segment, and the timing control is hidden in that mode.
    EXPECT_EQ(mode->currentIndex(), 1);
    EXPECT_FALSE(find(QStringLiteral("place.timing"), picker)->isVisible());
    auto *p = qobject_cast<PlacePicker *>(picker.data());
    ASSERT_NE(p, nullptr);
    // The deed starts at the gap's start, 480, and lasts 30 minutes.
    EXPECT_EQ(p->start(), 480);
    EXPECT_EQ(p->minutes(), 30);
    click(mode->segment(0));
    // Switching to plan makes the gap's end, 540, less 5 the start: 535 for 5 minutes.
    EXPECT_EQ(p->start(), 535) << "a plan starts no earlier than the gap allows before now";
    EXPECT_EQ(p->minutes(), 5);
    // Cancel writes neither a plan nor a record.
    click(QStringLiteral("place.cancel"), picker);
    EXPECT_TRUE(rig->days.note(day()).plans.isEmpty());
    EXPECT_TRUE(rig->store.records().isEmpty());
}

// The sheet is named by what it says at its head, whichever mode it was
// opened in or turned to: a reader never hears "Place here" over "Write
// down what you did".
TEST_F(PlacePickerTest, ItsNameFollowsItsHeading)
{
    build();
    open({8 * 60, 60}, true);
    auto *mode = find<SegmentedControl>(QStringLiteral("place.mode"), picker);
    auto *timing = find<SegmentedControl>(QStringLiteral("place.timing"), picker);
    auto *heading = find<TextBlock>(QStringLiteral("place.title"), picker);
    ASSERT_TRUE(mode && timing && heading);
    const struct
    {
        const char *what;
        std::function<void()> turn;
        QString name;
    } steps[] = {
        {"opened as a deed", [] {}, QStringLiteral("行ったこととして書く")},
        {"turned to a plan", [&] { click(mode->segment(0)); }, QStringLiteral("ここに置く")},
        {"the day only", [&] { click(timing->segment(1)); }, QStringLiteral("この日に置く")},
        {"back to a deed", [&] { click(mode->segment(1)); }, QStringLiteral("行ったこととして書く")},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        step.turn();
        settle();
        EXPECT_EQ(heading->text(), step.name);
        // The name is checked on the widget and on its accessibility interface.
        EXPECT_EQ(picker->accessibleName(), step.name);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(picker)->text(QAccessible::Name), step.name);
    }
}

} // namespace

// The picker opens with the keyboard in its one text field, in either mode:
// what the user types at once is the title, not keys lost on a segment.
TEST_F(PlacePickerTest, TypingAtOnceWritesTheTitle)
{
    build();
    for (const bool asDeed : {false, true}) {
        SCOPED_TRACE(asDeed ? "deed" : "plan");
        open({16 * 60, 60}, asDeed);
        // The sheet's window is activated so the focus widget is the real keyboard target.
        picker->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(picker));
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // Keys go to whatever has focus; they must end up in the draft field.
        QTest::keyClicks(focus, QStringLiteral("Call Ann"));
        EXPECT_EQ(find<QLineEdit>(QStringLiteral("place.draft"), picker)->text(), "Call Ann");
        // Closed before the next mode is opened.
        picker->close();
        settle();
    }
}

namespace {

// The sheet stands in the day page's window, hung from its top and within
// its width, and stays there whatever its mode: done, planned, day only,
// at the usual text and at a large one.
TEST_F(PlacePickerTest, ItStaysInItsWindowWhateverItsMode)
{
    for (const double scale : {1.0, 1.5}) {
        SCOPED_TRACE(scale);
        // The scale is set before the view is built at 380 px.
        Kiv::setScale(scale);
        build(380);
        // Today 14:20: a past hour opens in "Done".
        open({8 * 60, 60}, true);
        // The sheet is a child inside the page's window, not a window of its own.
        ASSERT_EQ(picker->window(), view.get()) << "drawn inside the window it belongs to";
        auto frame = [this] { return QRect(picker->mapTo(view.get(), QPoint(0, 0)), picker->size()); };
        // Its content fits its width: nothing to scroll sideways.
        auto *across = find<QScrollArea>(QStringLiteral("sheet.scroll"), picker)->horizontalScrollBar();
        const QRect opened = frame();
        EXPECT_FALSE(across->isVisible());
        // Hung from the window's top, with the inset kept on both sides.
        EXPECT_EQ(opened.top(), 0);
        EXPECT_GE(opened.left(), SheetFit::kInset);
        EXPECT_LE(opened.right(), view->width() - 1 - SheetFit::kInset);
        EXPECT_TRUE(view->rect().contains(opened));

        click(find<SegmentedControl>(QStringLiteral("place.mode"), picker)->segment(0));
        ASSERT_TRUE(find(QStringLiteral("place.timing"), picker)->isVisible()) << "planned";
        // Switching modes keeps the same top-left corner and width; only the height may change.
        EXPECT_EQ(frame().topLeft(), opened.topLeft());
        EXPECT_EQ(frame().width(), opened.width());
        EXPECT_TRUE(view->rect().contains(frame()));
        EXPECT_FALSE(across->isVisible());

        click(find<SegmentedControl>(QStringLiteral("place.timing"), picker)->segment(1));
        ASSERT_TRUE(find(QStringLiteral("place.dayOnlyNote"), picker)->isVisible()) << "day only";
        EXPECT_EQ(frame().topLeft(), opened.topLeft());
        EXPECT_EQ(frame().width(), opened.width());
        EXPECT_TRUE(view->rect().contains(frame()));
        EXPECT_FALSE(across->isVisible());
        picker->reject();
        settle();
        // The view is dropped so the next scale builds it anew.
        view.reset();
    }
}

} // namespace
