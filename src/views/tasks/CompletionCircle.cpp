/*
 * Draws a round completion mark at a fixed size. setRowHovered and setDone store state and
 * repaint. paintEvent draws the ring and then, when the row is hovered or the task is done, a
 * check: paper on a moss fill when done, moss on an empty ring when only hovered. A focus ring is
 * drawn outside when showsFocusRing allows it.
 */
#include "views/tasks/CompletionCircle.h"

#include "core/Kiv.h"
#include "views/ink/SymbolPainter.h"

#include <QPainter>
#include <cmath>

CompletionCircle::CompletionCircle()
{
    setFixedSize(sizeHint());
}

void CompletionCircle::setRowHovered(bool hovered)
{
    m_rowHovered = hovered;
    update();
}

void CompletionCircle::setDone(bool done)
{
    if (done == m_done)
        return;
    m_done = done;
    // The mark is checkable only while done.
    setCheckable(done);
    setChecked(done);
    update();
}

QSize CompletionCircle::boxSize()
{
    // Width and height are scaled and rounded up; kRoom is then added to the height unscaled.
    return QSize(int(std::ceil(kBoxWidth * Kiv::scale())), int(std::ceil(kBoxHeight * Kiv::scale())) + kRoom);
}

void CompletionCircle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const QRectF circle(centre.x() - 7, centre.y() - 7, 14, 14);
    painter.setPen(QPen(m_rowHovered || m_done ? Kiv::moss() : Kiv::inkGhost(), 1.2));
    painter.setBrush(m_done ? QBrush(Kiv::moss(0.8)) : QBrush(Qt::NoBrush));
    // Insetting by 0.6, half the pen width, keeps the stroke inside the 14-unit box.
    painter.drawEllipse(circle.adjusted(0.6, 0.6, -0.6, -0.6));
    if (m_rowHovered || m_done) {
        const QSizeF side = SymbolPainter::size(8 * Kiv::scale());
        SymbolPainter::paint(
            painter, QRectF(centre.x() - side.width() / 2, centre.y() - side.height() / 2, side.width(), side.height()),
            Symbol::checkmark, m_done ? Kiv::paper() : Kiv::moss(), SymbolWeight::medium);
    }
    if (showsFocusRing()) {
        painter.setPen(QPen(Kiv::indigo(0.6), 2));
        // The focus ring sits 3 units outside the circle.
        painter.drawEllipse(circle.adjusted(-3, -3, 3, 3));
    }
}
