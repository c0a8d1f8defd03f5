/*
 * Shows a saying as three centred lines (phrase, reading and gloss) on a button, and crossfades to
 * another random saying on each click. next keeps the old saying in m_previous and starts m_fade;
 * paintLabel then draws the old saying fading out under the new one fading in. describe keeps the
 * accessible name in step with the saying shown. bandHeight gives the band enough height for all
 * three lines.
 */
#include "views/ink/SayingView.h"

#include "core/L.h"
#include "views/ink/Chance.h"
#include "views/ink/Motion.h"

#include <QFontMetricsF>
#include <QPainter>
#include <array>
#include <cmath>

namespace {
constexpr int kHeight = 54;

QFont phraseFont()
{
    return Kiv::tracked(Kiv::font(13, Kiv::Design::serif), 3, 0.36);
}
QFont readingFont()
{
    return Kiv::tracked(Kiv::font(9.5), 1, 0.12);
}
QFont glossFont()
{
    return Kiv::font(10.5);
}
} // namespace

SayingView::SayingView(QWidget *parent)
    : InkButton(parent)
    , m_saying(Saying::random(std::nullopt, Chance::generator()))
{
    // Each fade step only repaints; paintLabel reads the progress.
    connect(&m_fade, &Animation::stepped, this, [this] { update(); });
    InkLook look;
    look.opacityHover = 0.75;
    look.hoverMs = 0;
    setLook(look);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(L("押すと別の句に変わります"));
    // Progress 1 means no crossfade, so m_previous is not drawn.
    m_fade.setValue(1);
    describe();
    connect(this, &QAbstractButton::clicked, this, &SayingView::next);
}

void SayingView::setSaying(const Saying &saying)
{
    m_saying = saying;
    // A saying set from outside shows at once; any fade under way ends and the old saying is no
    // longer drawn.
    m_fade.setValue(1);
    describe();
    update();
}

void SayingView::next()
{
    m_previous = m_saying;
    // Excluding the current saying makes a click always change the text, unless the table holds
    // only that one.
    m_saying = Saying::random(m_saying, Chance::generator());
    describe();
    m_fade.start(this, 0, 1, 350, Motion::easeInOut());
}

void SayingView::describe()
{
    setAccessibleName(QStringList{m_saying.phrase, m_saying.reading, m_saying.gloss}.join(QLatin1Char(' ')));
}

namespace {
struct Line
{
    QString text;
    QFont font;
    QColor colour;
    double above;
};

std::array<Line, 3> linesOf(const Saying &saying)
{
    // above is the gap over each line: 0 px for the phrase, 3 px for the reading, 4 px for the
    // gloss.
    return {Line{saying.phrase, phraseFont(), Kiv::inkSoft(), 0},
            Line{saying.reading, readingFont(), Kiv::inkFaint(), 3},
            Line{saying.gloss, glossFont(), Kiv::inkFaint(), 3 + 1}};
}

double stackHeight(const std::array<Line, 3> &lines)
{
    double total = 0;
    for (const Line &line : lines)
        total += line.above + Kiv::lineHeight(line.font);
    return total;
}
} // namespace

int SayingView::bandHeight()
{
    // 54 px; at a larger text scale, as tall as the three lines need, so
    // that they are never cut.
    return std::max(kHeight, int(std::ceil(stackHeight(linesOf(Saying{})))));
}

QSize SayingView::sizeHint() const
{
    return {300, bandHeight()};
}

QSize SayingView::minimumSizeHint() const
{
    return {40, bandHeight()};
}

void SayingView::drawSaying(QPainter &painter, const QRectF &rect, const Saying &saying)
{
    const auto lines = linesOf(saying);
    // The three-line block is centred vertically; a block taller than rect starts above its top.
    double y = rect.center().y() - stackHeight(lines) / 2;
    for (const Line &line : lines) {
        const QFontMetricsF metrics(line.font);
        const double height = Kiv::lineHeight(line.font);
        y += line.above;
        // A line wider than rect is cut at the right with an ellipsis, then centred horizontally.
        const QString shown = metrics.elidedText(line.text, Qt::ElideRight, rect.width());
        const double w = metrics.horizontalAdvance(shown);
        painter.setFont(line.font);
        painter.setPen(line.colour);
        painter.drawText(QPointF(rect.center().x() - w / 2, Kiv::baselineFor(line.font, y + height / 2)), shown);
        y += height;
    }
}

void SayingView::paintLabel(QPainter &painter, const QRectF &rect, const QColor &)
{
    const double t = m_fade.value();
    // The painter's opacity as it arrives is kept as the base, so both fades scale it rather than
    // replace it.
    const double base = painter.opacity();
    if (t < 1) {
        // At t = 0.3 the old saying is drawn at 0.7 of the base and the new one at 0.3.
        painter.setOpacity(base * (1 - t));
        drawSaying(painter, rect, m_previous);
    }
    painter.setOpacity(base * t);
    drawSaying(painter, rect, m_saying);
    // The base opacity is put back for whatever InkButton paints after the label.
    painter.setOpacity(base);
}
