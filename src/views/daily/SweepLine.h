#pragma once

#include "views/ink/TextBlock.h"

// A centred text of a sweep page, `side` points in from both sides: it
// wraps between words (in Japanese between phrases) and, where one word or
// phrase alone is wider than the page (the large heading of a narrow
// window at a large text size, "かえりみ"), is drawn smaller, just as far
// as it needs: a heading of a few characters shrinks before it breaks. A page's heading is also drawn
// at a share of its size while the page gives way (SweepFit); a heading of
// 30 points or more takes two lines at most (a task's title three), drawn
// smaller down to two thirds where it would take more. The screen fits it to the page's width
// (fitTo), not to its own: a scroll bar coming and going beside it never
// changes its size.
class SweepLine : public TextBlock
{
    Q_OBJECT
public:
    SweepLine(const QString &text, const QFont &font, Tone tone, int side, QWidget *parent = nullptr);

    // Sets the font it takes in a page `width` wide, at `share` of its size.
    void fitTo(int width, double share);
    // Drawn smaller, down to two thirds, where it would take more lines.
    void setMostLines(int lines) { m_mostLines = lines; }

private:
    int linesIn(const QFont &font, double width);
    double widestLine(const QFont &font, double width) const;

    QFont m_font;
    int m_mostLines = 0;
};
