#include "views/ink/ClickGuard.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>

void ClickGuard::install()
{
    static ClickGuard *guard = nullptr;
    if (guard || !qApp)
        return;
    guard = new ClickGuard(qApp);
    qApp->installEventFilter(guard);
}

bool ClickGuard::tooSoon(const QWidget *widget, quint64 time) const
{
    if (widget->window()->windowType() == Qt::Popup)
        return false;
    const quint64 interval = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant shown = w->property(kShownAfter);
        if (shown.isValid() && time >= shown.toULongLong() && time - shown.toULongLong() < interval)
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

bool ClickGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (m_sawMouse && watched->isWidgetType())
            watched->setProperty(kShownAfter, QVariant::fromValue(m_lastMouseAt));
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (!watched->isWidgetType())
            return false;
        auto *e = static_cast<QMouseEvent *>(event);
        auto *widget = static_cast<QWidget *>(watched);
        const quint64 at = e->timestamp();
        const bool swallow = tooSoon(widget, at);
        m_sawMouse = true;
        m_lastMouseAt = at;
        if (swallow) {
            m_swallowRelease = widget;
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        if (!watched->isWidgetType())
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
