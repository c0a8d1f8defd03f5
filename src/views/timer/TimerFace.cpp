#include "views/timer/TimerFace.h"

#include "core/Kiv.h"
#include "views/ink/LayoutRole.h"
#include "views/ink/TextBlock.h"
#include "views/timer/ClockDigits.h"
#include "views/timer/ColumnRow.h"
#include "views/timer/FaceSize.h"
#include "views/timer/IncenseView.h"
#include "views/timer/KinhinView.h"
#include "views/timer/RingView.h"

#include <QGridLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// The heights a painted face (the incense, the walking figure) may take:
// smaller where the text is larger, so that its rows keep their room.
RunningFit::Face paintedFace()
{
    return {FaceSize::kHeight, FaceSize::kLeastHeight, FaceSize::smallestAt(Kiv::scale())};
}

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

} // namespace

TimerFace::TimerFace(QWidget *parent)
    : QWidget(parent)
{
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(0);
    m_incense = new IncenseView(this);
    m_ring = new RingView(this);
    m_kinhin = new KinhinView(this);
    m_incense->setObjectName(QStringLiteral("timer.incense"));
    m_ring->setObjectName(QStringLiteral("timer.ring"));
    m_kinhin->setObjectName(QStringLiteral("timer.kinhin"));
    for (QWidget *face :
         {static_cast<QWidget *>(m_incense), static_cast<QWidget *>(m_ring), static_cast<QWidget *>(m_kinhin)}) {
        face->hide();
        m_grid->addWidget(face, 0, 0, Qt::AlignCenter);
    }
    // The clock, made after the faces so that it lies over the ring.
    m_clock = new QWidget(this);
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
    // Over the ring the clock is the ring's child, not a sibling lying on
    // it: a frame of the ring then repaints the ring and the clock alone,
    // not everything from the window's paper up.
    m_onRing = new QGridLayout(m_ring);
    m_onRing->setContentsMargins(0, 0, 0, 0);
    // The clock stays in view whatever the window's size.
    LayoutRole::setPrimaryControl(m_digits);
}

void TimerFace::place(TimerViewState::Face face, bool largeClock, bool gone)
{
    const bool changed = m_placedFace != face || m_placedLarge != largeClock || m_placedGone != gone;
    if (m_placedFace != face || m_placedGone != gone) {
        const bool newFace = m_placedFace != face;
        m_placedFace = face;
        m_placedGone = gone;
        if (newFace)
            emit faceChanged();
        m_incense->setVisible(!gone && face == TimerViewState::Face::incense);
        m_ring->setVisible(!gone && face == TimerViewState::Face::ring);
        m_kinhin->setVisible(!gone && face == TimerViewState::Face::walking);
        // Under the incense and the walker, below them by the clock's gap
        // (applyLayout); over the ring, in its hole; where the face gave
        // way, alone in its place.
        m_grid->removeWidget(m_clock);
        m_onRing->removeWidget(m_clock);
        if (!gone && face == TimerViewState::Face::ring) {
            m_clock->layout()->setContentsMargins(0, 0, 0, 0);
            m_onRing->addWidget(m_clock, 0, 0, Qt::AlignCenter);
        } else {
            m_clock->setMaximumWidth(QWIDGETSIZE_MAX);
            m_clock->layout()->setContentsMargins(24, gone ? 0 : ColumnRow::kGaps[ColumnRow::atClock], 24, 0);
            m_grid->addWidget(m_clock, 1, 0);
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

void TimerFace::setSeconds(double seconds)
{
    m_digits->setSeconds(seconds);
}

void TimerFace::setInputs(double progress, Phase phase, bool running)
{
    if (!m_placedFace)
        return;
    switch (*m_placedFace) {
    case TimerViewState::Face::incense:
        m_incense->setInputs(progress, phase, running);
        break;
    case TimerViewState::Face::ring:
        m_ring->setInputs(progress, phase, running);
        break;
    case TimerViewState::Face::walking:
        m_kinhin->setInputs(progress, running);
        break;
    }
}

void TimerFace::beat()
{
    if (!m_placedFace)
        return;
    switch (*m_placedFace) {
    case TimerViewState::Face::incense:
        m_incense->beat();
        break;
    case TimerViewState::Face::ring:
        m_ring->beat();
        break;
    case TimerViewState::Face::walking:
        m_kinhin->beat();
        break;
    }
}

void TimerFace::setBreakTexts(const QString &instruction, const QString &note)
{
    m_instruction->setText(instruction);
    m_note->setText(note);
}

void TimerFace::applyLayout(const RunningFit::Layout &layout, int clockGap)
{
    const bool gone = layout.level >= RunningFit::Level::faceGoes;
    place(*m_placedFace, *m_placedLarge, gone);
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
        m_clock->layout()->setContentsMargins(24, clockGap, 24, 0);
}

RunningFit::Face TimerFace::sitFace(bool ring) const
{
    return ring ? ringFace() : paintedFace();
}

RunningFit::Face TimerFace::placedFaceHeights() const
{
    if (m_placedFace == TimerViewState::Face::ring)
        return {m_ring->sizeHint().height(), m_ring->minimumSizeHint().height(), m_ring->minimumSizeHint().height()};
    return paintedFace();
}

int TimerFace::sitClockHeight() const
{
    return int(std::ceil(Kiv::lineHeight(largeClockFont())));
}

int TimerFace::breakClockHeight(int lines) const
{
    return int(std::ceil(Kiv::lineHeight(breakClockFont()))) + 6 + ColumnRow::heightIn(m_instruction, lines);
}

int TimerFace::noteHeight(int lines) const
{
    return 6 + ColumnRow::heightIn(m_note, lines);
}

void TimerFace::fitRingToClock(const QFont &font)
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

QString TimerFace::sitClockText() const
{
    // The digits of the sitting's time, or as many as a phase under an hour
    // takes while another look shows.
    if (m_placedLarge.value_or(true) && !m_digits->text().isEmpty())
        return m_digits->text();
    return QStringLiteral("00:00");
}

QFont TimerFace::ringClockFont(int side) const
{
    const QString text = sitClockText();
    const double own = Kiv::pixelSize(largeClockFont());
    // Down to the default text's size; at a larger text a little further,
    // so that the ring (the face) gives way before the rows of larger
    // text below it go.
    const double least = std::min(own, own / std::pow(Kiv::scale(), 1.4));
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

RunningFit::Face TimerFace::ringFace() const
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
