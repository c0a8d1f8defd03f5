// Which window-system plugin the program asks for: XWayland under GNOME,
// Qt's own choice elsewhere, and the user's choice always.
#include "platform/desktop/PlatformChoice.h"

#include <gtest/gtest.h>

// Each case gives the session as four strings (the user's platform choice, the desktop names, the
// Wayland display, the X display), whether -platform was passed, and the plugin expected, empty
// meaning Qt chooses.
TEST(PlatformChoice, GnomeOnWaylandRunsThroughXWaylandUnlessTheUserChose)
{
    using PlatformChoice::Session;
    struct Case
    {
        const char *what;
        Session session;
        bool argument;
        QByteArray plugin;
    };
    // xcb comes back only when GNOME is a whole colon-separated name, both displays are set and
    // the user chose nothing; GNOMEish shows that a name merely containing GNOME does not count.
    const Case cases[] = {
        {"GNOME on Wayland", {"", "GNOME", "wayland-0", ":0"}, false, "xcb"},
        {"Ubuntu's GNOME", {"", "ubuntu:GNOME", "wayland-0", ":0"}, false, "xcb"},
        {"KDE Plasma on Wayland", {"", "KDE", "wayland-0", ":0"}, false, ""},
        {"sway", {"", "sway", "wayland-1", ":0"}, false, ""},
        {"GNOME without XWayland", {"", "GNOME", "wayland-0", ""}, false, ""},
        {"GNOME on X11", {"", "GNOME", "", ":0"}, false, ""},
        {"the user chose Wayland", {"wayland", "GNOME", "wayland-0", ":0"}, false, ""},
        {"the user chose -platform", {"", "GNOME", "wayland-0", ":0"}, true, ""},
        {"a name that only contains it", {"", "GNOMEish", "wayland-0", ":0"}, false, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PlatformChoice::preferred(c.session, c.argument), c.plugin) << c.what;
}
