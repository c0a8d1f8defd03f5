/*
 * Draws one option as a round mark, its text and an optional trailing widget pinned to the right
 * edge. sizeHint, resizeEvent and paintLabel share one horizontal plan: mark, gap, text, then a
 * gap and the trailing widget, and paintLabel shortens the text with an ellipsis to fit the space
 * that plan leaves. A click does not flip the row by itself, since nextCheckState does nothing;
 * the chosen state is set from outside through setChosen.
 */
#include "views/settings/ChoiceRow.h"

#include "core/Kiv.h"
#include "views/ink/InkAccessible.h"
#include "views/ink/SymbolPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QResizeEvent>
#include <cmath>

namespace {

// Horizontal space between the mark and the text, and between the text and the trailing widget.
constexpr double kGap = 8;

} // namespace

ChoiceRow::ChoiceRow(const QString &text, const QFont &font, Tone chosenTone, double markSize, QWidget *parent)
    : InkButton(parent)
    , m_chosenTone(chosenTone)
    // The mark's size is read with the text's, when the row is built, so
    // that the two keep their proportion until the row is built again.
    , m_markSize(markSize * Kiv::scale())
{
    InkLook look = InkLook::plain(font, Tone{Kiv::Colour::ink}, Tone{Kiv::Colour::ink});
    look.padding = QMarginsF(0, 3, 0, 3);
    setLook(look);
    setText(text);
    // Checkable so that isChecked carries the chosen state the mark is painted from.
    setCheckable(true);
    // One of a list of which one is chosen: a radio button to a reader.
    InkAccessible::setRadio(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ChoiceRow::setChosen(bool chosen)
{
    // setChecked runs only when the state differs, but update always runs so the mark is repainted
    // either way.
    if (isChecked() != chosen)
        setChecked(chosen);
    update();
}

void ChoiceRow::setTrailing(QWidget *widget)
{
    m_trailing = widget;
    // The widget must not be null; reparenting makes the row its owner, and updateGeometry is
    // needed because sizeHint now counts the widget's width.
    widget->setParent(this);
    updateGeometry();
}

QSize ChoiceRow::sizeHint() const
{
    const QSizeF mark = SymbolPainter::size(m_markSize);
    const QFontMetricsF metrics(look().font);
    // Example: a 12-wide mark and 100 of text give 12 + 8 + 100 = 120; a 24-wide trailing widget
    // then adds 8 + 24, for 152.
    double width = mark.width() + kGap + metrics.horizontalAdvance(text());
    double height =
        std::max(mark.height(), Kiv::lineHeight(look().font)) + look().padding.top() + look().padding.bottom();
    if (m_trailing) {
        const QSize t = m_trailing->sizeHint();
        width += kGap + t.width();
        height = std::max(height, double(t.height()));
    }
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

QSize ChoiceRow::minimumSizeHint() const
{
    const QSize hint = sizeHint();
    const int trailing = m_trailing ? m_trailing->sizeHint().width() + int(kGap) : 0;
    // The text may shrink to 60 beside the trailing widget: with a 24-wide widget the minimum is
    // 24 + 8 + 60 = 92, or the full hint if that is smaller; with no widget it is 60.
    return QSize(std::min(hint.width(), trailing + 60), hint.height());
}

void ChoiceRow::resizeEvent(QResizeEvent *event)
{
    InkButton::resizeEvent(event);
    if (m_trailing) {
        const QSize t = m_trailing->sizeHint();
        // Kept at its own hint size, flush with the right edge and centred vertically.
        m_trailing->setGeometry(width() - t.width(), (height() - t.height()) / 2, t.width(), t.height());
    }
}

void ChoiceRow::paintLabel(QPainter &painter, const QRectF &rect, const QColor &colour)
{
    const QSizeF mark = SymbolPainter::size(m_markSize);
    const QColor markColour = isChecked() ? m_chosenTone.resolve() : Kiv::inkFaint();
    SymbolPainter::paint(painter,
                         QRectF(rect.left(), rect.center().y() - mark.height() / 2, mark.width(), mark.height()),
                         isChecked() ? Symbol::largecircleFillCircle : Symbol::circle, markColour);
    const double x = rect.left() + mark.width() + kGap;
    // The text stops one gap short of the trailing widget; the elide width is clamped at zero so
    // that very narrow rows draw nothing rather than using a negative width.
    const double right = m_trailing ? rect.right() - m_trailing->width() - kGap : rect.right();
    const QFontMetricsF metrics(look().font);
    const QString shown = metrics.elidedText(text(), Qt::ElideRight, std::max(0.0, right - x));
    painter.setFont(look().font);
    painter.setPen(colour);
    painter.drawText(QPointF(x, Kiv::baselineFor(look().font, rect.center().y())), shown);
}
