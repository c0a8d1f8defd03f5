#include "views/ink/TextBlock.h"

#include "core/LineBreaker.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

TextBlock::TextBlock(QWidget *parent)
    : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

TextBlock::TextBlock(const QString &text, const QFont &font, Tone tone, QWidget *parent)
    : TextBlock(parent)
{
    QWidget::setFont(font);
    m_tone = tone;
    setText(text);
}

TextBlock *TextBlock::label(const QString &text, const QFont &font, Tone tone, QWidget *parent)
{
    auto *label = new TextBlock(text, font, tone, parent);
    label->setMaxLines(1);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

void TextBlock::setText(const QString &text)
{
    if (text == m_text)
        return;
    setAccessibleName(text);
    takeText(text);
}

void TextBlock::setText(const QString &text, const QString &spoken)
{
    // Named again only when what is said changed: each new name is an
    // event a reader must take.
    if (accessibleName() != spoken)
        setAccessibleName(spoken);
    if (text != m_text)
        takeText(text);
}

void TextBlock::takeText(const QString &text)
{
    m_text = text;
    m_setValid = false;
    m_pieceValid = false;
    fitHeight();
    updateGeometry();
    update();
}

void TextBlock::setFont(const QFont &font)
{
    QWidget::setFont(font);
    fitHeight();
    updateGeometry();
    update();
}

void TextBlock::fitHeight()
{
    // A block laid out once keeps the least height its lines need at its
    // width: a new text or font sets it afresh, also where it is lower
    // (the layout would otherwise keep it at the old one, and no resize
    // would come to mend it).
    if (m_maxLines > 0 || m_laidOutHeight < 0)
        return;
    const int needed = heightForWidth(width());
    if (needed != m_laidOutHeight) {
        m_laidOutHeight = needed;
        setMinimumHeight(needed);
    }
}

void TextBlock::setTone(Tone tone)
{
    if (tone == m_tone)
        return;
    m_tone = tone;
    update();
}

void TextBlock::setAlignment(Qt::Alignment alignment)
{
    const bool wasCentred = m_alignment & Qt::AlignHCenter;
    m_alignment = alignment;
    if (wasCentred != bool(alignment & Qt::AlignHCenter)) {
        m_setValid = false;
        m_pieceValid = false;
        updateGeometry();
    }
    update();
}

void TextBlock::setBreaksByPhrase(bool byPhrase)
{
    m_byPhrase = byPhrase;
    m_setValid = false;
    m_pieceValid = false;
    updateGeometry();
    update();
}

void TextBlock::setLineSpacing(double spacing)
{
    m_lineSpacing = std::max(0.0, spacing);
    updateGeometry();
    update();
}

void TextBlock::setMaxLines(int lines)
{
    m_maxLines = std::max(0, lines);
    m_setValid = false;
    // One line is as tall as its font; more lines take the height their
    // width needs, which a fixed policy would cap at one line in a layout.
    QSizePolicy policy = sizePolicy();
    policy.setVerticalPolicy(m_maxLines == 1 ? QSizePolicy::Fixed : QSizePolicy::Preferred);
    policy.setHeightForWidth(m_maxLines != 1);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

void TextBlock::setKeepsLineBreaks(bool keeps)
{
    m_keepsLineBreaks = keeps;
    m_setValid = false;
    updateGeometry();
    update();
}

void TextBlock::setCutsAtStart(bool atStart)
{
    m_cutsAtStart = atStart;
    m_setValid = false;
    update();
}

QStringList TextBlock::linesAt(double width) const
{
    // Asked for again and again at one width (size hints, height for width,
    // painting): set once per text, font and width.
    if (!m_setValid || m_setWidth != width || m_setFont != font()) {
        m_setLines = setLines(width, nullptr);
        m_setWidth = width;
        m_setFont = font();
        m_setValid = true;
    }
    return m_setLines;
}

bool TextBlock::isElidedAt(double width) const
{
    bool elided = false;
    setLines(width, &elided);
    return elided;
}

QStringList TextBlock::setLines(double width, bool *elided) const
{
    if (elided)
        *elided = false;
    // Short texts end their lines between phrases: centred lines, captions
    // that ask for it, and every label (a footer line, a notice, a heading).
    const LineBreaker::Breaks breaks = (m_byPhrase || m_maxLines > 0 || (m_alignment & Qt::AlignHCenter))
                                           ? LineBreaker::Breaks::phrases
                                           : LineBreaker::Breaks::anywhere;
    if (m_maxLines == 0)
        return LineBreaker::lines(m_text, font(), width, breaks);

    const QFontMetricsF metrics(font());
    auto cut = [&](const QString &line) {
        if (metrics.horizontalAdvance(line) <= width)
            return line;
        if (elided)
            *elided = true;
        return metrics.elidedText(line, m_cutsAtStart && m_maxLines == 1 ? Qt::ElideLeft : Qt::ElideRight, width);
    };
    QStringList lines;
    if (m_text.isEmpty())
        return lines;
    if (m_keepsLineBreaks && m_maxLines > 1 && m_text.contains(QLatin1Char('\n'))) {
        // Each line of the text set on its own; beside each line as set,
        // the text from it to the end, which is cut into the last allowed
        // line.
        const QStringList paragraphs = m_text.split(QLatin1Char('\n'));
        QStringList set;
        QStringList rests;
        for (qsizetype p = 0; p < paragraphs.size(); ++p) {
            const QString &paragraph = paragraphs[p];
            const QString after = paragraphs.mid(p + 1).join(QLatin1Char(' '));
            const auto add = [&](const QString &line, const QString &rest) {
                set << line;
                rests << (after.isEmpty() ? rest : rest + QLatin1Char(' ') + after);
            };
            if (metrics.horizontalAdvance(paragraph) <= width) {
                add(paragraph, paragraph);
                continue;
            }
            for (const LineBreaker::Line &line : LineBreaker::wrap(paragraph, font(), width, breaks))
                add(paragraph.mid(line.start, line.length), paragraph.mid(line.start).trimmed());
        }
        for (qsizetype i = 0; i < set.size(); ++i) {
            if (lines.size() == m_maxLines - 1 && set.size() > m_maxLines) {
                lines << cut(rests[i]);
                break;
            }
            lines << set[i];
        }
        return lines;
    }
    // A label is one paragraph: a line break in its text counts as a blank.
    QString text = m_text;
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (m_maxLines == 1 || metrics.horizontalAdvance(text) <= width) {
        lines << cut(text);
        return lines;
    }
    // What does not fit in the last allowed line is cut there.
    const QList<LineBreaker::Line> set = LineBreaker::wrap(text, font(), width, breaks);
    for (const LineBreaker::Line &line : set) {
        if (lines.size() == m_maxLines - 1 && set.size() > m_maxLines) {
            lines << cut(text.mid(line.start).trimmed());
            break;
        }
        lines << text.mid(line.start, line.length);
    }
    return lines;
}

QSize TextBlock::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const QMargins m = contentsMargins();
    // A label asks for its whole text on one line.
    if (m_maxLines > 0)
        return QSize(int(std::ceil(metrics.horizontalAdvance(m_text))) + m.left() + m.right(),
                     int(std::ceil(Kiv::lineHeight(font()))) + m.top() + m.bottom());
    // A block is as wide as its longest line unwrapped, up to a reading
    // width.
    double widest = 0;
    for (const QString &paragraph : m_text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(paragraph));
    const int width = int(std::ceil(std::min(widest, 360.0))) + m.left() + m.right();
    return QSize(width, heightForWidth(width));
}

QSize TextBlock::minimumSizeHint() const
{
    const QMargins m = contentsMargins();
    const int height = int(std::ceil(Kiv::lineHeight(font()))) + m.top() + m.bottom();
    // A label may be cut, down to nothing.
    if (m_maxLines > 0)
        return QSize(m.left() + m.right(), height);
    // A block is never narrower than its widest word (or phrase, where it
    // is set by phrases), so that a row short of room wraps between words
    // instead of tearing one; a very long word (a path, an address) may
    // still be broken, past a modest width.
    if (!m_pieceValid || m_pieceFont != font()) {
        const bool byPhrase = m_byPhrase || (m_alignment & Qt::AlignHCenter);
        m_piece = std::min(160.0, byPhrase ? LineBreaker::widestPhrase(m_text, font())
                                           : LineBreaker::widestPiece(m_text, font()));
        m_pieceFont = font();
        m_pieceValid = true;
    }
    return QSize(int(std::ceil(m_piece)) + m.left() + m.right(), height);
}

int TextBlock::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    const qsizetype lines = std::max<qsizetype>(1, linesAt(width - m.left() - m.right()).size());
    return std::max(m_heldHeight,
                    int(std::ceil(Kiv::lineHeight(font()) * double(lines) + m_lineSpacing * double(lines - 1)))
                        + m.top() + m.bottom());
}

void TextBlock::setHeldHeight(int height)
{
    if (height == m_heldHeight)
        return;
    m_heldHeight = height;
    // Laid out already: its least height follows, as for a new text.
    if (m_laidOutHeight >= 0)
        fitHeight();
    else if (m_maxLines == 0)
        setMinimumHeight(heightForWidth(width()));
    updateGeometry();
}

void TextBlock::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A block is never cut: layouts without height-for-width support learn
    // the height this width needs through the minimum height. A label may
    // lose lines instead.
    if (m_maxLines > 0)
        return;
    if (m_laidOutHeight < 0)
        m_laidOutHeight = 0;
    fitHeight();
}

void TextBlock::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    painter.setPen(m_tone.resolve());
    const double lineHeight = Kiv::lineHeight(font());
    const QRect area = contentsRect();
    const QStringList lines = linesAt(area.width());
    const double total =
        lineHeight * double(lines.size()) + m_lineSpacing * double(std::max<qsizetype>(0, lines.size() - 1));
    double y = area.top();
    if (m_alignment & Qt::AlignVCenter)
        y += (area.height() - total) / 2;
    else if (m_alignment & Qt::AlignBottom)
        y += area.height() - total;
    const QFontMetricsF metrics(font());
    for (const QString &line : lines) {
        if (!line.isEmpty()) {
            double x = area.left();
            if (m_alignment & Qt::AlignHCenter)
                x += (area.width() - metrics.horizontalAdvance(line)) / 2;
            else if (m_alignment & Qt::AlignRight)
                x += area.width() - metrics.horizontalAdvance(line);
            painter.drawText(QPointF(x, Kiv::baselineFor(font(), y + lineHeight / 2)), line);
        }
        y += lineHeight + m_lineSpacing;
    }
}
