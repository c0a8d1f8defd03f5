/*
 * Swallows mouse presses that land too soon on guarded controls, as one event filter on the whole
 * application. As guarded widgets show or move after a mouse event, it stamps them with that
 * event's time. As covering windows and guarded controls hide, it records where they stood. On
 * each press, tooSoon() weighs those stamps and places for the widget under the pointer and its
 * ancestors. A swallowed press takes its release, and the double click after it, with it.
 */
#include "views/ink/ClickGuard.h"

#include "platform/time/Clock.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

namespace {

// The single filter made by install(); while it is null, renew() does nothing and no press is
// weighed.
ClickGuard *installed = nullptr;

int doubleClickInterval()
{
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

} // namespace

void ClickGuard::install()
{
    // With no application there is nothing to filter; a second call keeps the filter made by the
    // first.
    if (installed || !qApp)
        return;
    installed = new ClickGuard(qApp);
    qApp->installEventFilter(installed);
}

void ClickGuard::renew(QWidget *control)
{
    // Stamps the last mouse event's time, as a Show after that event would, so the control is
    // weighed as if just shown; before any mouse event nothing is stamped.
    if (installed && installed->m_sawMouse && stakesOf(control))
        control->setProperty(kShownAfter, QVariant::fromValue(installed->m_lastMouseAt));
}

void ClickGuard::guard(QWidget *control, GuardMoment::Stakes stakes)
{
    control->setProperty(kGuarded, int(stakes));
}

void ClickGuard::guardCover(QWidget *window)
{
    window->setProperty(kCovers, true);
}

std::optional<GuardMoment::Stakes> ClickGuard::stakesOf(const QWidget *widget)
{
    const QVariant stakes = widget->property(kGuarded);
    if (!stakes.isValid())
        return std::nullopt;
    return GuardMoment::Stakes(stakes.toInt());
}

bool ClickGuard::tooSoon(const QWidget *widget, quint64 time, const QPointF &global)
{
    using GuardMoment::Stakes;
    const int interval = doubleClickInterval();
    const qint64 now = Clock::current().nowMSecs();
    // Closed covers are aged on the events' own times, left places on the program's clock; both
    // lists are pruned before the popup return, so they shrink on every press weighed.
    m_uncovered.removeIf(
        [&](const Uncovered &closed) { return !GuardMoment::within(qint64(closed.at), qint64(time), interval); });
    const int moment = GuardMoment::afterClick(Stakes::startsOrEnds, interval);
    m_left.removeIf([&](const Left &left) { return !left.window || !GuardMoment::within(left.at, now, moment); });
    if (widget->window()->windowType() == Qt::Popup)
        return false;
    // A press elsewhere than the one before is aimed anew.
    const int distance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    // Manhattan distance: with a double-click distance of 5, a press at (103,104) after one at
    // (100,100) is 7 away, so it counts as aimed anew and skips the closed-cover check.
    const bool aimedAnew = !m_lastPress || (global - *m_lastPress).manhattanLength() > distance;
    if (!aimedAnew)
        for (const Uncovered &closed : std::as_const(m_uncovered))
            if (closed.area.contains(global.toPoint()))
                return true;
    // Walks from the pressed widget up to its window, so a press on any child of a guarded row is
    // weighed by the row's stakes.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (const std::optional<Stakes> stakes = stakesOf(w)) {
            const QVariant shown = w->property(kShownAfter);
            if (shown.isValid()
                && GuardMoment::holdsPress(*stakes, qint64(shown.toULongLong()), qint64(time), aimedAnew, interval))
                return true;
            if (*stakes == Stakes::startsOrEnds)
                for (const Left &left : std::as_const(m_left))
                    if (left.control != w && left.area.contains(global.toPoint()))
                        return true;
        }
        if (w->isWindow())
            break;
    }
    return false;
}

QWidget *ClickGuard::pressed(QObject *watched, const QPointF &position)
{
    if (watched->isWidgetType())
        return static_cast<QWidget *>(watched);
    if (!watched->isWindowType())
        return nullptr;
    // A press taken at a window is matched to the top-level widget owning that window, then to its
    // deepest child under the press, or the top-level itself.
    const auto topLevels = QApplication::topLevelWidgets();
    for (QWidget *top : topLevels)
        if (top->windowHandle() == watched) {
            QWidget *child = top->childAt(position.toPoint());
            return child ? child : top;
        }
    return nullptr;
}

void ClickGuard::noteGone(QWidget *widget)
{
    if (widget->isWindow()) {
        if (!m_sawMouse || !widget->property(kCovers).toBool())
            return;
        const int interval = doubleClickInterval();
        // Drops covers whose interval has passed: closed at 1000 with an interval of 400, an entry
        // goes once the last mouse event is at 1400 or later.
        m_uncovered.removeIf([&](const Uncovered &closed) { return closed.at + interval <= m_lastMouseAt; });
        m_uncovered.append({widget->frameGeometry(), m_lastMouseAt});
        return;
    }
    if (!stakesOf(widget))
        return;
    // A change that a click made is weighed by the stamps of what it
    // brought up, in the events' own times; this is for the changes the
    // program makes by itself (a phase or a run that ends), timed on its
    // clock.
    const qint64 now = Clock::current().nowMSecs();
    const int moment = GuardMoment::afterClick(GuardMoment::Stakes::startsOrEnds, doubleClickInterval());
    // A control hidden within the moment after a mouse event is taken as that click's doing, which
    // the Show stamps already weigh, so no place is recorded.
    if (m_sawMouse && GuardMoment::within(m_lastMouseClock, now, moment))
        return;
    const QRect area(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    // Keeps one entry per control: a later hide replaces the place recorded by an earlier one.
    m_left.removeIf([widget](const Left &left) { return left.control == widget; });
    m_left.append({area, now, widget, widget->window()});
}

bool ClickGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
        if (m_sawMouse && watched->isWidgetType() && stakesOf(static_cast<QWidget *>(watched)))
            watched->setProperty(kShownAfter, QVariant::fromValue(m_lastMouseAt));
        return false;
    case QEvent::Hide:
        if (watched->isWidgetType())
            noteGone(static_cast<QWidget *>(watched));
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // Weighed where the window takes the press, before it gives the
        // keyboard to the widget under the pointer. A widget's own copy of
        // that press has been weighed there; a press the program hands to
        // a widget directly is weighed at the widget.
        if (watched->isWidgetType() && event->spontaneous())
            return false;
        auto *e = static_cast<QMouseEvent *>(event);
        QWidget *widget = pressed(watched, e->position());
        if (!widget)
            return false;
        const quint64 at = e->timestamp();
        const QPointF global = e->globalPosition();
        // The double click that follows a press goes as that press went.
        const bool swallow = event->type() == QEvent::MouseButtonDblClick ? m_heldBack : tooSoon(widget, at, global);
        m_sawMouse = true;
        m_lastMouseAt = at;
        m_lastMouseClock = Clock::current().nowMSecs();
        m_lastPress = global;
        m_heldBack = swallow;
        if (swallow) {
            // Remembers the object that took the press, so only the release delivered to that same
            // object is swallowed.
            m_swallowRelease = watched;
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        if (!watched->isWidgetType() && !watched->isWindowType())
            return false;
        // A release also counts as the last mouse event, so widgets it brings up are stamped with
        // its time.
        m_sawMouse = true;
        m_lastMouseAt = static_cast<QMouseEvent *>(event)->timestamp();
        m_lastMouseClock = Clock::current().nowMSecs();
        if (m_swallowRelease && watched == m_swallowRelease) {
            m_swallowRelease = nullptr;
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}
