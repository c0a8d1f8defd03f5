/*
 * Reaches the X server through Qt's X11 connection, or null without one, and reads the default
 * screen number from DISPLAY.
 */
#include "platform/desktop/XConnection.h"

#include <QGuiApplication>

namespace XConnection {

xcb_connection_t *current()
{
#if QT_CONFIG(xcb)
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
#else
    return nullptr;
#endif
}

int defaultScreen()
{
    const QString display = qEnvironmentVariable("DISPLAY");
    const qsizetype dot = display.lastIndexOf(QLatin1Char('.'));
    // Only a dot after the last colon marks a screen: ":0.1" gives 1, "a.b:0" gives 0.
    if (dot > display.lastIndexOf(QLatin1Char(':')))
        return display.mid(dot + 1).toInt();
    return 0;
}

} // namespace XConnection
