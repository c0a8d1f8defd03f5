/*
 * Drives the rounds picker sheet against the fixture's model and its rig engine. Sheet builds and
 * shows a RoundsPicker, finds its confirm button, cancel button and summary by object name, and
 * chooses a title by clicking that title's row in the picker's task list. The tests cover the
 * grouping into tasks, the fold of undated tasks and practices, the order marks and summary,
 * confirm and cancel through dismissRequested and the engine, the keyboard, the list's height cap,
 * and what the Announcer says and what accessibility reports row by row. The expected texts are
 * Japanese.
 */
#include "views/timer/ChoosingFixture.h"

#include "views/ink/Announcer.h"
#include "views/ink/TextBlock.h"
#include "views/timer/RoundsPicker.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

namespace {

using RoundsPickerTest = ChoosingFixture;

struct Sheet
{
    // The sheet owns the picker, and processEvents after show lets layout settle before any test
    // reads visibility or sizes.
    std::unique_ptr<RoundsPicker> picker;
    Sheet(RunModel &run, const ViewContext &context)
        : picker(std::make_unique<RoundsPicker>(run, context))
    {
        picker->show();
        QCoreApplication::processEvents();
    }
    TaskChooserView *list() const { return picker->list(); }
    QAbstractButton *confirm() const
    {
        return picker->findChild<QAbstractButton *>(QStringLiteral("timer.roundsPicker.confirm"));
    }
    QAbstractButton *cancel() const
    {
        return picker->findChild<QAbstractButton *>(QStringLiteral("timer.roundsPicker.cancel"));
    }
    QString summary() const
    {
        return picker->findChild<TextBlock *>(QStringLiteral("timer.roundsPicker.summary"))->text();
    }
    // Clicks the row rowOf returns for the title. When a title has two rows, this clicks only that
    // one.
    void choose(const QString &title) const { ChoosingFixture::clickRow(list(), list()->rowOf(title)); }
};

TEST_F(RoundsPickerTest, WithNothingToChooseItSaysSoAndCannotConfirm)
{
    Sheet sheet(run(), context());
    // With no tasks, an empty label stands in for the hidden list, and confirm stays disabled.
    QWidget *empty = sheet.picker->findChild<QWidget *>(QStringLiteral("timer.roundsPicker.empty"));
    EXPECT_TRUE(empty->isVisible());
    EXPECT_FALSE(sheet.list()->isVisible());
    EXPECT_EQ(sheet.summary(), QStringLiteral("まだ選んでいません"));
    EXPECT_FALSE(sheet.confirm()->isEnabled());
}

TEST_F(RoundsPickerTest, GroupsAndTheFoldOfUndatedTasks)
{
    // Today is taken from the rig's clock, so the dated task falls on the next day by that clock.
    const QDateTime today = rig->clock.now();
    {
        // None dated: all under Samu, no fold.
        task(QStringLiteral("A"));
        task(QStringLiteral("B"));
        // This first sheet lives in its own block and is destroyed before the second sheet is
        // built.
        Sheet sheet(run(), context());
        EXPECT_EQ(ChoosingFixture::rowTexts(sheet.list()), (QStringList{"# 作務", "A", "B"}));
    }
    task(QStringLiteral("Dated"), today.addDays(1));
    practice(QStringLiteral("Sweep"));
    Sheet sheet(run(), context());
    // Once a dated task exists, the two undated tasks A and B fold under one row that shows their
    // count. The row's mark is ">" while folded and "v" once open.
    EXPECT_EQ(ChoosingFixture::rowTexts(sheet.list()),
              (QStringList{"# 作務", "Dated", "> 日を決めない　2", "# 行持", "Sweep"}));
    // Unfolding lists the undated between the fold and the practices.
    clickRow(sheet.list(), sheet.list()->foldRow());
    EXPECT_EQ(ChoosingFixture::rowTexts(sheet.list()),
              (QStringList{"# 作務", "Dated", "v 日を決めない　2", "A", "B", "# 行持", "Sweep"}));
    // A task chosen from the fold stays chosen and keeps its place when folded away.
    sheet.choose(QStringLiteral("B"));
    sheet.choose(QStringLiteral("Sweep"));
    // Folding again hides B, but it stays chosen, and Sweep stays second.
    clickRow(sheet.list(), sheet.list()->foldRow());
    EXPECT_EQ(sheet.picker->choice().chosen(), (QStringList{"B", "Sweep"}));
    EXPECT_EQ(sheet.picker->choice().position(QStringLiteral("Sweep")), 2);
}

TEST_F(RoundsPickerTest, OrderMarksSummaryAndConfirm)
{
    for (const char *t : {"A", "B", "C"})
        task(QString::fromUtf8(t));
    Sheet sheet(run(), context());
    EXPECT_FALSE(sheet.confirm()->isEnabled());
    sheet.choose(QStringLiteral("A"));
    sheet.choose(QStringLiteral("B"));
    sheet.choose(QStringLiteral("C"));
    EXPECT_EQ(sheet.picker->choice().position(QStringLiteral("C")), 3);
    EXPECT_EQ(sheet.summary(), QStringLiteral("3つ ・ およそ 32分"));
    EXPECT_TRUE(sheet.confirm()->isEnabled());

    // Taking B out moves C up from third to second.
    sheet.choose(QStringLiteral("B"));
    EXPECT_EQ(sheet.picker->choice().position(QStringLiteral("A")), 1);
    EXPECT_EQ(sheet.picker->choice().position(QStringLiteral("C")), 2);
    EXPECT_FALSE(sheet.picker->choice().position(QStringLiteral("B")));
    EXPECT_EQ(sheet.summary(), QStringLiteral("2つ ・ およそ 21分"));

    QSignalSpy dismissed(sheet.picker.get(), &RoundsPicker::dismissRequested);
    // Confirm dismisses the sheet once and begins one run whose rounds follow the chosen order, A
    // then C.
    click(sheet.confirm());
    EXPECT_EQ(dismissed.size(), 1);
    EXPECT_EQ(begins(), 1);
    EXPECT_EQ(rig->engine().mode(), Mode::rounds);
    EXPECT_EQ(rig->engine().rounds(), (QStringList{"A", "C"}));
}

TEST_F(RoundsPickerTest, RowsOfOneTitleAreChosenTogether)
{
    task(QStringLiteral("Sweep"));
    practice(QStringLiteral("Sweep"));
    Sheet sheet(run(), context());
    const QStringList rows = ChoosingFixture::rowTexts(sheet.list());
    // The last matching row is not the one rowOf returns, so clicking it exercises the other row
    // of the same title.
    const int second = int(rows.lastIndexOf(QStringLiteral("Sweep")));
    ASSERT_NE(second, sheet.list()->rowOf(QStringLiteral("Sweep")));
    clickRow(sheet.list(), second);
    EXPECT_EQ(sheet.picker->choice().position(QStringLiteral("Sweep")), 1);
    EXPECT_EQ(sheet.picker->choice().chosen().size(), 1);
    // Clicking the first "Sweep" row takes out the title chosen through the other row.
    sheet.choose(QStringLiteral("Sweep")); // the other row takes it out again
    EXPECT_TRUE(sheet.picker->choice().chosen().isEmpty());
}

TEST_F(RoundsPickerTest, CancelBeginsNothing)
{
    task(QStringLiteral("A"));
    Sheet sheet(run(), context());
    sheet.choose(QStringLiteral("A"));
    QSignalSpy dismissed(sheet.picker.get(), &RoundsPicker::dismissRequested);
    click(sheet.cancel());
    EXPECT_EQ(dismissed.size(), 1);
    EXPECT_EQ(begins(), 0);
    EXPECT_FALSE(rig->engine().mode());
}

TEST_F(RoundsPickerTest, TheKeyboardChoosesRowsAndConfirms)
{
    task(QStringLiteral("A"));
    task(QStringLiteral("B"));
    Sheet sheet(run(), context());
    sheet.picker->activateWindow();
    // Tab focus lands on the first task, skipping the group header.
    sheet.list()->setFocus(Qt::TabFocusReason); // the first task (the header is skipped)
    QTest::keyClick(sheet.list(), Qt::Key_Space);
    EXPECT_EQ(sheet.picker->choice().chosen(), QStringList{QStringLiteral("A")});
    QTest::keyClick(sheet.list(), Qt::Key_Down);
    QTest::keyClick(sheet.list(), Qt::Key_Return);
    EXPECT_EQ(sheet.picker->choice().chosen(), (QStringList{"A", "B"}));
    sheet.confirm()->setFocus(Qt::TabFocusReason);
    // Space on the focused confirm button begins the run, just as a click does.
    QTest::keyClick(sheet.confirm(), Qt::Key_Space);
    EXPECT_EQ(rig->engine().rounds(), (QStringList{"A", "B"}));
}

TEST_F(RoundsPickerTest, LongListsScrollWithinTheirCap)
{
    for (int i = 0; i < 40; ++i)
        task(QStringLiteral("Task %1").arg(i));
    for (double scale : {1.0, 1.6}) {
        Kiv::setScale(scale);
        Sheet sheet(run(), context());
        // Forty tasks overflow a list capped at 300 pixels times the scale, so the list must
        // scroll instead of growing.
        EXPECT_LE(sheet.list()->height(), int(std::ceil(300 * scale)));
        EXPECT_GT(sheet.list()->verticalScrollBar()->maximum(), 0);
    }
}

} // namespace

namespace {

// By keys and by ear: the keyboard comes to a row, never to the list alone;
// Space and Return choose the row under it, which a reader finds checked
// (unchecked again when taken out), and the count and length that changed
// below are said once a choice; Return on the fold says what the row does
// now; and the row under the keyboard stays the same row as the fold flips.
TEST_F(RoundsPickerTest, ChosenByKeysAndHeardRowByRow)
{
    const QDateTime today = rig->clock.now();
    task(QStringLiteral("Dated"), today.addDays(1));
    task(QStringLiteral("A"));
    task(QStringLiteral("B"));
    Sheet sheet(run(), context());
    sheet.picker->activateWindow();
    // The spy records the text of each announcement made through the picker's Announcer.
    QSignalSpy said(Announcer::of(sheet.picker.get()), &Announcer::announced);
    TaskChooserView *list = sheet.list();
    list->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QAccessibleInterface *rows = QAccessible::queryAccessibleInterface(list);
    auto row = [&](const QString &title) { return rows->child(list->rowOf(title)); };
    // The row under the keyboard, by the name it is read by (a task's
    // without its note).
    auto current = [&] { return list->currentIndex().data(Qt::AccessibleTextRole).toString().section(u',', 0, 0); };
    EXPECT_EQ(current(), QStringLiteral("Dated")) << "the keyboard came to the list, not a row";
    struct Key
    {
        Qt::Key key;
        QString at;       // the row the keyboard is on after it
        QStringList said; // what is said, once each
        QStringList chosen;
    };
    // Each step gives a key, the row the keyboard is on afterwards, what is announced, and the
    // titles chosen. The fold row reads "開く" while folded and "畳む" once open, and Return on it
    // announces the row's new action. The next Down reaches A, which the fold has uncovered.
    const QList<Key> keys = {
        {Qt::Key_Space, QStringLiteral("Dated"), {QStringLiteral("1つ ・ およそ 10分")}, {"Dated"}},
        {Qt::Key_Down, QStringLiteral("日を決めないものを2件開く"), {}, {"Dated"}},
        {Qt::Key_Return,
         QStringLiteral("日を決めないものを畳む"),
         {QStringLiteral("日を決めないものを畳む")},
         {"Dated"}},
        {Qt::Key_Down, QStringLiteral("A"), {}, {"Dated"}},
        {Qt::Key_Return, QStringLiteral("A"), {QStringLiteral("2つ ・ およそ 21分")}, {"Dated", "A"}},
        {Qt::Key_Up, QStringLiteral("日を決めないものを畳む"), {}, {"Dated", "A"}},
        {Qt::Key_Up, QStringLiteral("Dated"), {}, {"Dated", "A"}},
        {Qt::Key_Space, QStringLiteral("Dated"), {QStringLiteral("1つ ・ およそ 10分")}, {"A"}},
    };
    for (const Key &k : keys) {
        SCOPED_TRACE(QString::number(k.key, 16).toStdString() + " to " + k.at.toStdString());
        // Cleared before each key, so only that key's announcements are compared.
        said.clear();
        QTest::keyClick(list, k.key);
        QCoreApplication::processEvents();
        EXPECT_EQ(current(), k.at);
        QStringList texts;
        for (const QList<QVariant> &s : said)
            texts << s.first().toString();
        EXPECT_EQ(texts, k.said);
        EXPECT_EQ(sheet.picker->choice().chosen(), k.chosen);
        for (const QString &title : {QStringLiteral("Dated"), QStringLiteral("A")}) {
            // A row hidden by the fold has no row index and is skipped. Every listed row must be
            // checkable, and checked exactly while its title is chosen.
            if (list->rowOf(title) < 0)
                continue;
            EXPECT_TRUE(row(title)->state().checkable) << title.toStdString();
            EXPECT_EQ(row(title)->state().checked, k.chosen.contains(title)) << title.toStdString();
        }
    }
}

} // namespace
