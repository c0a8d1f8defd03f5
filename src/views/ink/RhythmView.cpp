/*
 * Draws a centred strip of rhythm marks, with an ellipsis after them when asked, and eases from
 * the old marks to the new ones when only the current step changes. setRhythm builds the target
 * marks with Rhythm::marks, decides whether to animate, and keeps both the start and target lists.
 * paintEvent hands those lists and the animation's progress to the static draw. naturalSize
 * measures the strip the same way draw lays it out, and sizeHint relies on it. draw and
 * naturalSize take everything they need as arguments and use no widget state.
 */
#include "views/ink/RhythmView.h"

#include "views/ink/Motion.h"
#include "views/ink/SoftShadow.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVarLengthArray>
#include <cmath>

namespace {
const QString kEllipsis = QStringLiteral("\u22EF");

QFont ellipsisFont()
{
    return Kiv::font(12);
}
} // namespace

RhythmView::RhythmView(QWidget *parent)
    : QWidget(parent)
{
    // Each animation step only repaints; draw reads the progress from m_move.
    connect(&m_move, &Animation::stepped, this, [this] { update(); });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The strip ignores the mouse, so clicks reach whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Progress starts at 1, so the first paint shows m_to with no blending.
    m_move.setValue(1);
}

void RhythmView::setRhythm(const QList<Phase> &phases, bool endless, bool openEnded, std::optional<int> current,
                           double spacing)
{
    const QList<Rhythm::Mark> next = Rhythm::marks(phases, current, openEnded);
    // Only a change of the current step, with everything else equal, is animated; setting the same
    // current step again counts as no move.
    const bool onlyCurrentMoved = phases == m_phases && endless == m_endless && openEnded == m_openEnded
                                  && spacing == m_spacing && current != m_current;
    // A move eases from the marks last asked for (a move under way is
    // taken as finished) to the new ones; any other change shows at once.
    m_from = onlyCurrentMoved ? m_to : next;
    m_phases = phases;
    m_to = next;
    m_current = current;
    m_endless = endless;
    m_openEnded = openEnded;
    m_spacing = spacing;
    // The size hint depends on the new marks, spacing and ellipsis, so layouts must ask for it
    // again.
    updateGeometry();
    if (onlyCurrentMoved)
        m_move.start(this, 0, 1, 300, Motion::easeInOut());
    else {
        m_move.setValue(1);
        update();
    }
}

QSizeF RhythmView::naturalSize(const QList<Rhythm::Mark> &marks, bool endless, double spacing)
{
    double width = 0;
    for (const Rhythm::Mark &m : marks)
        width += m.size.width();
    // The ellipsis counts as one more item for spacing: three marks and an ellipsis get three
    // gaps.
    int items = int(marks.size());
    // The strip is at least 10 px tall, or as tall as the font's line when the ellipsis shows.
    double height = 10;
    if (endless) {
        const QFontMetricsF metrics(ellipsisFont());
        width += metrics.horizontalAdvance(kEllipsis);
        height = std::max(height, Kiv::lineHeight(ellipsisFont()));
        ++items;
    }
    if (items > 1)
        width += spacing * (items - 1);
    return {width, height};
}

QSize RhythmView::sizeHint() const
{
    const QSizeF s = naturalSize(m_to, m_endless, m_spacing);
    // Rounds the fractional size up so the strip is not cut, with 2 px more width.
    return {int(std::ceil(s.width())) + 2, int(std::ceil(s.height()))};
}

void RhythmView::draw(QPainter &painter, QSizeF size, const QList<Rhythm::Mark> &from, const QList<Rhythm::Mark> &to,
                      double t, bool endless, double spacing)
{
    struct Shown
    {
        QSizeF size;
        QColor fill, outline, glow;
        double outlineWidth;
    };
    // Blending pairs marks one to one, so lists of different lengths, or a finished move, draw the
    // target marks alone.
    const bool blend = from.size() == to.size() && t < 1.0;
    const double k = blend ? t : 1.0;
    QVarLengthArray<Shown, 8> shown;
    double width = 0;
    for (qsizetype i = 0; i < to.size(); ++i) {
        const Rhythm::Mark &b = to[i];
        const Rhythm::Mark &a = blend ? from[i] : b;
        // Size, each colour and the outline width are each mixed by k between the old mark and the
        // new one.
        Shown m{
            QSizeF(Motion::mix(a.size.width(), b.size.width(), k), Motion::mix(a.size.height(), b.size.height(), k)),
            Motion::mix(a.fill.resolve(), b.fill.resolve(), k),
            Motion::mix(a.outline.resolve(), b.outline.resolve(), k),
            Motion::mix(a.glow.resolve(), b.glow.resolve(), k), Motion::mix(a.outlineWidth, b.outlineWidth, k)};
        // The total width is summed for centring; spacing falls only between marks.
        width += m.size.width() + (i > 0 ? spacing : 0);
        shown.append(m);
    }
    const QFont font = ellipsisFont();
    const QFontMetricsF metrics(font);
    if (endless)
        width += (shown.isEmpty() ? 0 : spacing) + metrics.horizontalAdvance(kEllipsis);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The left edge centres the whole strip, ellipsis included; a strip wider than the area starts
    // at a negative x.
    double x = (size.width() - width) / 2;
    const double cy = size.height() / 2;
    for (const Shown &m : shown) {
        const QRectF r(x, cy - m.size.height() / 2, m.size.width(), m.size.height());
        QPainterPath capsule;
        // A radius of half the shorter side makes a pill, so a 3×3 mark is drawn as a circle.
        const double radius = std::min(r.width(), r.height()) / 2;
        capsule.addRoundedRect(r, radius, radius);
        // The glow goes down first so that the fill and outline lie over it.
        if (m.glow.alpha() > 0)
            SoftShadow::draw(painter, capsule, m.glow, 3);
        if (m.fill.alpha() > 0)
            painter.fillPath(capsule, m.fill);
        if (m.outline.alpha() > 0 && m.outlineWidth > 0) {
            // The outline lies inside the mark's own size.
            const double w = m.outlineWidth;
            // The rectangle is inset by half the pen width so the stroke's outer edge meets the
            // mark's edge: a 1.2 px outline on an 8×8 mark strokes a 6.8 px square.
            const QRectF ri = r.adjusted(w / 2, w / 2, -w / 2, -w / 2);
            const double ro = std::min(ri.width(), ri.height()) / 2;
            QPainterPath inset;
            inset.addRoundedRect(ri, ro, ro);
            painter.strokePath(inset, QPen(m.outline, w));
        }
        // After the last mark x already includes one gap, which places the ellipsis one spacing
        // after it.
        x += m.size.width() + spacing;
    }
    if (endless) {
        painter.setFont(font);
        painter.setPen(Kiv::inkSoft());
        // The ellipsis's baseline is set so its line is centred on the strip's middle.
        painter.drawText(QPointF(x, Kiv::baselineFor(font, cy)), kEllipsis);
    }
    painter.restore();
}

void RhythmView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    draw(painter, size(), m_from, m_to, m_move.value(), m_endless, m_spacing);
}
