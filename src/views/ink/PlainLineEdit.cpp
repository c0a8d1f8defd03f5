#include "views/ink/PlainLineEdit.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

PlainLineEdit::PlainLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    applyPlainPalette(this, m_tone);
    connect(this, &QLineEdit::textChanged, this, &PlainLineEdit::placeCaret);
}

void PlainLineEdit::setTone(Tone tone)
{
    m_tone = tone;
    applyPlainPalette(this, tone);
}

void PlainLineEdit::applyPlainPalette(QWidget *widget, Tone tone)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Text, tone.resolve());
    widget->setPalette(p);
}

bool PlainLineEdit::needsPlainPalette(const QWidget *widget, Tone tone)
{
    return widget->palette().color(QPalette::Text) != tone.resolve()
           || widget->palette().color(QPalette::Base).alpha() != 0;
}

void PlainLineEdit::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    // The window's palette changed with the appearance: the text follows.
    if (event->type() == QEvent::PaletteChange && PlainLineEdit::needsPlainPalette(this, m_tone))
        applyPlainPalette(this, m_tone);
    else if (event->type() == QEvent::FontChange)
        placeCaret();
}

QRect PlainLineEdit::placeholderLine() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    r = r.marginsRemoved(textMargins());
    r.setRight(r.right() + m_caretRoom);
    const QFontMetrics metrics = fontMetrics();
    const int lineHeight = std::max(metrics.boundingRect(placeholderText()).height(), metrics.height());
    // The same line as Qt's: 2 px in from the sides, centred by default.
    int top = r.y() + (r.height() - lineHeight + 1) / 2;
    if (alignment() & Qt::AlignTop)
        top = r.y() + 1;
    else if (alignment() & Qt::AlignBottom)
        top = r.bottom() + 1 - lineHeight - 1;
    return QRect(r.x() + 2, top, r.width() - 4, lineHeight);
}

void PlainLineEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    // Qt leaves out the placeholder of a centred field while it has the
    // focus; it is drawn here where Qt would draw it, the caret at its start.
    if (!hasFocus() || !text().isEmpty() || m_composing || placeholderText().isEmpty()
        || !(alignment() & Qt::AlignHCenter))
        return;
    const QRect line = placeholderLine();
    QPainter painter(this);
    painter.setClipRect(line.adjusted(-2, 0, 2, 0));
    painter.setPen(palette().placeholderText().color());
    painter.drawText(line, int(alignment() & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)),
                     fontMetrics().elidedText(placeholderText(), Qt::ElideRight, line.width()));
}

// Qt centres the caret of an empty centred field in the text line. Room
// after it as wide as the placeholder moves that centre to where the
// centred placeholder begins; typing takes the room away again, and the
// text is centred on the whole line.
void PlainLineEdit::placeCaret()
{
    int room = 0;
    if (hasFocus() && text().isEmpty() && !m_composing && !placeholderText().isEmpty()
        && (alignment() & Qt::AlignHCenter)) {
        const QRect line = placeholderLine();
        room = std::min(fontMetrics().horizontalAdvance(placeholderText()), line.width());
    }
    if (room == m_caretRoom)
        return;
    QMargins margins = textMargins();
    margins.setRight(margins.right() - m_caretRoom + room);
    m_caretRoom = room;
    setTextMargins(margins);
}

QSize PlainLineEdit::sizeHint() const
{
    return QLineEdit::sizeHint() - QSize(m_caretRoom, 0);
}

QSize PlainLineEdit::minimumSizeHint() const
{
    return QLineEdit::minimumSizeHint() - QSize(m_caretRoom, 0);
}

void PlainLineEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    placeCaret();
}

void PlainLineEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    placeCaret();
}

void PlainLineEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // A word being composed is text to be: it takes the room kept after
    // the caret, before Qt lays it out.
    m_composing = !event->preeditString().isEmpty();
    placeCaret();
    QLineEdit::inputMethodEvent(event);
}

void PlainLineEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    placeCaret();
}
