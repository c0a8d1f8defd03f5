/*
 * Carries out XWindowStates with raw XCB requests on the connection it is given. The first request
 * runs ready(), which finds the default screen's root window and interns the atoms, keeping them
 * in members that every later call reads. canKeepAbove() reads the root's _NET_SUPPORTED list once
 * and keeps the answer. setAbove() either sends a _NET_WM_STATE client message to the root for a
 * mapped window or rewrites an unmapped window's own property, and flushes after either.
 */
#include "platform/desktop/XcbWindowStates.h"

#include "platform/desktop/XConnection.h"

#include <QList>

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

// _NET_WM_STATE's actions in a client message.
constexpr quint32 kRemove = 0;
constexpr quint32 kAdd = 1;
// The request comes from an ordinary application.
constexpr quint32 kFromApplication = 1;

// The atoms a window's property lists (empty when it has none).
QList<xcb_atom_t> atomsOf(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property)
{
    QList<xcb_atom_t> atoms;
    // Asks from offset 0 for at most 4096 32-bit values of type ATOM, without deleting the
    // property (the 0 argument).
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 4096);
    if (xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr)) {
        // A property of another type or format, or none at all, leaves the list empty.
        if (reply->type == XCB_ATOM_ATOM && reply->format == 32) {
            const auto *values = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
            // The value length is in bytes, so dividing by 4 gives the count of 32-bit atoms.
            atoms = QList<xcb_atom_t>(values, values + xcb_get_property_value_length(reply) / 4);
        }
        free(reply);
    }
    return atoms;
}

} // namespace

XcbWindowStates::XcbWindowStates(xcb_connection_t *connection)
    : m_connection(connection)
{
}

bool XcbWindowStates::ready()
{
    // Fails at once on a missing or broken connection, before anything is asked.
    if (!m_connection || xcb_connection_has_error(m_connection))
        return false;
    // The lookup runs only on the first call, since m_asked is set before it; a failed lookup is
    // not retried, and later calls give the same false.
    if (m_asked)
        return m_state && m_above && m_root;
    m_asked = true;
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    // Steps to the default screen but never past the last one: with DISPLAY ":0.1" and two screens
    // it takes one step; with a default of 3 and two screens it still stops on the second.
    for (int skip = XConnection::defaultScreen(); skip > 0 && screens.rem > 1; --skip)
        xcb_screen_next(&screens);
    if (screens.rem > 0)
        m_root = screens.data->root;
    // The names asked for before any answer is awaited: one round trip.
    const char *const names[] = {"_NET_WM_STATE", "_NET_WM_STATE_ABOVE", "_NET_SUPPORTED"};
    quint32 *const atoms[] = {&m_state, &m_above, &m_supportedList};
    xcb_intern_atom_cookie_t cookies[3];
    for (int i = 0; i < 3; ++i)
        cookies[i] = xcb_intern_atom(m_connection, 0, uint16_t(strlen(names[i])), names[i]);
    for (int i = 0; i < 3; ++i) {
        if (xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(m_connection, cookies[i], nullptr)) {
            *atoms[i] = reply->atom;
            free(reply);
        }
    }
    // _NET_SUPPORTED is not required here; canKeepAbove() checks it on its own.
    return m_state && m_above && m_root;
}

bool XcbWindowStates::canKeepAbove()
{
    if (m_supported)
        return *m_supported;
    // Worked out once, and a false answer is kept too, including one caused by missing atoms or
    // root.
    m_supported = ready() && m_supportedList && atomsOf(m_connection, m_root, m_supportedList).contains(m_above);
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
        // data32 holds the action, the first state, a second state (0 for none) and the source of
        // the request.
        message.data.data32[0] = above ? kAdd : kRemove;
        message.data.data32[1] = m_above;
        message.data.data32[2] = 0;
        message.data.data32[3] = kFromApplication;
        // Sent to the root without propagation and with the substructure masks, so that it reaches
        // the client that redirects the root's substructure.
        xcb_send_event(m_connection, 0, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&message));
    } else {
        // The window's own list of states, with this one added or taken out
        // and every other kept (Qt adds its own to it when it maps the window).
        QList<xcb_atom_t> states = atomsOf(m_connection, window, m_state);
        // Taking the state out before adding it keeps at most one copy, so asking twice does not
        // repeat it.
        states.removeAll(m_above);
        if (above)
            states.append(m_above);
        // An empty list deletes the property rather than leaving it holding no atoms.
        if (states.isEmpty())
            xcb_delete_property(m_connection, window, m_state);
        else
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, m_state, XCB_ATOM_ATOM, 32,
                                uint32_t(states.size()), states.constData());
    }
    // No reply is awaited here, so this flush is what sends the request now.
    xcb_flush(m_connection);
}
