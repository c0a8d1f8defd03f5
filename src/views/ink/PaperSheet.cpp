/*
 * Draws a rounded sheet by building an outline inset half a pixel, then filling it and stroking it
 * with an antialiased one-pixel pen. The widget paints that sheet across its whole rect in paper
 * colour with a hairline edge, using the radius it was given at construction.
 */
#include "views/ink/PaperSheet.h"

#include "core/Kiv.h"

#include <QPainter>

PaperSheet::PaperSheet(double radius, QWidget *parent)
    : QWidget(parent)
    , m_radius(radius)
{
}

QPainterPath PaperSheet::outline(const QRectF &bounds, double radius)
{
    QPainterPath path;
    path.addRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    return path;
}

void PaperSheet::paint(QPainter &painter, const QRectF &bounds, double radius, const QBrush &fill, const QColor &edge)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = outline(bounds, radius);
    // The fill goes first so that the stroke lies on top of it.
    if (fill.style() != Qt::NoBrush)
        painter.fillPath(path, fill);
    painter.strokePath(path, QPen(edge, 1));
}

void PaperSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, rect(), m_radius, Kiv::paper(), Kiv::hairline());
}
