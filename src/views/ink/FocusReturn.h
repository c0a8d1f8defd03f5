#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>

class QWidget;

// Where the keyboard goes back to when a sheet, popover or menu closes
// (Escape, Close, OK, Cancel, a choice): to the control that opened it, so
// that the user goes on from where they were.
//
// The control that opened a frame is the one the user pressed to open it,
// or the one that held the keyboard when a key opened it; a press inside a
// frame (a menu's entry, a panel's button) counts as one on that frame's
// own opener, so a sheet opened from a menu goes back to the button that
// opened the menu, and a picker opened from a panel to what opened the
// panel. Where that control has gone (its page drawn anew meanwhile), the
// control drawn in its place takes the keyboard: the one with the same
// object and accessible names, nearest where it stood.
//
// SheetDialog and Popover take their opener when they open and give the
// keyboard back when they close; the program's menus (every QMenu shown
// in one of its windows) do so by themselves once install() has run,
// unless what was chosen put the keyboard somewhere else. A frame that
// makes or changes an item may then move the keyboard on to it.
class FocusReturn
{
public:
    // Watches the application's presses, keys and menus (once; later calls
    // do nothing). The frames install it themselves.
    static void install();

    // The control that opens something in `window` now (see above);
    // `fallback` where there is none (the anchor of a popover).
    static FocusReturn opener(QWidget *window, QWidget *fallback = nullptr);
    // Notes `frame` (a popover, a menu, a sheet) as opened by `opener`:
    // presses inside it count as presses on that opener. Forgotten when the
    // frame goes.
    static void remember(QWidget *frame, const FocusReturn &opener);
    // Whether the user's last press or key was on a control inside `page`,
    // or inside a frame opened from there.
    static bool lastInputIn(const QWidget *page);

    FocusReturn() = default;

    // Where the keyboard may go back to: the opener itself only (while its
    // window is going), or else the control drawn in its place.
    enum class Way { itself, orStandIn };

    // The opener where it still stands (shown, enabled, in its window),
    // else the control drawn in its place; null where neither is.
    QWidget *control(Way way = Way::orStandIn) const;
    // Gives the keyboard to control(), as a move of the program's; false
    // where there is none.
    bool giveBack(Way way = Way::orStandIn) const;

private:
    explicit FocusReturn(QWidget *control);

    QPointer<QWidget> m_control;
    QPointer<QWidget> m_window;
    QString m_name;
    QString m_accessibleName;
    // Its middle in the window, where it stood.
    QPoint m_at;
};
