// Asking a Wayland compositor for an activation token, against a small
// compositor of the test's own (libwayland-server over a socket pair) that
// offers a surface, a seat and, where the case says so, xdg-activation: the
// request names the program's surface and its desktop entry, and carries
// the user's last input serial only where it is given one; the token the
// compositor gives is what the program gets, and one it refused (KWin's
// "not-granted-…") is told as refused.
#include "platform/desktop/XdgActivationClient.h"

#include <QTest>
#include <cstring>
#include <memory>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <wayland-client.h>
#include <wayland-server.h>
#include <xdg-activation-v1-client-protocol.h>
#include <xdg-activation-v1-server-protocol.h>

namespace {

// The compositor: what it was asked, and the tokens it gave.
struct Compositor
{
    wl_display *display = wl_display_create();
    wl_client *client = nullptr;
    int given = 0;
    // Whether it refuses every token, as KWin does for a surface it does not
    // hold active.
    bool refuses = false;
    QStringList asked;
    wl_resource *lastSurface = nullptr;

    struct Token
    {
        Compositor *compositor;
        QString surface;
    };

    explicit Compositor(bool activation)
    {
        wl_global_create(display, &wl_compositor_interface, 4, this, &bindCompositor);
        wl_global_create(display, &wl_seat_interface, 1, this, &bindSeat);
        if (activation)
            wl_global_create(display, &xdg_activation_v1_interface, 1, this, &bindActivation);
    }
    // The display does not end its clients: the client and all it made
    // (surfaces, tokens) go first, or the leak checker finds them.
    ~Compositor()
    {
        if (client)
            wl_client_destroy(client);
        wl_display_destroy(display);
    }

    static void bindCompositor(wl_client *client, void *data, uint32_t version, uint32_t id)
    {
        static const struct wl_compositor_interface implementation = {
            .create_surface =
                [](wl_client *client, wl_resource *resource, uint32_t id) {
                    auto *self = static_cast<Compositor *>(wl_resource_get_user_data(resource));
                    // A surface that can only be named and destroyed.
                    static const struct wl_surface_interface surface = [] {
                        struct wl_surface_interface made = {};
                        made.destroy = [](wl_client *, wl_resource *resource) { wl_resource_destroy(resource); };
                        return made;
                    }();
                    self->lastSurface = wl_resource_create(client, &wl_surface_interface, 4, id);
                    wl_resource_set_implementation(self->lastSurface, &surface, self, nullptr);
                },
            .create_region = nullptr,
        };
        wl_resource *resource = wl_resource_create(client, &wl_compositor_interface, int(version), id);
        wl_resource_set_implementation(resource, &implementation, data, nullptr);
    }

    // A seat that can only be named in a request.
    static void bindSeat(wl_client *client, void *data, uint32_t version, uint32_t id)
    {
        static const struct wl_seat_interface implementation = {};
        wl_resource *resource = wl_resource_create(client, &wl_seat_interface, int(version), id);
        wl_resource_set_implementation(resource, &implementation, data, nullptr);
    }

    static void bindActivation(wl_client *client, void *data, uint32_t version, uint32_t id)
    {
        static const struct xdg_activation_token_v1_interface token = {
            .set_serial =
                [](wl_client *, wl_resource *resource, uint32_t serial, wl_resource *) {
                    static_cast<Token *>(wl_resource_get_user_data(resource))->compositor->asked
                        << QStringLiteral("serial %1").arg(serial);
                },
            .set_app_id =
                [](wl_client *, wl_resource *resource, const char *appId) {
                    static_cast<Token *>(wl_resource_get_user_data(resource))->compositor->asked
                        << QStringLiteral("app %1").arg(QString::fromUtf8(appId));
                },
            .set_surface =
                [](wl_client *, wl_resource *resource, wl_resource *surface) {
                    auto *token = static_cast<Token *>(wl_resource_get_user_data(resource));
                    token->surface = QStringLiteral("surface %1").arg(wl_resource_get_id(surface));
                    token->compositor->asked << token->surface;
                },
            .commit =
                [](wl_client *, wl_resource *resource) {
                    auto *token = static_cast<Token *>(wl_resource_get_user_data(resource));
                    token->compositor->asked << "commit";
                    const QByteArray given = (token->compositor->refuses ? "not-granted-" : "given-")
                                             + QByteArray::number(++token->compositor->given);
                    xdg_activation_token_v1_send_done(resource, given.constData());
                },
            .destroy = [](wl_client *, wl_resource *resource) { wl_resource_destroy(resource); },
        };
        static const struct xdg_activation_v1_interface activation = {
            .destroy = [](wl_client *, wl_resource *resource) { wl_resource_destroy(resource); },
            .get_activation_token =
                [](wl_client *client, wl_resource *resource, uint32_t id) {
                    auto *self = static_cast<Compositor *>(wl_resource_get_user_data(resource));
                    wl_resource *made = wl_resource_create(client, &xdg_activation_token_v1_interface, 1, id);
                    wl_resource_set_implementation(made, &token, new Token{self, QString()}, [](wl_resource *resource) {
                        delete static_cast<Token *>(wl_resource_get_user_data(resource));
                    });
                },
            .activate =
                [](wl_client *, wl_resource *resource, const char *token, wl_resource *surface) {
                    static_cast<Compositor *>(wl_resource_get_user_data(resource))->asked
                        << QStringLiteral("activate %1 on surface %2")
                               .arg(QString::fromUtf8(token))
                               .arg(wl_resource_get_id(surface));
                },
        };
        wl_resource *resource = wl_resource_create(client, &xdg_activation_v1_interface, int(version), id);
        wl_resource_set_implementation(resource, &activation, data, nullptr);
    }
};

struct XdgActivationClientTest : ::testing::Test
{
    std::unique_ptr<Compositor> compositor;
    wl_display *display = nullptr;
    wl_compositor *surfaces = nullptr;
    wl_seat *seat = nullptr;

    void connect(bool activation)
    {
        compositor = std::make_unique<Compositor>(activation);
        int fds[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        compositor->client = wl_client_create(compositor->display, fds[0]);
        display = wl_display_connect_to_fd(fds[1]);
        ASSERT_NE(display, nullptr);
        // The test's own look at the globals, for a surface to name.
        wl_registry *registry = wl_display_get_registry(display);
        static const wl_registry_listener listener = {
            .global =
                [](void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t) {
                    auto *self = static_cast<XdgActivationClientTest *>(data);
                    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
                        self->surfaces =
                            static_cast<wl_compositor *>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
                    else if (std::strcmp(interface, wl_seat_interface.name) == 0)
                        self->seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
                },
            .global_remove = [](void *, wl_registry *, uint32_t) {},
        };
        wl_registry_add_listener(registry, &listener, this);
        pump();
        wl_registry_destroy(registry);
        ASSERT_NE(surfaces, nullptr);
        ASSERT_NE(seat, nullptr);
    }

    void TearDown() override
    {
        if (seat)
            wl_seat_destroy(seat);
        if (surfaces)
            wl_compositor_destroy(surfaces);
        if (display)
            wl_display_disconnect(display);
        compositor.reset();
    }

    // Runs both ends until neither has more to say: what Qt's plugin does
    // for the client in the program.
    void pump()
    {
        for (int round = 0; round < 8; ++round) {
            wl_display_flush(display);
            wl_event_loop_dispatch(wl_display_get_event_loop(compositor->display), 0);
            wl_display_flush_clients(compositor->display);
            if (wl_display_prepare_read(display) == 0)
                wl_display_read_events(display);
            wl_display_dispatch_pending(display);
            QCoreApplication::processEvents();
        }
    }
};

TEST_F(XdgActivationClientTest, ATokenIsAskedOnTheSurfaceWithoutASerial)
{
    connect(true);
    wl_surface *timer = wl_compositor_create_surface(surfaces);
    wl_surface *history = wl_compositor_create_surface(surfaces);
    const QString timerName = QStringLiteral("surface %1").arg(wl_proxy_get_id(reinterpret_cast<wl_proxy *>(timer)));
    const QString historyName =
        QStringLiteral("surface %1").arg(wl_proxy_get_id(reinterpret_cast<wl_proxy *>(history)));
    {
        XdgActivationClient client(display);
        QStringList got;
        // Asked before the compositor has listed its globals: served once it has.
        client.requestToken(timer, QStringLiteral("quillmere"), [&got](const QString &token) { got << token; });
        client.requestToken(history, QString(), [&got](const QString &token) { got << token; });
        EXPECT_TRUE(got.isEmpty()) << "never from within";
        pump();
        EXPECT_EQ(got, (QStringList{QStringLiteral("given-1"), QStringLiteral("given-2")}));
        EXPECT_EQ(compositor->asked, (QStringList{QStringLiteral("app quillmere"), timerName, QStringLiteral("commit"),
                                                  historyName, QStringLiteral("commit")}));
        // Later ones go straight out.
        client.requestToken(timer, QString(), [&got](const QString &token) { got << token; });
        pump();
        EXPECT_EQ(got.size(), 3);
        EXPECT_EQ(got.last(), QStringLiteral("given-3"));
        EXPECT_FALSE(compositor->asked.join(QLatin1Char(' ')).contains(QLatin1String("serial")));

        // Going with a request unanswered: nothing is called back.
        client.requestToken(timer, QString(), [&got](const QString &token) { got << token; });
    }
    pump();
    wl_surface_destroy(timer);
    wl_surface_destroy(history);
    pump();
}

// Asked for the user's last input, the request carries its serial; a
// compositor that refuses answers with a token that names the refusal, and
// the program knows it for one.
TEST_F(XdgActivationClientTest, TheUsersSerialGoesWithTheRequestAndARefusalIsKnown)
{
    connect(true);
    compositor->refuses = true;
    wl_surface *history = wl_compositor_create_surface(surfaces);
    {
        XdgActivationClient client(display);
        QStringList got;
        client.requestToken(
            history, QString(), [&got](const QString &token) { got << token; }, XdgActivationClient::Input{4711, seat});
        pump();
        ASSERT_EQ(got.size(), 1);
        EXPECT_EQ(got.first(), QStringLiteral("not-granted-1"));
        EXPECT_TRUE(XdgActivationClient::isRefused(got.first()));
        EXPECT_TRUE(compositor->asked.contains(QStringLiteral("serial 4711")));
        // No seat, or no input yet: no serial.
        compositor->asked.clear();
        client.requestToken(
            history, QString(), [&got](const QString &token) { got << token; }, XdgActivationClient::Input{0, seat});
        pump();
        EXPECT_FALSE(compositor->asked.join(QLatin1Char(' ')).contains(QLatin1String("serial")));
    }
    for (const char *given : {"given-1", "kwin-2", ""})
        EXPECT_FALSE(XdgActivationClient::isRefused(QString::fromLatin1(given))) << given;
    pump();
    wl_surface_destroy(history);
    pump();
}

// The program's own activation request: sent with a token the compositor
// gave (also one asked for before the compositor listed its globals, once
// it has), never with one that names a refusal, nor without a token.
TEST_F(XdgActivationClientTest, ActivationGoesWithAGrantedTokenOnly)
{
    connect(true);
    wl_surface *glossary = wl_compositor_create_surface(surfaces);
    const int id = int(wl_proxy_get_id(reinterpret_cast<wl_proxy *>(glossary)));
    {
        XdgActivationClient client(display);
        EXPECT_TRUE(client.activate(glossary, QStringLiteral("given-7")));
        pump();
        EXPECT_EQ(compositor->asked, QStringList{QStringLiteral("activate given-7 on surface %1").arg(id)});
        compositor->asked.clear();
        for (const char *refused : {"not-granted-666", "not-granted", ""})
            EXPECT_FALSE(client.activate(glossary, QString::fromLatin1(refused))) << refused;
        EXPECT_FALSE(client.activate(nullptr, QStringLiteral("given-8")));
        pump();
        EXPECT_TRUE(compositor->asked.isEmpty()) << compositor->asked.join(QLatin1Char('|')).toStdString();
    }
    pump();
    wl_surface_destroy(glossary);
    pump();
}

TEST_F(XdgActivationClientTest, ACompositorWithoutTheProtocolGivesNone)
{
    connect(false);
    wl_surface *timer = wl_compositor_create_surface(surfaces);
    XdgActivationClient client(display);
    QStringList got;
    client.requestToken(timer, QStringLiteral("quillmere"), [&got](const QString &token) { got << token; });
    pump();
    EXPECT_EQ(got, QStringList{QString()});
    // Nor for no surface.
    client.requestToken(nullptr, QString(), [&got](const QString &token) { got << token; });
    pump();
    EXPECT_EQ(got, (QStringList{QString(), QString()}));
    // And nothing is activated.
    EXPECT_FALSE(client.activate(timer, QStringLiteral("launcher-1")));
    wl_surface_destroy(timer);
    pump();
}

} // namespace
