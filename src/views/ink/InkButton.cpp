/*
 * Draws a QAbstractButton entirely from an InkLook: an optional filled and outlined shape, plus a
 * symbol and/or text label centred inside the padding or the fixed frame. One Animation, m_hover,
 * runs towards 1 when the pointer enters and back towards 0 when it leaves. Every colour, and the
 * label's opacity, is mixed from that value at paint time, so each animation step only needs a
 * repaint. The focus events keep two flags: m_keyboardFocus, which paintEvent reads to draw the
 * ring, and m_focusFell, which keyPressEvent reads to refuse Space and Return. sizeHint and
 * paintLabel both start from labelSize, so the measured and the drawn label agree.
 */
#include "views/ink/InkButton.h"

#include <QApplication>

#include "core/Kiv.h"
#include "views/ink/FocusRing.h"
#include "views/ink/Motion.h"
#include "views/ink/SymbolPainter.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

InkButton::InkButton(QWidget *parent)
    : QAbstractButton(parent)
{
    // No colour is stored per step: paintEvent reads m_hover.value() each time, so a repaint is
    // all a step needs.
    connect(&m_hover, &Animation::stepped, this, [this] { update(); });
    // StrongFocus lets both Tab and a click give the button the focus, which focusInEvent then
    // sorts into keyboard-given or not.
    setFocusPolicy(Qt::StrongFocus);
    // A fixed policy keeps layouts at sizeHint, which follows the look's label, padding or
    // fixedSize.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    FocusRing::watch();
}

// Delegating first means the animation connection and the focus and hover settings exist before
// the text and look are applied.
InkButton::InkButton(const QString &text, const InkLook &look, QWidget *parent)
    : InkButton(parent)
{
    setText(text);
    setLook(look);
}

void InkButton::setLook(const InkLook &look)
{
    m_look = look;
    // sizeHint depends on the look's font, symbol, padding and fixedSize, so the layout must ask
    // again.
    updateGeometry();
    update();
}

void InkButton::setName(const QString &name)
{
    // Each new name is an event a reader must take: only a changed one.
    if (accessibleName() != name)
        setAccessibleName(name);
    // The tool tip is set on every call, even when the accessible name was already equal.
    setToolTip(name);
}

void InkButton::setSubject(const QString &subject)
{
    if (accessibleDescription() == subject)
        return;
    setAccessibleDescription(subject);
    // What stands under the pointer is looked at again as it paints.
    update();
}

QColor InkButton::foregroundNow() const
{
    // Mixed by the current fade value: the rest colour at 0, the hover colour at 1, a blend in
    // between.
    return Motion::mix(m_look.foreground.resolve(), m_look.foregroundHover.resolve(), m_hover.value());
}

QColor InkButton::fillNow() const
{
    return Motion::mix(m_look.fill.resolve(), m_look.fillHover.resolve(), m_hover.value());
}

QColor InkButton::strokeNow() const
{
    return Motion::mix(m_look.stroke.resolve(), m_look.strokeHover.resolve(), m_hover.value());
}

// The side of the square the symbol fills, or 0 with no symbol; 0 also drops the symbol's spacing
// from labelSize and paintLabel.
double InkButton::symbolSide() const
{
    if (!m_look.symbol)
        return 0;
    // A symbolSize of 0 falls back to the font's pixel size.
    const double size = m_look.symbolSize > 0 ? m_look.symbolSize : Kiv::pixelSize(m_look.font);
    return SymbolPainter::size(size).width();
}

QSizeF InkButton::labelSize() const
{
    const QFontMetricsF metrics(m_look.font);
    const double side = symbolSide();
    const double textWidth = text().isEmpty() ? 0 : metrics.horizontalAdvance(text());
    // The gap counts only when both parts are present: a 16 px symbol, spacing 6 and a 40 px text
    // give 62; the symbol alone gives 16.
    const double gap = side > 0 && textWidth > 0 ? m_look.spacing : 0;
    // An empty text adds no line height, so a symbol-only label is exactly the symbol's side tall,
    // and an empty label is 0 × 0.
    const double height = std::max(text().isEmpty() ? 0 : Kiv::lineHeight(m_look.font), side);
    return {side + gap + textWidth, height};
}

QSize InkButton::sizeHint() const
{
    // A valid fixed size wins outright: the padding is ignored, and paintEvent then centres the
    // label in the whole frame.
    if (m_look.fixedSize.isValid())
        return m_look.fixedSize.toSize();
    const QSizeF label = labelSize();
    const QMarginsF &p = m_look.padding;
    // Rounded up so a fractional label never gets clipped: 61.3 + 16 + 16 = 93.3 becomes 94.
    return QSize(int(std::ceil(label.width() + p.left() + p.right())),
                 int(std::ceil(label.height() + p.top() + p.bottom())));
}

QSize InkButton::minimumSizeHint() const
{
    // Equal to sizeHint, so a layout never squeezes the button below its natural size.
    return sizeHint();
}

QString InkButton::shownText(const QFontMetricsF &metrics, double room) const
{
    // The half-pixel tolerance keeps a text that is too wide by rounding alone from being elided:
    // an advance of 80.4 in a room of 80 is drawn whole.
    return metrics.horizontalAdvance(text()) <= room + 0.5 ? text() : metrics.elidedText(text(), Qt::ElideRight, room);
}

void InkButton::paintLabel(QPainter &painter, const QRectF &rect, const QColor &colour)
{
    const QSizeF natural = labelSize();
    const double side = symbolSide();
    // The label starts at its centred left edge; when it is wider than rect it starts at rect's
    // left edge, and the text is elided further on.
    double x = rect.center().x() - std::min(natural.width(), rect.width()) / 2;
    // A trailing symbol needs a text to follow; a symbol alone is always drawn in the leading
    // position.
    const bool after = m_look.symbolAfterText && !text().isEmpty();
    if (side > 0 && !after) {
        SymbolPainter::paint(painter, QRectF(x, rect.center().y() - side / 2, side, side), *m_look.symbol, colour,
                             m_look.symbolWeight);
        x += side + (text().isEmpty() ? 0 : m_look.spacing);
    }
    if (text().isEmpty())
        return;
    const QFontMetricsF metrics(m_look.font);
    // A trailing symbol keeps its room; the text gives way to it.
    const double trail = side > 0 && after ? side + m_look.spacing : 0;
    // For example, with rect.right() at 100, x at 20, side 16 and spacing 6, the text gets 58 px.
    const double room = rect.right() - x - trail;
    const QString shown = shownText(metrics, room);
    painter.setFont(m_look.font);
    painter.setPen(colour);
    // The baseline is chosen so the text line is centred on rect's middle, the same line the
    // symbols centre on.
    const double baseline = Kiv::baselineFor(m_look.font, rect.center().y());
    painter.drawText(QPointF(x, baseline), shown);
    if (trail > 0) {
        // The trailing symbol follows the text as drawn, possibly elided, so it sits right after
        // the ellipsis rather than at the natural width.
        const double at = x + metrics.horizontalAdvance(shown) + m_look.spacing;
        SymbolPainter::paint(painter, QRectF(at, rect.center().y() - side / 2, side, side), *m_look.symbol, colour,
                             m_look.symbolWeight);
    }
}

void InkButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // A disabled button draws at 40 %; this factor multiplies every opacity set below.
    const double enabled = isEnabled() ? 1.0 : 0.4;
    const QRectF frame = QRectF(rect());
    const double sw = m_look.strokeWidth;
    // The outline's pen is centred on the path, so insetting by half its width keeps the whole
    // stroke inside the widget.
    const QRectF shapeRect = frame.adjusted(sw / 2, sw / 2, -sw / 2, -sw / 2);

    QPainterPath shape;
    switch (m_look.shape) {
    case InkLook::Shape::none:
        break;
    case InkLook::Shape::capsule: {
        // A radius of half the height gives fully round ends whatever the width.
        const double r = shapeRect.height() / 2;
        shape.addRoundedRect(shapeRect, r, r);
        break;
    }
    case InkLook::Shape::circle: {
        // The circle takes the shorter side and is centred, so a wide frame still gets a true
        // circle.
        const double d = std::min(shapeRect.width(), shapeRect.height());
        shape.addEllipse(QRectF(shapeRect.center().x() - d / 2, shapeRect.center().y() - d / 2, d, d));
        break;
    }
    case InkLook::Shape::rounded:
        shape.addRoundedRect(shapeRect, m_look.cornerRadius, m_look.cornerRadius);
        break;
    }

    // Drawing order: the fill at the enabled opacity, then the label at enabled × the faded label
    // opacity, then the outline back at enabled opacity, lying over the label.
    painter.setOpacity(enabled);
    if (!shape.isEmpty()) {
        const QColor fill = fillNow();
        if (fill.alpha() > 0)
            painter.fillPath(shape, fill);
    }
    painter.setOpacity(enabled * Motion::mix(m_look.opacity, m_look.opacityHover, m_hover.value()));
    QRectF content = frame;
    // With a fixed size the label is centred in the whole frame, matching sizeHint's disregard of
    // padding.
    if (!m_look.fixedSize.isValid())
        content = frame.marginsRemoved(m_look.padding);
    paintLabel(painter, content, foregroundNow());
    painter.setOpacity(enabled);
    if (!shape.isEmpty()) {
        const QColor stroke = strokeNow();
        if (stroke.alpha() > 0)
            painter.strokePath(shape, QPen(stroke, sw));
    }
    // The ring needs both a focus that came from the keyboard and a focus still held.
    if (m_keyboardFocus && hasFocus()) {
        // On a dark fill (a lit chip, a main action on indigo) an indigo
        // ring would vanish into the fill: a paper ring inside its edge. On a
        // pale fill (a card of raised paper, a tinted pill) a paper ring would
        // vanish instead: the indigo ring, at full strength over any fill.
        const QColor fill = shape.isEmpty() ? QColor(Qt::transparent) : fillNow();
        // For example, a paper lightness of 0.95 against a fill at 0.4 differs by 0.55, so a fill
        // of alpha ≥ 0.5 gets the paper ring inset 2.5 px. A pale fill, or one under half opaque,
        // gets the indigo ring at 1 px.
        const bool onFill = fill.alphaF() >= 0.5 && std::abs(fill.lightnessF() - Kiv::paper().lightnessF()) > 0.25;
        // Any visible fill, however faint, takes the indigo ring at full strength; with no fill it
        // is drawn at 0.6.
        const bool filled = fill.alphaF() > 0;
        QPainterPath ring;
        const double inset = onFill ? 2.5 : 1.0;
        const QRectF r = frame.adjusted(inset, inset, -inset, -inset);
        // Round shapes get a ring that follows the half height; every other shape uses 4 px,
        // whatever its cornerRadius.
        const double radius =
            m_look.shape == InkLook::Shape::capsule || m_look.shape == InkLook::Shape::circle ? r.height() / 2 : 4.0;
        ring.addRoundedRect(r, radius, radius);
        painter.strokePath(ring, QPen(onFill ? Kiv::paper(0.9) : Kiv::indigo(filled ? 1.0 : 0.6), 1.5));
    }
}

void InkButton::setHovering(bool hovering)
{
    // A repeated enter or leave for the same state does not restart the fade.
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    // The fade aims at 1 for hovered and 0 for rest, over the look's hoverMs with an ease-out
    // curve.
    m_hover.startTo(this, hovering ? 1.0 : 0.0, m_look.hoverMs, Motion::easeOut());
}

void InkButton::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    // A disabled button never starts hovering, while leaving always clears the hover.
    if (isEnabled())
        setHovering(true);
}

void InkButton::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    setHovering(false);
}

void InkButton::keyPressEvent(QKeyEvent *event)
{
    // A focus that fell here after a click elsewhere does not make the
    // next Space or Return press this button.
    const bool press = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (press && m_focusFell) {
        // An ignored key event goes on to the parent widget instead.
        event->ignore();
        return;
    }
    // Return and Enter without modifiers click at once, on the press, even while an auto-repeat or
    // other key is held. The event is accepted even when the button is disabled, so it stops here.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        if (isEnabled())
            click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void InkButton::focusInEvent(QFocusEvent *event)
{
    // Back from another window or a popup, the focus is as it was.
    const Qt::FocusReason reason = event->reason();
    // The ring flag is recomputed from this event, with the previous value handed in.
    m_keyboardFocus = FocusRing::shows(event, m_keyboardFocus);
    // On window activation or a closing popup, m_focusFell keeps its value; any other arrival sets
    // it from whether the user gave the focus.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        m_focusFell = !FocusRing::givenByUser(event);
    QAbstractButton::focusInEvent(event);
    update();
}

void InkButton::focusOutEvent(QFocusEvent *event)
{
    // The focus gone to another window or into a popup (a popover opened
    // from here) comes back as it was.
    const QWidget *popup = QApplication::activePopupWidget();
    // Unless the active popup is this button's own window, an open popup means the focus went into
    // it.
    const bool intoPopup = popup && popup != window();
    // Only a real loss of focus clears both flags, so after a window switch or a popup the ring
    // and the key guard return unchanged.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason && !intoPopup) {
        m_keyboardFocus = false;
        m_focusFell = false;
    }
    QAbstractButton::focusOutEvent(event);
    update();
}

void InkButton::changeEvent(QEvent *event)
{
    // Together with enterEvent's check, a disabled button never keeps its hover colours, even
    // while the pointer stays over it.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        setHovering(false);
    QAbstractButton::changeEvent(event);
}

bool InkButton::hitButton(const QPoint &pos) const
{
    // Without the circle option, the whole rectangle counts.
    if (!m_look.circleHitArea)
        return rect().contains(pos);
    const QPointF c = QRectF(rect()).center();
    const double r = std::min(width(), height()) / 2.0;
    // Half a pixel is added so the test uses the pixel's centre. In a 24 × 24 button (centre
    // 12,12, r 12), pixel (0,12) gives d = (−11.5, 0.5): 132.5 ≤ 144, so it is inside.
    const QPointF d = QPointF(pos) + QPointF(0.5, 0.5) - c;
    return d.x() * d.x() + d.y() * d.y() <= r * r;
}
