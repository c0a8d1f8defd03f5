#include "platform/desktop/XcbWindowStates.h"

#include "platform/desktop/XConnection.h"

#include <QList>

#include <algorithm>

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

// _NET_WM_STATE's actions in a client message.
constexpr quint32 kRemove = 0;
constexpr quint32 kAdd = 1;
// The request comes from an ordinary application.
constexpr quint32 kFromApplication = 1;

} // namespace

XcbWindowStates::XcbWindowStates(xcb_connection_t *connection)
    : m_connection(connection)
{
}

bool XcbWindowStates::ready()
{
    if (!m_connection || xcb_connection_has_error(m_connection))
        return false;
    if (m_asked)
        return m_state && m_above && m_root;
    m_asked = true;
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    for (int skip = XConnection::defaultScreen(); skip > 0 && screens.rem > 1; --skip)
        xcb_screen_next(&screens);
    if (screens.rem > 0)
        m_root = screens.data->root;
    // The names asked for before any answer is awaited: one round trip.
    const char state[] = "_NET_WM_STATE";
    const char above[] = "_NET_WM_STATE_ABOVE";
    const char supported[] = "_NET_SUPPORTED";
    const xcb_intern_atom_cookie_t stateCookie = xcb_intern_atom(m_connection, 0, sizeof state - 1, state);
    const xcb_intern_atom_cookie_t aboveCookie = xcb_intern_atom(m_connection, 0, sizeof above - 1, above);
    const xcb_intern_atom_cookie_t supportedCookie =
        xcb_intern_atom(m_connection, 0, sizeof supported - 1, supported);
    if (xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(m_connection, stateCookie, nullptr)) {
        m_state = reply->atom;
        free(reply);
    }
    if (xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(m_connection, aboveCookie, nullptr)) {
        m_above = reply->atom;
        free(reply);
    }
    if (xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(m_connection, supportedCookie, nullptr)) {
        m_supportedList = reply->atom;
        free(reply);
    }
    return m_state && m_above && m_root;
}

bool XcbWindowStates::canKeepAbove()
{
    if (m_supported)
        return *m_supported;
    m_supported = false;
    if (!ready() || !m_supportedList)
        return false;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(m_connection, 0, m_root, m_supportedList, XCB_ATOM_ATOM, 0, 4096);
    if (xcb_get_property_reply_t *reply = xcb_get_property_reply(m_connection, cookie, nullptr)) {
        if (reply->type == XCB_ATOM_ATOM && reply->format == 32) {
            const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
            const int count = xcb_get_property_value_length(reply) / 4;
            m_supported = std::find(atoms, atoms + count, m_above) != atoms + count;
        }
        free(reply);
    }
    return *m_supported;
}

void XcbWindowStates::setAbove(quint32 window, bool above, bool mapped)
{
    if (!window || !ready())
        return;
    if (mapped) {
        xcb_client_message_event_t message;
        memset(&message, 0, sizeof message);
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = m_state;
        message.data.data32[0] = above ? kAdd : kRemove;
        message.data.data32[1] = m_above;
        message.data.data32[2] = 0;
        message.data.data32[3] = kFromApplication;
        xcb_send_event(m_connection, 0, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&message));
    } else {
        // The window's own list of states, with this one added or taken out
        // and every other kept (Qt adds its own to it when it maps the window).
        QList<xcb_atom_t> states;
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(m_connection, 0, window, m_state, XCB_ATOM_ATOM, 0, 1024);
        if (xcb_get_property_reply_t *reply = xcb_get_property_reply(m_connection, cookie, nullptr)) {
            if (reply->type == XCB_ATOM_ATOM && reply->format == 32) {
                const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
                states = QList<xcb_atom_t>(atoms, atoms + xcb_get_property_value_length(reply) / 4);
            }
            free(reply);
        }
        states.removeAll(m_above);
        if (above)
            states.append(m_above);
        if (states.isEmpty())
            xcb_delete_property(m_connection, window, m_state);
        else
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, m_state, XCB_ATOM_ATOM, 32,
                                uint32_t(states.size()), states.constData());
    }
    xcb_flush(m_connection);
}
