#pragma once

#include "views/ink/PointerSight.h"
#include "views/ink/Sight.h"

#include <QObject>
#include <QPointer>

class QFocusEvent;
class QKeyEvent;
class QWidget;
class QWindow;

// A press or a key acts on what the user saw. One filter on the whole
// application watches the pointer, the keyboard and what stands under
// them, for every window and every control, so no control asks for it:
//
// - The pointer: a move of more than a still hand strays (the desktop's
//   double-click distance), or a turn of the wheel, aims it anew; what
//   stands under it then, once the page has answered (a control shown on
//   hover, a page scrolled), is what the user saw (ControlMeaning: the
//   control a press meets there and what it does; in a panel that is
//   opening, what it opens onto). When the screen changes while the
//   pointer stays still (a widget shows, hides, moves or is resized, a
//   window opens or closes, the control under the pointer repaints with
//   another text, name or subject), what stands there is looked at again;
//   another thing there is a change, timed on the program's clock. A press
//   with the pointer still is held back, with its release, for a second
//   after such a change, and always when it is the second half of a double
//   click whose first half brought the change (GuardMoment::holdsPress). A
//   press aimed anew is taken at once.
// - The keyboard: the focus the user moves (Tab, the arrows, Escape, a
//   click on a control) is what they chose; a focus the program moves, or
//   a focused control that comes to do something else, is a change. Space
//   and Return on it are held back for a second (GuardMoment::holdsKey),
//   with their releases; other keys, and keys in a text field, pass.
//   Keys a screen reader's bridge hands back count as the user's
//   (UserKey).
//
// Presses and keys the program sends itself pass. It costs a comparison
// for most events; what stands under the pointer is looked up once after
// a batch of changes, never while nothing changes.
class HandGuard : public QObject
{
    Q_OBJECT
public:
    // Installs the guard on the application (once; later calls do nothing).
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void customEvent(QEvent *event) override;

private:
    using QObject::QObject;

    bool pointerEvent(QWindow *window, QEvent *event);
    bool keyEvent(QObject *watched, QKeyEvent *event);
    void focusIn(QWidget *widget, const QFocusEvent *event);
    // The screen may have changed: looks under the pointer and at the
    // keyboard once the change is done (at the latest at the next press or
    // key), noting it as of now.
    void changed();
    void look();
    // The moment a change began, if one waits to be looked at, else now.
    qint64 changeAt() const;
    // The window a press at `place` goes to.
    QWidget *topAt(const QPoint &place) const;
    void shown(QWidget *widget);
    // The user aimed the pointer at `global`; `answered`: what the page
    // does in answer to that is part of the aim.
    void aimAt(const QPointF &global, bool answered);

    PointerSight m_pointer;
    Sight m_keys;
    // The window the pointer was last seen over.
    QPointer<QWindow> m_pointerWindow;
    mutable QPointer<QWidget> m_pointerTop;
    // The controls under the pointer and under the keyboard that can change
    // what they do in place (looked at again when they paint).
    const QWidget *m_pointerControl = nullptr;
    const QWidget *m_keyControl = nullptr;
    // A look waits for the end of the current change, begun at m_changeAt.
    bool m_lookWaits = false;
    qint64 m_changeAt = 0;
    // The page is answering the user's aim (a move, a turn of the wheel):
    // what stands under the pointer once it is done is what the user saw.
    bool m_answering = false;
    bool m_settledPosted = false;
    // Every change the waiting look is for answered the aim.
    bool m_batchAnswers = false;
    // The last press was held back (its double click and release go too).
    bool m_pressHeld = false;
    QPointer<QWindow> m_releaseHeld;
    // The user's key that moves the keyboard (Tab, an arrow, Escape) is
    // under way: a focus that moves now is theirs.
    bool m_keyMoves = false;
    // The window opened last, until it first takes the keyboard.
    QPointer<QWidget> m_opened;
    int m_heldKey = 0;
};
