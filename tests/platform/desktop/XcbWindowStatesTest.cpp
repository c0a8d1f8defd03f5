// The window manager's states asked over a real X server (Xvfb, started
// for the test on a free display): a window not mapped carries the state in
// its own _NET_WM_STATE, with the states it had kept; a mapped window's is
// asked of the window manager by the client message on the root window,
// which a stand-in window manager (a second connection that redirects the
// root's structure requests, as a window manager does) receives.
#include "platform/desktop/XcbWindowStates.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace {

struct Xvfb
{
    QProcess server;
    QByteArray display;

    bool start()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty())
            return false;
        // -displayfd 1: the server picks a free display and writes its number out.
        server.start(program, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                               QStringLiteral("640x480x24")});
        if (!server.waitForStarted())
            return false;
        QDeadlineTimer deadline(10000);
        while (!server.canReadLine() && !deadline.hasExpired())
            server.waitForReadyRead(100);
        display = ':' + server.readLine().trimmed();
        return display.size() > 1;
    }
    ~Xvfb()
    {
        server.terminate();
        server.waitForFinished(5000);
    }
};

struct Connection
{
    xcb_connection_t *c = nullptr;
    explicit Connection(const QByteArray &display) { c = xcb_connect(display.constData(), nullptr); }
    ~Connection() { xcb_disconnect(c); }
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }
    xcb_atom_t atom(const char *name) const
    {
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return atom;
    }
    xcb_window_t window() const
    {
        const xcb_window_t id = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, id, root(), 0, 0, 100, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_flush(c);
        return id;
    }
    QList<xcb_atom_t> states(xcb_window_t window) const
    {
        QList<xcb_atom_t> out;
        const xcb_atom_t state = atom("_NET_WM_STATE");
        if (xcb_get_property_reply_t *reply =
                xcb_get_property_reply(c, xcb_get_property(c, 0, window, state, XCB_ATOM_ATOM, 0, 64), nullptr)) {
            const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
            out = QList<xcb_atom_t>(atoms, atoms + xcb_get_property_value_length(reply) / 4);
            free(reply);
        }
        return out;
    }
};

} // namespace

TEST(XcbWindowStates, MarksAnUnmappedWindowAndAsksTheWindowManagerForAMappedOne)
{
    Xvfb xvfb;
    if (!xvfb.start())
        GTEST_SKIP() << "Xvfb is not installed";
    Connection program(xvfb.display);
    Connection manager(xvfb.display);
    ASSERT_FALSE(xcb_connection_has_error(program.c));
    const xcb_atom_t state = program.atom("_NET_WM_STATE");
    const xcb_atom_t above = program.atom("_NET_WM_STATE_ABOVE");
    const xcb_atom_t sticky = program.atom("_NET_WM_STATE_STICKY");

    XcbWindowStates states(program.c);
    const xcb_window_t window = program.window();
    // A state the window had already (as Qt sets its own) is kept.
    xcb_change_property(program.c, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32, 1, &sticky);
    states.setAbove(window, true, false);
    EXPECT_EQ(program.states(window), (QList<xcb_atom_t>{sticky, above}));
    states.setAbove(window, true, false);
    EXPECT_EQ(program.states(window), (QList<xcb_atom_t>{sticky, above})) << "never twice";
    states.setAbove(window, false, false);
    EXPECT_EQ(program.states(window), (QList<xcb_atom_t>{sticky}));

    // The stand-in window manager takes the root's structure requests.
    const uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
    ASSERT_EQ(xcb_request_check(manager.c, xcb_change_window_attributes_checked(manager.c, manager.root(),
                                                                                XCB_CW_EVENT_MASK, &redirect)),
              nullptr);
    for (const bool wanted : {true, false}) {
        states.setAbove(window, wanted, true);
        std::unique_ptr<xcb_generic_event_t, decltype(&free)> event(xcb_wait_for_event(manager.c), &free);
        ASSERT_TRUE(event);
        ASSERT_EQ(event->response_type & 0x7f, XCB_CLIENT_MESSAGE);
        const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event.get());
        EXPECT_EQ(message->window, window);
        EXPECT_EQ(message->type, state);
        EXPECT_EQ(message->format, 32);
        EXPECT_EQ(message->data.data32[0], wanted ? 1u : 0u); // add, remove
        EXPECT_EQ(message->data.data32[1], above);
        EXPECT_EQ(message->data.data32[3], 1u); // from an application
    }
    // The window itself is left to the window manager.
    EXPECT_EQ(program.states(window), (QList<xcb_atom_t>{sticky}));
}

// Whether the window manager keeps windows above at all: it lists the
// state among the hints it supports on the root window (sway's does not).
TEST(XcbWindowStates, AWindowManagerThatDoesNotListTheStateCannotKeepAbove)
{
    Xvfb xvfb;
    if (!xvfb.start())
        GTEST_SKIP() << "Xvfb is not installed";
    Connection manager(xvfb.display);
    const xcb_atom_t supported = manager.atom("_NET_SUPPORTED");
    const xcb_atom_t lists[][2] = {
        {manager.atom("_NET_WM_STATE"), manager.atom("_NET_WM_STATE_ABOVE")},
        {manager.atom("_NET_WM_STATE"), manager.atom("_NET_WM_STATE_FULLSCREEN")},
    };
    EXPECT_FALSE(XcbWindowStates(manager.c).canKeepAbove()) << "no window manager";
    for (const auto &list : lists) {
        xcb_change_property(manager.c, XCB_PROP_MODE_REPLACE, manager.root(), supported, XCB_ATOM_ATOM, 32, 2, list);
        xcb_flush(manager.c);
        Connection program(xvfb.display);
        EXPECT_EQ(XcbWindowStates(program.c).canKeepAbove(), &list == &lists[0]);
    }
}

TEST(XcbWindowStates, NoConnectionDoesNothing)
{
    XcbWindowStates states(nullptr);
    EXPECT_FALSE(states.canKeepAbove());
    states.setAbove(42, true, true);
    states.setAbove(42, true, false);
}
