/*
 * Tests the views at the ends of a rounds run: the next-task line and stay button during the walk
 * between rounds, the list of open tasks offered once the rounds are done, the dwell button's
 * hover fill and press area, and cutting a long title to one line. Each fixture test adds tasks to
 * the rig and begins rounds through the model. It moves phases with finishPhase or finishRun,
 * places a view in the fixture's window, then checks the engine, hub, tab and drawn text after
 * clicks. The last test calls TitleCut::fitted directly on font metrics, outside the fixture.
 */
#include "model/RootTab.h"
#include "sources/TaskHub.h"
#include "views/ink/TextBlock.h"
#include "views/timer/ColumnRow.h"
#include "views/timer/DwellButton.h"
#include "views/timer/EndingsFixture.h"
#include "views/timer/NextRoundLine.h"
#include "views/timer/RoundsDwellList.h"
#include "views/timer/StayButton.h"
#include "model/RunModel.h"

#include "support/DrawnText.h"
#include "views/ink/TitleCut.h"

#include <QEnterEvent>
#include <QFontMetricsF>

namespace {

using DwellButtonsTest = EndingsFixture;

// Both views are placed during the first round, so they must be hidden then, shown once the phase
// reaches shortBreak, and hidden again after the stay click replaces the rounds run with a quick
// run.
TEST_F(DwellButtonsTest, InTheWalkBetweenRoundsTheLineNamesTheNextTaskAndStayBeginsAQuickRun)
{
    const TodoItem a = rig->addTask(QStringLiteral("A"));
    rig->addTask(QStringLiteral("B"));
    model->run().beginRounds({QStringLiteral("A"), QStringLiteral("B")});
    auto *line = place(new NextRoundLine(run()));
    auto *stay = place(new StayButton(run()));
    EXPECT_FALSE(line->isVisibleTo(window.get())) << "not during a round";
    EXPECT_FALSE(stay->isVisibleTo(window.get()));

    rig->finishPhase(); // the walk after the first round
    // The visibility checks below only mean something in the walk, so the test stops here if the
    // phase is not shortBreak.
    ASSERT_EQ(engine().phase(), Phase::shortBreak);
    EXPECT_TRUE(line->isVisibleTo(window.get()));
    EXPECT_EQ(find<TextBlock>(QStringLiteral("timer.nextRoundCaption"))->text(), QStringLiteral("Next task"));
    EXPECT_EQ(line->title(), QStringLiteral("B"));
    ASSERT_TRUE(stay->isVisibleTo(window.get()));
    EXPECT_EQ(spokenName(stay), QStringLiteral("Stay with “A”"));
    EXPECT_EQ(stay->toolTip(), QStringLiteral("Leave Junkō and begin an Ichiza with this task"));

    // From another tab the stay also brings the timer back.
    model->setTab(RootTab::tasks);
    // The bell count is taken before the click, so the later EXPECT_GT shows the click rang at
    // least one more bell.
    const qsizetype bells = rig->bells.size();
    click(stay);
    EXPECT_EQ(engine().mode(), Mode::quick);
    EXPECT_EQ(engine().state(), RunState::running);
    EXPECT_EQ(engine().taskTitle(), QStringLiteral("A"));
    ASSERT_TRUE(rig->hub->selected());
    EXPECT_EQ(rig->hub->selected()->ref, a.ref);
    // The click was made with the tasks tab current, so this shows the stay also switches the
    // model back to the pomodoro tab.
    EXPECT_EQ(model->tab(), RootTab::pomodoro);
    EXPECT_GT(rig->bells.size(), bells) << "begun through the model, with its bell";
    // The rounds run is gone: neither the line nor the button remains.
    EXPECT_FALSE(line->isVisibleTo(window.get()));
    EXPECT_FALSE(stay->isVisibleTo(window.get()));
}

// The window is fixed at 200 wide before the line is placed. line->title() keeps the full text,
// while the TextBlock draws it elided on one line, with the caption's bottom above the title's
// top.
TEST_F(DwellButtonsTest, ALongNextTitleIsCutToOneLineUnderItsCaption)
{
    const QString longTitle =
        QStringLiteral("Answer every letter from the temple about the autumn retreat and its rota");
    rig->addTask(QStringLiteral("A"));
    model->run().beginRounds({QStringLiteral("A"), longTitle});
    rig->finishPhase();
    window->setFixedWidth(200);
    auto *line = place(new NextRoundLine(run()));
    auto *title = find<TextBlock>(QStringLiteral("timer.nextRoundTitle"));
    auto *caption = find<TextBlock>(QStringLiteral("timer.nextRoundCaption"));
    EXPECT_EQ(line->title(), longTitle) << "shown as written";
    EXPECT_TRUE(title->isElidedAt(title->width()));
    EXPECT_EQ(title->linesAt(title->width()).size(), 1);
    EXPECT_LT(caption->geometry().bottom(), title->geometry().top());
}

TEST_F(DwellButtonsTest, AStayOnATaskThatLeftTheHubStillBeginsWithItsTitle)
{
    const TodoItem a = rig->addTask(QStringLiteral("A"));
    rig->addTask(QStringLiteral("B"));
    model->run().beginRounds({QStringLiteral("A"), QStringLiteral("B")});
    rig->finishPhase();
    auto *stay = place(new StayButton(run()));
    // The task is completed after the button is built, so the button must still carry the title
    // "A" by itself; the quick run begins with it, but the hub has nothing to select.
    rig->hub->complete(a.ref);
    rig->clock.advance(0);
    click(stay);
    EXPECT_EQ(engine().mode(), Mode::quick);
    EXPECT_EQ(engine().taskTitle(), QStringLiteral("A"));
    EXPECT_FALSE(rig->hub->selected());
}

TEST_F(DwellButtonsTest, TheEndOfRoundsOffersTheOpenTasksOnceAndADwellBeginsNothing)
{
    rig->addTask(QStringLiteral("A"));
    const TodoItem b = rig->addTask(QStringLiteral("B"));
    const TodoItem c = rig->addTask(QStringLiteral("C"));
    // B is listed twice and C is completed during the run, so the list expected below holds B then
    // A: C is left out and B appears only once.
    model->run().beginRounds({QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    rig->hub->complete(c.ref); // done during the run: not offered
    rig->clock.advance(0);
    finishRun();
    auto *list = place(new RoundsDwellList(run()));

    EXPECT_EQ(find<TextBlock>(QStringLiteral("timer.roundsHeading"))->text(), QStringLiteral("One round complete."));
    EXPECT_EQ(find<TextBlock>(QStringLiteral("timer.roundsQuestion"))->text(),
              QStringLiteral("Is there a task you’d like to stay with?"));
    EXPECT_EQ(list->titles(), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
    EXPECT_EQ(shownButtons(), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));

    model->setTab(RootTab::day);
    click(buttonNamed(QStringLiteral("B")));
    // The mode tests false here: clicking a dwell button only selects B and shows the timer tab,
    // and no run begins.
    EXPECT_FALSE(engine().mode()) << "the finished run is stopped and nothing begins";
    EXPECT_EQ(engine().taskTitle(), QStringLiteral("B"));
    ASSERT_TRUE(rig->hub->selected());
    EXPECT_EQ(rig->hub->selected()->ref, b.ref);
    EXPECT_EQ(model->tab(), RootTab::pomodoro);
    // The list, rebuilt after the click, offers nothing more.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(list->titles().isEmpty());
    EXPECT_TRUE(shownButtons().isEmpty());
}

// With the only task done, the heading stays, the question hides and no buttons are offered.
TEST_F(DwellButtonsTest, WithEveryTaskDoneTheListOnlySaysTheRoundIsComplete)
{
    const TodoItem a = rig->addTask(QStringLiteral("A"));
    model->run().beginRounds({QStringLiteral("A")});
    rig->hub->complete(a.ref);
    rig->clock.advance(0);
    finishRun();
    place(new RoundsDwellList(run()));
    EXPECT_TRUE(find<TextBlock>(QStringLiteral("timer.roundsHeading"))->isVisibleTo(window.get()));
    EXPECT_FALSE(find<TextBlock>(QStringLiteral("timer.roundsQuestion"))->isVisibleTo(window.get()));
    EXPECT_TRUE(shownButtons().isEmpty());
}

TEST_F(DwellButtonsTest, ADwellButtonTakesAFaintFillUnderThePointerAndCutsALongTitle)
{
    auto *button = place(new DwellButton(QStringLiteral("A rather long title of a task that will not fit")));
    EXPECT_EQ(button->fillNow().alpha(), 0);
    // Enter and leave are sent straight to the button, with no real pointer, to check the hover
    // fill alone.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(button, &enter);
    EXPECT_EQ(button->fillNow(), Kiv::ink(0.05));
    EXPECT_EQ(button->strokeNow(), Kiv::hairline());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    EXPECT_EQ(button->fillNow().alpha(), 0);

    // Only the capsule takes a press, not the corners of its frame.
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    // (1, 1) lies in the frame's corner outside the rounded capsule; a point half the height in
    // from the top-left sits at the centre of the left end's round, inside it.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(button->height() / 2, button->height() / 2));
    EXPECT_EQ(clicks, 1);

    // In a narrow column the button shrinks and its text is cut, on one line.
    window->setFixedWidth(160);
    QCoreApplication::processEvents();
    EXPECT_LE(button->width(), 160);
    // A height equal to the size hint shows the cut text stays on one line rather than wrapping
    // taller.
    EXPECT_EQ(button->height(), button->sizeHint().height());
}

// Cut to one line, the stay button keeps the words that say what it does:
// the title is cut inside its quotes, at every text size, in both
// languages, down to the room its row has in the least window (the
// window's least width less its sides of 44).
TEST_F(DwellButtonsTest, AStayButtonCutToOneLineKeepsItsVerb)
{
    const QString title = QStringLiteral("Draft the spring letter to the allotment society about the shed");
    rig->addTask(title);
    rig->addTask(QStringLiteral("B"));
    for (const bool japanese : {true, false})
        for (const double scale : {1.0, 1.15, 1.3, 1.5}) {
            // Language and scale are set before the rounds begin, so each pass builds its button
            // with them.
            Lang::setForTesting(japanese);
            Kiv::setScale(scale);
            model->run().beginRounds({title, QStringLiteral("B")});
            rig->finishPhase();
            auto *stay = place(new StayButton(run()));
            ASSERT_TRUE(stay->isVisibleTo(window.get()));
            const QString begins = japanese ? QStringLiteral("「") : QStringLiteral("Stay with “");
            const QString ends = japanese ? QStringLiteral("」に留まる") : QStringLiteral("”");
            // With the column's margins at zero, the button's room is the window width, and the
            // loop goes 4 px at a time down to the least window less 44 on each side.
            column->setContentsMargins(0, 0, 0, 0);
            for (int width = 420; width >= ColumnRow::kNarrowestWindow - 88; width -= 4) {
                window->setFixedWidth(width);
                QCoreApplication::processEvents();
                QString drawn;
                for (const DrawnText::Run &r : DrawnText::of(stay))
                    drawn += r.text;
                SCOPED_TRACE(QStringLiteral("%1 at %2, text %3").arg(drawn).arg(width).arg(scale).toStdString());
                EXPECT_TRUE(drawn.startsWith(begins));
                EXPECT_TRUE(drawn.endsWith(ends));
                // U+2026 is the ellipsis: at each width the text is either cut with one inside the
                // quotes or shown whole.
                EXPECT_TRUE(drawn.contains(QChar(0x2026)) || drawn == begins + title + ends);
            }
            // Read whole by a screen reader.
            EXPECT_EQ(spokenName(stay), begins + title + ends);
            // The button is deleted and the engine reset and stopped so the next pass can begin
            // rounds anew in its own language and scale.
            delete stay;
            engine().reset();
            engine().stop();
        }
    // The scale is global, so it is put back for the tests that follow.
    Kiv::setScale(1.0);
}

// The width falls from 10 px past the whole label down to 10 px in steps of 1.5. The cut text may
// exceed the width by at most 0.5 px. It must equal the whole label wherever that fits. It must
// keep the words before and after with an ellipsis wherever at least those words and an ellipsis
// fit. Below that only the width bound is checked.
TEST(TitleCut, TheWordsAroundATitleStayWholeAndTheWholeFitsItsWidth)
{
    const QFontMetricsF metrics(Kiv::font(16, Kiv::Design::serif));
    const QString title = QStringLiteral("Draft the spring letter");
    const struct
    {
        const char *before, *after;
    } labels[] = {{"「", "」に留まる"}, {"Stay with “", "”"}};
    for (const auto &label : labels) {
        const QString before = QString::fromUtf8(label.before);
        const QString after = QString::fromUtf8(label.after);
        const double whole = metrics.horizontalAdvance(before + title + after);
        // The least width at which the surrounding words can be kept whole around a lone ellipsis.
        const double least = metrics.horizontalAdvance(before + QChar(0x2026) + after);
        for (double width = whole + 10; width >= 10; width -= 1.5) {
            const QString shown = TitleCut::fitted(before, title, after, metrics, width);
            SCOPED_TRACE(QStringLiteral("%1 in %2").arg(shown).arg(width).toStdString());
            EXPECT_LE(metrics.horizontalAdvance(shown), width + 0.5);
            if (width + 0.5 >= whole) {
                EXPECT_EQ(shown, before + title + after);
            } else if (width >= least) {
                EXPECT_TRUE(shown.startsWith(before) && shown.endsWith(after));
                EXPECT_TRUE(shown.contains(QChar(0x2026)));
            }
        }
    }
}

} // namespace
