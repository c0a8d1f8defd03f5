#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <optional>

class QWidget;

// A click never lands on a control that appeared under the pointer because
// of the click just before it: when a click changes the screen (the
// preparation's "Tap to begin now" begins the round and Pause stands where
// it was), the second press of a double click, or a quick second click,
// would otherwise press the new control. Installed once on the
// application, the guard stamps every widget shown or moved after a mouse
// press or release with that event's time (a row that slid into the place
// of one that went), and swallows a press (and its release) on a widget,
// or inside one, stamped less than the desktop's double-click interval
// before the press, at the place of the press before it. Times are the events' own, so a press that
// comes later than that, or a widget shown with no click before it, is
// never held back. A press held back moves no keyboard focus either (it
// is held back where its window takes it). Presses on popup windows
// (menus, lists) are left alone.
//
// A window that closes after a click uncovers what stood under it: a
// popover whose task was picked, a sheet whose OK was pressed. A press
// inside the place such a window held, less than the double-click interval
// after the click that closed it, is swallowed the same way, so the second
// half of a double click on a pick does not press the mode card or the
// timeline that was under the pick.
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

    // Whether a press at `time` on `widget`, at `global` on the screen,
    // comes too soon after the widget showed or after a window closed there.
    bool tooSoon(const QWidget *widget, quint64 time, const QPointF &global);
    // The widget a press at `position` on `watched` (a widget, or a
    // window of widgets) is for.
    static QWidget *pressed(QObject *watched, const QPointF &position);
    // Where a window that closed after a mouse event stood, and that
    // event's time.
    struct Uncovered
    {
        QRect area;
        quint64 at = 0;
    };

    bool m_sawMouse = false;
    quint64 m_lastMouseAt = 0;
    QPointer<QObject> m_swallowRelease;
    // Where the last press was, on the screen.
    std::optional<QPointF> m_lastPress;
    // Whether the last press was held back.
    bool m_heldBack = false;
    QList<Uncovered> m_uncovered;
};
