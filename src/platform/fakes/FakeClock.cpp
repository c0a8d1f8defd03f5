/*
 * Runs scheduled callbacks only when a test calls advance() or fireDue(). advance() repeatedly
 * runs the earliest due entry up to the target, with ties going to the one scheduled first. Before
 * each run it moves the current time to that entry's due time, and at the end it sets the time to
 * the target.
 */
#include "platform/fakes/FakeClock.h"

#include <algorithm>

FakeClock::FakeClock(const QDateTime &start)
    : m_now(start)
{
}

Clock::Handle FakeClock::schedule(qint64 ms, std::function<void()> fn)
{
    const Handle handle = m_next++;
    const qint64 wait = std::max<qint64>(ms, 0);
    // With 1000 ms and an earliness of 0.1, the entry falls due after 900 ms; a negative wait
    // counts as 0.
    const qint64 early = qint64(double(wait) * m_earliness);
    m_pending.emplace(handle, Pending{m_now.addMSecs(wait - early), handle, std::move(fn)});
    return handle;
}

void FakeClock::cancel(Handle handle)
{
    m_pending.erase(handle);
}

void FakeClock::advance(qint64 ms)
{
    const QDateTime target = m_now.addMSecs(ms);
    for (;;) {
        auto next = m_pending.end();
        for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
            if (it->second.due > target)
                continue;
            if (next == m_pending.end() || it->second.due < next->second.due
                || (it->second.due == next->second.due && it->second.order < next->second.order))
                next = it;
        }
        if (next == m_pending.end())
            break;
        if (next->second.due > m_now)
            m_now = next->second.due;
        // Taken out before the call, so the callback may cancel or schedule entries; the rescan
        // then picks up new ones due by the target.
        auto fn = std::move(next->second.fn);
        m_pending.erase(next);
        fn();
    }
    m_now = target;
}

void FakeClock::fireDue()
{
    advance(0);
}
