/*
 * Checks TimerView as a widget inside the EndingsFixture's window. show() places a view on the
 * fixture's run, sizes the window 420×900 and lets the layout settle, and the helpers find
 * children by object name. Tests drive the engine and the rig's clock, click the round buttons or
 * press keys, and then check visibility, texts, tints, engine state and stored records. Motion
 * tests hold time with ManualMotion, step the fades in 25 ms steps, and compare grabbed frames
 * against a mix of the old and new looks with strayFromMix. Loops that need a fresh run call
 * TearDown and SetUp by hand, rebuilding the rig, window and column between turns.
 */
#include "core/AppSettings.h"
#include "views/ManualMotion.h"
#include "views/ink/Crossfade.h"
#include "views/ink/Reveal.h"
#include "sources/TaskHub.h"
#include "stores/SessionStore.h"
#include "views/ink/PlainLineEdit.h"
#include "views/ink/Popover.h"
#include "views/ink/TextBlock.h"
#include "views/timer/BackButton.h"
#include "views/timer/ClockDigits.h"
#include "views/timer/EncoreButton.h"
#include "views/timer/EndingsFixture.h"
#include "views/timer/PrimaryButton.h"
#include "views/timer/RingView.h"
#include "views/timer/TaskTitleField.h"
#include "views/timer/TimerView.h"
#include "model/RunModel.h"

#include <QGraphicsOpacityEffect>
#include <QPaintEvent>
#include <functional>

namespace {

// Counts the paint events a widget receives.
struct PaintCounter : QObject
{
    // Number of paint events seen since the counter was last set to zero by the test.
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false only counts the paint; the event still reaches the widget, so it draws
        // as usual.
        return false;
    }
};

struct TimerViewTest : EndingsFixture
{
    TimerView *view = nullptr;

    void show()
    {
        // Processing events after the resize lets the layout settle, so the visibility and
        // geometry checks read the final screen.
        view = place(new TimerView(run(), context()));
        window->resize(420, 900);
        QCoreApplication::processEvents();
    }
    bool shown(const char *name) const
    {
        QWidget *w = window->findChild<QWidget *>(QString::fromLatin1(name));
        // isVisibleTo asks whether the widget would show if the window did. So the checks hold
        // whether or not the window is shown.
        return w && w->isVisibleTo(window.get());
    }
    QString text(const char *name) const
    {
        if (auto *block = window->findChild<TextBlock *>(QString::fromLatin1(name)))
            return block->text();
        // A missing widget gives a readable placeholder, so the comparison fails with a message
        // and not a null dereference.
        return QStringLiteral("<missing>");
    }
    InkButton *button(const char *name) const { return find(QString::fromLatin1(name)); }
    PlainLineEdit *titleEdit() const
    {
        return window->findChild<PlainLineEdit *>(QStringLiteral("timer.titleField.edit"));
    }
    // Moves the rig's clock and then delivers the events it queued, so the screen reflects the new
    // time before the next check.
    void advance(qint64 ms)
    {
        rig->clock.advance(ms);
        QCoreApplication::processEvents();
    }
};

TEST_F(TimerViewTest, EachStateOfTheRunShowsItsRowOfTheScreen)
{
    // One row of the screen table: how to reach the state, and what the header, face, title field
    // or next line, isshin, panel, primary button, reset and mode name must show.
    struct Row
    {
        const char *name;
        std::function<void(TimerViewTest &)> prepare;
        const char *title;
        const char *face; // object name of the face shown
        bool titleField;  // else the next round's line
        bool isshin;
        bool panel;
        const char *primary;
        bool resetEnabled;
        bool moss; // the primary button's tint
        const char *mode;
    };
    const Row rows[] = {
        {"idle focus",
         [](TimerViewTest &t) {
             t.engine().begin(Mode::quick, false, {});
             // Beginning and then resetting leaves an idle focus with no progress. So the primary
             // button reads "Begin" and reset is off.
             t.engine().reset();
         },
         "Savor", "timer.incense", true, true, false, "Begin", false, false, "Ichiza"},
        {"running focus",
         [](TimerViewTest &t) {
             t.engine().begin(Mode::quick, false, {});
             // One second of running puts some progress on the focus, so reset is enabled.
             t.advance(1000);
         },
         "Savor", "timer.incense", true, true, false, "Pause", true, false, "Ichiza"},
        {"paused focus",
         [](TimerViewTest &t) {
             t.engine().begin(Mode::quick, false, {});
             t.advance(1000);
             t.engine().pause();
         },
         "Savor", "timer.incense", true, true, true, "Resume", true, false, "Ichiza"},
        {"ring focus",
         [](TimerViewTest &t) {
             // The focus visual is set before the run begins, so the view is built with the ring.
             t.rig->settings.setFocusVisual(FocusVisual::ring);
             t.engine().begin(Mode::hour, false, {});
         },
         "Savor", "timer.ring", true, true, false, "Pause", true, false, "Itchū"},
        {"running walk",
         [](TimerViewTest &t) {
             t.engine().begin(Mode::quick, false, {});
             t.rig->finishPhase();
         },
         "Kinhin (walking)", "timer.kinhin", true, false, true, "Pause", true, true, "Ichiza"},
        {"idle walk",
         [](TimerViewTest &t) {
             t.engine().begin(Mode::quick, false, {});
             t.rig->finishPhase();
             // Reset after the focus has ended leaves an idle walk. It is still moss-tinted, and
             // reset is off.
             t.engine().reset();
         },
         "Kinhin (walking)", "timer.kinhin", true, false, true, "Begin", false, true, "Ichiza"},
        {"rounds walk",
         [](TimerViewTest &t) {
             // A rounds run with two titles, after its first phase, is on the walk between them.
             // There the next-round line takes the title field's place.
             t.model->run().beginRounds({QStringLiteral("Porch"), QStringLiteral("Letters")});
             t.rig->finishPhase();
         },
         "Kinhin (walking)", "timer.kinhin", false, false, true, "Pause", true, true, "Junkō"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from a fresh engine. The fixture is torn down first, and its rig, window
        // and column are replaced before SetUp runs again on them.
        TearDown();
        rig = std::make_unique<ModelRigs::Rig>();
        window = std::make_unique<QWidget>();
        column = new QVBoxLayout(window.get());
        SetUp();
        row.prepare(*this);
        show();
        EXPECT_EQ(text("timer.headerTitle"), QString::fromUtf8(row.title));
        // Exactly one face shows: the one whose object name matches the row's face.
        for (const char *face : {"timer.incense", "timer.ring", "timer.kinhin"})
            EXPECT_EQ(shown(face), QLatin1String(face) == QLatin1String(row.face)) << face;
        EXPECT_EQ(shown("timer.titleField"), row.titleField);
        // The next-round line and the title field share one place, so exactly one of the two is
        // visible.
        EXPECT_EQ(shown("timer.nextRoundLine"), !row.titleField);
        EXPECT_EQ(shown("timer.isshin"), row.isshin);
        EXPECT_EQ(shown("timer.pausedPanel"), row.panel);
        EXPECT_EQ(button("timer.primaryButton")->text(), QString::fromUtf8(row.primary));
        EXPECT_EQ(static_cast<PrimaryButton *>(button("timer.primaryButton"))->tint(),
                  row.moss ? RoundButtons::Tint::moss : RoundButtons::Tint::indigo);
        EXPECT_EQ(button("timer.resetButton")->isEnabled(), row.resetEnabled);
        EXPECT_TRUE(shown("timer.column"));
        EXPECT_FALSE(shown("timer.completion"));
        EXPECT_TRUE(shown("timer.rhythm"));
        // A break says what to do in it; focus shows the clock alone.
        EXPECT_EQ(shown("timer.breakInstruction"), !row.isshin);
        // The header's mode name follows the run's mode, for example "Ichiza" for a quick run and
        // "Junkō" for rounds.
        EXPECT_EQ(text("timer.modeName"), QString::fromUtf8(row.mode));
    }
}

TEST_F(TimerViewTest, TheEndOfARunSwitchesToTheCompletionViewUnderTheModesName)
{
    // A chore run with a title; finishRun() then takes it to its end.
    engine().setTaskTitle(QStringLiteral("Letters"));
    engine().begin(Mode::chore, false, {});
    show();
    EXPECT_TRUE(shown("timer.column"));
    finishRun();
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown("timer.column"));
    EXPECT_TRUE(shown("timer.completion"));
    EXPECT_EQ(text("timer.headerTitle"), QStringLiteral("Shōza"));
    EXPECT_FALSE(shown("timer.modeName"));
    EXPECT_TRUE(shown("timer.backButton"));
    // Again from there is a new run of the same mode: the column returns.
    click(buttonNamed(QStringLiteral("Again")));
    // Again begins a running run of the same mode, and the column comes back in place of the
    // completion.
    EXPECT_EQ(engine().state(), RunState::running);
    EXPECT_TRUE(shown("timer.column"));
    EXPECT_FALSE(shown("timer.completion"));
}

TEST_F(TimerViewTest, PrimaryResetNextAndBackMakeTheirEngineCalls)
{
    engine().begin(Mode::quick, false, {});
    show();
    // Five seconds into the focus, so pausing and resetting both have progress to act on.
    advance(5000);
    InkButton *primary = button("timer.primaryButton");
    click(primary);
    EXPECT_EQ(engine().state(), RunState::paused);
    EXPECT_EQ(primary->text(), QStringLiteral("Resume"));
    // The keyboard reaches it too.
    primary->setFocus(Qt::TabFocusReason);
    // Space on the focused primary button toggles the round just as a click does. Here it resumes
    // the run.
    QTest::keyClick(primary, Qt::Key_Space);
    EXPECT_EQ(engine().state(), RunState::running);

    click(button("timer.resetButton"));
    EXPECT_EQ(engine().state(), RunState::idle);
    EXPECT_EQ(engine().progress(), 0);
    EXPECT_FALSE(button("timer.resetButton")->isEnabled());
    EXPECT_EQ(primary->text(), QStringLiteral("Begin"));
    // After reset the state is idle, progress is 0, reset is disabled and the primary button reads
    // "Begin", and nothing is stored.
    EXPECT_TRUE(rig->store.records().isEmpty()) << "reset keeps no record";

    click(primary);
    advance(3000);
    // Next ends a timed focus as not completed and moves to the walk.
    click(button("timer.nextButton"));
    // A timed focus ended early by Next is stored once, with completed false.
    EXPECT_EQ(engine().phase(), Phase::shortBreak);
    ASSERT_EQ(rig->store.records().size(), 1);
    EXPECT_FALSE(rig->store.records().last().completed);

    advance(2000);
    // Back two seconds into the walk ends the run, so the engine has no mode, and it stores the
    // walked part as a second record.
    click(button("timer.backButton"));
    EXPECT_FALSE(engine().mode());
    EXPECT_EQ(rig->store.records().size(), 2) << "the walked part is recorded";
}

TEST_F(TimerViewTest, NextEndsAnOpenEndedFocusAsCompleted)
{
    engine().begin(Mode::open, false, {});
    show();
    advance(90 * 1000);
    click(button("timer.nextButton"));
    ASSERT_EQ(rig->store.records().size(), 1);
    // Unlike the timed focus above, an open-ended focus of 90 s ended by Next is stored as
    // completed.
    EXPECT_TRUE(rig->store.records().last().completed);
}

TEST_F(TimerViewTest, PausingShowsThePanelWithLetGoAndResumingHidesIt)
{
    engine().begin(Mode::quick, false, {});
    show();
    EXPECT_FALSE(shown("timer.pausedPanel"));
    click(button("timer.primaryButton"));
    EXPECT_TRUE(shown("timer.pausedPanel"));
    // Without a linked task the help names Let go alone. The linked case below adds "Mark done"
    // after a double-spaced slash.
    EXPECT_EQ(text("timer.pausedHelp"), QStringLiteral("Let go = stop here for now"));
    EXPECT_TRUE(shown("timer.putDownButton"));
    EXPECT_FALSE(shown("timer.completeTaskButton")) << "no task linked";
    EXPECT_FALSE(shown("timer.encoreButton")) << "no encore in focus";
    click(button("timer.primaryButton"));
    EXPECT_FALSE(shown("timer.pausedPanel"));
}

TEST_F(TimerViewTest, ThePanelFadesInWhenARoundIsPaused)
{
    engine().begin(Mode::quick, false, {});
    show();
    // Motion is made non-instant so that the fade can be seen. Right after the pause click the
    // panel's opacity effect is on and below 1. Motion is put back to instant at the end.
    Motion::setInstant(false);
    click(button("timer.primaryButton"));
    QWidget *panel = window->findChild<QWidget *>(QStringLiteral("timer.pausedPanel"));
    ASSERT_TRUE(panel->isVisible());
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(panel->graphicsEffect());
    ASSERT_TRUE(effect);
    EXPECT_TRUE(effect->isEnabled());
    EXPECT_LT(effect->opacity(), 1.0);
    Motion::setInstant(true);
}

// A new state eases the running column over 0.25 s: the controls dissolve
// into their new look, and the paused panel grows in with a fade; a new
// phase eases the whole screen over 0.3 s. Each motion then stops.
TEST_F(TimerViewTest, StateAndPhaseChangesMoveForTheirTimeAndThenStop)
{
    engine().begin(Mode::quick, false, {});
    show();
    ASSERT_EQ(engine().state(), RunState::running);
    // The fades are timed by ManualMotion from here on, and the test moves time on by hand.
    ManualMotion motion;
    Reveal *panel = view->panelBox();

    click(button("timer.primaryButton")); // pauses
    EXPECT_TRUE(view->controlsFade()->isRunning());
    EXPECT_FALSE(view->screenFade()->isRunning()) << "the same phase";
    // 125 ms is halfway through the 0.25 s controls fade. At that point the panel is part grown
    // and part faded in, strictly between its ends.
    ManualMotion::advance(125);
    QCoreApplication::processEvents();
    EXPECT_GT(panel->height(), 0);
    EXPECT_LT(panel->height(), panel->naturalHeight(panel->width())) << "the panel grows in";
    EXPECT_GT(panel->opacity(), 0);
    EXPECT_LT(panel->opacity(), 1);
    EXPECT_TRUE(ManualMotion::lastsFor(125)) << "pause";
    QCoreApplication::processEvents();
    // Once the motion has run out, the panel stands at its natural height for its width.
    EXPECT_EQ(panel->height(), panel->naturalHeight(panel->width()));
    EXPECT_TRUE(shown("timer.putDownButton"));

    click(button("timer.primaryButton")); // resumes
    EXPECT_TRUE(view->controlsFade()->isRunning());
    // Resuming starts the panel's shrink. It stays visible until that motion ends, and only then
    // is it hidden.
    EXPECT_TRUE(shown("timer.pausedPanel")) << "still there while it shrinks away";
    EXPECT_TRUE(ManualMotion::lastsFor(250)) << "resume";
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown("timer.pausedPanel"));

    click(button("timer.nextButton")); // on to the walk
    ASSERT_EQ(engine().phase(), Phase::shortBreak);
    // A new phase runs the screen fade and leaves the controls fade idle; only the screen fade
    // runs, 0.3 s long.
    EXPECT_TRUE(view->screenFade()->isRunning());
    EXPECT_FALSE(view->controlsFade()->isRunning()) << "the screen's fade holds the controls too";
    EXPECT_TRUE(ManualMotion::lastsFor(300)) << "a new phase";
    EXPECT_FALSE(view->screenFade()->isRunning());
}

// How far a frame strays from the old and the new look mixed by `share` of
// the new one: the worst channel of any pixel.
int strayFromMix(const QImage &frame, const QImage &old, const QImage &now, double share)
{
    // Frames of different sizes return 255, the largest possible stray, so they always fail the
    // check of at most 3.
    if (frame.size() != old.size() || frame.size() != now.size())
        return 255;
    int worst = 0;
    for (int y = 0; y < frame.height(); ++y) {
        const auto *f = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
        const auto *o = reinterpret_cast<const QRgb *>(old.constScanLine(y));
        const auto *n = reinterpret_cast<const QRgb *>(now.constScanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            // Each channel is the old value weighted by 1 − share plus the new weighted by share,
            // rounded. For old 0, new 200 and share 0.25 this gives 50. Only red, green and blue
            // are compared, not alpha.
            auto mix = [share](int a, int b) { return int(std::lround(a * (1 - share) + b * share)); };
            worst = std::max({worst, std::abs(qRed(f[x]) - mix(qRed(o[x]), qRed(n[x]))),
                              std::abs(qGreen(f[x]) - mix(qGreen(o[x]), qGreen(n[x]))),
                              std::abs(qBlue(f[x]) - mix(qBlue(o[x]), qBlue(n[x])))});
        }
    }
    return worst;
}

// A new phase dissolves the whole screen from the old look straight into
// the new, eased in and out over 0.3 s: every frame is the two looks mixed
// by one share at every pixel (no glyph half faded beside full ink), and
// halfway both show at half strength, never bare paper where the focus
// clock stood. Under both faces. A round that starts as its screen comes
// shows "Pause" at once, with no fade from an unseen "Begin".
TEST_F(TimerViewTest, ANewPhaseDissolvesTheWholeScreenFromTheOldLookIntoTheNew)
{
    // Each face gets its own run and view. At the end of each turn the run is reset and stopped
    // and the view deleted, so the next turn's show() builds a new one.
    for (FocusVisual face : {FocusVisual::incense, FocusVisual::ring}) {
        SCOPED_TRACE(face == FocusVisual::ring ? "ring" : "incense");
        rig->settings.setFocusVisual(face);
        engine().begin(Mode::quick, false, {});
        show();
        window->resize(380, 740);
        ManualMotion motion;
        // The run had already begun when the view was made, so it first appears running and no
        // controls fade plays.
        EXPECT_FALSE(view->controlsFade()->isRunning()) << "the running round's first look was never seen idle";
        QCoreApplication::processEvents();

        auto *digits = window->findChild<ClockDigits *>();
        ASSERT_TRUE(digits);
        // The focus clock's rectangle is taken in window coordinates before the phase changes, so
        // the halfway frame can be searched where the clock stood.
        const QRect focusClock(digits->mapTo(window.get(), QPoint(0, 0)), digits->size());
        // RGB32 frames can be read as QRgb scan lines by strayFromMix.
        const QImage old = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        click(button("timer.nextButton")); // on to the walk
        ASSERT_EQ(engine().phase(), Phase::shortBreak);
        Crossfade *fade = view->screenFade();
        ASSERT_TRUE(fade->isRunning());
        std::vector<std::pair<double, QImage>> frames;
        // One frame every 25 ms while the fade runs, each stored with the fade's share of the new
        // look at the moment of the grab. The old and new levels must sum to 1 at each step.
        for (int ms = 0; ms < 300 && fade->isRunning(); ms += 25) {
            frames.emplace_back(fade->newLevel(), window->grab().toImage().convertToFormat(QImage::Format_RGB32));
            EXPECT_NEAR(fade->oldLevel() + fade->newLevel(), 1.0, 1e-9) << ms << " ms";
            ManualMotion::advance(25);
            QCoreApplication::processEvents();
        }
        // An extra 50 ms carries time past the 0.3 s end, so the fade stops and the grab shows the
        // settled new look.
        ManualMotion::advance(50);
        QCoreApplication::processEvents();
        ASSERT_FALSE(fade->isRunning());
        const QImage now = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // At least 11 frames, from 0 to 250 ms, are needed for frames 3, 6 and 9 to exist.
        ASSERT_GE(frames.size(), 11u);
        for (std::size_t f = 0; f < frames.size(); ++f)
            EXPECT_LE(strayFromMix(frames[f].second, old, now, frames[f].first), 3)
                << "frame at " << f * 25 << " ms, " << frames[f].first << " of the new look";
        // Eased in and out: slow at either end, half at the middle.
        EXPECT_LT(frames[3].first, 75.0 / 300);
        // Frame 6 is grabbed at 150 ms, half of 300, and must be within 0.02 of an even mix. Frame
        // 3, at 75 ms, is below the linear 0.25, and frame 9, at 225 ms, is above 0.75.
        EXPECT_NEAR(frames[6].first, 0.5, 0.02);
        EXPECT_GT(frames[9].first, 225.0 / 300);
        // Halfway the focus clock still shows, at half strength.
        int darkest = 255;
        // Finds the darkest grey inside the old clock's rectangle in the halfway frame. A value
        // below 170 shows the old digits are still inked at half strength.
        for (int y = focusClock.top(); y <= focusClock.bottom(); ++y)
            for (int x = focusClock.left(); x <= focusClock.right(); ++x)
                darkest = std::min(darkest, qGray(frames[6].second.pixel(x, y)));
        EXPECT_LT(darkest, 170) << "bare paper where the clock stood halfway";
        engine().reset();
        engine().stop();
        delete view;
        view = nullptr;
    }
}

// A new phase fades between two settled looks: nothing moves under the
// fade (no row slides, the paused panel does not grow), and every frame is
// the look before and the look it settles on, mixed. Both at the natural
// end of a phase and on Next from a paused round, in a window short enough
// that the column gives way.
TEST_F(TimerViewTest, ANewPhaseFadesBetweenTwoSettledLooks)
{
    // How long the round stood paused before Next; none: the phase ends by itself.
    const struct
    {
        const char *name;
        std::optional<int> pausedMs;
    } cases[] = {{"natural end", std::nullopt}, {"next from paused", 1000}, {"next at once after pausing", 100}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        engine().begin(Mode::quick, false, {});
        show();
        // A 560 px window is short enough that the column must give way, so any layout shift
        // during the fade would show up.
        window->resize(380, 560);
        advance(3000);
        ManualMotion motion;
        QImage before;
        if (c.pausedMs) {
            click(button("timer.primaryButton"));
            ManualMotion::advance(*c.pausedMs);
            QCoreApplication::processEvents();
            // The look before is grabbed after the pause has lasted its time, with the panel as it
            // then stands.
            before = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
            click(button("timer.nextButton"));
        } else {
            rig->finishPhase();
        }
        ASSERT_EQ(engine().phase(), Phase::shortBreak);
        Crossfade *fade = view->screenFade();
        ASSERT_TRUE(fade->isRunning());
        // Writes down the position and size of every visible named child of the view, one line
        // each. Two equal strings mean nothing moved.
        auto geometry = [this] {
            QStringList rows;
            for (QWidget *w : view->findChildren<QWidget *>())
                if (w->isVisibleTo(view) && !w->objectName().isEmpty())
                    rows << QStringLiteral("%1 %2,%3 %4x%5")
                                .arg(w->objectName())
                                .arg(w->mapTo(view, QPoint(0, 0)).x())
                                .arg(w->mapTo(view, QPoint(0, 0)).y())
                                .arg(w->width())
                                .arg(w->height());
            return rows.join(QLatin1Char('\n')).toStdString();
        };
        const std::string atStart = geometry();
        std::vector<std::pair<double, QImage>> frames;
        for (int ms = 0; ms < 300; ms += 25) {
            // The panel must not be growing or shrinking during the fade, even right after a
            // pause.
            EXPECT_FALSE(view->panelBox()->isMoving()) << ms << " ms";
            const std::string now = geometry();
            EXPECT_EQ(now, atStart) << ms << " ms";
            // The loop stops at the first frame that moved, so one shift is reported once and not
            // at every later step.
            if (now != atStart)
                break;
            frames.emplace_back(fade->newLevel(), window->grab().toImage().convertToFormat(QImage::Format_RGB32));
            ManualMotion::advance(25);
            QCoreApplication::processEvents();
        }
        ManualMotion::advance(100);
        QCoreApplication::processEvents();
        // 300 ms of steps plus 100 ms more takes time past the fade's end, so it must have
        // stopped.
        ASSERT_FALSE(fade->isRunning());
        EXPECT_EQ(geometry(), atStart) << "the look the fade ended on";
        const QImage settled = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Every frame is the look before and the settled look mixed, one
        // share at every pixel. (At its natural end the phase's last tick
        // moves the clock and the face first: the first frame is that look.)
        if (before.isNull())
            before = frames.front().second;
        // Every frame must be within 3 levels per channel of the look before and the settled look,
        // mixed by that frame's own share.
        for (std::size_t f = 0; f < frames.size(); ++f)
            EXPECT_LE(strayFromMix(frames[f].second, before, settled, frames[f].first), 3)
                << "frame at " << f * 25 << " ms";
        // The fixture is rebuilt so that the next case starts a fresh run in a fresh window.
        TearDown();
        rig = std::make_unique<ModelRigs::Rig>();
        window = std::make_unique<QWidget>();
        column = new QVBoxLayout(window.get());
        SetUp();
    }
}

TEST_F(TimerViewTest, LetGoWithoutANextRoundStopsAndClearsTheTitleAndTheSelection)
{
    // The run is linked to "Letters", four seconds in and paused. Let go with no next round ends
    // the run.
    model->run().take(rig->addTask(QStringLiteral("Letters")));
    engine().begin(Mode::quick, false, {});
    show();
    advance(4000);
    click(button("timer.primaryButton"));
    click(button("timer.putDownButton"));
    // Let go here ends the run and clears the engine's title and the hub's selection, and stores
    // the time so far as one record.
    EXPECT_FALSE(engine().mode());
    EXPECT_TRUE(engine().taskTitle().isEmpty());
    EXPECT_FALSE(rig->hub->selected());
    EXPECT_EQ(rig->store.records().size(), 1) << "the time so far is recorded";
}

TEST_F(TimerViewTest, LetGoInARoundsWalkMovesToTheNextRoundAndTheWalkOffersNoEncore)
{
    // Three rounds, after the first sit, are on the walk toward "Letters". There the stay button
    // shows and the encore does not.
    model->run().beginRounds({QStringLiteral("Porch"), QStringLiteral("Letters"), QStringLiteral("Moss")});
    rig->finishPhase();
    show();
    EXPECT_FALSE(shown("timer.encoreButton")) << "a rounds run never offers one more sitting";
    EXPECT_TRUE(shown("timer.stayButton"));
    advance(3000);
    const qsizetype before = rig->store.records().size();
    click(button("timer.putDownButton"));
    // Let go on this walk moves straight into the next round. It is a running focus titled
    // "Letters", and the walk is stored with completed false.
    EXPECT_EQ(engine().mode(), Mode::rounds);
    EXPECT_EQ(engine().phase(), Phase::focus);
    EXPECT_EQ(engine().state(), RunState::running);
    EXPECT_EQ(engine().taskTitle(), QStringLiteral("Letters"));
    ASSERT_EQ(rig->store.records().size(), before + 1);
    EXPECT_FALSE(rig->store.records().last().completed) << "the walk let go of";
    // Back in focus, the title field returns in place of the next-round line.
    EXPECT_TRUE(shown("timer.titleField"));
}

TEST_F(TimerViewTest, MarkDoneCompletesTheLinkedTaskThenLetsGo)
{
    const TodoItem letters = rig->addTask(QStringLiteral("Letters"));
    model->run().take(letters);
    engine().begin(Mode::quick, false, {});
    show();
    advance(4000);
    click(button("timer.primaryButton"));
    // With a linked task the paused help names both actions, separated by a double-spaced slash.
    EXPECT_EQ(text("timer.pausedHelp"), QStringLiteral("Let go = stop here for now  /  Mark done = finish this task"));
    InkButton *done = button("timer.completeTaskButton");
    ASSERT_TRUE(shown("timer.completeTaskButton"));
    EXPECT_EQ(done->toolTip(), QStringLiteral("Mark “Letters” as done"));
    click(done);
    // advance(0) moves no time but delivers the events the click queued, so the notice and the
    // cleared run can be read.
    advance(0);
    EXPECT_EQ(model->notice(), QStringLiteral("Marked “Letters” as done."));
    EXPECT_FALSE(engine().mode());
    EXPECT_TRUE(engine().taskTitle().isEmpty());
    // No remaining hub item carries the Letters ref, so marking it done removed it from the hub's
    // items.
    for (const TodoItem &item : rig->hub->items())
        EXPECT_NE(item.ref, letters.ref);
}

TEST_F(TimerViewTest, MarkDoneWithARoundAheadCountsThisRoundAsCompleted)
{
    const TodoItem porch = rig->addTask(QStringLiteral("Porch"));
    rig->addTask(QStringLiteral("Letters"));
    model->run().beginRounds({QStringLiteral("Porch"), QStringLiteral("Letters")});
    model->run().take(porch);
    // One minute into the first round, on "Porch", the round is paused. Mark done then moves on to
    // "Letters" and stores this round as completed.
    rig->clock.advance(60 * 1000);
    engine().pause();
    show();
    click(button("timer.completeTaskButton"));
    advance(0);
    EXPECT_EQ(engine().mode(), Mode::rounds);
    EXPECT_EQ(engine().taskTitle(), QStringLiteral("Letters"));
    ASSERT_FALSE(rig->store.records().isEmpty());
    EXPECT_TRUE(rig->store.records().last().completed);
}

TEST_F(TimerViewTest, OneMoreSittingTogglesItsTitleAndLine)
{
    engine().begin(Mode::quick, false, {});
    rig->finishPhase();
    show();
    auto *encore = static_cast<EncoreButton *>(button("timer.encoreButton"));
    ASSERT_TRUE(shown("timer.encoreButton"));
    EXPECT_EQ(encore->text(), QStringLiteral("Keep sitting"));
    EXPECT_EQ(text("timer.encoreLine"), QStringLiteral("Decide now and it carries on without stopping"));
    EXPECT_FALSE(encore->isChosen());
    // Before the encore is chosen there is no step after the walk, so phaseAt on the next index
    // gives nothing.
    EXPECT_FALSE(engine().phaseAt(engine().stepIndex() + 1));

    click(encore);
    // Choosing the encore adds a step after the walk, and the button and its line change to their
    // chosen texts.
    EXPECT_TRUE(engine().phaseAt(engine().stepIndex() + 1));
    EXPECT_TRUE(encore->isChosen());
    EXPECT_EQ(encore->text(), QStringLiteral("Never mind"));
    EXPECT_EQ(text("timer.encoreLine"), QStringLiteral("When the walk ends, the next sitting begins"));

    // Return on the focused encore button toggles it back, removing the added step and restoring
    // "Keep sitting".
    encore->setFocus(Qt::TabFocusReason);
    QTest::keyClick(encore, Qt::Key_Return);
    EXPECT_FALSE(engine().phaseAt(engine().stepIndex() + 1));
    EXPECT_EQ(encore->text(), QStringLiteral("Keep sitting"));
}

TEST_F(TimerViewTest, TheTitleFieldAndTheEngineFollowEachOther)
{
    const TodoItem letters = rig->addTask(QStringLiteral("Letters"));
    model->run().take(letters);
    engine().setTaskTitle(QString());
    engine().begin(Mode::quick, false, {});
    show();
    PlainLineEdit *edit = titleEdit();
    ASSERT_TRUE(edit);
    EXPECT_FALSE(edit->hasFocus()) << "the running screen's field waits to be clicked";
    EXPECT_EQ(edit->placeholderText(), QStringLiteral("What are you turning to now?"));

    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClicks(edit, QStringLiteral("Lett"));
    // Each keystroke reaches the engine at once, so after four letters its title is the partial
    // "Lett".
    EXPECT_EQ(engine().taskTitle(), QStringLiteral("Lett"));
    auto *field = window->findChild<TaskTitleField *>(QStringLiteral("timer.titleField"));
    // The link dot shows only while the typed title names the linked task. "Lett" does not,
    // "Letters " does.
    EXPECT_FALSE(field->showsLinkDot());
    QTest::keyClicks(edit, QStringLiteral("ers "));
    EXPECT_EQ(engine().taskTitle(), QStringLiteral("Letters "));
    EXPECT_TRUE(field->showsLinkDot()) << "blanks at the ends still name the task";
    // The panel's help follows the link as it is typed.
    click(button("timer.primaryButton"));
    // Pausing now shows Mark done, because the typed title links to the task.
    EXPECT_TRUE(shown("timer.completeTaskButton"));

    // An edit in the middle keeps its cursor: the engine's echo does not
    // write the text back.
    edit->setFocus();
    // With the cursor after "Let", typing X gives "Letxters " and leaves the cursor at 4. The
    // title no longer names the task, so Mark done hides.
    edit->setCursorPosition(3);
    QTest::keyClick(edit, Qt::Key_X);
    EXPECT_EQ(engine().taskTitle(), QStringLiteral("Letxters "));
    EXPECT_EQ(edit->cursorPosition(), 4);
    EXPECT_FALSE(shown("timer.completeTaskButton"));

    // A change on the engine's side shows in the field.
    engine().setTaskTitle(QStringLiteral("Moss"));
    // A title set on the engine's side reaches the field once the queued events are delivered.
    QCoreApplication::processEvents();
    EXPECT_EQ(edit->text(), QStringLiteral("Moss"));

    // Return gives up the keyboard and keeps the text.
    edit->setFocus();
    // Return takes the keyboard away from the field and leaves the engine's title as it was.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(edit->hasFocus());
    EXPECT_EQ(engine().taskTitle(), QStringLiteral("Moss"));
}

// The underline turns indigo over 0.2 s as the field takes the keyboard,
// and the link dot fades in over 0.2 s as the title comes to name the task.
TEST_F(TimerViewTest, TheTitleFieldsUnderlineAndDotFadeOverAFifthOfASecond)
{
    model->run().take(rig->addTask(QStringLiteral("Letters")));
    engine().setTaskTitle(QString());
    engine().begin(Mode::quick, false, {});
    show();
    auto *field = window->findChild<TaskTitleField *>(QStringLiteral("timer.titleField"));
    ManualMotion motion;
    PlainLineEdit *edit = titleEdit();
    edit->setFocus();
    QCoreApplication::processEvents();
    // 100 ms is halfway through the 0.2 s underline fade, so its level is strictly between 0 and
    // 1. It reaches 1 after another 100 ms.
    ManualMotion::advance(100);
    EXPECT_GT(field->underlineLevel(), 0);
    EXPECT_LT(field->underlineLevel(), 1);
    EXPECT_TRUE(ManualMotion::lastsFor(100)) << "the underline";
    EXPECT_EQ(field->underlineLevel(), 1);

    // Typing the full title makes it name the task. The dot shows at once, starts below full
    // strength and reaches 1 after 0.2 s.
    QTest::keyClicks(edit, QStringLiteral("Letters"));
    EXPECT_TRUE(field->showsLinkDot());
    EXPECT_LT(field->linkDotLevel(), 1);
    EXPECT_TRUE(ManualMotion::lastsFor(200)) << "the dot";
    EXPECT_EQ(field->linkDotLevel(), 1);
}

TEST_F(TimerViewTest, TheListButtonOpensTheTaskPickerAndLeavesTheField)
{
    rig->addTask(QStringLiteral("Letters"));
    engine().begin(Mode::quick, false, {});
    show();
    PlainLineEdit *edit = titleEdit();
    edit->setFocus();
    InkButton *list = button("timer.titleField.list");
    ASSERT_TRUE(list);
    // The list button's accessible name is checked, the name a screen reader would speak.
    EXPECT_EQ(spokenName(list), QStringLiteral("Choose from tasks"));
    click(list);
    EXPECT_FALSE(edit->hasFocus());
    auto *field = window->findChild<TaskTitleField *>(QStringLiteral("timer.titleField"));
    ASSERT_TRUE(field->pickerPopover());
    EXPECT_TRUE(field->pickerPopover()->isVisible());
    // The popover is closed here so it does not stay open past the test.
    field->pickerPopover()->close();
}

TEST_F(TimerViewTest, TheClockRepaintsOnlyWhenItsTextChanges)
{
    engine().begin(Mode::quick, false, {});
    show();
    auto *digits = window->findChild<ClockDigits *>(QStringLiteral("timer.clockDigits"));
    ASSERT_TRUE(digits);
    PaintCounter counter;
    digits->installEventFilter(&counter);
    // The first 100 ms puts the clock on a whole second. Twelve steps of 250 ms then cover exactly
    // three seconds, so two to four repaints are allowed.
    advance(100); // settle on a whole second
    counter.paints = 0;
    for (int i = 0; i < 12; ++i)
        advance(250);
    EXPECT_GE(counter.paints, 2);
    EXPECT_LE(counter.paints, 4) << "three seconds of a running phase";

    engine().pause();
    QCoreApplication::processEvents();
    counter.paints = 0;
    for (int i = 0; i < 12; ++i)
        advance(250);
    // A paused clock keeps its text, so it is not repainted.
    EXPECT_EQ(counter.paints, 0) << "paused";

    engine().start();
    // The run is resumed but the window is hidden. Three seconds pass with no repaint of the
    // clock.
    window->hide();
    QCoreApplication::processEvents();
    counter.paints = 0;
    for (int i = 0; i < 12; ++i)
        advance(250);
    EXPECT_EQ(counter.paints, 0) << "hidden";
    const QString before = digits->text();
    window->show();
    QCoreApplication::processEvents();
    // Three seconds passed while hidden, so on showing again the clock reads a new time and its
    // text differs.
    EXPECT_NE(digits->text(), before) << "shown again, it reads the time anew";
}

TEST(ClockDigits, EveryDigitKeepsTheSameCell)
{
    // The clock's font: serif, light, at 60 points.
    const QFont font = Kiv::font(60, Kiv::Design::serif, QFont::Light);
    // Every string of the same shape must give exactly the cells of "00:00", so a narrow 1 never
    // shifts the digits beside it.
    const QList<QRectF> reference = ClockDigits::cells(QStringLiteral("00:00"), font);
    for (const char *text : {"11:11", "17:47", "09:38", "22:59"})
        EXPECT_EQ(ClockDigits::cells(QString::fromLatin1(text), font), reference) << text;
    EXPECT_GT(reference[0].width(), 0);
    // An hour-long string gives seven cells, one for each of its seven characters.
    EXPECT_EQ(ClockDigits::cells(QStringLiteral("1:00:00"), font).size(), 7);
}

} // namespace

namespace {

// The clock on the ring keeps its size at a large text scale (the ring grows
// to hold it), shrinking only as far as the narrowest window needs, whether
// the screen is made before the run or while its window shows.
TEST_F(TimerViewTest, TheClockOnTheRingIsAsLargeAsTheRingCanHold)
{
    // The scale is set to 1.6 and the ring face chosen before the window is shown, and the run
    // begins only after that. So the screen is built while the window already shows.
    Kiv::setScale(1.6);
    rig->settings.setFocusVisual(FocusVisual::ring);
    window->resize(380, 740);
    window->show();
    QCoreApplication::processEvents();
    engine().begin(Mode::quick);
    show();
    auto *digits = window->findChild<ClockDigits *>(QStringLiteral("timer.clockDigits"));
    auto *ring = window->findChild<RingView *>(QStringLiteral("timer.ring"));
    ASSERT_NE(digits, nullptr);
    ASSERT_NE(ring, nullptr);
    const QSize clock = digits->sizeHint();
    // 60 × 1.6 = 96 pt at most; no less than 80 % of it.
    EXPECT_GE(clock.height(), int(0.8 * Kiv::lineHeight(Kiv::font(60, Kiv::Design::serif, QFont::Light))));
    EXPECT_LE(ring->width(), RingView::kWidestFrame);
    // The ring's hole must fit the clock's size hint. One pixel of slack allows for rounding.
    EXPECT_LE(RingView::sideToHold(QSizeF(clock)), ring->height() + 1) << "the hole holds the clock";
}

} // namespace
