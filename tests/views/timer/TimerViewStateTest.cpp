/*
 * Checks TimerViewState, which maps plain inputs (mode, phase, run state, progress and titles) to
 * what the timer screen shows, and RoundButtons, which decides which round buttons show with which
 * texts and tint. It then checks the same state read from a live run through a model rig. The
 * row() helper flattens a state into one pipe-joined line, so each row of the screen's table is a
 * single expected string in English and in Japanese. Each test forces a language with
 * Lang::setForTesting and clears it with nullopt at its end. DwellChoices is checked on a rounds
 * run driven to its end.
 */
#include "model/ModelRig.h"
#include "model/RunModel.h"
#include "support/LanguageFixtures.h"
#include "views/timer/DwellChoices.h"
#include "views/timer/TimerViewState.h"

#include <gtest/gtest.h>

namespace {

using namespace ModelRigs;
using Inputs = TimerViewState::Inputs;

// One line for what a row of the screen's state table fixes: header title,
// face and clock, rounds line, three minds, panel, primary title, reset.
QString row(const TimerViewState &s)
{
    // Without the column, the line is only the title and then either the completion's title or
    // "empty". For example, a finished rounds run on "Letters" gives "Junkō|completion: Letters".
    if (!s.showsColumn)
        return s.title
               + (s.showsCompletion ? QStringLiteral("|completion: ") + s.completionTitle : QStringLiteral("|empty"));
    // The names are indexed by the face's integer value, so their order must follow the order of
    // the face values.
    static const char *faces[] = {"incense", "ring", "walking"};
    QStringList parts{s.title, QString::fromLatin1(faces[int(s.face)]),
                      s.largeClock ? QStringLiteral("large") : QStringLiteral("small: ") + s.breakInstruction};
    // When the title field is hidden, the part reads "next " and the next round's title, or "?" if
    // there is none. If there is a title to stay with, ", " and the stay label follow, as in "next
    // B, Stay with “A”".
    parts << (s.showsTitleField ? QStringLiteral("field")
                                : QStringLiteral("next ") + s.nextRoundTitle.value_or(QStringLiteral("?"))
                                      + (s.stayTitle ? QStringLiteral(", ") + s.stayLabel : QString()));
    parts << (s.showsIsshin ? QStringLiteral("minds") : QStringLiteral("-"));
    parts << (s.showsPanel ? QStringLiteral("panel") : QStringLiteral("-"));
    parts << s.buttons.primary.title;
    parts << (s.buttons.reset.enabled ? QStringLiteral("reset") : QStringLiteral("reset off"));
    return parts.join(QLatin1Char('|'));
}

// Every case carries the display title "Letters". That title is what the finished row shows after
// "completion: ".
Inputs inputs(std::optional<Mode> mode, Phase phase, RunState state, double progress = 0)
{
    Inputs in;
    in.mode = mode;
    in.phase = phase;
    in.state = state;
    in.progress = progress;
    in.displayTitle = QStringLiteral("Letters");
    return in;
}

TEST(TimerViewState, EveryRowOfTheStateTableInBothLanguages)
{
    // A paused quick focus at 0.4 of its progress, drawn on the ring face. It is the one row whose
    // face is not the incense.
    Inputs ring = inputs(Mode::quick, Phase::focus, RunState::paused, 0.4);
    ring.focusVisual = FocusVisual::ring;
    Inputs roundsBreak = inputs(Mode::rounds, Phase::shortBreak, RunState::running, 0.5);
    roundsBreak.nextRoundTitle = QStringLiteral("B");
    roundsBreak.lastRoundTitle = QStringLiteral("A");
    // This idle rounds break has a last round but no next round, so the screen keeps the title
    // field. With progress 0 it also shows "Begin" and turns reset off.
    Inputs lastInRounds = inputs(Mode::rounds, Phase::shortBreak, RunState::idle, 0);
    lastInRounds.lastRoundTitle = QStringLiteral("A"); // no next round: the title field stays

    struct Case
    {
        const char *name;
        Inputs in;
        const char *english;
        const char *japanese;
    };
    // In this table, reset is off only in an idle state at progress 0. Idle focus at 0.3 already
    // turns it on. The panel shows in paused focus and in every break, and never in idle or
    // running focus.
    const Case cases[] = {
        {"idle focus, nothing done", inputs(Mode::quick, Phase::focus, RunState::idle),
         "Savor|incense|large|field|minds|-|Begin|reset off", "味わう|incense|large|field|minds|-|はじめる|reset off"},
        {"idle focus with progress", inputs(Mode::clock, Phase::focus, RunState::idle, 0.3),
         "Savor|incense|large|field|minds|-|Begin|reset", "味わう|incense|large|field|minds|-|はじめる|reset"},
        {"running focus", inputs(Mode::hour, Phase::focus, RunState::running, 0.1),
         "Savor|incense|large|field|minds|-|Pause|reset", "味わう|incense|large|field|minds|-|とめる|reset"},
        {"paused focus, ring face", ring, "Savor|ring|large|field|minds|panel|Resume|reset",
         "味わう|ring|large|field|minds|panel|つづける|reset"},
        {"running walk", inputs(Mode::quick, Phase::shortBreak, RunState::running, 0.2),
         "Kinhin (walking)|walking|small: Stand, and walk slowly|field|-|panel|Pause|reset",
         "経行|walking|small: 立って、ゆっくり歩いてください|field|-|panel|とめる|reset"},
        {"idle walk, nothing done", inputs(Mode::quick, Phase::shortBreak, RunState::idle),
         "Kinhin (walking)|walking|small: Stand, and walk slowly|field|-|panel|Begin|reset off",
         "経行|walking|small: 立って、ゆっくり歩いてください|field|-|panel|はじめる|reset off"},
        {"rounds walk with a next round", roundsBreak,
         "Kinhin (walking)|walking|small: Stand, and walk slowly|next B, Stay with “A”|-|panel|Pause|reset",
         "経行|walking|small: 立って、ゆっくり歩いてください|next B, 「A」に留まる|-|panel|とめる|reset"},
        {"rounds walk without a next round", lastInRounds,
         "Kinhin (walking)|walking|small: Stand, and walk slowly|field|-|panel|Begin|reset off",
         "経行|walking|small: 立って、ゆっくり歩いてください|field|-|panel|はじめる|reset off"},
        {"paused tea break", inputs(Mode::hour, Phase::longBreak, RunState::paused, 0.5),
         "Sarei (tea break)|incense|small: Leave your seat and take a breath|field|-|panel|Resume|reset",
         "茶礼|incense|small: 座を離れて、ひと息いれてください|field|-|panel|つづける|reset"},
        {"finished", inputs(Mode::rounds, Phase::focus, RunState::finished, 1), "Junkō|completion: Letters",
         "巡香|completion: Letters"},
        {"finished without a mode", inputs(std::nullopt, Phase::focus, RunState::finished), "|empty", "|empty"},
    };
    // Japanese expectations are UTF-8 literals, so they are read with fromUtf8 and not fromLatin1.
    for (bool japanese : {false, true}) {
        Lang::setForTesting(japanese);
        for (const Case &c : cases) {
            // The case name is attached to any failed comparison, so a mismatch names its row.
            SCOPED_TRACE(c.name);
            EXPECT_EQ(row(TimerViewState::of(c.in)), QString::fromUtf8(japanese ? c.japanese : c.english));
        }
    }
    // Clears the forced language so later tests start without an override.
    Lang::setForTesting(std::nullopt);
}

TEST(TimerViewState, HeaderModeNameAndStripFollowTheRun)
{
    Lang::setForTesting(false);
    Inputs clock = inputs(Mode::clock, Phase::shortBreak, RunState::running, 0.5);
    // With plan index 13 and a strip that repeats every eight steps, 13 − 8 = 5 is the expected
    // current step.
    clock.planIndex = 13;
    TimerViewState s = TimerViewState::of(clock);
    EXPECT_EQ(s.modeName, QStringLiteral("Jōjū"));
    ASSERT_TRUE(s.strip);
    EXPECT_EQ(s.strip->phases, (QList<Phase>{Phase::focus, Phase::shortBreak, Phase::focus, Phase::shortBreak}));
    EXPECT_TRUE(s.strip->endless);
    EXPECT_EQ(s.strip->current, 5); // the strip repeats every eight steps

    Inputs open = inputs(Mode::open, Phase::focus, RunState::running, 0.5);
    s = TimerViewState::of(open);
    // An open run's strip is a single focus step at index 0.
    EXPECT_EQ(s.strip, (RhythmPlan{{Phase::focus}, false, true, 0}));

    // A rounds run shows its own rounds: two tasks are two sits with one
    // walk between, and nothing after them; no titles, one sit.
    Inputs rounds = inputs(Mode::rounds, Phase::shortBreak, RunState::running, 0.5);
    // For two rounds the strip is sit, walk, sit. Plan index 1 puts the current step on the walk.
    rounds.planIndex = 1;
    rounds.rounds = 2;
    s = TimerViewState::of(rounds);
    EXPECT_EQ(s.strip, (RhythmPlan{{Phase::focus, Phase::shortBreak, Phase::focus}, false, false, 1}));
    // With no rounds the strip falls back to one focus step, and that step is current.
    rounds.rounds = 0;
    rounds.phase = Phase::focus;
    rounds.planIndex = 0;
    EXPECT_EQ(TimerViewState::of(rounds).strip, (RhythmPlan{{Phase::focus}, false, false, 0}));

    // No mode: no mode name and no strip; a finished run names its mode in
    // the title alone.
    EXPECT_FALSE(TimerViewState::of(inputs(std::nullopt, Phase::focus, RunState::idle)).strip);
    // A finished hour run: its title is the mode's name "Itchū", while modeName and strip are both
    // empty.
    s = TimerViewState::of(inputs(Mode::hour, Phase::shortBreak, RunState::finished));
    EXPECT_EQ(s.title, QStringLiteral("Itchū"));
    EXPECT_FALSE(s.modeName);
    EXPECT_FALSE(s.strip);
    Lang::setForTesting(std::nullopt);
}

// The screen keeps room for the paused panel of the phase in every state of
// it, so that pausing or resuming moves nothing: the panel it keeps room
// for is one and the same whether the round is idle, running or paused,
// and it is the panel a paused round shows.
TEST(TimerViewState, TheRoomKeptIsThePausedPanelOfThePhaseInEveryState)
{
    Lang::setForTesting(false);
    // Flattens everything the paused panel holds into one line: whether it shows, its help, the
    // put-down, complete and encore titles ("-" when hidden), and the encore line. Two states keep
    // the same room exactly when these lines match.
    auto panel = [](const TimerViewState &s) {
        const RoundButtons &b = s.buttons;
        return QStringList{s.showsPanel ? QStringLiteral("panel") : QStringLiteral("-"),
                           s.pausedHelp,
                           b.putDown.visible ? b.putDown.title : QStringLiteral("-"),
                           b.complete.visible ? b.complete.title : QStringLiteral("-"),
                           b.encore.visible ? b.encore.title : QStringLiteral("-"),
                           s.encoreLine}
            .join(QLatin1Char('|'));
    };
    for (Phase phase : {Phase::focus, Phase::shortBreak})
        for (bool linked : {false, true}) {
            // The trace value tells the four combinations of phase and link apart in the failure
            // output.
            SCOPED_TRACE(int(phase) * 2 + int(linked));
            Inputs paused = inputs(Mode::quick, phase, RunState::paused, 0.3);
            // One more sitting is offered only outside focus, so the walk's panel holds the encore
            // button and the focus panel does not.
            paused.canEncore = phase != Phase::focus;
            paused.pausedHelp = linked ? QStringLiteral("Let go / Mark done") : QStringLiteral("Let go");
            if (linked)
                paused.linkedTitle = QStringLiteral("Letters");
            // The paused state itself is the reference. Its line must begin with "panel|", or
            // there would be no panel to keep room for.
            const QString kept = panel(TimerViewState::of(paused));
            EXPECT_TRUE(kept.startsWith(QLatin1String("panel|"))) << kept.toStdString();
            for (RunState state : {RunState::idle, RunState::running, RunState::paused}) {
                Inputs in = paused;
                in.state = state;
                // Each of idle, running and paused is passed through keptRoom and must give
                // exactly the paused panel's line.
                EXPECT_EQ(panel(TimerViewState::of(TimerViewState::keptRoom(in))), kept) << int(state);
            }
        }
    // A finished run keeps no room: it shows the completion instead.
    const Inputs finished = inputs(Mode::quick, Phase::focus, RunState::finished);
    // keptRoom on finished inputs gives a state with no column at all.
    EXPECT_FALSE(TimerViewState::of(TimerViewState::keptRoom(finished)).showsColumn);
    Lang::setForTesting(std::nullopt);
}

TEST(RoundButtons, VisibilityTitlesAndHelpByState)
{
    using B = RoundButtons;
    // Lists the names of the visible buttons in one fixed order, so each case's expectation is a
    // single space-joined string.
    auto visible = [](const B &b) {
        QStringList out;
        const std::pair<const char *, const RoundButton *> all[] = {
            {"back", &b.back},       {"reset", &b.reset},       {"primary", &b.primary}, {"next", &b.next},
            {"putDown", &b.putDown}, {"complete", &b.complete}, {"encore", &b.encore},   {"again", &b.again}};
        for (const auto &[name, button] : all)
            if (button->visible)
                out << QString::fromLatin1(name);
        return out.join(QLatin1Char(' '));
    };
    struct Case
    {
        const char *name;
        B::Inputs in;
        const char *shown;
    };
    const std::optional<QString> linked = QStringLiteral("Letters");
    // Each case's inputs are positional: mode, phase, state, progress, two flags, then the linked
    // title. In these cases, the quick run's walk has the first flag set and shows the encore,
    // while the clock run's walk has it clear and does not.
    const Case cases[] = {
        {"running focus",
         {Mode::quick, Phase::focus, RunState::running, 0.2, false, false, linked},
         "back reset primary next"},
        {"paused focus, linked",
         {Mode::quick, Phase::focus, RunState::paused, 0.2, false, false, linked},
         "back reset primary next putDown complete"},
        {"walk of a quick run",
         {Mode::quick, Phase::shortBreak, RunState::running, 0.2, true, false, std::nullopt},
         "back reset primary next putDown encore"},
        {"walk of a clock run",
         {Mode::clock, Phase::shortBreak, RunState::running, 0.2, false, false, std::nullopt},
         "back reset primary next putDown"},
        {"finished, linked",
         {Mode::quick, Phase::shortBreak, RunState::finished, 1, false, false, linked},
         "back putDown complete again"},
        {"finished",
         {Mode::quick, Phase::shortBreak, RunState::finished, 1, false, false, std::nullopt},
         "back putDown again"},
    };
    Lang::setForTesting(false);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(visible(B::of(c.in)), QString::fromLatin1(c.shown));
    }

    // Texts in both languages; the tint follows the phase.
    B::Inputs walk{Mode::hour, Phase::shortBreak, RunState::paused, 0.5, true, false, linked};
    // One row of expected texts per language: titles and tooltips for back, put down and mark
    // done, and the encore's title before and after it is chosen.
    struct Texts
    {
        bool japanese;
        const char *back, *backHelp, *putDown, *putDownHelp, *complete, *completeHelp, *encore, *chosen;
    };
    // The walk inputs used in this loop are paused, in a short break of an hour run, linked to
    // "Letters", so put down, complete and encore all show.
    for (const Texts &t :
         {Texts{false, "Back", "Choose again", "Let go", "Stop here and choose again (the time so far is recorded)",
                "Mark done", "Mark “Letters” as done", "Keep sitting", "Never mind"},
          Texts{true, "戻る", "選び直す", "手を離す", "ここまでにして、選び直す（時間はそのぶん記録されます）",
                "了とする", "「Letters」を終えたものにする", "つづけて坐る", "やめておく"}}) {
        Lang::setForTesting(t.japanese);
        B b = B::of(walk);
        // Each button is compared whole: both flags set, plus its title and help text. The
        // complete button's help names the linked task in the language's quotes.
        EXPECT_EQ(b.back, (RoundButton{true, true, t.back, t.backHelp}));
        EXPECT_EQ(b.putDown, (RoundButton{true, true, t.putDown, t.putDownHelp}));
        EXPECT_EQ(b.complete, (RoundButton{true, true, t.complete, t.completeHelp}));
        EXPECT_EQ(b.encore.title, QString::fromUtf8(t.encore));
        EXPECT_FALSE(b.encoreChosen);
        // A break's primary button is tinted moss. The idle focus case below checks indigo for
        // focus.
        EXPECT_EQ(b.primaryTint, B::Tint::moss);
        walk.encoreChosen = true;
        b = B::of(walk);
        EXPECT_EQ(b.encore.title, QString::fromUtf8(t.chosen));
        EXPECT_TRUE(b.encoreChosen);
        // The flag is cleared again so the next language starts with the encore not chosen.
        walk.encoreChosen = false;
    }
    // Idle focus with no link gives the primary button the indigo tint.
    EXPECT_EQ(B::of({Mode::hour, Phase::focus, RunState::idle, 0, false, false, std::nullopt}).primaryTint,
              B::Tint::indigo);
    Lang::setForTesting(std::nullopt);
}

struct TimerViewStateOnTheModel : InEnglish
{
};

TEST_F(TimerViewStateOnTheModel, ReadsTheRunTheLinkedTaskAndTheEncore)
{
    // A rounds run over A and B, with A taken as the linked task and the round paused. At this
    // point the state reads the complete button's tooltip and the paused help from the model.
    Rig rig;
    AppModel &model = rig.build();
    const TodoItem a = rig.addTask(QStringLiteral("A"));
    rig.addTask(QStringLiteral("B"));
    model.run().beginRounds({QStringLiteral("A"), QStringLiteral("B")});
    model.run().take(a);
    rig.engine().pause();

    // The state is read from the run itself, not from hand-made inputs. So the paused help must
    // equal the run's own pausedHelp().
    TimerViewState s = TimerViewState::of(model.run());
    EXPECT_EQ(s.buttons.complete.toolTip, QStringLiteral("Mark “A” as done"));
    EXPECT_EQ(s.pausedHelp, model.run().pausedHelp());
    EXPECT_EQ(s.modeName, QStringLiteral("Junkō"));

    // Resuming and ending the phase puts the run on the walk between A and B. That walk offers B
    // next and A to stay with.
    rig.engine().start();
    rig.finishPhase();
    s = TimerViewState::of(model.run());
    EXPECT_EQ(s.nextRoundTitle, QStringLiteral("B"));
    EXPECT_EQ(s.stayTitle, QStringLiteral("A"));
    EXPECT_FALSE(s.buttons.encore.visible); // rounds never take one more sitting

    // A quick run's walk offers the encore; choosing it turns the button and its line.
    rig.engine().begin(Mode::quick, false, {});
    // The same rig starts a quick run. Ending its focus puts it on a walk, and the encore is
    // offered there.
    rig.finishPhase();
    s = TimerViewState::of(model.run());
    ASSERT_TRUE(s.buttons.encore.visible);
    EXPECT_EQ(s.encoreLine, QStringLiteral("Decide now and it carries on without stopping"));
    // Toggling the encore on the engine flips the chosen flag, the button's title and its line.
    rig.engine().toggleEncore();
    s = TimerViewState::of(model.run());
    EXPECT_TRUE(s.buttons.encoreChosen);
    EXPECT_EQ(s.buttons.encore.title, QStringLiteral("Never mind"));
    EXPECT_EQ(s.encoreLine, QStringLiteral("When the walk ends, the next sitting begins"));
}

} // namespace

namespace {

struct DwellChoicesTest : InEnglish
{
};

TEST_F(DwellChoicesTest, OffersTheRunsOpenTasksOnceOrOnlySaysItIsComplete)
{
    // Rounds of A, B and A give three sits with two walks between them. Five finished phases reach
    // the end of the run, and the ASSERT checks that.
    Rig rig;
    AppModel &model = rig.build();
    const TodoItem a = rig.addTask(QStringLiteral("A"));
    rig.addTask(QStringLiteral("B"));
    model.run().beginRounds({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A")});
    for (int step = 0; step < 5; ++step)
        rig.finishPhase();
    ASSERT_EQ(rig.engine().state(), RunState::finished);

    DwellChoices choices = DwellChoices::of(model.run());
    EXPECT_EQ(choices.heading, QStringLiteral("One round complete."));
    EXPECT_EQ(choices.question, QStringLiteral("Is there a task you’d like to stay with?"));
    // A appears twice in the rounds but only once among the choices, in its first order: A, B.
    EXPECT_EQ(choices.titles, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));

    // Every task done during the run: the heading alone.
    for (const TodoItem &item : rig.hub->items())
        rig.hub->complete(item.ref);
    // With every task done there is nothing to stay with: no question and no titles, and the
    // heading stays.
    choices = DwellChoices::of(model.run());
    EXPECT_FALSE(choices.question);
    EXPECT_TRUE(choices.titles.isEmpty());
    (void)a;
}

} // namespace
