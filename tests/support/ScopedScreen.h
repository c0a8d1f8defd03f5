#pragma once

#include <QRect>

class QScreen;

// A screen of another size for the life of the object, as the platform
// reports it (its geometry and the area its panels leave), then the one it
// had before: to see the windows on the screens people have, whatever the
// offscreen platform's own.
class ScopedScreen
{
public:
    explicit ScopedScreen(QScreen *screen);
    ~ScopedScreen();
    ScopedScreen(const ScopedScreen &) = delete;
    ScopedScreen &operator=(const ScopedScreen &) = delete;

    void set(const QRect &geometry, const QRect &available);

private:
    QScreen *m_screen;
    QRect m_geometry;
    QRect m_available;
};
