#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <list>

class QWindow;
struct wl_callback;
struct wl_display;
struct wl_registry;
struct wl_seat;
struct wl_surface;
struct xdg_activation_token_v1;
struct xdg_activation_v1;

// Asks a Wayland compositor for an xdg-activation token on one of the
// program's surfaces, with the serial of the user's last input there where
// there was one: the leave to activate that the program may ask for itself
// where no launcher, notice or tray host handed one. Activated with such a
// token, a compositor raises the window or marks it as asking for the
// user's attention, as its rules say (KWin grants one that raises only to
// the surface it holds active, and answers any other with a token that
// names the refusal, "not-granted-…", which must never be used).
//
// Works on a connection someone else reads and dispatches (Qt's Wayland
// plugin, on the main thread): its objects live on the display's default
// queue, and what the compositor answers arrives as that queue is
// dispatched. It binds the protocol when made, and serves requests made
// before the compositor has listed its globals once it has.
class XdgActivationClient : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const QString &token)>;
    // The user's last input event on the seat, that a request may carry.
    struct Input
    {
        uint32_t serial = 0;
        wl_seat *seat = nullptr;
    };

    explicit XdgActivationClient(wl_display *display, QObject *parent = nullptr);
    ~XdgActivationClient() override;

    // Asks for a token on `surface`, for the application `appId` (may be
    // empty), carrying `input` where it has a seat; `done` gets it once the
    // compositor answers, or an empty text where it has no xdg-activation.
    // `done` is always called later, from the event loop, never from within.
    void requestToken(wl_surface *surface, const QString &appId, Done done, Input input);
    void requestToken(wl_surface *surface, const QString &appId, Done done)
    {
        requestToken(surface, appId, std::move(done), Input());
    }

    // Whether a token is one the compositor refused (KWin's "not-granted-…").
    static bool isRefused(const QString &token);

    // Asks the compositor to activate `surface` with `token`; nothing is
    // sent, and false comes back, for no token, one that names a refusal,
    // no surface, or a compositor without xdg-activation (not yet listed:
    // sent once it has listed its globals).
    bool activate(wl_surface *surface, const QString &token);

    // The same on the surface of `window` over Qt's own Wayland connection
    // (one client, made on first use, for the program's life), for the
    // program's desktop entry, with the serial of the user's last input
    // where `withInput` (the window is the one the user last touched); an
    // empty text off Wayland or for a window without a surface.
    static void requestFor(QWindow *window, bool withInput, Done done);
    // Activates `window`'s surface with `token` over Qt's own Wayland
    // connection, as activate() does.
    static bool activateFor(QWindow *window, const QString &token);

private:
    struct Pending
    {
        wl_surface *surface;
        QString appId;
        Done done;
        Input input;
        // An activation waiting for the globals, not a token request.
        QString activateWith;
    };
    struct Asked
    {
        XdgActivationClient *client;
        xdg_activation_token_v1 *token;
        Done done;
    };

    void send(const Pending &pending);
    // The connection's surface and client for `window`; none off Wayland.
    static XdgActivationClient *forWindow(QWindow *window, wl_surface **surface);
    void answer(Asked *asked, const QString &token);

    static void global(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version);
    static void globalRemoved(void *data, wl_registry *registry, uint32_t name);
    static void listed(void *data, wl_callback *callback, uint32_t);
    static void tokenDone(void *data, xdg_activation_token_v1 *token, const char *text);

    wl_display *m_display;
    wl_registry *m_registry = nullptr;
    wl_callback *m_listing = nullptr;
    xdg_activation_v1 *m_activation = nullptr;
    uint32_t m_activationName = 0;
    // Requests made before the compositor listed its globals.
    std::list<Pending> m_waiting;
    // Tokens asked for and not yet answered.
    std::list<Asked> m_asked;
};
