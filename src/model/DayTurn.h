#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <memory>

class ClockJumps;
class ClockTimer;

// The local date the program lives in, and the moment it turns. One
// single-shot timer on the current clock waits for the next local midnight,
// found on the wall clock (the start of tomorrow: a day with a daylight-
// saving change lasts 23 or 25 hours, and a day whose midnight the clock
// skips begins at its first instant). The date is read again, and the wait
// armed anew, when the timer ends (early or late, as timers may) and when
// the wall clock jumps: a timer does not run while the machine sleeps, and
// a clock set by hand or a new time zone moves midnight against it.
// Nothing else runs: one wake-up a day.
class DayTurn : public QObject
{
    Q_OBJECT
public:
    // jumps: where wake-ups and set clocks are told; none, only the timer.
    explicit DayTurn(ClockJumps *jumps = nullptr, QObject *parent = nullptr);
    ~DayTurn() override;

    QDate today() const { return m_today; }
    // When the armed wait ends: the next local midnight as it was worked out.
    QDateTime nextTurn() const { return m_next; }

    // Reads the clock again: announces a new date (later or, after the clock
    // was set back, earlier) and arms the wait for the next midnight.
    void check();

    // The first instant of the day after the one `now` lies in, on the
    // local wall clock.
    static QDateTime nextMidnight(const QDateTime &now);

signals:
    // The local date changed; today() already gives the new one.
    void turned();

private:
    void arm(const QDateTime &now);

    std::unique_ptr<ClockTimer> m_wait;
    QDate m_today;
    QDateTime m_next;
};
