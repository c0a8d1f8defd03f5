#include "views/daily/SweepLine.h"

#include "core/LineBreaker.h"
#include "views/daily/SweepFit.h"

#include <QFontMetricsF>
#include <algorithm>

SweepLine::SweepLine(const QString &text, const QFont &font, Tone tone, int side, QWidget *parent)
    : TextBlock(text, font, tone, parent)
    , m_font(font)
{
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    setContentsMargins(side, 0, side, 0);
}

void SweepLine::fitTo(int width, double share)
{
    QFont shown = m_font;
    shown.setPointSizeF(m_font.pointSizeF() * share);
    const double room = width - contentsMargins().left() - contentsMargins().right();
    if (room > 0) {
        // A word never breaks, nor a phrase (a heading of a few kana is
        // one): one wider than the room is drawn smaller. (A little slack:
        // the drawn glyphs reach past their advance.)
        const double fit = SweepFit::rowShare({LineBreaker::widestPhrase(text(), shown)}, 0, room * 0.97);
        shown.setPointSizeF(shown.pointSizeF() * fit);
        // A page's title (30 points or more) takes two lines at most, any
        // other heading its own most.
        const int most = m_font.pointSizeF() >= 30 * Kiv::scale() ? 2 : m_mostLines;
        if (most > 0) {
            const double least = shown.pointSizeF() * 2 / 3;
            while (shown.pointSizeF() > least && linesIn(shown, room) > most)
                shown.setPointSizeF(std::max(least, shown.pointSizeF() - m_font.pointSizeF() / 16));
        }
        // Nor is a line as set wider than the room (Japanese punctuation
        // set among its neighbours can measure wider than the pieces the
        // line was made of).
        for (int i = 0; i < 3; ++i) {
            const double widest = widestLine(shown, room);
            if (widest <= room)
                break;
            shown.setPointSizeF(shown.pointSizeF() * room / widest * 0.99);
        }
    }
    if (shown != font())
        setFont(shown);
}

double SweepLine::widestLine(const QFont &font, double width) const
{
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const QString &line : LineBreaker::lines(text(), font, width, LineBreaker::Breaks::phrases))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

int SweepLine::linesIn(const QFont &font, double width)
{
    return int(LineBreaker::lines(text(), font, width, LineBreaker::Breaks::phrases).size());
}
