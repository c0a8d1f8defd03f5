#include "views/timer/TimerView.h"

#include "core/L.h"
#include "model/RootTab.h"
#include "views/ink/Crossfade.h"
#include "views/ink/FocusRing.h"
#include "views/ink/LiveDescription.h"
#include "views/ink/Motion.h"
#include "views/ink/ReadingOrder.h"
#include "views/ink/Reveal.h"
#include "views/timer/BackButton.h"
#include "views/timer/CompletionView.h"
#include "views/timer/PrimaryButton.h"
#include "views/timer/RunAnnouncement.h"
#include "views/timer/RunningColumn.h"
#include "views/timer/StayButton.h"
#include "views/timer/TimerColumn.h"
#include "views/timer/TimerControls.h"
#include "views/timer/TimerFace.h"
#include "views/timer/TimerHeader.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <utility>

TimerView::TimerView(RunModel &run, const ViewContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_run(run)
{
    setObjectName(QStringLiteral("timer.running"));
    m_header = new TimerHeader(this);
    m_column = new RunningColumn(run, context, this);
    m_completion = new CompletionView(run, this);
    // A new phase dissolves the whole screen from its old look into the new.
    m_screenFade = new Crossfade(this, Crossfade::Kind::blended);
    makeBody();
    // The face may need the clock more or less finely.
    connect(m_column->face(), &TimerFace::faceChanged, this, [this] {
        if (isVisible() && !window()->isMinimized())
            reportClockInSight(true);
    });
    connectRun();
    refresh();
}

void TimerView::makeBody()
{
    // The screen's column: the spacers share out the free height of a tall
    // window and never close up below 12; in a short one the column gives
    // way as RunningFit tells (TimerFit), and only then does it scroll.
    auto *body = new TimerColumn(this);
    m_body = body;
    body->setObjectName(QStringLiteral("timer.body"));
    connect(body, &TimerColumn::relaid, this, [this] { m_fit->fit(); });
    auto *screen = new QVBoxLayout(body);
    screen->setContentsMargins(0, 0, 0, 0);
    screen->setSpacing(0);
    screen->addWidget(m_header);
    auto *topGap = new QSpacerItem(0, 12, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding);
    screen->addSpacerItem(topGap);
    screen->addWidget(m_column);
    screen->addWidget(m_completion);
    auto *bottomGap = new QSpacerItem(0, 12, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding);
    screen->addSpacerItem(bottomGap);
    m_foot = new QVBoxLayout;
    m_foot->setContentsMargins(0, 0, 0, 4);
    screen->addLayout(m_foot);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (m_context.snapshot) {
        outer->addWidget(body); // a still picture shows all of it
    } else {
        auto *scroll = new QScrollArea(this);
        m_scroll = scroll;
        scroll->setObjectName(QStringLiteral("timer.scroll"));
        scroll->setAccessibleName(L(titleKey(RootTab::pomodoro)));
        // The page is no Tab stop of its own (its frame would ring the whole
        // screen while a round runs); Tab goes from control to control and
        // the page scrolls to the one that takes the focus.
        scroll->setFocusPolicy(Qt::NoFocus);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setAutoFillBackground(false);
        scroll->viewport()->setAutoFillBackground(false);
        scroll->setWidget(body);
        // The paper shows through: the scroll area fills its widget's
        // background when it takes it.
        body->setAutoFillBackground(false);
        outer->addWidget(scroll);
        // A new height of the window: the column gives way anew.
        scroll->viewport()->installEventFilter(this);
    }
    m_fit.emplace(TimerFit::Screen{this, body, m_scroll, m_header, m_foot, topGap, bottomGap, m_column, m_completion});
}

void TimerView::connectRun()
{
    RunModel *run = &m_run;
    TimerControls *controls = m_column->controls();
    connect(m_header->back(), &QAbstractButton::clicked, run, &RunModel::stop);
    controls->connectTo(run);
    // After an action the keyboard goes on to the main button, the one
    // a user presses next: left on Next, Back or the offer, a second
    // Space would end the next phase too, undo the reset or take the
    // choice back; Let go, Mark done and Stay go with the round.
    std::vector<QAbstractButton *> actions = controls->actions();
    actions.push_back(m_column->stay());
    PrimaryButton *primary = controls->primary();
    for (QAbstractButton *done : actions)
        connect(done, &QAbstractButton::clicked, this, [done, primary] {
            if (done->hasFocus() && primary->isVisible())
                primary->setFocus(Qt::OtherFocusReason);
        });
    // The time left, read from the main button when a reader asks.
    new LiveDescription(primary, [run] {
        const RunModel::Now now = run->now();
        if (now.state == RunState::idle)
            return QString();
        return RunAnnouncement::timeLeft(now.isOpenEnded, now.remaining);
    });

    // A phase counting down moves the clock a few times a second; the
    // rest of the screen changes only with the run's look.
    connect(run, &RunModel::changed, this, &TimerView::refresh);
    connect(run, &RunModel::remainingChanged, this, &TimerView::followClock);
}

Crossfade *TimerView::controlsFade() const
{
    return m_column->controls()->controlsFade();
}

Reveal *TimerView::panelBox() const
{
    return m_column->controls()->panelBox();
}

void TimerView::setAmbiencePicker(QWidget *picker)
{
    if (m_ambience == picker)
        return;
    delete m_ambience;
    m_ambience = picker;
    if (picker)
        m_foot->addWidget(picker, 0, Qt::AlignHCenter);
}

bool TimerView::eventFilter(QObject *watched, QEvent *event)
{
    if (m_scroll && watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        m_fit->fit();
    return QWidget::eventFilter(watched, event);
}

void TimerView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shown, or its window restored from the dock (a spontaneous show): the
    // clock is in sight again, brought up to date before it is drawn.
    reportClockInSight(true);
    if (m_stale)
        refresh();
}

void TimerView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Hidden, another page shown, or its window minimised (a spontaneous hide).
    reportClockInSight(false);
}

void TimerView::reportClockInSight(bool inSight)
{
    // The digits show whole seconds; a face that draws its own frames needs
    // no finer ticks than they do.
    const std::optional<TimerViewState::Face> placed = m_column->face()->placedFace();
    const bool ownFrames = placed && TimerViewState::drawsOwnFrames(*placed);
    using Viewer = RunModel::ClockViewer;
    // The viewer coming into sight first, so that the engine does not pass
    // through a coarser cadence on the way.
    const Viewer now = ownFrames ? Viewer::timerScreenSeconds : Viewer::timerScreen;
    const Viewer other = ownFrames ? Viewer::timerScreen : Viewer::timerScreenSeconds;
    m_run.setClockInSight(now, inSight);
    m_run.setClockInSight(other, false);
}

void TimerView::followClock()
{
    if (!isVisible() || window()->isMinimized() || !m_refreshed || m_stale || !m_column->face()->placedFace()) {
        refresh();
        return;
    }
    if (!m_column->isVisibleTo(this))
        return;
    m_column->followClock(m_run.tick());
}

void TimerView::refresh()
{
    // The control the keyboard is on, in case the change takes it away.
    const QPointer<QWidget> focused = ReadingOrder::holdsFocus(m_column) ? QApplication::focusWidget() : nullptr;
    showState();
    // What the column holds may have changed: it gives way anew, and the
    // new look stands laid out whole (not a layout at a time over the next
    // turns of the event loop) before the fade compares it with the old
    // one, so nothing moves under the fade or after it.
    m_fit->fit();
    if (m_refreshed && !m_stale && m_body->isVisible())
        m_fit->settle();
    // A control that went with the change (the offer at the walk's end, the
    // stay button as the next round begins) leaves the keyboard on the main
    // button, not on whatever follows it.
    PrimaryButton *primary = m_column->controls()->primary();
    if (focused && !focused->isVisibleTo(this) && m_column->isVisibleTo(this) && primary->isVisible()) {
        const FocusRing::Falling falling;
        primary->setFocus(Qt::OtherFocusReason);
    }
    if (std::exchange(m_phaseFadeTaken, false))
        m_screenFade->play(kPhaseMs, Motion::easeInOut());
    else if (std::exchange(m_stateFadeTaken, false))
        controlsFade()->play(kStateMs, Motion::easeInOut());
}

void TimerView::takeFades(const RunModel::Now &now, bool moves)
{
    // A new phase eases the whole screen over 0.3 s, a new state the
    // running column over 0.25 s: the old look is taken before anything
    // changes and dissolves into the new one.
    // The engine moves to a new step in stages (its index, then its phase,
    // its time, its state), each a change of its own: the old look is taken
    // at the first of them, before anything of the new step shows.
    const bool newPhase = moves && m_refreshed && (now.phase != m_shownPhase || now.stepIndex != m_shownStep);
    const bool newState = moves && m_refreshed && now.state != m_shownState;
    m_refreshed = true;
    m_shownPhase = now.phase;
    m_shownStep = now.stepIndex;
    m_shownState = now.state;
    // A change while the screen dissolves shows under its fade.
    const bool newLook = newState && !m_screenFade->isRunning();
    if (newPhase) {
        m_screenFade->capture();
        // The screen's fade holds the controls too: a fade of their own under
        // way (a pause just before) ends under it.
        controlsFade()->stop();
    } else if (newLook) {
        controlsFade()->capture();
    }
    panelBox()->setMotion(newPhase ? kPhaseMs : kStateMs, Motion::easeInOut());
    m_phaseFadeTaken = newPhase;
    m_stateFadeTaken = newLook && !newPhase;
}

void TimerView::showState()
{
    // Hidden (or in a minimised window), it waits for the next showing; the
    // engine changes a few times a second while a phase runs.
    if ((!isVisible() || window()->isMinimized()) && m_refreshed) {
        m_stale = true;
        return;
    }
    // Shown again after changes it did not see: the new look at once.
    const bool moves = !m_stale;
    m_stale = false;
    const RunModel &run = m_run;
    const RunModel::Now now = run.now();
    const TimerViewState::Inputs inputs = TimerViewState::Inputs::of(run);
    const TimerViewState s = TimerViewState::of(inputs);
    // The paused panel as the paused look has it: its room is kept in every
    // state of the phase.
    const TimerViewState kept = TimerViewState::of(TimerViewState::keptRoom(inputs));
    const bool newState = moves && m_refreshed && now.state != m_shownState;
    takeFades(now, moves);
    m_header->setTitles(s.title, s.modeName);

    // When the round's column gives way to the completion (or back), the
    // focus goes with it, not to whatever follows below.
    const bool focusInColumn = ReadingOrder::holdsFocus(m_column) && !s.showsColumn;
    const bool focusInCompletion = ReadingOrder::holdsFocus(m_completion) && !s.showsCompletion;
    if (focusInColumn || focusInCompletion)
        setFocus(Qt::OtherFocusReason);
    m_column->setVisible(s.showsColumn);
    m_completion->setVisible(s.showsCompletion);
    // Once everything below is in place.
    const auto handOver = qScopeGuard([this, focusInColumn, focusInCompletion] {
        if (focusInColumn)
            ReadingOrder::focusInto(m_completion);
        else if (focusInCompletion)
            ReadingOrder::focusInto(m_column);
    });
    if (!s.showsColumn)
        return;
    m_column->show(s, kept, inputs, now);
    // The screen's fade shows the new look settled.
    const bool settled = m_phaseFadeTaken || m_screenFade->isRunning();
    m_column->controls()->showPanel(s.showsPanel, settled, newState);
}
