/*
 * Paints one timeline entry in a single pass: a colour bar, a title cut to one line, and a meta
 * line that wraps rather than being cut. metaLinesAt breaks the meta text for a width and caches
 * the result. heightForWidth counts those lines, and resizeEvent keeps that height in
 * m_laidOutHeight and calls updateGeometry, so sizeHint reports it to the layout. The two focus
 * handlers decide, through FocusRing, whether paintEvent draws the indigo ring.
 */
#include "views/day/DayItem.h"

#include "core/LineBreaker.h"
#include "views/ink/FocusRing.h"
#include "views/ink/InkAccessible.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
// Width of the colour bar and of the gap after it. metaLinesAt subtracts both from the width, so
// the lines break exactly where paintEvent starts the text.
constexpr double kBar = 3;
constexpr double kGap = 8;
} // namespace

DayItem::DayItem(Kiv::Colour colour, const QString &title, const QString &meta, bool dimmed, QWidget *parent)
    : QWidget(parent)
    , m_colour(colour)
    , m_title(title)
    , m_meta(meta)
    , m_dimmed(dimmed)
    , m_titleFont(Kiv::font(13, Kiv::Design::serif))
    , m_metaFont(Kiv::font(10))
{
    // The layout gives the fixed height that sizeHint reports; resizeEvent raises it when the meta
    // line wraps.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Read as its title and meta line; an item that acts says it is a
    // button. (Given before the name: naming it makes its interface.)
    InkAccessible::setStaticText(this);
    setAccessibleName(title);
    setAccessibleDescription(meta);
}

void DayItem::makeReachable()
{
    setFocusPolicy(Qt::StrongFocus);
    // An item of the day, reached to be read: not a label that takes the
    // focus.
    InkAccessible::setRole(this, QAccessible::ListItem);
}

QSize DayItem::sizeHint() const
{
    // The one-line height is the title line, a 1 pt gap and one meta line. m_laidOutHeight starts
    // at -1, so this value is used until a resize finds a larger one.
    const double h = Kiv::lineHeight(m_titleFont) + 1 + Kiv::lineHeight(m_metaFont);
    return QSize(160, std::max(int(std::ceil(h)), m_laidOutHeight));
}

QSize DayItem::minimumSizeHint() const
{
    // A small least width lets the layout narrow the item, where the meta line then wraps; the
    // height never goes below the full height.
    return QSize(40, sizeHint().height());
}

QStringList DayItem::metaLinesAt(int width) const
{
    // The cache is keyed by width. m_metaWidth starts at -1, so the first call always sets the
    // lines; both members are mutable so that const callers can fill them.
    if (width != m_metaWidth) {
        m_metaWidth = width;
        // Kept at 1 or more, so a width at or under kBar + kGap (11) still passes a positive width
        // to LineBreaker.
        const double w = std::max(1.0, width - kBar - kGap);
        // Most meta lines fit on one: set them without breaking.
        if (QFontMetricsF(m_metaFont).horizontalAdvance(m_meta) <= w)
            m_metaLines = QStringList{m_meta};
        else
            m_metaLines = LineBreaker::lines(m_meta, m_metaFont, w);
    }
    return m_metaLines;
}

int DayItem::heightForWidth(int width) const
{
    // At least one meta line is counted even when the list is empty. Example: with a title line of
    // 18 and a meta line of 14, two meta lines give 18 + 1 + 28 = 47.
    const double lines = double(std::max<qsizetype>(1, metaLinesAt(width).size()));
    return int(std::ceil(Kiv::lineHeight(m_titleFont) + 1 + lines * Kiv::lineHeight(m_metaFont)));
}

void DayItem::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A meta line that wraps at the new width asks for the height it needs.
    const int needed = heightForWidth(width());
    // Only on a change: updateGeometry makes the layout resize the item again, and the equal
    // height found then ends the cycle.
    if (needed != m_laidOutHeight) {
        m_laidOutHeight = needed;
        updateGeometry();
    }
}

void DayItem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Kiv::colour(m_colour));
    // The bar spans the whole height; a radius of 1.5, half its 3 pt width, rounds its ends fully.
    p.drawRoundedRect(QRectF(0, 0, kBar, height()), 1.5, 1.5);

    const double x = kBar + kGap;
    const double w = std::max(0.0, width() - x);
    const double titleLine = Kiv::lineHeight(m_titleFont);
    const double metaLine = Kiv::lineHeight(m_metaFont);
    p.setFont(m_titleFont);
    p.setPen(m_dimmed ? Kiv::inkFaint() : Kiv::ink());
    p.drawText(QPointF(x, Kiv::baselineFor(m_titleFont, titleLine / 2)),
               QFontMetricsF(m_titleFont).elidedText(m_title, Qt::ElideRight, w));
    p.setFont(m_metaFont);
    p.setPen(Kiv::colour(m_colour));
    // Meta lines start under the title line and its 1 pt gap, the same sum heightForWidth uses.
    double y = titleLine + 1;
    for (const QString &line : metaLinesAt(width())) {
        p.drawText(QPointF(x, Kiv::baselineFor(m_metaFont, y + metaLine / 2)), line);
        y += metaLine;
    }
    // The ring needs both keyboard arrival and focus still held, so a stale flag draws nothing.
    if (m_keyboardFocus && hasFocus()) {
        p.setPen(QPen(Kiv::indigo(0.6), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }
}

void DayItem::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // FocusRing::shows receives the event and the previous flag, and its answer decides whether
    // the ring is drawn.
    m_keyboardFocus = FocusRing::shows(event, m_keyboardFocus);
    update();
}

void DayItem::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    // Focus lost to another window or to a popup keeps the flag, so the ring is back when focus
    // returns. Any other reason clears it.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        m_keyboardFocus = false;
    update();
}
