#include "platform/desktop/X11KeepAbove.h"

#include "platform/desktop/XWindowStates.h"

#include <QWindow>

X11KeepAbove::X11KeepAbove(std::unique_ptr<XWindowStates> states, QObject *parent)
    : KeepAbove(parent)
    , m_states(std::move(states))
{
}

X11KeepAbove::~X11KeepAbove() = default;

bool X11KeepAbove::isAvailable() const
{
    return m_states->canKeepAbove();
}

void X11KeepAbove::applyBeforeShowing(QWindow *window, bool above)
{
    const quint32 id = quint32(window->winId());
    // A window never marked has no state of ours to take away.
    if (!above && !m_marked.contains(id))
        return;
    m_states->setAbove(id, above, false);
    if (above)
        m_marked.insert(id);
    else
        m_marked.remove(id);
}

void X11KeepAbove::applyShown(QWindow *window, bool above)
{
    const quint32 id = quint32(window->winId());
    m_states->setAbove(id, above, true);
    // The window manager keeps a mapped window's states and drops them when
    // it is hidden; whatever the window still carries is what it was asked.
    if (above)
        m_marked.insert(id);
}
