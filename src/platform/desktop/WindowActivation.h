#pragma once

#include <QString>
#include <functional>

class QWindow;

// Asks the desktop to make a window the active one (raised, with the
// keyboard). A Wayland compositor grants it only on an xdg-activation token
// that a launcher, a notification server or a tray host handed the program
// for the user's click: the token is given to Qt's Wayland plugin in
// XDG_ACTIVATION_TOKEN, which it reads (and clears) at the window's next
// activation request. A window not on screen yet is asked once it is: a
// compositor knows a window only from its first picture. Without a token
// the request is the plain one (X11 needs none).
namespace WindowActivation {

void activate(QWindow *window, const QString &token = QString());

// The environment variable the token travels in.
constexpr auto kTokenVariable = "XDG_ACTIVATION_TOKEN";

// Tests see the request: called in place of the window's requestActivate();
// an empty function puts the real one back.
void setRequestForTesting(std::function<void(QWindow *)> request);

} // namespace WindowActivation
