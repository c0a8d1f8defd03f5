/*
 * Shows a button label on one line where it fits and otherwise breaks it between phrases into
 * several lines, stacked and centred vertically in the label rectangle. The button is never
 * narrower than its widest phrase plus padding, and its height for a given width comes from the
 * number of lines at that width. linesAt is the single source of the lines, so sizing and painting
 * agree on the break.
 */
#include "views/ink/WrappingButton.h"

#include "core/Kiv.h"
#include "core/LineBreaker.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

WrappingButton::WrappingButton(const QString &label, const InkLook &look, QWidget *parent, Qt::Alignment alignment)
    : InkButton(label, look, parent)
    , m_alignment(alignment)
{
    // Turning on height for width makes layouts call heightForWidth, so a narrower row gives the
    // button more lines and more height.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize WrappingButton::minimumSizeHint() const
{
    const QMarginsF &p = look().padding;
    // The narrowest width is the widest unbreakable phrase plus the side padding. The height stays
    // the one-line height from sizeHint.
    const double widest = LineBreaker::widestPhrase(text(), look().font);
    return {int(std::ceil(widest + p.left() + p.right())), sizeHint().height()};
}

int WrappingButton::heightForWidth(int width) const
{
    const QMarginsF &p = look().padding;
    // For example, three lines of height 20 with top and bottom padding of 6 give ceil(60 + 12) =
    // 72. An empty line list still counts as one line.
    const double lines = double(linesAt(width - p.left() - p.right()).size());
    return int(std::ceil(std::max(1.0, lines) * Kiv::lineHeight(look().font) + p.top() + p.bottom()));
}

QStringList WrappingButton::linesAt(double width) const
{
    // One line where it fits.
    if (QFontMetricsF(look().font).horizontalAdvance(text()) <= width + 1)
        return {text()};
    // The one-pixel tolerance above keeps a label that fits except for rounding on a single line.
    return LineBreaker::lines(text(), look().font, width, LineBreaker::Breaks::phrases);
}

void WrappingButton::paintLabel(QPainter &painter, const QRectF &rect, const QColor &colour)
{
    const QStringList lines = linesAt(rect.width());
    // A single centred line, or no line at all, is left to the base class's painting.
    if (lines.size() <= 1 && !(m_alignment & Qt::AlignLeft)) {
        InkButton::paintLabel(painter, rect, colour);
        return;
    }
    const QFontMetricsF metrics(look().font);
    const double line = Kiv::lineHeight(look().font);
    // The block is centred vertically, for example two lines of 20 around a centre of 50 start at
    // 30.
    double top = rect.center().y() - line * double(lines.size()) / 2;
    painter.setFont(look().font);
    painter.setPen(colour);
    const bool leading = m_alignment & Qt::AlignLeft;
    for (const QString &text : lines) {
        const double advance = metrics.horizontalAdvance(text);
        // Leading alignment follows the layout direction, hugging the right edge in right-to-left
        // layouts.
        const double x = leading ? (layoutDirection() == Qt::RightToLeft ? rect.right() - advance : rect.left())
                                 : rect.center().x() - advance / 2;
        painter.drawText(QPointF(x, Kiv::baselineFor(look().font, top + line / 2)), text);
        top += line;
    }
}
