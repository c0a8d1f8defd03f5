#pragma once

#include "platform/desktop/XWindowStates.h"

#include <QList>

// The window manager's states for tests: every request is kept, in order,
// and a window's state is what the last request for it asked.
class FakeXWindowStates : public XWindowStates
{
public:
    struct Request
    {
        quint32 window = 0;
        bool above = false;
        bool mapped = false; // asked of the window manager (else written before mapping)
        bool operator==(const Request &) const = default;
    };

    bool canKeepAbove() override { return supportsAbove; }
    void setAbove(quint32 window, bool above, bool mapped) override;

    // What the window manager says it supports.
    bool supportsAbove = true;

    const QList<Request> &requests() const { return m_requests; }
    // The last request's above for the window (false when never asked).
    bool isAbove(quint32 window) const;

private:
    QList<Request> m_requests;
};
