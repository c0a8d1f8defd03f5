/*
 * Drives TaskPicker and TaskTitleField as shown widgets over the ChoosingFixture's run, with tasks
 * created through the fixture's task and practice helpers. The picker tests cover its empty state,
 * its grouping and notes, and the fold's timed growth under ManualMotion. They also cover choosing
 * by click or keyboard, the footer that opens the tasks tab, and an update on a hub reload. The
 * title field tests cover typing, and the list button opening a picker in a popover. They also
 * cover the link dot following whether the title names the chosen task, and a prompt that wraps
 * into centred lines without changing the field's height, both live and as a still picture.
 */
#include "views/timer/ChoosingFixture.h"
#include "views/ManualMotion.h"

#include "core/PomodoroEngine.h"
#include "views/ink/PlainLineEdit.h"
#include "views/ink/Popover.h"
#include "views/timer/TaskPicker.h"
#include "views/timer/TaskTitleField.h"
#include "views/ink/InkButton.h"
#include "support/DrawnText.h"

#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

using TaskPickerTest = ChoosingFixture;

// Owns the picker and shows it, then processes events so the list has laid out its rows before a
// test asks for them.
struct Shown
{
    std::unique_ptr<TaskPicker> picker;
    Shown(RunModel &run, const ViewContext &context)
        : picker(std::make_unique<TaskPicker>(run, context))
    {
        picker->show();
        QCoreApplication::processEvents();
    }
    TaskChooserView *list() const { return picker->list(); }
};

TEST_F(TaskPickerTest, WithNothingToChooseItSaysWhereTasksAreWritten)
{
    Shown shown(run(), context());
    EXPECT_TRUE(shown.picker->findChild<QWidget *>(QStringLiteral("timer.taskPicker.empty"))->isVisible());
    EXPECT_FALSE(shown.list()->isVisible());
    // The footer that points to the task list shows even when there is nothing to choose.
    EXPECT_TRUE(shown.picker->findChild<QWidget *>(QStringLiteral("timer.taskPicker.openTasks"))->isVisible());
}

TEST_F(TaskPickerTest, GroupsFoldAndNotes)
{
    const QDateTime now = rig->clock.now();
    // Yesterday is due a day before now and comes out overdue. Today is due an hour after now, so
    // it is not overdue but carries a note line.
    task(QStringLiteral("Yesterday"), now.addDays(-1));
    task(QStringLiteral("Today"), now.addSecs(3600));
    task(QStringLiteral("Loose"));
    practice(QStringLiteral("Sweep"));
    Shown shown(run(), context());
    EXPECT_EQ(ChoosingFixture::rowTexts(shown.list()),
              (QStringList{"# 作務", "Yesterday", "Today", "> 日を決めない　1", "# 行持", "Sweep"}));
    // Clicking the fold row opens it: Loose appears after it and the marker turns from > to v.
    clickRow(shown.list(), shown.list()->foldRow());
    EXPECT_EQ(ChoosingFixture::rowTexts(shown.list()),
              (QStringList{"# 作務", "Yesterday", "Today", "v 日を決めない　1", "Loose", "# 行持", "Sweep"}));

    const int yesterday = shown.list()->rowOf(QStringLiteral("Yesterday"));
    const int today = shown.list()->rowOf(QStringLiteral("Today"));
    EXPECT_TRUE(shown.list()->rows().at(yesterday).overdue);
    EXPECT_FALSE(shown.list()->rows().at(today).overdue); // due later today
    EXPECT_EQ(shown.list()->noteOf(today), QStringLiteral("今日まで"));
    // Loose has no due date, so its row has no note.
    EXPECT_FALSE(shown.list()->noteOf(shown.list()->rowOf(QStringLiteral("Loose")))); // title line only
    // A note line makes its row taller.
    EXPECT_GT(shown.list()->rowRect(today).height(),
              shown.list()->rowRect(shown.list()->rowOf(QStringLiteral("Loose"))).height());
}

// The undated rows grow in over 0.15 s (what stands below them slides down)
// and shrink away as long when the fold closes; then they are gone.
TEST_F(TaskPickerTest, TheFoldMovesItsRowsOverASixthOfASecond)
{
    const QDateTime now = rig->clock.now();
    task(QStringLiteral("Today"), now.addSecs(3600));
    task(QStringLiteral("Loose"));
    task(QStringLiteral("Looser"));
    practice(QStringLiteral("Sweep"));
    Shown shown(run(), context());
    // From here the fold's motion is stepped by ManualMotion::advance and lastsFor rather than by
    // real time.
    ManualMotion motion;
    TaskChooserView *list = shown.list();
    const auto sweepTop = [&] { return list->rowRect(list->rowOf(QStringLiteral("Sweep"))).top(); };
    // The top of Sweep with the fold closed is the baseline for the slide in both directions.
    const int closedTop = sweepTop();

    clickRow(list, list->foldRow());
    ASSERT_TRUE(list->showsUndated());
    // At 48 ms of the 150 ms the fold is part way, so its level lies strictly between 0 and 1.
    ManualMotion::advance(48);
    QCoreApplication::processEvents();
    const int loose = list->rowOf(QStringLiteral("Loose"));
    ASSERT_GE(loose, 0) << "listed from the start";
    EXPECT_GT(list->foldLevel(), 0);
    EXPECT_LT(list->foldLevel(), 1);
    EXPECT_GT(sweepTop(), closedTop) << "what stands below slides";
    // Runs out the remaining 102 ms, after which Sweep rests at its open position.
    EXPECT_TRUE(ManualMotion::lastsFor(150 - 48));
    QCoreApplication::processEvents();
    const int openTop = sweepTop();
    EXPECT_GT(openTop, closedTop);

    clickRow(list, list->foldRow());
    EXPECT_FALSE(list->showsUndated());
    ManualMotion::advance(48);
    QCoreApplication::processEvents();
    // While closing, the undated rows stay listed; rowOf returns -1 only once the motion has
    // ended.
    EXPECT_GE(list->rowOf(QStringLiteral("Loose")), 0) << "still there while it closes";
    EXPECT_LT(sweepTop(), openTop);
    EXPECT_TRUE(ManualMotion::lastsFor(150 - 48));
    QCoreApplication::processEvents();
    EXPECT_EQ(list->rowOf(QStringLiteral("Loose")), -1) << "gone once closed";
    // Fully closed, Sweep returns exactly to where it stood before the fold opened.
    EXPECT_EQ(sweepTop(), closedTop);
}

TEST_F(TaskPickerTest, ChoosingARowTakesTheTaskAndCloses)
{
    const TodoItem draft = task(QStringLiteral("Draft"));
    model->setTab(RootTab::day);
    // A finished run is stopped before the task is taken.
    rig->engine().begin(Mode::chore);
    rig->finishPhase();
    ASSERT_EQ(rig->engine().state(), RunState::finished);

    Shown shown(run(), context());
    QSignalSpy dismissed(shown.picker.get(), &TaskPicker::dismissRequested);
    // One click does all of this: the picker asks once to be dismissed, the hub selects the task,
    // the engine takes its title, the tab moves from day to pomodoro and the mode is cleared.
    clickRow(shown.list(), shown.list()->rowOf(QStringLiteral("Draft")));
    EXPECT_EQ(dismissed.size(), 1);
    ASSERT_TRUE(rig->hub->selected());
    EXPECT_EQ(rig->hub->selected()->ref, draft.ref);
    EXPECT_EQ(rig->engine().taskTitle(), QStringLiteral("Draft"));
    EXPECT_EQ(model->tab(), RootTab::pomodoro);
    EXPECT_FALSE(rig->engine().mode());
}

TEST_F(TaskPickerTest, TheFooterOpensTheTaskListOnce)
{
    task(QStringLiteral("Draft"));
    Shown shown(run(), context());
    QSignalSpy dismissed(shown.picker.get(), &TaskPicker::dismissRequested);
    QSignalSpy tabs(model, &AppModel::tabChanged);
    auto *footer = shown.picker->findChild<QAbstractButton *>(QStringLiteral("timer.taskPicker.openTasks"));
    // The first click switches to the tasks tab, so tabChanged fires exactly once.
    click(footer);
    EXPECT_EQ(dismissed.size(), 1);
    EXPECT_EQ(model->tab(), RootTab::tasks);
    EXPECT_EQ(tabs.size(), 1);
    // Already on the task list: closes, and the tab is not written again.
    click(footer);
    EXPECT_EQ(dismissed.size(), 2);
    EXPECT_EQ(tabs.size(), 1);
}

TEST_F(TaskPickerTest, TheKeyboardChoosesARow)
{
    task(QStringLiteral("A"));
    task(QStringLiteral("B"));
    Shown shown(run(), context());
    shown.picker->activateWindow();
    shown.list()->setFocus(Qt::TabFocusReason); // the first task (the header is skipped)
    // Down moves from A to B, and Return chooses B as the engine's task title.
    QTest::keyClick(shown.list(), Qt::Key_Down);
    QTest::keyClick(shown.list(), Qt::Key_Return);
    EXPECT_EQ(rig->engine().taskTitle(), QStringLiteral("B"));
}

TEST_F(TaskPickerTest, AHubReloadUpdatesTheOpenList)
{
    task(QStringLiteral("A"));
    Shown shown(run(), context());
    // Added while the picker is shown, B appears in the same list without the picker being made
    // again.
    task(QStringLiteral("B"));
    EXPECT_EQ(ChoosingFixture::rowTexts(shown.list()), (QStringList{"# 作務", "A", "B"}));
}

using TaskTitleFieldTest = ChoosingFixture;

TEST_F(TaskTitleFieldTest, TypingSetsTheTitleAndTheListButtonOpensThePicker)
{
    task(QStringLiteral("Draft"));
    TaskTitleField field(run(), context(), QStringLiteral("たとえば、原稿を書く"), true);
    field.resize(300, 40);
    field.show();
    QCoreApplication::processEvents();
    field.activateWindow();
    // Activating the window puts focus in the edit.
    EXPECT_TRUE(field.edit()->hasFocus());
    QTest::keyClicks(field.edit(), QStringLiteral("Dra"));
    // Each keystroke writes the engine's title at once. "Dra" names no task, so there is no link
    // dot.
    EXPECT_EQ(rig->engine().taskTitle(), QStringLiteral("Dra"));
    EXPECT_FALSE(field.showsLinkDot());

    // The list button takes focus from the edit and opens a popover holding a TaskPicker.
    click(field.listButton());
    EXPECT_FALSE(field.edit()->hasFocus());
    ASSERT_NE(field.pickerPopover(), nullptr);
    auto *picker = field.pickerPopover()->findChild<TaskPicker *>();
    ASSERT_NE(picker, nullptr);
    clickRow(picker->list(), picker->list()->rowOf(QStringLiteral("Draft")));
    // The popover is removed by a deferred delete, so posted deletions are flushed before checking
    // that the pointer is null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(field.pickerPopover(), nullptr);
    EXPECT_EQ(field.edit()->text(), QStringLiteral("Draft"));
    // The edit now shows the chosen title, and the dot marks the title as naming that task.
    EXPECT_TRUE(field.showsLinkDot());

    // Blanks at the ends still name the task; another title does not.
    rig->engine().setTaskTitle(QStringLiteral(" Draft "));
    EXPECT_TRUE(field.showsLinkDot());
    rig->engine().setTaskTitle(QStringLiteral("Drafts"));
    EXPECT_FALSE(field.showsLinkDot());
}

// What the field shows of its prompt in ink: the runs drawn in a colour.
QList<DrawnText::Run> promptRuns(TaskTitleField &field)
{
    QList<DrawnText::Run> runs;
    // Runs painted with zero alpha are invisible and are left out, so only what the eye sees is
    // compared.
    for (const DrawnText::Run &run : DrawnText::of(&field))
        if (run.colour.alpha() > 0)
            runs.append(run);
    return runs;
}

QString joined(const QList<DrawnText::Run> &runs)
{
    QString text;
    for (const DrawnText::Run &run : runs)
        text += run.text;
    // Spaces are dropped so the joined lines compare with the prompt wherever it breaks.
    return text.remove(QLatin1Char(' '));
}

// A field too narrow for its prompt on one line: the prompt stands whole in
// centred lines inside the field, and the field is as tall with a title
// typed (one line, centred) as with the prompt; in an empty field the
// caret waits at the start of the first line, where the eye begins to read.
// Drawn as a still picture, the same.
TEST_F(TaskTitleFieldTest, APromptTooWideForTheFieldStandsInLinesAndTheHeightStaysWithATitle)
{
    const QString prompt = QStringLiteral("What are you turning to now?");
    const QString whole = QString(prompt).remove(QLatin1Char(' '));
    // Runs once with a live field and once with context(still), the still picture.
    for (bool still : {false, true}) {
        SCOPED_TRACE(still ? "still" : "live");
        rig->engine().setTaskTitle(QString());
        TaskTitleField field(run(), context(still), prompt, false);
        // At 190 px the prompt wraps. At 600 px it fits on one line, so that height is smaller.
        const int tall = field.heightForWidth(190);
        EXPECT_LT(field.heightForWidth(600), tall) << "one line where it has the room";
        field.resize(190, tall);
        field.show();
        QCoreApplication::processEvents();

        const QList<DrawnText::Run> lines = promptRuns(field);
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(joined(lines), whole);
        for (const DrawnText::Run &line : lines) {
            EXPECT_TRUE(QRectF(field.rect()).contains(line.box)) << line.text.toStdString();
            // Each line's centre lies within 2 px of the field's centre, which is what centred
            // lines means here.
            EXPECT_NEAR(line.box.center().x(), field.width() / 2.0, 2) << line.text.toStdString() << " centred";
        }
        EXPECT_LT(lines.first().box.bottom(), lines.last().box.top()) << "one line under the other";

        if (!still) {
            PlainLineEdit *edit = field.edit();
            // Clicking, activating and setting focus together make sure the edit holds focus
            // before the caret is measured.
            QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
            field.activateWindow();
            edit->setFocus();
            ASSERT_TRUE(edit->hasFocus());
            // Repaints so the cursor rectangle is current, then maps it from edit to field
            // coordinates to compare with the drawn runs.
            auto caret = [edit, &field] {
                edit->repaint();
                const QRect at = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
                return QRect(edit->mapTo(&field, at.topLeft()), at.size());
            };
            EXPECT_NEAR(caret().center().x(), lines.first().box.left(), 4) << "the caret at the first line's start";
            EXPECT_NEAR(caret().center().y(), lines.first().box.center().y(), 4);

            QTest::keyClicks(edit, QStringLiteral("Draft"));
            QCoreApplication::processEvents();
            // Typing keeps the height the wrapped prompt gave, although the title fills only one
            // line.
            EXPECT_EQ(field.heightForWidth(190), tall);
            const QList<DrawnText::Run> typed = promptRuns(field);
            ASSERT_EQ(typed.size(), 1);
            EXPECT_EQ(typed.first().text, QStringLiteral("Draft"));
            EXPECT_NEAR(typed.first().box.center().x(), field.width() / 2.0, 3) << "the title centred";
            EXPECT_NEAR(caret().center().y(), typed.first().box.center().y(), 4);

            // Select all and Backspace empty the field, bringing the prompt back with the caret at
            // its first line.
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Backspace);
            QCoreApplication::processEvents();
            EXPECT_EQ(joined(promptRuns(field)), whole);
            EXPECT_NEAR(caret().center().x(), lines.first().box.left(), 4) << "emptied again";

            // A word an input method composes stands whole where the title
            // goes, the prompt giving way to it; once given, it is the title.
            QInputMethodEvent composing(QStringLiteral("かき"), {});
            // A preedit event with no commit string: the word is only being composed and is not
            // yet the title.
            QCoreApplication::sendEvent(edit, &composing);
            QCoreApplication::processEvents();
            const QList<DrawnText::Run> word = promptRuns(field);
            ASSERT_EQ(word.size(), 1);
            EXPECT_EQ(word.first().text, QStringLiteral("かき"));
            const QRectF editArea(edit->mapTo(&field, QPoint()), edit->size());
            EXPECT_TRUE(editArea.contains(word.first().box)) << "drawn outside the edit, cut by it";
            QInputMethodEvent given;
            // Committing writes the word as the engine's title, and the height still stays at the
            // wrapped prompt's.
            given.setCommitString(QStringLiteral("書く"));
            QCoreApplication::sendEvent(edit, &given);
            EXPECT_EQ(rig->engine().taskTitle(), QStringLiteral("書く"));
            EXPECT_EQ(field.heightForWidth(190), tall);
        } else {
            // A still field is not typed into, so the title is set through the engine and the
            // field redraws it.
            rig->engine().setTaskTitle(QStringLiteral("Draft"));
            QCoreApplication::processEvents();
            EXPECT_EQ(field.heightForWidth(190), tall);
            EXPECT_EQ(joined(promptRuns(field)), QStringLiteral("Draft"));
            rig->engine().setTaskTitle(QString());
            QCoreApplication::processEvents();
            EXPECT_EQ(joined(promptRuns(field)), whole);
        }
    }
}

} // namespace
