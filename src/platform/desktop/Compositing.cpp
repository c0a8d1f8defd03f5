/*
 * Tells whether a compositing manager is drawing the desktop, so callers can decide on effects
 * that need one; a pinned value set for tests wins over any probing, and otherwise the answer
 * depends on the Qt platform plugin in use.
 */
#include "platform/desktop/Compositing.h"

#include "platform/desktop/XConnection.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

namespace {

// Unset unless a test pins it; while set, available() returns it without asking the display.
std::optional<bool> g_pinned;

bool x11Composes()
{
#if QT_CONFIG(xcb)
    xcb_connection_t *connection = XConnection::current();
    if (!connection)
        return false;
    // Under the window-manager conventions, a compositing manager owns this selection for its
    // screen, e.g. "_NET_WM_CM_S0" on screen 0.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(XConnection::defaultScreen());
    // Passing 1 for only_if_exists means no atom is created: an atom no client ever made comes
    // back as none.
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.constData()), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t selection = atom->atom;
    free(atom);
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    if (!owner)
        return false;
    // Any owner window counts as composing; any failed round trip above counts as not composing.
    const bool composes = owner->owner != XCB_WINDOW_NONE;
    free(owner);
    return composes;
#else
    return false;
#endif
}

} // namespace

namespace Compositing {

bool available()
{
    if (g_pinned)
        return *g_pinned;
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        return x11Composes();
    // Wayland compositors and the offscreen plugin are taken to always compose.
    if (platform.startsWith(QLatin1String("wayland")) || platform == QLatin1String("offscreen"))
        return true;
    return false;
}

void setForTesting(std::optional<bool> available)
{
    g_pinned = available;
}

} // namespace Compositing
