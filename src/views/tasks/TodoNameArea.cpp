/*
 * Makes the name line a button that Tab alone focuses, keeps its height at the scaled kHeight, and
 * paints an indigo ring only while it holds focus that came from the keyboard.
 */
#include "views/tasks/TodoNameArea.h"

#include "core/Kiv.h"
#include "views/ink/FocusRing.h"

#include <QKeyEvent>
#include <QPainter>
#include <cmath>

TodoNameArea::TodoNameArea()
{
    setFocusPolicy(Qt::TabFocus);
    // Rounded up so a fractional scale never cuts the line short: at scale 1.25, 44 × 1.25 = 55.
    setFixedHeight(int(std::ceil(kHeight * Kiv::scale())));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TodoNameArea::paintEvent(QPaintEvent *)
{
    if (!hasFocus() || !m_keyboard)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Kiv::indigo(0.6), 2));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
}

void TodoNameArea::focusInEvent(QFocusEvent *event)
{
    m_keyboard = FocusRing::shows(event, m_keyboard);
    QAbstractButton::focusInEvent(event);
}

void TodoNameArea::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter click the button; other keys, Space among them, go to QAbstractButton as
    // usual.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
