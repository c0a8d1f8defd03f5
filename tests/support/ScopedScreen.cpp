/*
 * Remembers a screen's geometry and available area when made, hands the platform new ones through
 * QWindowSystemInterface, and gives back the remembered pair on destruction.
 */
#include "support/ScopedScreen.h"

#include <QScreen>
#include <qpa/qwindowsysteminterface.h>

ScopedScreen::ScopedScreen(QScreen *screen)
    : m_screen(screen)
    , m_geometry(screen->geometry())
    , m_available(screen->availableGeometry())
{
}

ScopedScreen::~ScopedScreen()
{
    set(m_geometry, m_available);
}

void ScopedScreen::set(const QRect &geometry, const QRect &available)
{
    QWindowSystemInterface::handleScreenGeometryChange(m_screen, geometry, available);
    // Flushing delivers the change at once, so the screen reports it before set() returns.
    QWindowSystemInterface::flushWindowSystemEvents();
}
