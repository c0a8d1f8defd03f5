#include "views/timer/TimerView.h"

#include "views/timer/IsshinView.h"

#include "core/L.h"
#include "model/RootTab.h"
#include "model/RunModel.h"
#include "views/ink/LiveDescription.h"
#include "views/ink/Crossfade.h"
#include "views/ink/FocusRing.h"
#include "views/ink/InkAccessible.h"
#include "views/ink/LayoutRole.h"
#include "views/ink/Motion.h"
#include "views/ink/ReadingOrder.h"
#include "views/ink/Reveal.h"
#include "views/ink/RhythmView.h"
#include "views/ink/TextBlock.h"
#include "views/timer/BackButton.h"
#include "views/timer/ClockDigits.h"
#include "views/timer/CompleteTaskButton.h"
#include "views/timer/CompletionView.h"
#include "views/timer/EncoreButton.h"
#include "views/timer/FaceSize.h"
#include "views/timer/IncenseView.h"
#include "views/timer/IsshinView.h"
#include "views/timer/KinhinView.h"
#include "views/timer/NextRoundLine.h"
#include "views/timer/Padded.h"
#include "views/timer/PrimaryButton.h"
#include "views/timer/PutDownButton.h"
#include "views/timer/QuietButton.h"
#include "views/timer/RingView.h"
#include "views/timer/RunAnnouncement.h"
#include "views/timer/StayButton.h"
#include "views/timer/TaskTitleField.h"
#include "views/timer/TimerColumn.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QGridLayout>
#include <QScopeGuard>
#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

namespace {

// The rows under the face, in the order the column is described to
// RunningFit.
enum RowAt : std::size_t {
    atClock,
    atNote,
    atRounds,
    atIsshin,
    atRhythm,
    atControls,
    atHelp,
    atPutDown,
    atEncore,
    atEncoreLine,
    rowCount
};

// The gap above each row when there is room.
constexpr int kGaps[rowCount] = {12, 0, 24, 14, 20, 20, 14, 14, 14, 14};

// The heights a painted face (the incense, the walking figure) may take.
constexpr RunningFit::Face paintedFace()
{
    return {FaceSize::kHeight, FaceSize::kLeastHeight, FaceSize::kSmallestHeight};
}

// What a row holds, its padding left and right taken off `width`: the
// height it asks for there, without the gap above it.
int heightIn(const QWidget *content, int width)
{
    return content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
}

int innerHeight(const QWidget *box, int width)
{
    const QMargins m = box->layout()->contentsMargins();
    const QLayout *layout = box->layout();
    const int whole =
        layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
    return whole - m.top() - m.bottom();
}

// The main window's least width: every row of the screen fits it.
constexpr int kNarrowestWindow = 340;

QFont largeClockFont()
{
    return Kiv::font(60, Kiv::Design::serif, QFont::Light);
}

QFont breakClockFont()
{
    return Kiv::font(30, Kiv::Design::serif, QFont::Light);
}

// The sitting's clock in `pixels`, and the box its digits take.
QFont clockFontOf(double pixels)
{
    return Kiv::fixedFont(pixels, Kiv::Design::serif, QFont::Light);
}

QSizeF digitsBox(const QString &text, double pixels)
{
    const QFont font = clockFontOf(pixels);
    const QList<QRectF> cells = ClockDigits::cells(text, font);
    return {std::ceil(cells.isEmpty() ? 0.0 : cells.last().right()), std::ceil(Kiv::lineHeight(font))};
}

// A widget in a row of its own: centred, `top` pixels below what stands
// above it.
QWidget *row(QWidget *content, int top, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, top, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content, 0, Qt::AlignHCenter);
    return box;
}

} // namespace

TimerView::TimerView(const ViewContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_run(RunModel::of(context.model))
{
    setObjectName(QStringLiteral("timer.running"));

    // Header: the bar (back, the mode's name) and the phase's name, centred
    // in the whole width where it has room beside the bar, else centred in
    // the room right of the mode's name (placeTitle).
    m_header = new QWidget(this);
    auto *bar = new QHBoxLayout(m_header);
    bar->setContentsMargins(14, 12, 14, 0);
    bar->setSpacing(4);
    m_back = new BackButton(m_header);
    m_modeName = TextBlock::label(QString(), Kiv::font(12), {Kiv::Colour::inkSoft}, m_header);
    m_modeName->setObjectName(QStringLiteral("timer.modeName"));
    bar->addWidget(m_back);
    bar->addWidget(m_modeName);
    bar->addStretch();
    bar->addSpacing(26); // balances the back control
    m_title = TextBlock::label(QString(), Kiv::tracked(Kiv::font(13, Kiv::Design::serif), 6.0, 0.72),
                               {Kiv::Colour::inkSoft}, m_header);
    m_title->setObjectName(QStringLiteral("timer.headerTitle"));
    InkAccessible::setHeading(m_title, 1); // the phase's name heads the screen
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    bar->addStrut(m_title->sizeHint().height());
    m_header->installEventFilter(this);

    // The running column.
    m_column = new QWidget(this);
    m_column->setObjectName(QStringLiteral("timer.column"));
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *faceArea = new QWidget(m_column);
    m_faceGrid = new QGridLayout(faceArea);
    m_faceGrid->setContentsMargins(0, 0, 0, 0);
    m_faceGrid->setSpacing(0);
    m_incense = new IncenseView(faceArea);
    m_ring = new RingView(faceArea);
    m_kinhin = new KinhinView(faceArea);
    m_incense->setObjectName(QStringLiteral("timer.incense"));
    m_ring->setObjectName(QStringLiteral("timer.ring"));
    m_kinhin->setObjectName(QStringLiteral("timer.kinhin"));
    for (QWidget *face :
         {static_cast<QWidget *>(m_incense), static_cast<QWidget *>(m_ring), static_cast<QWidget *>(m_kinhin)}) {
        face->hide();
        m_faceGrid->addWidget(face, 0, 0, Qt::AlignCenter);
    }
    // The clock, made after the faces so that it lies over the ring.
    m_clock = new QWidget(faceArea);
    m_clock->setObjectName(QStringLiteral("timer.clock"));
    m_clock->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *clockStack = new QVBoxLayout(m_clock);
    clockStack->setSpacing(6);
    m_digits = new ClockDigits(largeClockFont(), {Kiv::Colour::ink}, m_clock);
    m_digits->setObjectName(QStringLiteral("timer.clockDigits"));
    m_instruction = TextBlock::label(QString(), Kiv::font(13, Kiv::Design::serif), {Kiv::Colour::inkSoft}, m_clock);
    m_instruction->setObjectName(QStringLiteral("timer.breakInstruction"));
    m_instruction->setAlignment(Qt::AlignCenter);
    m_instruction->setMaxLines(3); // wraps in a narrow window at a large text scale
    m_note = new TextBlock(QString(), Kiv::font(10), {Kiv::Colour::inkFaint}, m_clock);
    m_note->setObjectName(QStringLiteral("timer.breakNote"));
    m_note->setAlignment(Qt::AlignHCenter);
    clockStack->addWidget(m_digits, 0, Qt::AlignHCenter);
    clockStack->addWidget(m_instruction);
    clockStack->addWidget(m_note);
    column->addWidget(faceArea);
    // Over the ring the clock is the ring's child, not a sibling lying on
    // it: a frame of the ring then repaints the ring and the clock alone,
    // not everything from the window's paper up.
    m_onRing = new QGridLayout(m_ring);
    m_onRing->setContentsMargins(0, 0, 0, 0);

    // The rounds line: the next task and the stay button in a rounds walk,
    // else the round's title field.
    auto *roundsLine = new QWidget(m_column);
    m_roundsLine = roundsLine;
    auto *roundsLayout = new QVBoxLayout(roundsLine);
    roundsLayout->setContentsMargins(44, kGaps[atRounds], 44, 0);
    roundsLayout->setSpacing(0);
    m_next = new QWidget(roundsLine);
    auto *nextLayout = new QVBoxLayout(m_next);
    nextLayout->setContentsMargins(0, 0, 0, 0);
    nextLayout->setSpacing(14);
    nextLayout->addWidget(new NextRoundLine(context, m_next));
    m_stay = new StayButton(context, m_next);
    nextLayout->addWidget(m_stay, 0, Qt::AlignHCenter);
    m_titleField = new TaskTitleField(context, L(QStringLiteral("いま、何に向かうか")), false, roundsLine);
    roundsLayout->addWidget(m_next);
    roundsLayout->addWidget(m_titleField);
    column->addWidget(roundsLine);

    m_isshin = makeIsshinCard();
    m_isshinRow = row(m_isshin, kGaps[atIsshin], m_column);
    // Clear of the window's edges as the titles are: a long line is cut
    // within the column, not against the edge.
    m_isshinRow->layout()->setContentsMargins(24, kGaps[atIsshin], 24, 0);
    column->addWidget(m_isshinRow);

    m_rhythm = new RhythmView;
    m_rhythm->setObjectName(QStringLiteral("timer.rhythm"));
    m_rhythmRow = row(m_rhythm, kGaps[atRhythm], m_column);
    column->addWidget(m_rhythmRow);

    // Where a walk shows its offer of one more sitting when the room below
    // the controls is the paused panel's alone (RunningFit).
    m_encoreSlot = new QWidget(m_column);
    m_encoreSlot->setObjectName(QStringLiteral("timer.encoreAbove"));
    auto *slotLayout = new QVBoxLayout(m_encoreSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    slotLayout->setSpacing(0);
    m_encoreSlot->hide();
    column->addWidget(m_encoreSlot);

    auto *controls = new QWidget(m_column);
    controls->setObjectName(QStringLiteral("timer.controls"));
    m_controlsFade = new Crossfade(controls);
    auto *controlsLayout = new QHBoxLayout(controls);
    controlsLayout->setContentsMargins(0, kGaps[atControls], 0, 0);
    m_reset = new QuietButton(L(QStringLiteral("戻す")), controls);
    m_reset->setObjectName(QStringLiteral("timer.resetButton"));
    m_primary = new PrimaryButton(controls);
    // Where the focus goes when this screen comes in its place.
    m_primary->setProperty("pageFocus", true);
    m_nextPhase = new QuietButton(L(QStringLiteral("次へ")), controls);
    // 18 between the three, closer where the primary button (which grows
    // with the text scale) would otherwise not leave them room in the
    // narrowest window beside its scroll bar.
    const int room = kNarrowestWindow - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 2;
    const int buttons = m_reset->sizeHint().width() + m_primary->sizeHint().width() + m_nextPhase->sizeHint().width();
    controlsLayout->setSpacing(std::clamp((room - buttons) / 2, 4, 18));
    m_nextPhase->setObjectName(QStringLiteral("timer.nextButton"));
    controlsLayout->addStretch();
    controlsLayout->addWidget(m_reset);
    controlsLayout->addWidget(m_primary);
    controlsLayout->addWidget(m_nextPhase);
    controlsLayout->addStretch();
    column->addWidget(controls);

    // The paused panel: each item a row of its own, 14 below the one above.
    m_panel = new QWidget;
    m_panel->setObjectName(QStringLiteral("timer.pausedPanel"));
    auto *panel = new QVBoxLayout(m_panel);
    m_panelLayout = panel;
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setSpacing(0);
    m_help = new TextBlock(QString(), Kiv::font(9), {Kiv::Colour::inkFaint}, m_panel);
    m_help->setObjectName(QStringLiteral("timer.pausedHelp"));
    m_help->setAlignment(Qt::AlignHCenter);
    m_helpRow = Padded::wrap(m_help, QMargins(24, kGaps[atHelp], 24, 0), m_panel);
    panel->addWidget(m_helpRow);
    m_putDownRow = new QWidget(m_panel);
    auto *putDownLayout = new QHBoxLayout(m_putDownRow);
    putDownLayout->setContentsMargins(0, kGaps[atPutDown], 0, 0);
    putDownLayout->setSpacing(14);
    m_putDown = new PutDownButton(m_putDownRow);
    m_complete = new CompleteTaskButton(m_putDownRow);
    putDownLayout->addStretch();
    putDownLayout->addWidget(m_putDown);
    putDownLayout->addWidget(m_complete);
    putDownLayout->addStretch();
    panel->addWidget(m_putDownRow);
    m_encoreRow = new QWidget(m_panel);
    auto *encoreLayout = new QVBoxLayout(m_encoreRow);
    encoreLayout->setContentsMargins(0, 0, 0, 0);
    encoreLayout->setSpacing(0);
    m_encore = new EncoreButton(m_encoreRow);
    QWidget *encoreButtonRow = row(m_encore, kGaps[atEncore], m_encoreRow);
    encoreLayout->addWidget(encoreButtonRow);
    m_encoreLine = new TextBlock(QString(), Kiv::font(9), {Kiv::Colour::inkFaint}, m_encoreRow);
    m_encoreLine->setObjectName(QStringLiteral("timer.encoreLine"));
    m_encoreLine->setAlignment(Qt::AlignHCenter);
    QWidget *encoreLineRow = Padded::wrap(m_encoreLine, QMargins(24, kGaps[atEncoreLine], 24, 0), m_encoreRow);
    encoreLayout->addWidget(encoreLineRow);
    panel->addWidget(m_encoreRow);
    // The line under the offer as it reads either way, measured so that the
    // room the screen keeps for it stays the same when the choice turns.
    for (TextBlock *&twin : m_encoreLineTwins) {
        twin = new TextBlock(QString(), Kiv::font(9), {Kiv::Colour::inkFaint}, m_encoreRow);
        twin->hide();
    }

    // It comes and goes with a fade, into room the column keeps for it
    // below the controls (so that nothing above it moves).
    m_panelBox = new Reveal(m_panel, m_column);
    m_panelBox->setShownNow(false);
    column->addWidget(m_panelBox);
    m_fitRows = {{m_clock, m_clock->layout()},
                 {m_note, nullptr},
                 {roundsLine, roundsLayout},
                 {m_isshinRow, m_isshinRow->layout()},
                 {m_rhythmRow, m_rhythmRow->layout()},
                 {controls, controlsLayout},
                 {m_helpRow, m_helpRow->layout()},
                 {m_putDownRow, putDownLayout},
                 {encoreButtonRow, encoreButtonRow->layout()},
                 {encoreLineRow, encoreLineRow->layout()}};

    // What the screen is for stays in view whatever the window's size.
    for (QWidget *w :
         {static_cast<QWidget *>(m_digits), static_cast<QWidget *>(m_reset), static_cast<QWidget *>(m_primary),
          static_cast<QWidget *>(m_nextPhase), static_cast<QWidget *>(m_putDown), static_cast<QWidget *>(m_encore),
          static_cast<QWidget *>(m_encoreLine)})
        LayoutRole::setPrimaryControl(w);

    m_completion = new CompletionView(context, this);
    // A new phase dissolves the whole screen from its old look into the new.
    m_screenFade = new Crossfade(this, Crossfade::Kind::blended);

    // The screen's column: the spacers share out the free height of a tall
    // window and never close up below 12; in a short one the column gives
    // way as RunningFit tells (fitColumn), and only then does it scroll.
    auto *body = new TimerColumn(this);
    m_body = body;
    body->setObjectName(QStringLiteral("timer.body"));
    connect(body, &TimerColumn::relaid, this, &TimerView::fitColumn);
    auto *screen = new QVBoxLayout(body);
    screen->setContentsMargins(0, 0, 0, 0);
    screen->setSpacing(0);
    screen->addWidget(m_header);
    m_topGap = new QSpacerItem(0, 12, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding);
    screen->addSpacerItem(m_topGap);
    screen->addWidget(m_column);
    screen->addWidget(m_completion);
    m_bottomGap = new QSpacerItem(0, 12, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding);
    screen->addSpacerItem(m_bottomGap);
    m_foot = new QVBoxLayout;
    m_foot->setContentsMargins(0, 0, 0, 4);
    screen->addLayout(m_foot);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (context.snapshot) {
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

    if (RunModel *run = m_run) {
        connect(m_back, &QAbstractButton::clicked, run, &RunModel::stop);
        connect(m_reset, &QAbstractButton::clicked, run, &RunModel::reset);
        connect(m_primary, &QAbstractButton::clicked, run, &RunModel::startOrPause);
        connect(m_nextPhase, &QAbstractButton::clicked, run, &RunModel::next);
        connect(m_putDown, &QAbstractButton::clicked, run, &RunModel::putDown);
        connect(m_complete, &QAbstractButton::clicked, run, &RunModel::completeTask);
        connect(m_encore, &QAbstractButton::clicked, run, &RunModel::toggleEncore);
        // After an action the keyboard goes on to the main button, the one
        // a user presses next: left on Next, Back or the offer, a second
        // Space would end the next phase too, undo the reset or take the
        // choice back; Let go, Mark done and Stay go with the round.
        for (QAbstractButton *done :
             {static_cast<QAbstractButton *>(m_nextPhase), static_cast<QAbstractButton *>(m_reset),
              static_cast<QAbstractButton *>(m_encore), static_cast<QAbstractButton *>(m_putDown),
              static_cast<QAbstractButton *>(m_complete), static_cast<QAbstractButton *>(m_stay)})
            connect(done, &QAbstractButton::clicked, this, [this, done] {
                if (done->hasFocus() && m_primary->isVisible())
                    m_primary->setFocus(Qt::OtherFocusReason);
            });
        // The time left, read from the main button when a reader asks.
        new LiveDescription(m_primary, [run] {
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
    refresh();
}

QWidget *TimerView::makeIsshinCard()
{
    // The card of the present moment's mind, shown during focus.
    return new IsshinView(m_context);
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
    if (watched == m_header && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        placeTitle();
    if (m_scroll && watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        fitColumn();
    return QWidget::eventFilter(watched, event);
}

void TimerView::placeTitle()
{
    const QMargins margins = m_header->layout()->contentsMargins();
    const int width = m_header->width();
    const int wanted = std::min(m_title->sizeHint().width(), width - margins.left() - margins.right());
    // Clear of the back control and the mode's name, with a gap of 8.
    const QWidget *left =
        m_modeName->isVisibleTo(m_header) ? static_cast<QWidget *>(m_modeName) : static_cast<QWidget *>(m_back);
    const int taken = left->geometry().right() + 1 + 8;
    int x = (width - wanted) / 2;
    if (x < taken)
        x = taken + std::max(0, (width - margins.right() - taken - wanted) / 2);
    const int room = std::max(0, width - margins.right() - x);
    m_title->setGeometry(x, margins.top(), std::min(wanted, room), m_header->height() - margins.top());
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
    if (!m_run)
        return;
    // The digits show whole seconds; a face that draws its own frames needs
    // no finer ticks than they do.
    const bool ownFrames = m_placedFace && TimerViewState::drawsOwnFrames(*m_placedFace);
    using Viewer = RunModel::ClockViewer;
    // The viewer coming into sight first, so that the engine does not pass
    // through a coarser cadence on the way.
    const Viewer now = ownFrames ? Viewer::timerScreenSeconds : Viewer::timerScreen;
    const Viewer other = ownFrames ? Viewer::timerScreen : Viewer::timerScreenSeconds;
    m_run->setClockInSight(now, inSight);
    m_run->setClockInSight(other, false);
}

void TimerView::placeFace(TimerViewState::Face face, bool largeClock, bool gone)
{
    const bool changed = m_placedFace != face || m_placedLarge != largeClock || m_placedGone != gone;
    if (m_placedFace != face || m_placedGone != gone) {
        const bool newFace = m_placedFace != face;
        m_placedFace = face;
        m_placedGone = gone;
        // The new face may need the clock more or less finely.
        if (newFace && isVisible() && !window()->isMinimized())
            reportClockInSight(true);
        m_incense->setVisible(!gone && face == TimerViewState::Face::incense);
        m_ring->setVisible(!gone && face == TimerViewState::Face::ring);
        m_kinhin->setVisible(!gone && face == TimerViewState::Face::walking);
        // Under the incense and the walker, below them by the clock's gap
        // (applyLayout); over the ring, in its hole; where the face gave
        // way, alone in its place.
        m_faceGrid->removeWidget(m_clock);
        m_onRing->removeWidget(m_clock);
        if (!gone && face == TimerViewState::Face::ring) {
            m_clock->layout()->setContentsMargins(0, 0, 0, 0);
            m_onRing->addWidget(m_clock, 0, 0, Qt::AlignCenter);
        } else {
            m_clock->setMaximumWidth(QWIDGETSIZE_MAX);
            m_clock->layout()->setContentsMargins(24, gone ? 0 : kGaps[atClock], 24, 0);
            m_faceGrid->addWidget(m_clock, 1, 0);
        }
        m_clock->show();
    }
    if (m_placedLarge != largeClock) {
        m_placedLarge = largeClock;
        m_digits->setTone({largeClock ? Kiv::Colour::ink : Kiv::Colour::inkSoft});
        m_instruction->setVisible(!largeClock);
    }
    if (changed) {
        const QFont font = largeClock ? largeClockFont() : breakClockFont();
        m_digits->setFont(font);
        if (!gone && face == TimerViewState::Face::ring)
            fitRingToClock(font);
    }
}

QString TimerView::sitClockText() const
{
    // The digits of the sitting's time, or as many as a phase under an hour
    // takes while another look shows.
    if (m_placedLarge.value_or(true) && !m_digits->text().isEmpty())
        return m_digits->text();
    return QStringLiteral("00:00");
}

QFont TimerView::ringClockFont(int side) const
{
    const QString text = sitClockText();
    const double own = Kiv::pixelSize(largeClockFont());
    const double least = std::min(own, own / Kiv::scale());
    auto fits = [&text, side](double pixels) { return RingView::sideToHold(digitsBox(text, pixels)) <= side; };
    if (fits(own))
        return clockFontOf(own);
    // The largest size the ring holds, to a tenth of a pixel.
    double lo = least, hi = own;
    while (hi - lo > 0.1) {
        const double mid = (lo + hi) / 2;
        (fits(mid) ? lo : hi) = mid;
    }
    return clockFontOf(lo);
}

RunningFit::Face TimerView::ringFace() const
{
    // The ring's own frame, or one large enough to hold the clock (no
    // wider than the narrowest window allows); shrinking, it holds the
    // clock at that size, then draws the clock smaller down to the default
    // text's size, and never goes below kLeastShare of its own.
    const int own = int(RingView::kSide) + 2 * RingView::kMargin;
    const int share = int(std::ceil(RingView::kLeastShare * own));
    const QString text = sitClockText();
    const int holds = int(RingView::sideToHold(digitsBox(text, Kiv::pixelSize(ringClockFont(RingView::kWidestFrame)))));
    const int holdsSmallest = int(RingView::sideToHold(digitsBox(text, Kiv::pixelSize(ringClockFont(0)))));
    return {std::max(own, holds), std::max(share, holds), std::max(share, holdsSmallest)};
}

RunningFit::Column TimerView::measureSit(int width) const
{
    using Fit = RunningFit;
    Fit::Column column;
    column.controls = atControls;
    const int lines = width - 48;
    std::vector<Fit::Row> &rows = column.rows;
    rows.resize(rowCount);
    const bool ring = m_sitFace == TimerViewState::Face::ring;
    if (ring)
        column.face = ringFace();
    else
        column.face = paintedFace();
    // The large clock under the incense, or held on the ring.
    rows[atClock] = {int(std::ceil(Kiv::lineHeight(largeClockFont()))), ring ? 0 : kGaps[atClock], Fit::Kind::keep,
                     ring ? Fit::Place::onFace : Fit::Place::underFace};
    // A title being written in stays.
    rows[atRounds] = {heightIn(m_titleField, width - 88), kGaps[atRounds],
                      ReadingOrder::holdsFocus(m_roundsLine) ? Fit::Kind::keep : Fit::Kind::title};
    rows[atIsshin] = {heightIn(m_isshin, lines), kGaps[atIsshin], Fit::Kind::aside};
    rows[atRhythm] = {m_rhythm->sizeHint().height(), kGaps[atRhythm], Fit::Kind::aside};
    rows[atControls] = {innerHeight(m_fitRows[atControls].box, width), kGaps[atControls]};
    // The paused panel's room is kept in every state of the phase.
    rows[atHelp] = {heightIn(m_help, lines), kGaps[atHelp], Fit::Kind::note};
    rows[atPutDown] = {innerHeight(m_putDownRow, width), kGaps[atPutDown]};
    return column;
}

RunningFit::Column TimerView::measureColumn(int width) const
{
    using Fit = RunningFit;
    if (m_placedLarge.value_or(true))
        return measureSit(width);
    Fit::Column column = measureSit(width);
    const bool ring = m_placedFace == TimerViewState::Face::ring;
    if (ring)
        column.face = {m_ring->sizeHint().height(), m_ring->minimumSizeHint().height(),
                       m_ring->minimumSizeHint().height()};
    else
        column.face = paintedFace();

    // A break's clock as it stands under the face or alone (over the ring
    // it is the ring's to hold): its digits, the instruction and, as a
    // note, the fallback note. The clock's lines stand 24 in from either
    // edge, the rounds line 44.
    const int lines = width - 48;
    const Fit::Place withFace = ring ? Fit::Place::onFace : Fit::Place::underFace;
    std::vector<Fit::Row> &rows = column.rows;
    const int clock = int(std::ceil(Kiv::lineHeight(breakClockFont()))) + 6 + heightIn(m_instruction, lines);
    rows[atClock] = {clock, ring ? 0 : kGaps[atClock], Fit::Kind::keep, withFace};
    rows[atNote] = {6 + heightIn(m_note, lines), 0, Fit::Kind::note, withFace};
    // In a rounds walk the next round's line and the stay button, which
    // never go.
    if (m_titleField->isHidden())
        rows[atRounds] = {heightIn(m_next, width - 88), kGaps[atRounds], Fit::Kind::keep};
    rows[atIsshin] = {};
    if (!m_wantsRhythm)
        rows[atRhythm] = {};
    // The offer of one more sitting, below the controls where it has room,
    // else above them; its line measured as it reads either way, so that
    // it stands where it stood when the choice turns.
    if (m_wantsEncore) {
        rows[atEncore] = {innerHeight(m_fitRows[atEncore].box, width), kGaps[atEncore], Fit::Kind::keep,
                          Fit::Place::column, true};
        rows[atEncoreLine] = {std::max(heightIn(m_encoreLineTwins[0], lines), heightIn(m_encoreLineTwins[1], lines)),
                              kGaps[atEncoreLine], Fit::Kind::note, Fit::Place::column, true};
    }
    return column;
}

void TimerView::showRows()
{
    // Everything the look wants until the column has been laid out (and
    // always in a still picture, which grows to hold it all).
    auto left = [this](RowAt row) { return m_layout.shown.size() != rowCount || m_layout.shown[row]; };
    m_note->setVisible(!m_placedLarge.value_or(true) && left(atNote));
    m_roundsLine->setVisible(left(atRounds));
    m_isshinRow->setVisible(m_wantsIsshin && left(atIsshin));
    m_rhythmRow->setVisible(m_wantsRhythm && left(atRhythm));
    m_helpRow->setVisible(left(atHelp));
    m_encoreRow->setVisible(m_wantsEncore);
    m_fitRows[atEncoreLine].box->setVisible(left(atEncoreLine));
}

void TimerView::applyLayout(const RunningFit::Layout &layout)
{
    m_layout = layout;
    const bool gone = layout.level >= RunningFit::Level::faceGoes;
    placeFace(*m_placedFace, *m_placedLarge, gone);
    if (!gone) {
        QWidget *face = *m_placedFace == TimerViewState::Face::ring      ? static_cast<QWidget *>(m_ring)
                        : *m_placedFace == TimerViewState::Face::walking ? static_cast<QWidget *>(m_kinhin)
                                                                         : static_cast<QWidget *>(m_incense);
        // A ring shorter than the sitting's clock needs draws the clock
        // smaller, as far as it must.
        if (*m_placedFace == TimerViewState::Face::ring && *m_placedLarge) {
            const QFont font = ringClockFont(layout.face);
            m_digits->setFont(font);
            fitRingToClock(font);
        }
        face->setFixedHeight(layout.face);
    }
    if (gone || *m_placedFace != TimerViewState::Face::ring)
        m_clock->layout()->setContentsMargins(24, layout.gaps[atClock], 24, 0);
    // The offer of one more sitting, below the controls or above them.
    const bool above = layout.encoreAbove && m_wantsEncore;
    if (above != (m_encoreRow->parentWidget() == m_encoreSlot)) {
        if (above)
            m_encoreSlot->layout()->addWidget(m_encoreRow);
        else
            m_panelLayout->addWidget(m_encoreRow);
        // The panel's height changes with it at once.
        m_panelLayout->invalidate();
        m_encoreSlot->layout()->invalidate();
        m_panel->updateGeometry();
        m_panelBox->setShownNow(m_panelBox->isShown());
    }
    m_encoreSlot->setVisible(above);
    for (std::size_t row = atRounds; row < rowCount; ++row) {
        QMargins margins = m_fitRows[row].layout->contentsMargins();
        margins.setTop(layout.shown[row] ? layout.gaps[row] : kGaps[row]);
        m_fitRows[row].layout->setContentsMargins(margins);
    }
    showRows();
    // The column stands where the sitting's, with all it may hold, would
    // stand centred: what a paused round adds below the controls comes
    // into room kept for it, and the controls stand where they stood.
    m_topGap->changeSize(0, layout.top, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_bottomGap->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
    m_body->layout()->invalidate();
}

void TimerView::fitColumn()
{
    if (!m_scroll || m_fitting || !m_placedFace)
        return;
    if (!m_column->isVisibleTo(this)) {
        m_fitting = true;
        placeCompletion();
        m_fitting = false;
        return;
    }
    m_fitting = true;
    // The room without a scroll bar, and what the column holds at its full
    // width; where even the last level does not fit, the scroll bar's
    // width is taken from it and the column measured again.
    const QSize view = m_scroll->maximumViewportSize();
    const int chrome = m_header->sizeHint().height() + m_foot->sizeHint().height();
    const int room = view.height() - chrome;
    // The sitting places the controls for every look of the run; a window
    // dragged about a height keeps the level the sitting settled at.
    const TimerViewState::Face look = m_sitFace;
    const std::optional<RunningFit::Level> settled = m_levelLook == look ? m_level : std::nullopt;
    RunningFit::Column sit;
    RunningFit::Column column;
    RunningFit::Level level = RunningFit::Level::whole;
    RunningFit::Layout layout;
    auto lay = [&](int width) {
        sit = measureSit(width);
        level = RunningFit::settle(sit, room, settled);
        const RunningFit::Layout sitting = RunningFit::at(sit, level, room);
        if (m_placedLarge.value_or(true)) {
            column = sit;
            layout = sitting;
        } else {
            column = measureColumn(width);
            layout = RunningFit::pinned(column, room, sitting.controls);
        }
    };
    lay(view.width());
    if (layout.scrolls)
        lay(view.width() - m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll));
    if (column != m_measured || sit != m_measuredSit || room != m_fitRoom || level != m_level || look != m_levelLook) {
        m_measured = column;
        m_measuredSit = sit;
        m_fitRoom = room;
        m_level = level;
        m_levelLook = look;
        applyLayout(layout);
        m_body->setMinimumHeight(chrome + layout.height);
        settleColumn();
    }
    m_fitting = false;
}

void TimerView::placeCompletion()
{
    if (m_level) {
        m_level.reset();
        m_levelLook.reset();
        m_measured = {};
        m_measuredSit = {};
        m_fitRoom = -1;
        m_body->setMinimumHeight(0);
    }
    const QSize view = m_scroll->maximumViewportSize();
    const int room = view.height() - m_header->sizeHint().height() - m_foot->sizeHint().height();
    const int height = !m_completion->isVisibleTo(this)    ? 0
                       : m_completion->hasHeightForWidth() ? m_completion->heightForWidth(view.width())
                                                           : m_completion->sizeHint().height();
    // The gap below the completion as large as the room leaves it.
    auto placeAt = [this, room, height](int top) {
        m_topGap->changeSize(0, top, QSizePolicy::Minimum, QSizePolicy::Fixed);
        m_bottomGap->changeSize(0, std::clamp(room - top - height, 0, RunningFit::kOuterGap), QSizePolicy::Minimum,
                                QSizePolicy::Expanding);
        m_body->layout()->invalidate();
        settleColumn();
    };
    if (!m_completion->isVisibleTo(this)) {
        placeAt(RunningFit::kOuterGap);
        return;
    }
    // Centred in the room; but where its row of ways on would stand over
    // the place the sitting's controls hold in this room (the main button
    // a moment ago), moved up or down just clear of it, so that a click
    // meant for Pause never lets the run go.
    const int centred = std::max(RunningFit::kOuterGap, (room - height) / 2);
    placeAt(centred);
    // The controls as the column last stood (hidden, it keeps its place).
    const QWidget *controls = m_fitRows[atControls].box;
    const int pauseTop = controls->mapTo(m_body, QPoint(0, controls->layout()->contentsMargins().top())).y();
    const int pauseBottom = controls->mapTo(m_body, QPoint(0, controls->height())).y();
    const QRect actions = m_completion->actionsArea().translated(m_completion->pos());
    if (actions.isEmpty() || actions.bottom() < pauseTop || actions.top() > pauseBottom)
        return;
    // Clear of it by a little paper where the room allows, else by a pixel.
    for (const auto &[clear, edge] : {std::pair{8, RunningFit::kClosedGap}, std::pair{1, 0}}) {
        const int up = centred - (actions.bottom() + 1 + clear - pauseTop);
        const int down = centred + (pauseBottom + clear - actions.top());
        const bool upFits = up >= edge;
        const bool downFits = down + m_completion->height() <= room - edge;
        if (upFits && (!downFits || centred - up <= down - centred)) {
            placeAt(up);
            return;
        }
        if (downFits) {
            placeAt(down);
            return;
        }
    }
}

void TimerView::settleColumn()
{
    // The column's layouts run the innermost first, each telling the one
    // around it its new sizes; then the scroll area sizes the column from
    // what it asks.
    QList<QPair<int, QLayout *>> layouts;
    for (QWidget *w : m_body->findChildren<QWidget *>())
        if (QLayout *inner = w->layout(); inner && !w->isHidden()) {
            int depth = 0;
            for (QWidget *up = w; up && up != m_body; up = up->parentWidget())
                ++depth;
            layouts.append({depth, inner});
        }
    std::stable_sort(layouts.begin(), layouts.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (const auto &[depth, inner] : layouts)
        inner->activate();
    m_body->layout()->activate();
    if (m_scroll) {
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(m_scroll, &request);
    }
}

void TimerView::fitRingToClock(const QFont &font)
{
    // The clock lies in the ring's hole and the ring is drawn large enough
    // to hold it; a break's lines wrap within the hole's width. A clock
    // that would need a ring wider than the narrowest window has room for
    // (a large text scale) is drawn smaller, just as far as that.
    const int hole = int(2 * (RingView::kSide / 2 - RingView::kHoleGap) * 0.8);
    auto box = [this, hole] {
        m_clock->setMaximumWidth(std::max(hole, m_digits->sizeHint().width()));
        const QSize hint = m_clock->sizeHint();
        const int width = std::min(hint.width(), m_clock->maximumWidth());
        const int height = m_clock->hasHeightForWidth() ? m_clock->heightForWidth(width) : hint.height();
        return QSizeF(width, std::max(height, hint.height()));
    };
    QSizeF held = box();
    const double needed = RingView::sideToHold(held);
    if (needed > RingView::kWidestFrame) {
        QFont smaller = font;
        smaller.setPointSizeF(font.pointSizeF() * RingView::kWidestFrame / needed * 0.98);
        m_digits->setFont(smaller);
        held = box();
    }
    m_ring->hold(held);
}

void TimerView::followClock()
{
    if (!m_run)
        return;
    if (!isVisible() || window()->isMinimized() || !m_refreshed || m_stale || !m_placedFace) {
        refresh();
        return;
    }
    if (!m_column->isVisibleTo(this))
        return;
    const RunModel::Tick now = m_run->tick();
    const bool running = now.state == RunState::running;
    // The face draws its frame with this tick, in the same wake-up as the digits.
    m_digits->setSeconds(now.remaining);
    switch (*m_placedFace) {
    case TimerViewState::Face::incense:
        m_incense->setInputs(now.progress, now.phase, running);
        m_incense->beat();
        break;
    case TimerViewState::Face::ring:
        m_ring->setInputs(now.progress, now.phase, running);
        m_ring->beat();
        break;
    case TimerViewState::Face::walking:
        m_kinhin->setInputs(now.progress, running);
        m_kinhin->beat();
        break;
    }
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
    fitColumn();
    if (m_refreshed && !m_stale && m_body->isVisible())
        settleColumn();
    // A control that went with the change (the offer at the walk's end, the
    // stay button as the next round begins) leaves the keyboard on the main
    // button, not on whatever follows it.
    if (focused && !focused->isVisibleTo(this) && m_column->isVisibleTo(this) && m_primary->isVisible()) {
        const FocusRing::Falling falling;
        m_primary->setFocus(Qt::OtherFocusReason);
    }
    if (std::exchange(m_phaseFadeTaken, false))
        m_screenFade->play(kPhaseMs, Motion::easeInOut());
    else if (std::exchange(m_stateFadeTaken, false))
        m_controlsFade->play(kStateMs, Motion::easeInOut());
}

void TimerView::showState()
{
    if (!m_run)
        return;
    // Hidden (or in a minimised window), it waits for the next showing; the
    // engine changes a few times a second while a phase runs.
    if ((!isVisible() || window()->isMinimized()) && m_refreshed) {
        m_stale = true;
        return;
    }
    // Shown again after changes it did not see: the new look at once.
    const bool moves = !m_stale;
    m_stale = false;
    const RunModel &run = *m_run;
    const RunModel::Now now = run.now();
    const TimerViewState::Inputs inputs = TimerViewState::Inputs::of(run);
    const TimerViewState s = TimerViewState::of(inputs);
    // The paused panel as the paused look has it: its room is kept in every
    // state of the phase.
    const TimerViewState kept = TimerViewState::of(TimerViewState::keptRoom(inputs));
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
        m_controlsFade->stop();
    } else if (newLook) {
        m_controlsFade->capture();
    }
    m_panelBox->setMotion(newPhase ? kPhaseMs : kStateMs, Motion::easeInOut());
    m_phaseFadeTaken = newPhase;
    m_stateFadeTaken = newLook && !newPhase;

    m_title->setText(s.title);
    m_modeName->setText(s.modeName.value_or(QString()));
    m_modeName->setVisible(s.modeName.has_value());
    placeTitle();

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

    placeFace(s.face, s.largeClock, m_placedGone);
    const bool running = now.state == RunState::running;
    switch (s.face) {
    case TimerViewState::Face::incense:
        m_incense->setInputs(now.progress, now.phase, running);
        break;
    case TimerViewState::Face::ring:
        m_ring->setInputs(now.progress, now.phase, running);
        break;
    case TimerViewState::Face::walking:
        m_kinhin->setInputs(now.progress, running);
        break;
    }
    m_digits->setSeconds(now.remaining);
    m_instruction->setText(s.breakInstruction);
    m_note->setText(s.breakNote);

    m_next->setVisible(!s.showsTitleField);
    m_titleField->setVisible(s.showsTitleField);
    m_wantsIsshin = s.showsIsshin;
    m_sitFace = inputs.focusVisual == FocusVisual::ring ? TimerViewState::Face::ring : TimerViewState::Face::incense;
    for (std::size_t chosen = 0; chosen < m_encoreLineTwins.size(); ++chosen)
        m_encoreLineTwins[chosen]->setText(TimerViewState::encoreLineOf(chosen == 1));
    if (s.strip != m_shownPlan) {
        m_shownPlan = s.strip;
        if (s.strip) {
            m_rhythm->setRhythm(s.strip->phases, s.strip->endless, s.strip->openEnded, s.strip->current, 7);
            // The step moves on with the phase: the screen's one fade
            // carries it, with no motion of the strip's own under it.
            m_rhythm->finishMove();
        }
    }
    m_wantsRhythm = s.strip.has_value();

    const RoundButtons &b = s.buttons;
    m_reset->setEnabled(b.reset.enabled);
    m_primary->setText(b.primary.title);
    m_primary->setTint(b.primaryTint);

    const RoundButtons &k = kept.buttons;
    m_help->setText(kept.pausedHelp);
    m_putDownRow->setVisible(k.putDown.visible);
    m_complete->setVisible(k.complete.visible);
    m_complete->setToolTip(k.complete.toolTip);
    m_wantsEncore = k.encore.visible;
    m_encore->setChosen(k.encoreChosen);
    m_encore->setText(k.encore.title);
    m_encoreLine->setText(kept.encoreLine);
    showRows();
    if (newPhase || m_screenFade->isRunning())
        m_panelBox->setShownNow(s.showsPanel); // the screen's fade shows the new look settled
    else if (s.showsPanel != m_panelBox->isShown())
        m_panelBox->setShown(s.showsPanel);
    else if (newState)
        m_panelBox->follow(); // what it holds changed with the run
}
