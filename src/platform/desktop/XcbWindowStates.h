#pragma once

#include "platform/desktop/XWindowStates.h"

struct xcb_connection_t;

// XWindowStates over an XCB connection (the application's own, so that its
// requests reach the server in order with Qt's). The atoms are asked for at
// the first request, both in one round trip.
class XcbWindowStates : public XWindowStates
{
public:
    // connection: not owned; null, or a connection in error, makes every
    // request do nothing.
    explicit XcbWindowStates(xcb_connection_t *connection);

    void setAbove(quint32 window, bool above, bool mapped) override;

private:
    bool ready();

    xcb_connection_t *m_connection;
    quint32 m_root = 0;
    quint32 m_state = 0; // _NET_WM_STATE
    quint32 m_above = 0; // _NET_WM_STATE_ABOVE
    bool m_asked = false;
};
