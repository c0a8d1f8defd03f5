// Keeping a window above the others: on X11 through the window manager's
// state, written into the window before it is mapped and asked of the window
// manager on the live window afterwards; the native window stays the same.
// A desktop without a way does nothing and says so.
#include "platform/desktop/KeepAbove.h"
#include "platform/desktop/X11KeepAbove.h"
#include "platform/fakes/FakeXWindowStates.h"

#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

using Request = FakeXWindowStates::Request;

struct X11KeepAboveTest : ::testing::Test
{
    FakeXWindowStates *states = new FakeXWindowStates;
    X11KeepAbove keepAbove{std::unique_ptr<XWindowStates>(states)};
    QWindow window;

    quint32 id() { return quint32(window.winId()); }
};

TEST_F(X11KeepAboveTest, AWindowIsMarkedBeforeItIsMappedAndAskedForOnceItIs)
{
    // Asked for before the window shows: nothing yet, then the state in the
    // window itself as it is about to be mapped.
    keepAbove.setAbove(&window, true);
    EXPECT_TRUE(states->requests().isEmpty());
    window.show();
    const quint32 shown = id();
    EXPECT_EQ(states->requests(), (QList<Request>{{shown, true, false}}));

    // On the live window: asked of the window manager, and the same window
    // throughout (a new native window would be a new id).
    keepAbove.setAbove(&window, false);
    keepAbove.setAbove(&window, false); // asked already: nothing more
    keepAbove.setAbove(&window, true);
    EXPECT_EQ(id(), shown);
    EXPECT_EQ(states->requests(), (QList<Request>{{shown, true, false}, {shown, false, true}, {shown, true, true}}));

    // Hidden and shown again: the state goes with it once more (a window
    // manager forgets a hidden window's states).
    window.hide();
    window.show();
    EXPECT_EQ(states->requests().last(), (Request{id(), true, false}));
    window.hide();
    keepAbove.setAbove(&window, false);
    EXPECT_EQ(states->requests().size(), 4) << "a hidden window is only marked when it shows";
    window.show();
    EXPECT_EQ(states->requests().last(), (Request{id(), false, false}));
    EXPECT_TRUE(keepAbove.isAvailable());
}

TEST_F(X11KeepAboveTest, AWindowNeverKeptAboveIsLeftAlone)
{
    // The pin off at start: no request, no round trip to the server.
    keepAbove.setAbove(&window, false);
    window.show();
    window.hide();
    window.show();
    EXPECT_TRUE(states->requests().isEmpty());
    EXPECT_FALSE(keepAbove.isAbove(&window));
}

TEST_F(X11KeepAboveTest, AWindowManagerWithoutTheStateIsNoWay)
{
    states->supportsAbove = false;
    EXPECT_FALSE(keepAbove.isAvailable());
    keepAbove.setAbove(&window, true);
    window.show();
    EXPECT_TRUE(states->requests().isEmpty());
}

TEST(KeepAbove, ADesktopWithoutAWayDoesNothingAndSaysSo)
{
    KeepAbove none;
    QWindow window;
    none.setAbove(&window, true);
    window.show();
    EXPECT_FALSE(none.isAvailable());
    // The wish is kept all the same.
    EXPECT_TRUE(none.isAbove(&window));
    none.setAbove(nullptr, true);
}

} // namespace
