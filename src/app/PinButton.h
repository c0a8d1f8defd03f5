#pragma once

#include "views/ink/Animation.h"
#include "views/ink/InkButton.h"

class AppSettings;
class Crossfade;
class KeepAbove;

// The pin in the main window's top-trailing corner: it flips the
// "alwaysOnTop" preference. Pinned, it stands upright in vermilion on a
// raised-paper disc with a faint vermilion ring; unpinned it leans 30° in
// soft ink, and the disc with a hairline ring shows only under the pointer.
// Only the round disc takes clicks. Where the desktop cannot keep a window
// on top, the pin is unavailable and its tooltip says why; it shows (and
// its name says) what the window is, not kept on top, and the preference
// stays as it is for a desktop that can.
class PinButton : public InkButton
{
    Q_OBJECT
public:
    // keepAbove: the desktop's way (null: taken to be there).
    PinButton(AppSettings &settings, KeepAbove *keepAbove, QWidget *parent = nullptr);

    bool isPinned() const { return m_pinned; }
    // The lean of the moment, in degrees (30 unpinned, 0 pinned).
    double tilt() const { return m_tilt.value(); }
    // The old look over the new while the pinned state changes.
    Crossfade *crossfade() const { return m_fade; }

protected:
    void paintLabel(QPainter &painter, const QRectF &rect, const QColor &colour) override;

private:
    void refresh(bool animated);
    // The look and name of the pin standing up or leaning.
    void showPinned(bool pinned, bool animated);
    bool canPin() const;

    AppSettings &m_settings;
    KeepAbove *m_keepAbove;
    bool m_pinned = false;
    Animation m_tilt;
    Crossfade *m_fade = nullptr;
};
