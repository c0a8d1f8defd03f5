/*
 * Keeps where the pointer was last aimed, a Sight of what stands there, and the time of the last
 * press.
 */
#include "views/ink/PointerSight.h"

#include "views/ink/GuardMoment.h"

bool PointerSight::aims(const QPointF &to, int stray) const
{
    return !m_place || GuardMoment::moved(*m_place, to, stray);
}

void PointerSight::aim(const QPointF &to, Sight::Thing thing)
{
    m_place = to;
    m_sight.lookAnew(thing);
    // After a new aim, the next press is judged with no earlier press.
    m_pressAt.reset();
}

bool PointerSight::press(qint64 at, int doubleClickInterval)
{
    const bool held = GuardMoment::holdsPress(m_sight.changedAt(), at, m_pressAt, doubleClickInterval);
    m_pressAt = at;
    return held;
}
