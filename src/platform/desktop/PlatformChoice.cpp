/*
 * Decides from environment values and program arguments whether to ask Qt for its xcb plugin.
 */
#include "platform/desktop/PlatformChoice.h"

#include <QList>
#include <cstring>

namespace PlatformChoice {

Session Session::fromEnvironment()
{
    return {qgetenv("QT_QPA_PLATFORM"), qgetenv("XDG_CURRENT_DESKTOP"), qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY")};
}

QByteArray preferred(const Session &session, bool platformArgument)
{
    // An explicit choice, by environment or by argument, always leaves the decision to Qt.
    if (!session.chosen.isEmpty() || platformArgument)
        return {};
    // Not a Wayland session, or no XWayland to run through.
    if (session.waylandDisplay.isEmpty() || session.x11Display.isEmpty())
        return {};
    // Entries are trimmed and compared without regard to case, so "ubuntu:GNOME" gives xcb.
    for (const QByteArray &desktop : session.currentDesktop.split(':'))
        if (desktop.trimmed().compare("GNOME", Qt::CaseInsensitive) == 0)
            return QByteArrayLiteral("xcb");
    return {};
}

bool platformArgument(int argc, char **argv)
{
    // -platform=name is matched by its ten-character prefix; a null argv entry ends the scan.
    for (int i = 1; i < argc && argv[i]; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strncmp(argv[i], "-platform=", 10) == 0
            || std::strcmp(argv[i], "--platform") == 0)
            return true;
    return false;
}

} // namespace PlatformChoice
