#pragma once

#include <QtGlobal>

// The window manager's states of the program's own X windows (_NET_WM_STATE,
// in the Extended Window Manager Hints), asked of the window manager on the
// live window: the native window stays as it is, with its id, its contents,
// its focus and its caret. (Changing a Qt window's flags instead destroys the
// native window and makes a new one.)
//
// A mapped window's state is asked for with a client message to the root
// window, which the window manager answers by changing it; a window not yet
// mapped carries the state in its own _NET_WM_STATE property, which the
// window manager reads when it maps the window.
class XWindowStates
{
public:
    virtual ~XWindowStates() = default;

    // Whether the window manager keeps windows above others at all: it
    // lists _NET_WM_STATE_ABOVE among the hints it supports (sway's, for
    // one, does not).
    virtual bool canKeepAbove() = 0;

    // Keeps the window above the others (_NET_WM_STATE_ABOVE) or lets it go.
    virtual void setAbove(quint32 window, bool above, bool mapped) = 0;
};
