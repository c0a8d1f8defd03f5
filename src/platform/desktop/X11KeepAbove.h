#pragma once

#include "platform/desktop/KeepAbove.h"

#include <QSet>
#include <memory>

class XWindowStates;

// Keeping a window above on X11: the window manager's _NET_WM_STATE_ABOVE
// state, written into a window's own state before it is mapped and asked of
// the window manager on the live window afterwards (XWindowStates), where
// the window manager supports it.
class X11KeepAbove : public KeepAbove
{
    Q_OBJECT
public:
    explicit X11KeepAbove(std::unique_ptr<XWindowStates> states, QObject *parent = nullptr);
    ~X11KeepAbove() override;

    bool isAvailable() const override;

protected:
    void applyBeforeShowing(QWindow *window, bool above) override;
    void applyShown(QWindow *window, bool above) override;

private:
    std::unique_ptr<XWindowStates> m_states;
    // Native windows that were given the state before being mapped: only
    // they may still carry it when they are shown again.
    QSet<quint32> m_marked;
};
