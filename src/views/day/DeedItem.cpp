#include "views/day/DeedItem.h"

#include "core/L.h"
#include "core/SpokenText.h"
#include "views/day/DayItemTexts.h"
#include "views/ink/InkAccessible.h"

#include <QKeyEvent>
#include <QMouseEvent>

DeedItem::DeedItem(const DayDeed &deed, bool enabled, std::function<void()> open, QWidget *parent)
    : DayItem(Kiv::Colour::actual, deed.title, DayItemTexts::deed(deed), false, parent)
    , m_deed(deed)
    , m_enabled(enabled)
    , m_open(std::move(open))
{
    setObjectName(deed.fromCalendar ? QStringLiteral("day.calendarDeed") : QStringLiteral("day.deed"));
    if (enabled)
        InkAccessible::setRole(this, QAccessible::Button);
    // Named by the item already; named again only where it is said
    // otherwise than shown (a round's kept title, 味わう, said in the
    // interface's language): each name is an event a reader must take.
    if (const QString said = recordTitleSaid(deed.title); accessibleName() != said)
        setAccessibleName(said);
    if (enabled) {
        setToolTip(L(QStringLiteral("押すと、直す・消す")));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    } else {
        makeReachable();
    }
}

void DeedItem::press()
{
    if (m_enabled)
        m_open();
}

void DeedItem::mousePressEvent(QMouseEvent *event)
{
    if (m_enabled)
        event->accept();
    else
        DayItem::mousePressEvent(event);
}

void DeedItem::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_enabled && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        press();
    else
        DayItem::mouseReleaseEvent(event);
}

void DeedItem::keyPressEvent(QKeyEvent *event)
{
    if (m_enabled
        && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        press();
        return;
    }
    DayItem::keyPressEvent(event);
}
