/*
 * Binds the compositor's xdg_activation_v1 global through a registry, and uses a wl_display_sync
 * callback to learn when the globals have been listed. Until then requestToken() and activate()
 * park their work in m_waiting, and listed() replays it through send(). Each token request becomes
 * an Asked entry whose address is the listener's data, so tokenDone() can reach it and answer()
 * can hand the text to its callback. The static requestFor() and activateFor() find Qt's display
 * and the window's surface, and they share one client.
 */
#include "platform/desktop/XdgActivationClient.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <cstring>
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>
#include <xdg-activation-v1-client-protocol.h>

XdgActivationClient::XdgActivationClient(wl_display *display, QObject *parent)
    : QObject(parent)
    , m_display(display)
{
    // Listeners get this object as their data, so it must outlive every callback on these proxies;
    // no events are read here, they arrive when the default queue is dispatched.
    m_registry = wl_display_get_registry(display);
    static const wl_registry_listener registryListener = {.global = &XdgActivationClient::global,
                                                          .global_remove = &XdgActivationClient::globalRemoved};
    wl_registry_add_listener(m_registry, &registryListener, this);
    // The compositor lists its globals before it answers this.
    m_listing = wl_display_sync(display);
    static const wl_callback_listener listingListener = {.done = &XdgActivationClient::listed};
    wl_callback_add_listener(m_listing, &listingListener, this);
    // Flushed so the registry and sync requests reach the compositor without waiting for another
    // flush.
    wl_display_flush(display);
}

XdgActivationClient::~XdgActivationClient()
{
    // Unanswered tokens are destroyed without their callbacks being called; requests still in
    // m_waiting go with the list.
    for (Asked &asked : m_asked)
        xdg_activation_token_v1_destroy(asked.token);
    if (m_activation)
        xdg_activation_v1_destroy(m_activation);
    if (m_listing)
        wl_callback_destroy(m_listing);
    wl_registry_destroy(m_registry);
    wl_display_flush(m_display);
}

void XdgActivationClient::global(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
{
    auto *self = static_cast<XdgActivationClient *>(data);
    // Only the first xdg_activation_v1 global is bound, at version 1; its registry name is kept so
    // its removal can be noticed.
    if (self->m_activation || std::strcmp(interface, xdg_activation_v1_interface.name) != 0)
        return;
    self->m_activation =
        static_cast<xdg_activation_v1 *>(wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
    self->m_activationName = name;
}

void XdgActivationClient::globalRemoved(void *data, wl_registry *, uint32_t name)
{
    auto *self = static_cast<XdgActivationClient *>(data);
    // Once the global is gone, later requests find no m_activation and answer with an empty token;
    // tokens already asked for stay in m_asked.
    if (self->m_activation && name == self->m_activationName) {
        xdg_activation_v1_destroy(self->m_activation);
        self->m_activation = nullptr;
    }
}

void XdgActivationClient::listed(void *data, wl_callback *callback, uint32_t)
{
    auto *self = static_cast<XdgActivationClient *>(data);
    wl_callback_destroy(callback);
    // Clearing m_listing before the replay makes the replayed activations, and every later
    // request, go out directly instead of queuing again.
    self->m_listing = nullptr;
    std::list<Pending> waiting;
    // Swapping into a local list empties m_waiting before anything is sent.
    waiting.swap(self->m_waiting);
    for (const Pending &pending : waiting)
        self->send(pending);
}

void XdgActivationClient::requestToken(wl_surface *surface, const QString &appId, Done done, Input input)
{
    // Parked while the globals are unknown; listed() sends it later, so the callback still runs
    // from the event loop.
    if (m_listing) {
        m_waiting.push_back({surface, appId, std::move(done), input, QString()});
        return;
    }
    send({surface, appId, std::move(done), input, QString()});
}

bool XdgActivationClient::isRefused(const QString &token)
{
    return token.startsWith(QLatin1String("not-granted"));
}

bool XdgActivationClient::activate(wl_surface *surface, const QString &token)
{
    if (!surface || token.isEmpty() || isRefused(token))
        return false;
    // A parked activation reports true, since its outcome is not known yet; the result of the
    // later activate() call in send() is dropped.
    if (m_listing) {
        m_waiting.push_back({surface, QString(), Done(), Input(), token});
        return true;
    }
    if (!m_activation)
        return false;
    xdg_activation_v1_activate(m_activation, token.toUtf8().constData(), surface);
    wl_display_flush(m_display);
    return true;
}

void XdgActivationClient::send(const Pending &pending)
{
    // A parked activation carries its token in activateWith and goes back through activate(),
    // which now sends it or drops it.
    if (!pending.activateWith.isEmpty()) {
        activate(pending.surface, pending.activateWith);
        return;
    }
    if (!m_activation || !pending.surface) {
        // Without xdg-activation or a surface, the callback still runs later, through a zero-delay
        // timer on this object, with an empty token.
        QTimer::singleShot(0, this, [done = pending.done] { done(QString()); });
        return;
    }
    xdg_activation_token_v1 *token = xdg_activation_v1_get_activation_token(m_activation);
    // The entry lives in a std::list, whose elements keep their address while others are added or
    // removed, so that address can serve as the listener's data.
    Asked &asked = m_asked.emplace_back(Asked{this, token, pending.done});
    static const xdg_activation_token_v1_listener tokenListener = {.done = &XdgActivationClient::tokenDone};
    xdg_activation_token_v1_add_listener(token, &tokenListener, &asked);
    // The serial of the user's last input, where the request answers one;
    // else none: the request is the program's own.
    if (pending.input.seat && pending.input.serial != 0)
        xdg_activation_token_v1_set_serial(token, pending.input.serial, pending.input.seat);
    if (!pending.appId.isEmpty())
        xdg_activation_token_v1_set_app_id(token, pending.appId.toUtf8().constData());
    xdg_activation_token_v1_set_surface(token, pending.surface);
    xdg_activation_token_v1_commit(token);
    wl_display_flush(m_display);
}

void XdgActivationClient::tokenDone(void *data, xdg_activation_token_v1 *, const char *text)
{
    auto *asked = static_cast<Asked *>(data);
    asked->client->answer(asked, QString::fromUtf8(text));
}

void XdgActivationClient::answer(Asked *asked, const QString &token)
{
    xdg_activation_token_v1_destroy(asked->token);
    // The callback is moved out before its entry is erased and called only after, so it can start
    // new requests while its own entry is already gone.
    const Done done = std::move(asked->done);
    // Entries are matched by address, not by contents.
    m_asked.remove_if([asked](const Asked &each) { return &each == asked; });
    done(token);
}

XdgActivationClient *XdgActivationClient::forWindow(QWindow *window, wl_surface **surface)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    // Only Qt's Wayland platforms qualify, meaning any platform name beginning with "wayland";
    // elsewhere, and for a window with no native surface yet, there is no client.
    if (!window || !native || !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return nullptr;
    void *display = native->nativeResourceForIntegration(QByteArrayLiteral("wl_display"));
    *surface = static_cast<wl_surface *>(native->nativeResourceForWindow(QByteArrayLiteral("surface"), window));
    if (!display || !*surface)
        return nullptr;
    // Made when first wanted, not at start; kept for the program's life (the
    // connection under it goes with the platform plugin, after every
    // object of the program).
    static auto *client = new XdgActivationClient(static_cast<wl_display *>(display));
    return client;
}

void XdgActivationClient::requestFor(QWindow *window, bool withInput, Done done)
{
    wl_surface *surface = nullptr;
    XdgActivationClient *client = forWindow(window, &surface);
    if (!client) {
        // With no client the callback still runs later, through a zero-delay timer on the
        // application object, with an empty token.
        QTimer::singleShot(0, QCoreApplication::instance(), [done = std::move(done)] { done(QString()); });
        return;
    }
    Input input;
    if (withInput) {
        // Qt's plugin keeps the serial of the seat's last input event.
        QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
        input.seat = static_cast<wl_seat *>(native->nativeResourceForIntegration(QByteArrayLiteral("wl_seat")));
        // Qt hands the serial back as a pointer-sized value, which is narrowed here to 32 bits.
        input.serial =
            uint32_t(reinterpret_cast<quintptr>(native->nativeResourceForIntegration(QByteArrayLiteral("serial"))));
    }
    // The app id is the desktop file name set on the application; when it is empty, send() sets
    // none.
    client->requestToken(surface, QGuiApplication::desktopFileName(), std::move(done), input);
}

bool XdgActivationClient::activateFor(QWindow *window, const QString &token)
{
    wl_surface *surface = nullptr;
    XdgActivationClient *client = forWindow(window, &surface);
    return client && client->activate(surface, token);
}
