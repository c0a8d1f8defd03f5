#pragma once

#include <QByteArray>

// Which of Qt's window-system plugins the program asks for in a Wayland
// session when the user has not chosen one (QT_QPA_PLATFORM, or Qt's
// -platform argument, always wins).
//
// Under GNOME the program runs through XWayland: mutter draws no frames
// for Wayland clients (Qt's plugin then draws a frame of its own, unlike
// every other window of the desktop), gives a Wayland client no way to
// stay on top and cannot be asked where a window goes; an X11 window gets
// mutter's own frame, keeps on top through the window manager's state and
// is placed where the program asks. (GNOME's fractional scaling, the case
// where X11 windows blur, is an experimental setting off by default.)
// Everywhere else, KDE Plasma above all, Qt's own choice stands: the
// native Wayland client, which KWin frames, keeps on top (through its
// scripting interface) and scales without blur.
namespace PlatformChoice {

struct Session
{
    QByteArray chosen;         // QT_QPA_PLATFORM
    QByteArray currentDesktop; // XDG_CURRENT_DESKTOP, e.g. "ubuntu:GNOME"
    QByteArray waylandDisplay; // WAYLAND_DISPLAY
    QByteArray x11Display;     // DISPLAY (XWayland's, in a Wayland session)

    static Session fromEnvironment();
};

// The plugin to ask for ("xcb"), or empty to leave the choice to Qt.
QByteArray preferred(const Session &session, bool platformArgument);

// Whether the program's arguments (argc, argv) choose a plugin (-platform).
bool platformArgument(int argc, char **argv);

} // namespace PlatformChoice
