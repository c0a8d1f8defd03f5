/*
 * Implements the sizing rules declared in SweepFit.h; only narrowest measures text, through
 * LineBreaker.
 */
#include "views/daily/SweepFit.h"

#include "core/LineBreaker.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace SweepFit {

int margin(double scale)
{
    // 20 points scaled and rounded to the nearest whole: at scale 1.3 it is 26.
    return int(std::lround(20 * scale));
}

double headingShare(const std::function<int(double)> &heightAt, int room)
{
    constexpr double step = 1.0 / 16;
    // Tries 1, 15/16, … down to 8/16, nine shares in all; the half-step slack keeps 0.5 in the
    // loop despite floating-point drift.
    for (double share = 1.0; share > kLeastShare - step / 2; share -= step)
        if (heightAt(share) <= room)
            return share;
    return kLeastShare;
}

double mainLineShare(double share, double size, double lead)
{
    // Share 0.5, size 20, lead 13 gives max(0.5, 0.65) = 0.65; at size 10 the lead ratio 1.3 is
    // capped to 1; a size of zero or less keeps the share.
    return size > 0 ? std::max(share, std::min(1.0, lead / size)) : share;
}

double rowShare(const QList<double> &widest, double spacing, double room)
{
    const double words = std::accumulate(widest.begin(), widest.end(), 0.0);
    // The spacing counts only between texts: widest {100, 80}, spacing 10, room 150 gives free 140
    // against words 180, a share of about 0.78.
    const double free = room - spacing * double(std::max<qsizetype>(0, widest.size() - 1));
    if (words <= 0 || free >= words)
        return 1.0;
    return std::max(0.0, free / words);
}

double narrowest(const QString &text, const QFont &font, int lines)
{
    auto fits = [&](double width) {
        return LineBreaker::lines(text, font, width, LineBreaker::Breaks::phrases).size() <= lines;
    };
    // No width below the widest unbreakable piece can work, so the search starts there.
    double low = LineBreaker::widestPiece(text, font);
    if (fits(low))
        return low;
    double high = std::max(low, QFontMetricsF(font).horizontalAdvance(text)) + 1;
    // Grows the upper bound by 1.25 at most eight times until the text fits in the allowed lines.
    for (int i = 0; i < 8 && !fits(high); ++i)
        high *= 1.25;
    // Halved until within half a pixel: `high` fits.
    while (high - low > 0.5) {
        const double middle = (low + high) / 2;
        (fits(middle) ? high : low) = middle;
    }
    return high;
}

} // namespace SweepFit
