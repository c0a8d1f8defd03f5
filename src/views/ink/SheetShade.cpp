#include "views/ink/SheetShade.h"

#include "core/Kiv.h"
#include "views/ink/LayoutRole.h"
#include "views/ink/SoftShadow.h"

#include <QChildEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

namespace {

// The sheet's shadow on the page: blurred this far, cast this far down.
constexpr double kShadowRadius = 18;
constexpr double kShadowDrop = 4;

} // namespace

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
    // It follows its window's size, and casts its sheet's shadow anew
    // where the sheet moves, grows or goes.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    else if (watched != parentWidget()) {
        const QEvent::Type type = event->type();
        if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide)
            update();
    }
    return QWidget::eventFilter(watched, event);
}

void SheetShade::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    if (event->added() && event->child()->isWidgetType())
        event->child()->installEventFilter(this);
}

void SheetShade::paintEvent(QPaintEvent *)
{
    // The page recedes a little under a light veil of ink (of black in the
    // dark), and each sheet on it casts a soft shadow: the sheet reads as
    // lifted above the page, which stays legible around it.
    QPainter painter(this);
    const bool dark = Kiv::appearance() == Kiv::Appearance::dark;
    painter.fillRect(rect(), dark ? QColor(0, 0, 0, 56) : Kiv::ink(0.10));
    QPainterPath sheets;
    for (const QWidget *sheet : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (sheet->isVisible())
            sheets.addRect(QRectF(sheet->geometry()));
    if (sheets.isEmpty())
        return;
    const QColor cast = dark ? QColor(0, 0, 0, 140) : Kiv::ink(0.22);
    const QImage &shadow = m_shadow.image(
        size(), PaintCache::deviceScale(painter),
        [&](QPainter &p, QSizeF) { SoftShadow::draw(p, sheets, cast, kShadowRadius, QPointF(0, kShadowDrop)); },
        [&sheets] {
            const QRect r = sheets.boundingRect().toRect();
            return quint64(qHashMulti(0, r.x(), r.y(), r.width(), r.height()));
        }());
    painter.drawImage(QPointF(0, 0), shadow);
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
