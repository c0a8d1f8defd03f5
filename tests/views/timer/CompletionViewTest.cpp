/*
 * Tests the screen shown when a run has finished. The first test checks CompletionContent::of on
 * its own, the table of words and buttons for each mode in both languages. The other tests use
 * EndingsFixture: they begin a run on the engine, finish it, place a CompletionView and press its
 * buttons. Then they check the engine, the run model, the hub and the recorded bells. Each test
 * forces the language with Lang::setForTesting and hands it back with std::nullopt at its end.
 */
#include "sources/TaskHub.h"
#include "views/ink/TextBlock.h"
#include "views/timer/CompletionContent.h"
#include "views/timer/CompletionView.h"
#include "views/timer/EndingsFixture.h"
#include "views/timer/RoundsDwellList.h"
#include "model/RunModel.h"

namespace {

TEST(CompletionContent, WhatEachModeSaysAndOffersInBothLanguages)
{
    // One case per mode and language: the English title line wraps the title in curly quotes and
    // the Japanese in corner brackets.
    struct Case
    {
        Mode mode;
        bool japanese;
        const char *titleLine; // null: the rounds list instead
        const char *modeName;
    };
    const Case cases[] = {
        {Mode::open, false, "“Letters”", "Ninnun"},  {Mode::chore, false, "“Letters”", "Shōza"},
        {Mode::quick, false, "“Letters”", "Ichiza"}, {Mode::hour, false, "“Letters”", "Itchū"},
        {Mode::clock, false, "“Letters”", "Jōjū"},   {Mode::rounds, false, nullptr, "Junkō"},
        {Mode::open, true, "「Letters」", "任運"},   {Mode::chore, true, "「Letters」", "小坐"},
        {Mode::quick, true, "「Letters」", "一坐"},  {Mode::hour, true, "「Letters」", "一炷"},
        {Mode::clock, true, "「Letters」", "常住"},  {Mode::rounds, true, nullptr, "巡香"},
    };
    for (const Case &c : cases) {
        Lang::setForTesting(c.japanese);
        SCOPED_TRACE(c.modeName);
        // The third field is the linked task, absent here, so the complete button must stay
        // hidden; the second is the run's title.
        const CompletionContent content = CompletionContent::of({c.mode, QStringLiteral("Letters"), std::nullopt});
        // The thanks and the again button read in Japanese in both languages.
        EXPECT_EQ(content.thanks, QStringLiteral("おつかれさまでした"));
        EXPECT_EQ(content.again.title, QStringLiteral("もう一度"));
        EXPECT_EQ(content.putDown.title, c.japanese ? QStringLiteral("手を離す") : QStringLiteral("Let go"));
        EXPECT_EQ(content.modeName, QString::fromUtf8(c.modeName));
        if (c.titleLine)
            EXPECT_EQ(content.titleLine, QString::fromUtf8(c.titleLine));
        else
            EXPECT_FALSE(content.titleLine);
        // showsRoundsList follows titleLine case by case: rounds mode has no title line and shows
        // its rounds list, and every other mode shows the line.
        EXPECT_EQ(content.showsRoundsList, c.titleLine == nullptr);
        EXPECT_TRUE(content.again.visible);
        EXPECT_TRUE(content.putDown.visible);
        EXPECT_FALSE(content.complete.visible) << "no task linked";
    }
    // English from here on, so the Mark done words compare against fixed English text.
    Lang::setForTesting(false);
    // The same title given as the linked task makes the complete button visible, and its tool tip
    // names the task.
    const CompletionContent linked =
        CompletionContent::of({Mode::hour, QStringLiteral("Letters"), QStringLiteral("Letters")});
    EXPECT_TRUE(linked.complete.visible);
    EXPECT_EQ(linked.complete.title, QStringLiteral("Mark done"));
    EXPECT_EQ(linked.complete.toolTip, QStringLiteral("Mark “Letters” as done"));
    // nullopt gives the language back, so later tests are not left forced to English.
    Lang::setForTesting(std::nullopt);
}

using CompletionViewTest = EndingsFixture;

TEST_F(CompletionViewTest, ShowsTheRunsTitleModeAndTheTwoWaysOnWithoutALinkedTask)
{
    // An empty title reads as "Savor".
    engine().begin(Mode::chore, false, {});
    finishRun();
    place(new CompletionView(run()));

    EXPECT_EQ(find<TextBlock>(QStringLiteral("timer.completionThanks"))->text(), QStringLiteral("おつかれさまでした"));
    auto *title = find<TextBlock>(QStringLiteral("timer.completionTitle"));
    EXPECT_TRUE(title->isVisibleTo(window.get()));
    EXPECT_EQ(title->text(), QStringLiteral("“Savor”"));
    EXPECT_EQ(find<TextBlock>(QStringLiteral("timer.completionMode"))->text(), QStringLiteral("Shōza"));
    EXPECT_FALSE(find<RoundsDwellList>(QStringLiteral("timer.roundsDwellList"))->isVisibleTo(window.get()));
    // Again is listed here though its face reads もう一度 in the check below.
    EXPECT_EQ(shownButtons(), (QStringList{QStringLiteral("Again"), QStringLiteral("Let go")}));
    // The words kept in Japanese on screen are said in English.
    EXPECT_EQ(find(QStringLiteral("timer.againButton"))->text(), QStringLiteral("もう一度"));
    EXPECT_EQ(spokenName(find<TextBlock>(QStringLiteral("timer.completionThanks"))),
              QStringLiteral("Thank you for your effort"));
    EXPECT_EQ(find(QStringLiteral("timer.putDownButton"))->toolTip(),
              QStringLiteral("Stop here and choose again (the time so far is recorded)"));
}

TEST_F(CompletionViewTest, AgainBeginsTheSameModeAtOnceWithoutBellOrTitles)
{
    rig->settings.setPrepares(true); // again does not pass through the preparation
    model->run().beginRounds({QStringLiteral("A"), QStringLiteral("B")});
    // With prepares on, beginRounds enters the preparation first; skipping it starts the run, so
    // finishRun has something to finish.
    ASSERT_TRUE(model->run().preparing());
    model->run().skipPreparation();
    finishRun();
    // Bells are counted after the first run, so the last check sees only what Again rings, and it
    // expects none.
    const qsizetype bells = rig->bells.size();
    place(new CompletionView(run()));

    click(buttonNamed(QStringLiteral("Again")));
    EXPECT_EQ(engine().mode(), Mode::rounds);
    EXPECT_EQ(engine().state(), RunState::running);
    EXPECT_TRUE(engine().rounds().isEmpty()) << "the finished run's titles are not repeated";
    // No phase after the current one: Again rebuilt the rounds without titles, leaving a single
    // focus phase.
    EXPECT_FALSE(engine().phaseAt(engine().stepIndex() + 1)) << "one focus phase";
    EXPECT_FALSE(model->run().preparing());
    EXPECT_EQ(rig->bells.size(), bells);
}

TEST_F(CompletionViewTest, LetGoLeavesTheFinishedRunAndItsTask)
{
    const TodoItem letters = rig->addTask(QStringLiteral("Letters"));
    model->run().take(letters);
    engine().begin(Mode::quick, false, {});
    finishRun();
    place(new CompletionView(run()));
    EXPECT_EQ(find<TextBlock>(QStringLiteral("timer.completionTitle"))->text(), QStringLiteral("“Letters”"));

    // Reached by the keyboard too: Tab to it, Space presses it.
    InkButton *letGo = buttonNamed(QStringLiteral("Let go"));
    ASSERT_TRUE(letGo);
    // Tab focus is one bit of the policy, so the test masks that bit rather than comparing the
    // whole policy.
    EXPECT_NE(letGo->focusPolicy() & Qt::TabFocus, 0);
    letGo->setFocus(Qt::TabFocusReason);
    // A key press on the focused button, not a mouse click, proves the keyboard path.
    QTest::keyClick(letGo, Qt::Key_Space);
    EXPECT_FALSE(engine().mode());
    EXPECT_TRUE(engine().taskTitle().isEmpty());
    EXPECT_FALSE(rig->hub->selected());
}

TEST_F(CompletionViewTest, MarkDoneOnlyCompletesTheLinkedTaskAndThenGoesAway)
{
    const TodoItem letters = rig->addTask(QStringLiteral("Letters"));
    model->run().take(letters);
    engine().begin(Mode::hour, false, {});
    finishRun();
    place(new CompletionView(run()));
    EXPECT_EQ(shownButtons(),
              (QStringList{QStringLiteral("Again"), QStringLiteral("Let go"), QStringLiteral("Mark done")}));
    InkButton *done = buttonNamed(QStringLiteral("Mark done"));
    ASSERT_TRUE(done);
    EXPECT_EQ(done->toolTip(), QStringLiteral("Mark “Letters” as done"));

    click(done);
    // Advancing the fake clock by zero and then processing events lets work due now run before the
    // notice is read.
    rig->clock.advance(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(model->notice(), QStringLiteral("Marked “Letters” as done."));
    // The run stays finished with its mode and title: the screen stays.
    EXPECT_EQ(engine().state(), RunState::finished);
    EXPECT_EQ(engine().mode(), Mode::hour);
    EXPECT_EQ(engine().taskTitle(), QStringLiteral("Letters"));
    // The link is dropped, so the Mark done button leaves the shown list while Again and Let go
    // stay.
    EXPECT_FALSE(model->run().linkedTask());
    EXPECT_EQ(shownButtons(), (QStringList{QStringLiteral("Again"), QStringLiteral("Let go")}));
}

} // namespace
