/*
 * Lays its text out in lines through layoutLines(), which painting, heightForWidth(), linesAt()
 * and isElidedAt() all use, so the height asked for and the lines drawn come from the same layout.
 * The text, font, line limit and keeping of line breaks change the size, so their setters call
 * updateGeometry(). A change of tone only repaints.
 */
#include "views/ink/ElidedLabel.h"

#include "core/LineBreaker.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

ElidedLabel::ElidedLabel(QWidget *parent)
    : QWidget(parent)
{
    // Fixed height holds one line. setMaxLines() makes the height follow the width when more lines
    // are allowed.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

ElidedLabel::ElidedLabel(const QString &text, const QFont &font, Tone tone, QWidget *parent)
    : ElidedLabel(parent)
{
    setFont(font);
    m_tone = tone;
    setText(text);
}

void ElidedLabel::setText(const QString &text)
{
    // The same text again does no layout and no repaint.
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void ElidedLabel::setFont(const QFont &font)
{
    QWidget::setFont(font);
    updateGeometry();
    update();
}

void ElidedLabel::setTone(Tone tone)
{
    if (tone == m_tone)
        return;
    m_tone = tone;
    update();
}

void ElidedLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void ElidedLabel::setMaxLines(int lines)
{
    // A limit of zero or below becomes 1.
    m_maxLines = std::max(1, lines);
    // One line is as tall as its font; more lines take the height their
    // width needs, which a fixed policy would cap at one line in a layout.
    QSizePolicy policy = sizePolicy();
    policy.setVerticalPolicy(m_maxLines > 1 ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    policy.setHeightForWidth(m_maxLines > 1);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

void ElidedLabel::setKeepsLineBreaks(bool keeps)
{
    m_keepsLineBreaks = keeps;
    updateGeometry();
    update();
}

QStringList ElidedLabel::linesAt(double width) const
{
    return layoutLines(width, nullptr);
}

QStringList ElidedLabel::layoutLines(double width, bool *elided) const
{
    const QFontMetricsF metrics(font());
    // A line that fits comes back as it is. Otherwise it ends in an ellipsis at the width, and the
    // flag records that something was cut.
    auto cut = [&](const QString &line) {
        if (metrics.horizontalAdvance(line) <= width)
            return line;
        if (elided)
            *elided = true;
        return metrics.elidedText(line, Qt::ElideRight, width);
    };
    if (elided)
        *elided = false;
    QStringList lines;
    if (m_text.isEmpty())
        return lines;
    // Centred text breaks between phrases; any other text breaks wherever it can.
    const LineBreaker::Breaks breaks =
        (m_alignment & Qt::AlignHCenter) ? LineBreaker::Breaks::phrases : LineBreaker::Breaks::anywhere;
    if (m_keepsLineBreaks && m_maxLines > 1 && m_text.contains(QLatin1Char('\n'))) {
        // Each line of the text set on its own; beside each line as set,
        // the text from it to the end, which is cut into the last allowed line.
        const QStringList paragraphs = m_text.split(QLatin1Char('\n'));
        QStringList set;
        QStringList rests;
        for (qsizetype p = 0; p < paragraphs.size(); ++p) {
            const QString &paragraph = paragraphs[p];
            // The paragraphs after this one, joined by blanks, so that the last allowed line can
            // run on into them.
            const QString after = paragraphs.mid(p + 1).join(QLatin1Char(' '));
            const auto add = [&](const QString &line, const QString &rest) {
                set << line;
                rests << (after.isEmpty() ? rest : rest + QLatin1Char(' ') + after);
            };
            // A paragraph that fits is one line, and what runs from it is the paragraph itself.
            if (metrics.horizontalAdvance(paragraph) <= width) {
                add(paragraph, paragraph);
                continue;
            }
            // Each wrapped line is kept beside the text from its start to the paragraph's end,
            // trimmed.
            for (const LineBreaker::Line &line : LineBreaker::wrap(paragraph, font(), width, breaks))
                add(paragraph.mid(line.start, line.length), paragraph.mid(line.start).trimmed());
        }
        for (qsizetype i = 0; i < set.size(); ++i) {
            // With a limit of 2 and 3 set lines, the first line goes in as set. The second takes
            // the text from there to the end, cut to the width. With exactly as many set lines as
            // the limit, every line goes in as set.
            if (lines.size() == m_maxLines - 1 && set.size() > m_maxLines) {
                lines << cut(rests[i]);
                break;
            }
            lines << set[i];
        }
        return lines;
    }
    // A line break in the text counts as a blank.
    QString text = m_text;
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // One line allowed, or the whole text fits: one line, cut if it is too wide.
    if (m_maxLines == 1 || metrics.horizontalAdvance(text) <= width) {
        lines << cut(text);
        return lines;
    }
    // The lines as a text block sets them; what does not fit in the last
    // allowed line is cut there.
    // Centred lines end between phrases where they can.
    const QList<LineBreaker::Line> set = LineBreaker::wrap(text, font(), width, breaks);
    for (const LineBreaker::Line &line : set) {
        // Same rule as above: only the last allowed line is cut, and only when the set lines
        // exceed the limit.
        if (lines.size() == m_maxLines - 1 && set.size() > m_maxLines) {
            lines << cut(text.mid(line.start).trimmed());
            break;
        }
        lines << text.mid(line.start, line.length);
    }
    return lines;
}

bool ElidedLabel::isElidedAt(double width) const
{
    bool elided = false;
    layoutLines(width, &elided);
    return elided;
}

QSize ElidedLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // The width is the whole text on one line, rounded up. The height is one line's.
    return QSize(int(std::ceil(metrics.horizontalAdvance(m_text))), int(std::ceil(Kiv::lineHeight(font()))));
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Zero width lets a layout shrink the label to nothing, and the text is then cut.
    return QSize(0, int(std::ceil(Kiv::lineHeight(font()))));
}

int ElidedLabel::heightForWidth(int width) const
{
    // At least one line, so an empty label keeps a line's height. With a line height of 18.4 and 3
    // lines this gives ceil(55.2), so 56.
    const int lines = std::max<qsizetype>(1, linesAt(width).size());
    return int(std::ceil(Kiv::lineHeight(font()) * double(lines)));
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    painter.setPen(m_tone.resolve());
    const QFontMetricsF metrics(font());
    const QStringList lines = linesAt(width());
    const double lineHeight = Kiv::lineHeight(font());
    const double total = lineHeight * double(lines.size());
    double y = 0;
    // The block of lines is placed as a whole. For example, a height of 40 and two lines of 18
    // give y = 2 when centred.
    if (m_alignment & Qt::AlignVCenter)
        y = (height() - total) / 2;
    else if (m_alignment & Qt::AlignBottom)
        y = height() - total;
    for (const QString &line : lines) {
        const double w = metrics.horizontalAdvance(line);
        double x = 0;
        if (m_alignment & Qt::AlignHCenter)
            x = (width() - w) / 2;
        else if (m_alignment & Qt::AlignRight)
            x = width() - w;
        // Each line is drawn on the baseline found for the middle of its line height.
        painter.drawText(QPointF(x, Kiv::baselineFor(font(), y + lineHeight / 2)), line);
        y += lineHeight;
    }
}
