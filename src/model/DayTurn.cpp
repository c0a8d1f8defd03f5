#include "model/DayTurn.h"

#include "platform/time/Clock.h"
#include "platform/time/ClockJumps.h"

#include <algorithm>

namespace {
// The least wait: a timer that ends a little before midnight (coarse
// timers round to whole seconds) finds the date unchanged and waits the
// rest, never spinning.
constexpr qint64 kLeastWaitMs = 250;
} // namespace

DayTurn::DayTurn(ClockJumps *jumps, QObject *parent)
    : QObject(parent)
    , m_wait(std::make_unique<ClockTimer>())
{
    m_wait->setSingleShot(true);
    connect(m_wait.get(), &ClockTimer::timeout, this, &DayTurn::check);
    if (jumps)
        connect(jumps, &ClockJumps::jumped, this, &DayTurn::check);
    const QDateTime now = Clock::current().now();
    m_today = now.toLocalTime().date();
    arm(now);
}

DayTurn::~DayTurn() = default;

QDateTime DayTurn::nextMidnight(const QDateTime &now)
{
    return now.toLocalTime().date().addDays(1).startOfDay();
}

void DayTurn::check()
{
    const QDateTime now = Clock::current().now();
    const QDate date = now.toLocalTime().date();
    arm(now);
    if (date == m_today)
        return;
    m_today = date;
    emit turned();
}

void DayTurn::arm(const QDateTime &now)
{
    m_next = nextMidnight(now);
    m_wait->start(std::max(now.msecsTo(m_next), kLeastWaitMs));
}
