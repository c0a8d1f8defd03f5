#include "views/ink/ClickGuard.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

void ClickGuard::install()
{
    static ClickGuard *guard = nullptr;
    if (guard || !qApp)
        return;
    guard = new ClickGuard(qApp);
    qApp->installEventFilter(guard);
}

bool ClickGuard::tooSoon(const QWidget *widget, quint64 time, const QPointF &global)
{
    const quint64 interval = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    const auto within = [time, interval](quint64 since) { return time >= since && time - since < interval; };
    m_uncovered.removeIf([&](const Uncovered &closed) { return !within(closed.at); });
    if (widget->window()->windowType() == Qt::Popup)
        return false;
    // A press elsewhere than the one before is aimed anew.
    const int distance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    if (!m_lastPress || (global - *m_lastPress).manhattanLength() > distance)
        return false;
    for (const Uncovered &closed : std::as_const(m_uncovered))
        if (closed.area.contains(global.toPoint()))
            return true;
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant shown = w->property(kShownAfter);
        if (shown.isValid() && within(shown.toULongLong()))
            return true;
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
    const auto topLevels = QApplication::topLevelWidgets();
    for (QWidget *top : topLevels)
        if (top->windowHandle() == watched) {
            QWidget *child = top->childAt(position.toPoint());
            return child ? child : top;
        }
    return nullptr;
}

bool ClickGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
        if (m_sawMouse && watched->isWidgetType())
            watched->setProperty(kShownAfter, QVariant::fromValue(m_lastMouseAt));
        return false;
    case QEvent::Hide:
        // A tooltip goes at any press and was never aimed at.
        if (auto *widget = qobject_cast<QWidget *>(watched);
            m_sawMouse && widget && widget->isWindow() && !widget->inherits("QTipLabel")) {
            const quint64 interval = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
            m_uncovered.removeIf([&](const Uncovered &closed) { return closed.at + interval <= m_lastMouseAt; });
            m_uncovered.append({widget->frameGeometry(), m_lastMouseAt});
        }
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
        m_lastPress = global;
        m_heldBack = swallow;
        if (swallow) {
            m_swallowRelease = watched;
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        if (!watched->isWidgetType() && !watched->isWindowType())
            return false;
        m_sawMouse = true;
        m_lastMouseAt = static_cast<QMouseEvent *>(event)->timestamp();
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
