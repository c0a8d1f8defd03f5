#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWindow;

// Asks the desktop to make a window the active one (restored, raised, with
// the keyboard) for a click the user made elsewhere: another launch, a
// notice, the tray.
//
// A Wayland compositor grants it only on an xdg-activation token that a
// launcher, a notification server or a tray host handed the program for
// that click: the token is given to Qt's Wayland plugin in
// XDG_ACTIVATION_TOKEN, which it reads (and clears) at the window's next
// activation request. A window just shown is asked once it is on screen (a
// compositor knows a window only from its first picture); one on screen
// already is asked at once, minimised too (KWin draws a minimised window
// never again until it is activated, so waiting for it would wait for
// ever). Where no token came for a window on screen, the desktop's own way
// is taken where it has one (KWin's scripting, setWithoutToken()), else the
// window asks for the user's attention (urgency): the desktop marks it in
// its task bar instead of leaving the click unanswered. On X11 no token is
// needed: the window manager decides, and marks the window itself where it
// refuses.
namespace WindowActivation {

// Whether the window was shown just now or was on screen already (perhaps
// minimised or behind others).
enum class Showing { onScreen, justShown };

void activate(QWindow *window, const QString &token = QString(), Showing showing = Showing::onScreen);

// The environment variable the token travels in.
constexpr auto kTokenVariable = "XDG_ACTIVATION_TOKEN";

// The desktop's own way of bringing a window on screen forward without a
// token: true where it took the request. Empty: none.
void setWithoutToken(std::function<bool(QWindow *)> way);

// What the desktop is asked, in place of Qt's requests in tests; empty
// members put the real ones back.
struct Requests
{
    std::function<void(QWindow *)> activate;  // the window's requestActivate()
    std::function<void(QWindow *)> attention; // asking for the user's attention
    std::optional<bool> tokenOnly;            // the desktop gives the focus only on a token (Wayland)
};
void setRequestsForTesting(Requests requests);

} // namespace WindowActivation
