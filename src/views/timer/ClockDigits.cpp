/*
 * Draws the clock's text one glyph at a time, each character centred in a cell so that every digit
 * takes the same width. layOut works out the cells and prepares the eleven glyphs and their
 * advances whenever the font changes; setSeconds works out only the cells again, and only when the
 * shown text changes. paintEvent centres the whole row in the widget and draws each character's
 * prepared glyph in its cell, so a repaint allocates nothing.
 */
#include "views/timer/ClockDigits.h"

#include "core/Kiv.h"
#include "model/ClockText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

ClockDigits::ClockDigits(const QFont &font, Tone tone, QWidget *parent)
    : QWidget(parent)
    , m_font(font)
    , m_tone(tone)
    , m_text(ClockText::full(0))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Runs before any paint or size hint: until it does, m_cells is empty and the glyphs are not
    // prepared.
    layOut();
}

namespace {

// The index of a clock character among the glyphs: "0"…"9", then ":".
int glyphIndex(QChar c)
{
    // Every character that is not a digit maps to 10, the slot layOut fills with ":".
    return c.isDigit() ? c.digitValue() : 10;
}

} // namespace

void ClockDigits::layOut()
{
    m_cells = cells(m_text, m_font);
    const QFontMetricsF metrics(m_font);
    // Eleven slots in the order glyphIndex expects: the digit i at index i, then ":" at 10.
    for (int i = 0; i < 11; ++i) {
        const QChar c = i < 10 ? QChar(u'0' + i) : QChar(u':');
        m_glyphs[i].setText(QString(c));
        m_glyphs[i].prepare(QTransform(), m_font);
        m_advances[i] = metrics.horizontalAdvance(c);
    }
}

void ClockDigits::setSeconds(double seconds)
{
    const QString text = ClockText::full(seconds);
    if (text == m_text)
        return;
    // Only a change in the count of characters is taken to change the width; a text of the same
    // length keeps its size hint and is only repainted.
    const bool resized = text.size() != m_text.size();
    m_text = text;
    m_cells = cells(m_text, m_font);
    // No accessible name is set here: a reader asks for the text when it
    // wants it (InkAccessible reads the "text" property), and is not told
    // of every second.
    if (resized)
        updateGeometry();
    update();
}

void ClockDigits::setTone(Tone tone)
{
    if (tone == m_tone)
        return;
    m_tone = tone;
    update();
}

void ClockDigits::setFont(const QFont &font)
{
    m_font = font;
    layOut();
    updateGeometry();
    update();
}

QList<QRectF> ClockDigits::cells(const QString &text, const QFont &font)
{
    const QFontMetricsF metrics(font);
    double digit = 0;
    // The widest of the ten digits: if the advances run from 7.2 to 7.8, every digit's cell is 7.8
    // wide.
    for (char c = '0'; c <= '9'; ++c)
        digit = std::max(digit, metrics.horizontalAdvance(QChar::fromLatin1(c)));
    const double height = Kiv::lineHeight(font);
    QList<QRectF> out;
    out.reserve(text.size());
    double x = 0;
    for (const QChar c : text) {
        // For "1:05", with the widest digit 8 and ":" 3, the cells start at x = 0, 8, 11 and 19,
        // and the row is 27 wide.
        const double w = c.isDigit() ? digit : metrics.horizontalAdvance(c);
        out << QRectF(x, 0, w, height);
        x += w;
    }
    return out;
}

QSize ClockDigits::sizeHint() const
{
    // The row's width is the last cell's right edge, or 0 for an empty text.
    const double width = m_cells.isEmpty() ? 0 : m_cells.last().right();
    return QSize(int(std::ceil(width)), int(std::ceil(Kiv::lineHeight(m_font))));
}

void ClockDigits::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(m_font);
    painter.setPen(m_tone.resolve());
    const double width = m_cells.isEmpty() ? 0 : m_cells.last().right();
    // Centres the row across the widget; a widget narrower than the row gives a negative left, and
    // the row spills out evenly on both sides.
    const double left = (this->width() - width) / 2;
    // A static text is placed by its top-left corner: the baseline less the ascent.
    const double top = Kiv::baselineFor(m_font, height() / 2.0) - QFontMetricsF(m_font).ascent();
    // Bounded by both lists, so a text and its cells that differ in length never index past
    // either.
    for (qsizetype i = 0; i < m_text.size() && i < m_cells.size(); ++i) {
        const int g = glyphIndex(m_text.at(i));
        const QRectF &cell = m_cells[i];
        // Each glyph sits in its cell by half the room it leaves: a cell 8 wide holding a "1" with
        // advance 6 starts the glyph 1 in.
        painter.drawStaticText(QPointF(left + cell.x() + (cell.width() - m_advances[g]) / 2, top), m_glyphs[g]);
    }
}
