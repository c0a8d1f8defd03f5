/*
 * Checks that titles with blanks at their ends still join a round to its task across the run
 * model: taking a task, crediting finished focus, dwelling on a round and marking a task done.
 * Each test builds an AppModel over a Rig from ModelRig, drives phases with rig.finishPhase and
 * the rig clock, then reads back the session store, the local task store and the hub's selection.
 * The same fixture also covers how the ambience title follows the chosen sound file and how the
 * picker note words a task's due and placed days in English and Japanese.
 */
#include "ModelRig.h"

#include "model/RunModel.h"
#include "core/TaskTitle.h"
#include "sound/AmbienceLibrary.h"
#include "sources/LocalTaskSource.h"
#include "support/LanguageFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

// A task's title may carry blanks at its ends (a reminder, a synced task),
// while the round's title and the titles of a rounds run are kept trimmed.
// Every match between them compares both sides trimmed.

namespace {

using namespace ModelRigs;

struct TaskTitlesTest : InEnglish
{
    // Stores tasks under exactly these titles (the store's own add trims).
    static QList<TodoItem> storeTasks(Rig &rig, const QStringList &titles)
    {
        QList<LocalTask> tasks;
        for (const QString &title : titles)
            tasks << LocalTask::create(title);
        // setAllTasks replaces the whole local list, and the hub is reloaded so that items()
        // returns these tasks rather than what it held before the call.
        rig.local.setAllTasks(tasks);
        rig.hub->reload();
        return rig.hub->items();
    }
};

TEST(TaskTitle, SameWhenEqualOnceTrimmedOnBothSides)
{
    // A pair of raw titles and whether TaskTitle::same should treat them as one task.
    struct Case
    {
        const char *a;
        const char *b;
        bool same;
    };
    // Spaces, a tab and newline, and the ideographic space U+3000 are all trimmed; letter case and
    // inner blanks are not. An empty title and one of blanks only compare as the same.
    for (const Case &c :
         {Case{" Letters ", "Letters", true}, Case{"Letters", "\tLetters\n", true}, Case{"　Letters", "Letters ", true},
          Case{"Letters", "letters", false}, Case{"Let ters", "Letters", false}, Case{"", "  ", true}}) {
        SCOPED_TRACE(c.a);
        // fromUtf8 is needed because one case holds the non-ASCII ideographic space.
        EXPECT_EQ(TaskTitle::same(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.same);
    }
}

TEST_F(TaskTitlesTest, TakenTaskIsLinkedCreditedAndMarkedDone)
{
    Rig rig;
    AppModel &model = rig.build();
    // The only stored task comes back from the hub still untrimmed, which the next assertion pins
    // down before any matching is tested.
    const TodoItem letters = storeTasks(rig, {QStringLiteral(" Letters ")}).first();
    ASSERT_EQ(letters.title, QStringLiteral(" Letters "));

    model.run().take(letters);
    EXPECT_EQ(model.run().linkedTask(), letters);
    EXPECT_EQ(model.run().pausedHelp(), QStringLiteral("Let go = stop here for now  /  Mark done = finish this task"));
    // The title as the user would type it again still links.
    rig.engine().setTaskTitle(QStringLiteral("Letters"));
    EXPECT_EQ(model.run().linkedTask(), letters);

    // The finished focus is credited to the task and its progress written back.
    model.run().begin(Mode::quick);
    rig.finishPhase();
    // Advancing by zero lets work due now run, so the record and the task's notes are written
    // before they are checked.
    rig.clock.advance(0);
    ASSERT_EQ(rig.store.records().size(), 1);
    EXPECT_EQ(rig.store.records().first().taskRef, letters.ref);
    // localId turns the item's reference back into the local store's id; the result is
    // dereferenced because the reference came from the local source.
    const std::optional<LocalTask> stored = rig.local.task(*LocalTaskSource::localId(letters.ref));
    ASSERT_TRUE(stored && stored->notes);
    EXPECT_TRUE(stored->notes->contains(QStringLiteral("⏱")));

    model.run().completeSelectedTask();
    rig.clock.advance(0);
    EXPECT_TRUE(rig.local.task(*LocalTaskSource::localId(letters.ref))->completedAt);
}

TEST_F(TaskTitlesTest, RoundsFindTheirTasksAtTheBreakAndAtTheEnd)
{
    Rig rig;
    AppModel &model = rig.build();
    const QList<TodoItem> items = storeTasks(rig, {QStringLiteral(" A "), QStringLiteral("B\n")});
    // The titles given here are untrimmed, while the engine keeps them trimmed, so every later
    // match must compare across the two forms.
    model.run().beginRounds({QStringLiteral(" A "), QStringLiteral("B\n")});
    ASSERT_EQ(rig.engine().rounds(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));

    // The rounds' own titles credit the round to the task, and dwelling on
    // one selects it.
    rig.finishPhase();
    rig.clock.advance(0);
    ASSERT_EQ(rig.store.records().size(), 1);
    // The round's title is "A" while the stored task is " A "; the dwell below still has to find
    // that task.
    ASSERT_EQ(rig.engine().lastRoundTitle(), QStringLiteral("A"));
    model.run().dwell(*rig.engine().lastRoundTitle());
    EXPECT_EQ(rig.hub->selected()->ref, items.at(0).ref);
    EXPECT_EQ(model.run().linkedTask()->ref, items.at(0).ref);

    // At the end of a run every round's task is offered again.
    model.run().beginRounds({QStringLiteral("A"), QStringLiteral("B")});
    // Three phase ends take this two-round run to finished, as the assertion below requires.
    for (int step = 0; step < 3; ++step)
        rig.finishPhase();
    ASSERT_EQ(rig.engine().state(), RunState::finished);
    EXPECT_EQ(model.run().roundsToDwell(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    model.run().dwell(QStringLiteral("B"));
    EXPECT_EQ(rig.hub->selected()->ref, items.at(1).ref);
}

TEST_F(TaskTitlesTest, AmbienceTitleNamesTheSoundThatPlays)
{
    Rig rig;
    AppModel &model = rig.build();
    // Two one-byte files are enough, since only the file names are read to name and pick the
    // sound.
    const QString folder = AmbienceLibrary::folderPath();
    for (const char *name : {"rain.wav", "wind.wav"}) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }

    struct Case
    {
        QString scene;
        std::optional<QString> stored;
        QString title;
    };
    // A named scene gives its display title ("rain" shows as "Rain"), while the custom scene names
    // the file that plays, falling back to the library's first file when no name is stored or the
    // stored one has no file.
    const QList<Case> cases = {
        {QStringLiteral("rain"), std::nullopt, QStringLiteral("Rain")},
        {QStringLiteral("custom"), QStringLiteral("wind"), QStringLiteral("wind")},
        // The chosen file is gone: the first of the library plays and is named.
        {QStringLiteral("custom"), QStringLiteral("gone"), QStringLiteral("rain")},
        {QStringLiteral("custom"), std::nullopt, QStringLiteral("rain")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.scene + QLatin1Char('/') + c.stored.value_or(QStringLiteral("-"))).toStdString());
        rig.settings.setAmbienceScene(c.scene);
        rig.settings.setCustomSoundName(c.stored);
        EXPECT_EQ(model.run().ambienceTitle(), c.title);
        // For the custom scene the URL that would play must have the same base name as the title,
        // so the title never names a different sound.
        if (c.scene == QLatin1String("custom")) {
            EXPECT_EQ(QFileInfo(rig.settings.customSoundURL()->toLocalFile()).completeBaseName(), c.title);
        }
    }

    // With the library emptied nothing plays.
    QDir(folder).removeRecursively();
    // A stored name is set again so the empty result comes from the missing library, not from a
    // missing choice.
    rig.settings.setCustomSoundName(QStringLiteral("wind"));
    EXPECT_EQ(model.run().ambienceTitle(), QStringLiteral("No sound chosen"));
}

struct PickerNoteTest : TaskTitlesTest
{
};

TEST_F(PickerNoteTest, DueDayThenFirstPlacedDayFromToday)
{
    Rig rig(at(5, 9)); // Wednesday 5 March 2025
    AppModel &model = rig.build();
    const QDateTime today = at(5, 9);
    // Due today at 18:00 and placed on 4, 9, 6 and 7 March: the 4th is past and is skipped, and
    // the 6th is the first placed day from today even though it was placed after the 9th, so the
    // note reads "Placed: Tomorrow".
    const LocalTask due = *rig.local.add(QStringLiteral("Letters"), at(5, 18));
    for (int day : {4, 9, 6, 7})
        rig.plans().placeOnDay(due, at(day, 9));
    const LocalTask pastOnly = *rig.local.add(QStringLiteral("Old"));
    rig.plans().placeOnDay(pastOnly, at(3, 9));
    const LocalTask plain = *rig.local.add(QStringLiteral("Plain"));

    // A reminder's reference comes from another source, so the note can only tell its due day; 8
    // March is three days ahead and shows as a date.
    TodoItem reminder;
    reminder.ref = TaskRef{QStringLiteral("reminders"), QStringLiteral("r1"), QStringLiteral("list")};
    reminder.due = at(8, 9);
    TodoItem yesterday = reminder;
    yesterday.due = at(4, 9);
    TodoItem atTen = reminder;
    // A due time later today still reads as "Today"; only the day counts.
    atTen.due = at(5, 10);
    // A local reference that names no stored task tells its due day only.
    TodoItem stray = LocalTaskSource::row(due);
    // An id that is no UUID cannot be looked up in the local store, so no placed days are found.
    stray.ref.id = QStringLiteral("not-a-uuid");

    struct Case
    {
        const char *name;
        TodoItem item;
        std::optional<QString> english;
        std::optional<QString> japanese;
    };
    const QList<Case> cases = {
        {"due today, placed from tomorrow", LocalTaskSource::row(due), QStringLiteral("Due Today ・ Placed: Tomorrow"),
         QStringLiteral("今日まで ・ 明日に置いた")},
        {"placed only in the past", LocalTaskSource::row(pastOnly), std::nullopt, std::nullopt},
        {"neither", LocalTaskSource::row(plain), std::nullopt, std::nullopt},
        {"reminder due in three days", reminder, QStringLiteral("Due Mar 8"), QStringLiteral("3月8日まで")},
        {"due yesterday", yesterday, QStringLiteral("Due Mar 4"), QStringLiteral("3月4日まで")},
        {"stray local reference", stray, QStringLiteral("Due Today"), QStringLiteral("今日まで")},
        {"reminder due at a time today: its day", atTen, QStringLiteral("Due Today"), QStringLiteral("今日まで")},
    };
    for (bool japanese : {false, true}) {
        Lang::setForTesting(japanese);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(model.run().pickerNote(c.item), japanese ? c.japanese : c.english);
        }
    }
    // Lang is still Japanese from the last pass of the loop, so tomorrow's near-day label is
    // expected in Japanese.
    EXPECT_EQ(PlansAndDeeds::nearDayLabel(today.addDays(1)), QStringLiteral("明日"));
}

} // namespace
