/*
 * A full-width button that shows an UndatedFoldRow's text and chevron. set() rebuilds the row from
 * the count and open flag and passes its text, spoken name and visibility to the button. A click
 * flips the flag through set() and then emits openChanged. The static label helpers measure and
 * draw with the same font and chevron size, so this button and list delegates agree.
 */
#include "views/ink/UndatedFold.h"

#include "core/Kiv.h"
#include "views/ink/Motion.h"
#include "views/ink/SymbolPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace {

QFont textFont()
{
    return Kiv::font(12);
}

double chevronSide()
{
    return SymbolPainter::size(8 * Kiv::scale()).width();
}

constexpr double kSpacing = 6;

} // namespace

UndatedFold::UndatedFold(QWidget *parent)
    : InkButton(parent)
{
    InkLook look = InkLook::plain(textFont(), Tone{Kiv::Colour::inkSoft}, Tone{Kiv::Colour::inkSoft});
    // Vertical padding only, so the label starts at the row's leading edge.
    look.padding = QMarginsF(0, kPadding, 0, kPadding);
    setLook(look);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, &UndatedFold::flip);
    set(0, false);
}

void UndatedFold::set(int count, bool open)
{
    m_count = count;
    m_row = UndatedFoldRow::of(count, open);
    setText(m_row.text);
    setAccessibleName(m_row.accessibleName);
    setVisible(m_row.visible);
    updateGeometry();
    update();
}

void UndatedFold::flip()
{
    set(m_count, !m_row.open);
    // Emitted after set(), so isOpen() already gives the new state to whoever handles it.
    emit openChanged(m_row.open);
}

QSizeF UndatedFold::labelSizeOf(const UndatedFoldRow &row)
{
    const QFont font = textFont();
    const double width = QFontMetricsF(font).horizontalAdvance(row.text) + kSpacing + chevronSide();
    // The row is as tall as the taller of a text line and the chevron.
    return QSizeF(width, std::max(Kiv::lineHeight(font), chevronSide()));
}

void UndatedFold::drawLabel(QPainter &painter, const QRectF &rect, const UndatedFoldRow &row, const QColor &colour)
{
    const QFont font = textFont();
    const double centreY = rect.center().y();
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    const double textWidth = QFontMetricsF(font).horizontalAdvance(row.text);
    painter.drawText(QPointF(rect.left(), Kiv::baselineFor(font, centreY)), row.text);
    const double side = chevronSide();
    // The chevron follows the text after kSpacing and is centred on the same height as the text.
    const QRectF chevron(rect.left() + textWidth + kSpacing, centreY - side / 2, side, side);
    SymbolPainter::paint(painter, chevron, row.open ? Symbol::chevronDown : Symbol::chevronRight, colour,
                         SymbolWeight::medium);
    painter.restore();
}

void UndatedFold::paintLabel(QPainter &painter, const QRectF &rect, const QColor &colour)
{
    drawLabel(painter, rect, m_row, colour);
}

QSizeF UndatedFold::labelSize() const
{
    return labelSizeOf(m_row);
}
