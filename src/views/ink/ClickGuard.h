#pragma once

#include "views/ink/GuardMoment.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <optional>

class QWidget;

// A click never lands on a control that appeared under the pointer because
// of the click just before it, or on one the program put where another
// control stood a moment ago. It acts only where the screen can change
// under a click, on the widgets that say so when they are made:
//
// - A control or row that can appear or slide into the place of another
//   calls guard(this): the preparation's "Tap to begin now" begins the
//   round and Pause stands where it was; a row slides up into the place of
//   one that went. The guard stamps such a widget, when it shows or moves
//   after a mouse press or release, with that event's time, and swallows
//   a press (and its release) on it, or inside it, that comes less than the
//   desktop's double-click interval after that time at the place of the
//   press before it (the second half of a double click).
// - A control that begins or ends something (GuardMoment::Stakes::
//   startsOrEnds: a mode card, Pause, Again, Let go) holds back every press
//   for the double-click interval or 500 ms, whichever is longer, after a
//   click brought it up, wherever that click was (a slow double click on
//   "Begin with this" does not start the mode card that took its place).
//   And where the program put it, by itself (no click in that moment), in
//   the place of another guarded control that went (the end of a run puts
//   the completion's buttons where "Keep sitting" stood), a press inside
//   the place the other one held is held back for as long, on the
//   program's clock: it was aimed at what went.
// - A control that stays in place while what it acts on changes under it
//   (the next task under the sweep's Set down) calls renew(control) as it
//   changes, and is held back as though it had just shown.
// - A window that closes over others (a popover, a sheet, a menu) calls
//   guardCover(this): a press inside the place it held, less than the
//   double-click interval after the click that closed it, is swallowed
//   too, so the second half of a double click on a pick does not press the
//   mode card or the timeline that was under it.
//
// Times of clicks are the events' own, so a press later than that, or a
// control shown with no click before it, is never held back by a click. A
// press held back moves no keyboard focus either (it is held back where
// its window takes it). Presses on popup windows (menus, lists) are left
// alone. Widgets that never said so carry nothing and lose no press.
class ClickGuard : public QObject
{
    Q_OBJECT
public:
    // Installs the guard on the application (once; later calls do nothing).
    static void install();

    // A control or row that can appear or slide under a click: held back
    // as its stakes say.
    static void guard(QWidget *control, GuardMoment::Stakes stakes = GuardMoment::Stakes::plain);
    // A window that closes over others: the place it held is held back for
    // a moment after a click closed it.
    static void guardCover(QWidget *window);
    // A guarded control that stays where it stood but now stands for
    // something else (the sweep's Keep and Set down, on the next task):
    // weighed as if it had just shown, after the last mouse event.
    static void renew(QWidget *control);
    // The stakes of a widget that asked to be guarded (none: it did not).
    static std::optional<GuardMoment::Stakes> stakesOf(const QWidget *widget);

    // The property holding a guarded widget's stakes.
    static constexpr const char *kGuarded = "clickGuarded";
    // The property marking a window that closes over others.
    static constexpr const char *kCovers = "clickGuardCovers";
    // The property holding the time of the mouse event before a guarded
    // widget showed or moved.
    static constexpr const char *kShownAfter = "clickGuardShownAfter";

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;

    // Whether a press at `time` on `widget`, at `global` on the screen,
    // comes too soon after the widget showed, after a window closed there
    // or after a control went from there.
    bool tooSoon(const QWidget *widget, quint64 time, const QPointF &global);
    // The widget a press at `position` on `watched` (a widget, or a
    // window of widgets) is for.
    static QWidget *pressed(QObject *watched, const QPointF &position);
    // Notes where a guarded widget, or a window that covers others, stood
    // as it hides.
    void noteGone(QWidget *widget);

    // Where a window that closed after a mouse event stood, and that
    // event's time.
    struct Uncovered
    {
        QRect area;
        quint64 at = 0;
    };
    // Where a guarded control stood as it went, and when on the program's
    // clock; the place counts while its window lives.
    struct Left
    {
        QRect area;
        qint64 at = 0;
        QPointer<QWidget> control;
        QPointer<QWidget> window;
    };

    bool m_sawMouse = false;
    quint64 m_lastMouseAt = 0;
    // The same moment on the program's clock.
    qint64 m_lastMouseClock = 0;
    QPointer<QObject> m_swallowRelease;
    // Where the last press was, on the screen.
    std::optional<QPointF> m_lastPress;
    // Whether the last press was held back.
    bool m_heldBack = false;
    QList<Uncovered> m_uncovered;
    QList<Left> m_left;
};
