#pragma once

#include "core/Models.h"
#include "views/timer/RunningFit.h"
#include "views/timer/TimerViewState.h"

#include <QFont>
#include <QWidget>
#include <optional>

class ClockDigits;
class IncenseView;
class KinhinView;
class QGridLayout;
class RingView;
class TextBlock;

// The timer screen's face and its clock: the incense, the ring or the
// walking figure, and under it (over the ring, in its hole; where the face
// gave way, alone) the clock's digits with a break's instruction and note.
// It places the face a look wants and measures what it takes.
class TimerFace : public QWidget
{
    Q_OBJECT
public:
    explicit TimerFace(QWidget *parent = nullptr);

    // The face of this look, shown or (in a short window) gone.
    void place(TimerViewState::Face face, bool largeClock, bool gone);
    std::optional<TimerViewState::Face> placedFace() const { return m_placedFace; }
    std::optional<bool> placedLarge() const { return m_placedLarge; }
    bool placedGone() const { return m_placedGone; }

    // The clock and the face's inputs; beat() draws the face's frame.
    void setSeconds(double seconds);
    void setInputs(double progress, Phase phase, bool running);
    void beat();
    void setBreakTexts(const QString &instruction, const QString &note);

    // The face at the height a layout gives it, the clock its gap below it.
    void applyLayout(const RunningFit::Layout &layout, int clockGap);

    // The heights the sitting's face may take, with the ring (holding the
    // sitting's clock) or a painted face.
    RunningFit::Face sitFace(bool ring) const;
    // The face as it stands now (a break's smaller ring, or a painted face).
    RunningFit::Face placedFaceHeights() const;
    // The sitting's clock, and a break's clock with its instruction and
    // its note, with lines `lines` wide.
    int sitClockHeight() const;
    int breakClockHeight(int lines) const;
    int noteHeight(int lines) const;

    // The clock's box: its digits, the instruction and the note.
    QWidget *clock() const { return m_clock; }
    TextBlock *note() const { return m_note; }
    ClockDigits *digits() const { return m_digits; }

signals:
    // Another face was placed: the clock may be needed more or less finely.
    void faceChanged();

private:
    // The ring sized to hold the clock laid on it, drawn in `font` (or
    // smaller, as far as the narrowest window needs).
    void fitRingToClock(const QFont &font);
    // The sitting's clock on the ring: at its own size where the ring has
    // room, drawn smaller (never below the default text's) to fit a ring of
    // `side`; and the ring's heights for it.
    QFont ringClockFont(int side) const;
    QString sitClockText() const;
    RunningFit::Face ringFace() const;

    QGridLayout *m_grid;
    IncenseView *m_incense;
    RingView *m_ring;
    KinhinView *m_kinhin;
    QWidget *m_clock;
    QGridLayout *m_onRing;
    ClockDigits *m_digits;
    TextBlock *m_instruction;
    TextBlock *m_note;
    std::optional<TimerViewState::Face> m_placedFace;
    std::optional<bool> m_placedLarge;
    bool m_placedGone = false;
};
