/*
 * Places a fixed set of three stones, given in unit coordinates, into any rectangle and builds two
 * painter paths from them: raked sand with ripple ellipses, and the stone outlines. Every position
 * and size goes through centreOf and radiusOf, so sand, ripples and stones stay aligned at any
 * rectangle size. The sand lines are wavy horizontal runs that break wherever they enter an
 * elliptical clearance around a stone, so they stop short of stones and ripples.
 */
#include "views/ink/Karesansui.h"

#include <algorithm>
#include <cmath>

namespace Karesansui {

const QList<Stone> &stones()
{
    // Built on the first call and shared by reference by every later call.
    static const QList<Stone> list{
        {{0.33, 0.58}, 0.072, 0.0, true, 0.0},
        {{0.33, 0.74}, 0.04, 1.7, false, 0.12},
        {{0.72, 0.52}, 0.03, 3.1, true, 0.0},
    };
    return list;
}

const QList<double> &rippleScales()
{
    static const QList<double> scales{1.7, 2.4, 3.2};
    return scales;
}

double scaleLength(const QRectF &rect)
{
    // Caps the size unit at five times the height, so stones stop growing once the rectangle is
    // wider than 5:1: for 500×60 the unit is min(500, 300) = 300.
    return std::min(rect.width(), 5 * rect.height());
}

QPointF centreOf(const Stone &stone, const QRectF &rect)
{
    const double m = scaleLength(rect);
    // The offset is counted in scale-length units rather than widths, so it does not stretch with
    // a wide rectangle.
    return {rect.x() + stone.centre.x() * rect.width() + stone.offset * m, rect.y() + stone.centre.y() * rect.height()};
}

double radiusOf(const Stone &stone, const QRectF &rect)
{
    return stone.radius * scaleLength(rect);
}

bool Clearance::contains(QPointF p) const
{
    // A degenerate ellipse contains nothing, which also keeps the divisions below away from zero.
    if (a <= 0 || b <= 0)
        return false;
    const double dx = (p.x() - centre.x()) / a, dy = (p.y() - centre.y()) / b;
    return dx * dx + dy * dy < 1;
}

QList<Clearance> clearances(const QRectF &rect)
{
    QList<Clearance> list;
    for (const Stone &stone : stones()) {
        // Beyond the outermost ripple around a rippled stone; a little
        // beyond the stone itself around a plain one.
        const double a = (stone.ripples ? 3.648 : 1.425) * radiusOf(stone, rect);
        // 3.648 is 1.14 times the outermost ripple scale of 3.2, and the 0.58 ratio matches the
        // ripple ellipses, so the clearance has the ripples' shape.
        list.append({centreOf(stone, rect), a, 0.58 * a});
    }
    return list;
}

QPainterPath sandPath(const QRectF &rect, int lines)
{
    QPainterPath path;
    // An empty or degenerate request yields an empty path.
    if (lines < 1 || rect.width() <= 0 || rect.height() <= 0)
        return path;
    for (const Stone &stone : stones()) {
        if (!stone.ripples)
            continue;
        const QPointF c = centreOf(stone, rect);
        const double r = radiusOf(stone, rect);
        for (double s : rippleScales())
            path.addEllipse(c, s * r, 0.58 * s * r);
    }
    const QList<Clearance> clear = clearances(rect);
    const double x0 = rect.x(), y0 = rect.y(), W = rect.width(), H = rect.height();
    // Baselines are evenly spaced with a gap of d above the first and below the last: 9 lines in a
    // height of 90 give d = 9 and baselines at 9, 18 … 81.
    const double d = H / (lines + 1);
    QList<QPointF> run;
    // Emits the collected points as one open polyline; a run of a single point is dropped.
    auto flush = [&] {
        if (run.size() >= 2) {
            path.moveTo(run.constFirst());
            for (qsizetype i = 1; i < run.size(); ++i)
                path.lineTo(run[i]);
        }
        run.clear();
    };
    for (int i = 1; i <= lines; ++i) {
        const double base = y0 + d * i;
        const double phase = 0.8 * i;
        // Samples every 2 units; each line's phase is shifted by 0.8 from its neighbour's, and the
        // wave's amplitude is 1.2 % of the height.
        for (double x = x0; x <= x0 + W; x += 2) {
            const QPointF p(x, base + 0.012 * H * std::sin(phase + (x / W) * 5.2));
            const bool inside =
                std::any_of(clear.begin(), clear.end(), [&](const Clearance &c) { return c.contains(p); });
            // Entering a clearance ends the current run, so the line resumes as a new subpath on
            // the far side.
            if (inside)
                flush();
            else
                run.append(p);
        }
        // Flushed at the end of each line so that runs never join across lines.
        flush();
    }
    return path;
}

QPainterPath stonesPath(const QRectF &rect)
{
    // The first two stones overlap: the non-zero rule keeps them solid.
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const Stone &stone : stones()) {
        const QPointF c = centreOf(stone, rect);
        const double r = radiusOf(stone, rect);
        QPainterPath outline;
        // 121 points; the last one repeats the first angle and closes the loop.
        for (int j = 0; j <= 120; ++j) {
            const double th = 2 * M_PI * j / 120;
            // Two seeded harmonics keep the radius between 0.83 r and 1.17 r, giving each stone
            // its own lumpy outline.
            const double rho =
                r * (1 + 0.11 * std::sin(stone.seed + 2 * th) + 0.06 * std::sin(1.9 * stone.seed + 3 * th));
            // Widened by 1.12 and squashed by 0.82; the clamp at 0.52 r below the centre flattens
            // the bottom into a base.
            const QPointF p(c.x() + 1.12 * rho * std::cos(th),
                            std::min(c.y() + 0.52 * r, c.y() + 0.82 * rho * std::sin(th)));
            if (j == 0)
                outline.moveTo(p);
            else
                outline.lineTo(p);
        }
        outline.closeSubpath();
        path.addPath(outline);
    }
    return path;
}

} // namespace Karesansui
