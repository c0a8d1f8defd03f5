/*
 * Wraps the layout's items into lines across the given width, each line's items standing on its
 * bottom edge. lay() walks the items once, starting a new line where the next item would pass the
 * right edge. It either only measures the height used (heightForWidth) or also places every item
 * (setGeometry). sizeHint and minimumSize measure without lay: all items on one line, and the
 * widest item that cannot wrap.
 */
#include "views/ink/FlowLayout.h"

#include <QWidget>
#include <algorithm>

FlowLayout::FlowLayout(int spacing, QWidget *parent)
    : QLayout(parent)
{
    setSpacing(spacing);
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // takeAt gives null once the list is empty, which ends the loop; the layout deletes each item
    // it still holds.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

int FlowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    // An index out of range gives null, as QLayout expects when it walks its items.
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    // A rect of no height at the origin: lay only measures here, and the height of its lines and
    // margins is the answer.
    return lay(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::sizeHint() const
{
    // One line.
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        width += (width > 0 ? spacing() : 0) + hint.width();
        height = std::max(height, hint.height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

QSize FlowLayout::minimumSize() const
{
    // The widest item that cannot wrap, on a line of its own.
    QSize size;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        // An item that can wrap counts at its least width, since lay narrows it to the line; any
        // other keeps its hinted width, which lay never narrows.
        const int width = item->hasHeightForWidth() ? item->minimumSize().width() : item->sizeHint().width();
        size = size.expandedTo(QSize(width, item->minimumSize().height()));
    }
    return size.grownBy(contentsMargins());
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    lay(rect, true);
}

int FlowLayout::lay(const QRect &rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    struct Placed
    {
        QLayoutItem *item;
        QRect rect;
    };
    QList<Placed> line;
    int y = area.y();
    int x = area.x();
    int lineHeight = 0;
    // Puts the line's items on its bottom edge (and centred, where asked).
    const auto endLine = [&] {
        // The room the line's items take from the left edge: area x 10, last item's right 149
        // gives 140, so an area 200 wide shifts them by 30.
        const int used = line.isEmpty() ? 0 : line.last().rect.right() + 1 - area.x();
        const int shift = m_centred ? std::max(0, (area.width() - used) / 2) : 0;
        if (place)
            for (const Placed &p : line)
                p.item->setGeometry(p.rect.translated(shift, lineHeight - p.rect.height()));
        line.clear();
    };
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        QSize size = item->sizeHint();
        // A new line where this item would run past the right edge.
        if (x > area.x() && x + size.width() > area.right() + 1) {
            endLine();
            x = area.x();
            y += lineHeight + spacing();
            lineHeight = 0;
        }
        // Wider than the whole line: as wide as the line, as tall as it then needs.
        if (size.width() > area.width() && item->hasHeightForWidth()) {
            size.setWidth(std::max(area.width(), item->minimumSize().width()));
            size.setHeight(item->heightForWidth(size.width()));
        }
        line.append({item, QRect(QPoint(x, y), size)});
        x += size.width() + spacing();
        lineHeight = std::max(lineHeight, size.height());
    }
    endLine();
    // y already includes the top margin, so the height is the last line's bottom from the rect's
    // top, plus the bottom margin.
    return y + lineHeight - rect.y() + contentsMargins().bottom();
}
