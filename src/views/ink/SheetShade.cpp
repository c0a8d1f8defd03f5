#include "views/ink/SheetShade.h"

#include "views/ink/LayoutRole.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

SheetShade::SheetShade(QWidget *window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("sheet.shade"));
    LayoutRole::setOverlay(this); // over the whole page by design
    setFocusPolicy(Qt::NoFocus);
    // No pointer shape of the page's shows through.
    setMouseTracking(true);
    setAttribute(Qt::WA_NoMousePropagation);
    setGeometry(window->rect());
    window->installEventFilter(this);
}

bool SheetShade::eventFilter(QObject *watched, QEvent *event)
{
    // It follows its window's size.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void SheetShade::paintEvent(QPaintEvent *)
{
    // The same dimming in both appearances: the page recedes, the sheet's
    // paper stands out.
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 64));
}

void SheetShade::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void SheetShade::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void SheetShade::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void SheetShade::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void SheetShade::wheelEvent(QWheelEvent *event)
{
    event->accept();
}
