#pragma once

#include <QObject>
#include <QPointer>
#include <optional>

class QWidget;

// A key never acts on a control the program has just moved the keyboard to
// by itself: when the preparation ends and the keyboard goes to Pause, when
// a phase changes and the control that held it went, when a page replaces
// the one that held it. A Space meant for "Tap to begin now" would
// otherwise pause the round it began. For a moment after such a move
// (GuardMoment::holdsKey, on the program's clock) Space, Return and Enter
// pressed on that control are swallowed, with their releases, where the
// control begins or ends something (ClickGuard::guard with
// GuardMoment::Stakes::startsOrEnds). Other keys (Tab, Escape, the
// arrows), other controls, a move that answers the user's own key or click
// (Space on Stay puts the keyboard on Pause, and a second Space pauses)
// and a keyboard moved by the user (Tab, a click) are left alone. Keys a
// screen reader's bridge hands back to the program count as the user's
// (UserKey).
class KeyGuard : public QObject
{
    Q_OBJECT
public:
    // Installs the guard on the application (once; later calls do
    // nothing), so that it knows the user's last key or click.
    static void install();
    // Notes that the program has just put the keyboard on `control` (the
    // focus widget): holds Space and Return back from it for the moment.
    static void moved(QWidget *control);
    // Gives `control` the keyboard as a move of the program's
    // (Qt::OtherFocusReason) and notes it as moved().
    static void moveFocus(QWidget *control);
    // A page that has just replaced the one holding the keyboard gets it
    // (ReadingOrder::focusInto), and the widget it lands on is noted as
    // moved(). A panel the user opened (a popover) is no such page: its
    // first control takes the user's next key.
    static void focusInto(QWidget *page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
    static KeyGuard *instance();

    QPointer<QWidget> m_moved;
    qint64 m_movedAt = 0;
    // Whether that move answered the user's own key or click.
    bool m_answers = false;
    // When the user last pressed a key or a mouse button, on the clock.
    std::optional<qint64> m_inputAt;
    // The key whose press was held back, until its release.
    int m_heldKey = 0;
};
