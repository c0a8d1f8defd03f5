#pragma once

#include "platform/desktop/XWindowStates.h"

#include <optional>

struct xcb_connection_t;

// XWindowStates over an XCB connection (the application's own, so that its
// requests reach the server in order with Qt's). The atoms are asked for at
// the first request, all in one round trip.
class XcbWindowStates : public XWindowStates
{
public:
    // connection: not owned; null, or a connection in error, makes every
    // request do nothing.
    explicit XcbWindowStates(xcb_connection_t *connection);

    // Asks the root window's _NET_SUPPORTED once.
    bool canKeepAbove() override;
    void setAbove(quint32 window, bool above, bool mapped) override;

private:
    bool ready();

    xcb_connection_t *m_connection;
    quint32 m_root = 0;
    quint32 m_state = 0;         // _NET_WM_STATE
    quint32 m_above = 0;         // _NET_WM_STATE_ABOVE
    quint32 m_supportedList = 0; // _NET_SUPPORTED
    bool m_asked = false;
    std::optional<bool> m_supported;
};
