#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWindow;

// Asks the desktop to make a window the active one (restored, raised, with
// the keyboard) for a click the user made elsewhere: another launch, a
// notice, the tray; and asks for the user's attention to a window without
// taking the focus (a phase has ended).
//
// A Wayland compositor gives the focus only on an xdg-activation token, and
// ignores one it did not give. A token a launcher, a notification server or
// a tray host handed the program for that click is used once, in the
// program's own activation request (XdgActivationClient). A window just
// shown is asked once it is on screen (a compositor knows a window only
// from its first picture); one on screen already is asked at once,
// minimised too (KWin draws a minimised window never again until it is
// activated).
//
// Where no token came, the program asks the compositor for one itself
// (xdg-activation) and activates with it: the compositor raises the window
// or marks it as asking for attention, by its own rules. It is asked on the
// surface the user last touched (else the one with the focus), with the
// serial of that input: KWin grants one that raises only to the surface it
// holds active, and answers any other with a token that names the refusal
// ("not-granted-…"). A refused token is never used, from the compositor or
// handed by anyone: the desktop's own way is taken then (KWin's scripting,
// setWithoutToken()). Nor is Qt's own request ever made on Wayland: without
// a token it asks for one on whichever window it holds focused and uses
// whatever comes, a refusal too. A window just shown that the user touched
// nothing for is left to the compositor, which decides whether a new
// window takes the focus. While no window of the program is in sight to
// ask on, the desktop's own way is taken at once where it has one, the
// token on the window's own surface (attention) where it has none or the
// way fails. On X11 no token is needed: the window manager decides, and
// marks the window itself where it refuses; the request carries the X
// server's current time, never that of the last event the program saw,
// which a window manager refuses as older than the user's last action
// elsewhere (mutter, under XWayland).
namespace WindowActivation {

// Whether the window was shown just now or was on screen already (perhaps
// minimised or behind others).
enum class Showing { onScreen, justShown };

void activate(QWindow *window, const QString &token = QString(), Showing showing = Showing::onScreen);

// Asks for the user's attention to the window, once, without taking the
// focus: the urgency hint on X11; on Wayland the desktop's own way where it
// has one (KWin's scripting, setAttentionWay()), else a token asked for on
// the window's own surface and activated with (the compositor marks the
// window). Nothing for a window that is not shown, or that is active and
// not minimised.
void askForAttention(QWindow *window);

// The environment variable the token travels in.
constexpr auto kTokenVariable = "XDG_ACTIVATION_TOKEN";

// The desktop's own way of bringing a window on screen forward without a
// token, or where the compositor refused one: true where it took the
// request. Empty: none.
void setWithoutToken(std::function<bool(QWindow *)> way);
// The desktop's own way of asking for attention to a window on Wayland,
// where a token could raise it (KWin grants one to any surface while no
// window is active): true where it took the request. Empty: the token.
void setAttentionWay(std::function<bool(QWindow *)> way);

// What the desktop is asked, in place of Qt's requests and the compositor
// in tests; empty members put the real ones back.
struct Requests
{
    // The activation request: X11's (no token), or xdg-activation's with
    // the token.
    std::function<void(QWindow *, const QString &token)> activate;
    std::function<void(QWindow *)> attention; // the urgency hint (X11)
    // A token asked for on the window's surface, with the serial of the
    // user's last input where asked; the answer comes later (empty where
    // none can be had).
    std::function<void(QWindow *, bool withInput, std::function<void(const QString &)>)> token;
    std::optional<bool> tokenOnly;    // the desktop gives the focus only on a token (Wayland)
    std::function<void()> serverTime; // the X server's current time taken for the next request (X11)
};
void setRequestsForTesting(Requests requests);

} // namespace WindowActivation
