/*
 * Keeps pending requests in a list sorted by due time, then by ticket, and hands each to the sink
 * once it falls due. Adding replaces any request under the same identifier. Each change re-arms a
 * single-shot timer for the earliest entry, and a wake check also runs check() every kWakeCheckMs
 * while anything is pending. A repeating time-of-day request is put back with its next due time
 * before it is shown.
 */
#include "platform/notify/NotificationScheduler.h"

#include "platform/time/Clock.h"

#include <algorithm>

namespace {

// Ties in due time go by ticket, so the earlier addition comes first; upper_bound with this order
// places a new entry after all equal ones.
bool earlier(const PendingNotification &a, const PendingNotification &b)
{
    if (a.due != b.due)
        return a.due < b.due;
    return a.ticket < b.ticket;
}

} // namespace

NotificationScheduler::NotificationScheduler(NotificationSink &sink, QObject *parent)
    : QObject(parent)
    , m_sink(sink)
    , m_dueTimer(new ClockTimer(this))
    , m_wakeCheck(new ClockTimer(this))
{
    m_dueTimer->setSingleShot(true);
    m_wakeCheck->setInterval(kWakeCheckMs);
    connect(m_dueTimer, &ClockTimer::timeout, this, &NotificationScheduler::check);
    connect(m_wakeCheck, &ClockTimer::timeout, this, &NotificationScheduler::check);
}

NotificationScheduler::~NotificationScheduler() = default;

quint64 NotificationScheduler::add(const NotificationRequest &request)
{
    remove(QStringList{request.identifier});
    // The ticket is drawn after the old entry is removed, so a replacement gets a new ticket and a
    // listing of the old one no longer matches it.
    PendingNotification entry{request, request.trigger.firstDue(Clock::current().now()), m_nextTicket++};
    m_pending.insert(std::upper_bound(m_pending.begin(), m_pending.end(), entry, earlier), entry);
    check();
    return entry.ticket;
}

void NotificationScheduler::remove(const QStringList &identifiers)
{
    // Re-arms only when something was removed; identifiers not pending change nothing.
    if (m_pending.removeIf([&](const PendingNotification &p) { return identifiers.contains(p.request.identifier); }))
        rearm();
}

void NotificationScheduler::remove(const QList<PendingNotification> &listed)
{
    const auto isListed = [&](const PendingNotification &p) {
        return std::any_of(listed.begin(), listed.end(),
                           [&](const PendingNotification &l) { return l.ticket == p.ticket; });
    };
    if (m_pending.removeIf(isListed))
        rearm();
}

void NotificationScheduler::clear()
{
    m_pending.clear();
    rearm();
}

void NotificationScheduler::check()
{
    // One request at a time, with the list already updated before the sink
    // sees it, so a sink that adds or withdraws requests finds a consistent
    // state.
    for (;;) {
        const QDateTime now = Clock::current().now();
        if (m_pending.isEmpty() || m_pending.front().due > now)
            break;
        PendingNotification entry = m_pending.takeFirst();
        const NotificationTrigger &trigger = entry.request.trigger;
        // A daily 08:00 request handled at 08:00:02 is put back due at 08:00 the next day, since
        // nextTimeOfDay is strictly after now; every other request leaves the list once shown.
        if (trigger.kind() == NotificationTrigger::Kind::TimeOfDay && trigger.repeats()) {
            PendingNotification next = entry;
            next.due = trigger.nextTimeOfDay(now);
            m_pending.insert(std::upper_bound(m_pending.begin(), m_pending.end(), next, earlier), next);
        }
        m_sink.show(entry.request);
    }
    rearm();
}

void NotificationScheduler::rearm()
{
    m_dueTimer->stop();
    if (m_pending.isEmpty()) {
        m_wakeCheck->stop();
        return;
    }
    // The timer may wake early (coarse timers, very long waits clamped);
    // check() then finds nothing due and arms it again for the rest.
    const qint64 wait = std::max<qint64>(Clock::current().now().msecsTo(m_pending.front().due), 0);
    m_dueTimer->start(wait);
    // The isActive check keeps the wake check's period running instead of restarting it on every
    // re-arm.
    if (!m_wakeCheck->isActive())
        m_wakeCheck->start();
}
