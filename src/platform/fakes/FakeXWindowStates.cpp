/*
 * Keeps each window-above request in order; isAbove() scans from the newest, so the last request
 * for a window decides.
 */
#include "platform/fakes/FakeXWindowStates.h"

void FakeXWindowStates::setAbove(quint32 window, bool above, bool mapped)
{
    m_requests.append({window, above, mapped});
}

bool FakeXWindowStates::isAbove(quint32 window) const
{
    for (auto it = m_requests.crbegin(); it != m_requests.crend(); ++it)
        if (it->window == window)
            return it->above;
    return false;
}
