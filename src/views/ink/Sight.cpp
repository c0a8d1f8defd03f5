/*
 * Keeps the thing last seen and stamps a time only when that thing differs.
 */
#include "views/ink/Sight.h"

void Sight::lookAnew(Thing thing)
{
    m_seen = thing;
    m_changedAt.reset();
}

void Sight::see(Thing thing, qint64 at)
{
    if (m_seen == thing)
        return;
    m_seen = thing;
    m_changedAt = at;
}
