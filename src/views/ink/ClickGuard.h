#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// A click never lands on a control that appeared under the pointer because
// of the click just before it: when a click changes the screen (the
// preparation's "Tap to begin now" begins the round and Pause stands where
// it was), the second press of a double click, or a quick second click,
// would otherwise press the new control. Installed once on the
// application, the guard stamps every widget shown after a mouse press or
// release with that event's time, and swallows a press (and its release)
// on a widget, or inside one, stamped less than the desktop's double-click
// interval before the press. Times are the events' own, so a press that
// comes later than that, or a widget shown with no click before it, is
// never held back. Popup windows (menus, lists) are left alone.
class ClickGuard : public QObject
{
    Q_OBJECT
public:
    // Installs the guard on the application (once; later calls do nothing).
    static void install();

    // The property holding the time of the mouse event before a widget
    // showed.
    static constexpr const char *kShownAfter = "clickGuardShownAfter";

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;

    // Whether a press at `time` on `widget` comes too soon after it showed.
    bool tooSoon(const QWidget *widget, quint64 time) const;

    bool m_sawMouse = false;
    quint64 m_lastMouseAt = 0;
    QPointer<QWidget> m_swallowRelease;
};
