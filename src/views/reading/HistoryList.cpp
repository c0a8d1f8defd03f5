/*
 * A list view over HistoryModel whose rows HistoryDelegate paints, with record actions sent to
 * HistoryPageModel. The constructor wires the model's signals so the pointer's hover is dropped
 * whenever rows change, and the keyboard's row, noted before a removal or reset, is placed again
 * afterwards. setHover merges the pointer's row with the keyboard's current row and hands the
 * result to the delegate. Outside still mode, pinnedHeader finds the top day's header and its
 * rectangle; paintEvent draws it over the rows and indexAt sends hits inside it to that header.
 */
#include "views/reading/HistoryList.h"

#include "views/ink/FocusRing.h"
#include "views/ink/InkAccessible.h"
#include "views/ink/MenuPlace.h"

#include "core/L.h"
#include "model/HistoryPageModel.h"
#include "views/reading/HistoryDelegate.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <algorithm>
#include <QPainter>
#include <QScrollBar>

HistoryList::HistoryList(HistoryModel *rows, HistoryPageModel *page, bool still, QWidget *parent)
    : QListView(parent)
    , m_rows(rows)
    , m_page(page)
    , m_delegate(new HistoryDelegate(this))
    , m_still(still)
{
    setObjectName(QStringLiteral("history.list"));
    setAccessibleName(L(QStringLiteral("記録")));
    setFrameShape(QFrame::NoFrame);
    setItemDelegate(m_delegate);
    setModel(rows);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A still list shows no scroll bar; an interactive one shows it only when the rows overflow.
    setVerticalScrollBarPolicy(still ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // With per-pixel scrolling, each arrow step moves 24 pixels.
    verticalScrollBar()->setSingleStep(24);
    // Rows are laid out in batches between events, so a long history never
    // holds the window up while it is (re)grouped.
    setLayoutMode(QListView::Batched);
    setBatchSize(2000);
    // Header and record rows differ in height (see contentHeight), so each row's size is asked for
    // separately.
    setUniformItemSizes(false);
    setMouseTracking(true);
    setFocusPolicy(still ? Qt::NoFocus : Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setContextMenuPolicy(Qt::DefaultContextMenu);

    // Without a page model the delegate's calendar access is never set here and nothing follows
    // its changes.
    if (m_page) {
        m_delegate->setAccess(m_page->calendarAccess());
        connect(m_page, &HistoryPageModel::calendarAccessChanged, this, [this] {
            m_delegate->setAccess(m_page->calendarAccess());
            viewport()->update();
        });
    }
    // Rows move under a still pointer when the history changes.
    auto forgetPointer = [this] { setHover(-1); };
    // Any change to the rows clears the hover, since the pointer's row number may now name another
    // row.
    connect(rows, &QAbstractItemModel::rowsInserted, this, forgetPointer);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, forgetPointer);
    connect(rows, &QAbstractItemModel::modelReset, this, forgetPointer);
    // A row removed under the keyboard (a round removed by keys) leaves it
    // on the round that took its place, or the one before, and a reader
    // hears that round, not the list alone.
    auto remember = [this] { m_rowBefore = hasFocus() && currentIndex().isValid() ? currentIndex().row() : -1; };
    // These signals fire while the old rows still exist, so the row is read before it shifts; it
    // is -1 without focus or without a current row.
    connect(rows, &QAbstractItemModel::rowsAboutToBeRemoved, this, remember);
    connect(rows, &QAbstractItemModel::modelAboutToBeReset, this, remember);
    // This is connected after forgetPointer, so on rowsRemoved and modelReset it runs once the
    // hover has been cleared.
    auto standAgain = [this] {
        if (m_rowBefore >= 0 && hasFocus()) {
            standOnRound(m_rowBefore);
            InkAccessible::tellCurrentItem(this);
        }
        // Cleared each time, so a later change made without focus does not reuse a stale row.
        m_rowBefore = -1;
    };
    connect(rows, &QAbstractItemModel::rowsRemoved, this, standAgain);
    connect(rows, &QAbstractItemModel::modelReset, this, standAgain);
}

// Scans forward from near, clamped to the last row, for a row whose record() holds a value, then
// backward from just before near. Example, with rows 0 header, 1 record, 2 header, 3 header: near
// 2 finds nothing at rows 2 or 3, then the backward scan starts at row 1 and makes it current. If
// no row holds a record, the current index is left as it was.
void HistoryList::standOnRound(int near)
{
    const int count = model()->rowCount();
    for (int row = std::min(near, count - 1); row < count; ++row)
        if (m_rows->record(row)) {
            setCurrentIndex(model()->index(row, 0));
            return;
        }
    for (int row = std::min(near, count) - 1; row >= 0; --row)
        if (m_rows->record(row)) {
            setCurrentIndex(model()->index(row, 0));
            return;
        }
}

// Only the pointer's row; the row the delegate highlights may be the keyboard's instead.
int HistoryList::hoverRow() const
{
    return m_pointerRow;
}

int HistoryList::takePaintedRows()
{
    return m_delegate->takePainted();
}

// Sums fixed heights per row kind from the model instead of asking the layout, so the total holds
// before any batch is laid out. One header and three records give headerHeight() + 3 ×
// recordHeight().
int HistoryList::contentHeight() const
{
    int height = 0;
    for (int row = 0; row < m_rows->rowCount(); ++row)
        height += m_rows->kind(row) == HistoryModel::RowKind::dayHeader ? HistoryDelegate::headerHeight()
                                                                        : HistoryDelegate::recordHeight();
    return height;
}

void HistoryList::setHover(int row)
{
    // The pointer's row is kept even when it is -1, so focus and current-row changes can recompute
    // the shown row from it.
    m_pointerRow = row;
    // Without the pointer the keyboard's row stands in for it.
    int shown = row;
    if (shown < 0 && hasFocus() && currentIndex().isValid())
        shown = currentIndex().row();
    // No repaint when the delegate already shows this row.
    if (shown == m_delegate->hoverRow())
        return;
    m_delegate->setHoverRow(shown);
    viewport()->update();
}

int HistoryList::pinnedHeader(QRect *rect) const
{
    if (m_still || m_rows->rowCount() == 0)
        return -1;
    // The row under the viewport's top edge.
    const QModelIndex top = QListView::indexAt(QPoint(1, 0));
    if (!top.isValid())
        return -1;
    const int header = m_rows->headerRow(top.row());
    QRect r(0, 0, viewport()->width(), HistoryDelegate::headerHeight());
    // The next day's header pushes the pinned one up as it arrives.
    const int nextHeader = header + 1 + [&] {
        int n = 0;
        while (header + 1 + n < m_rows->rowCount() && m_rows->kind(header + 1 + n) == HistoryModel::RowKind::record)
            ++n;
        return n;
    }();
    if (nextHeader < m_rows->rowCount()) {
        const QRect next = visualRect(m_rows->index(nextHeader));
        // Example: a header height of 30 with the next header's top at 18 moves the pinned
        // rectangle to top -12.
        if (next.isValid() && next.top() < r.height())
            r.moveTop(next.top() - r.height());
    }
    if (rect)
        *rect = r;
    return header;
}

QModelIndex HistoryList::indexAt(const QPoint &point) const
{
    QRect pinned;
    const int header = pinnedHeader(&pinned);
    // The pinned header covers the rows drawn beneath it, so a point inside it resolves to that
    // header. The mouse handlers here go through this override.
    if (header >= 0 && pinned.contains(point))
        return m_rows->index(header);
    return QListView::indexAt(point);
}

void HistoryList::paintEvent(QPaintEvent *event)
{
    // The rows are painted first and the pinned header after, so the header lies over whatever row
    // scrolls under it.
    QListView::paintEvent(event);
    QRect pinned;
    const int header = pinnedHeader(&pinned);
    if (header < 0)
        return;
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QModelIndex index = m_rows->index(header);
    HistoryDelegate::paintHeader(painter, pinned, index.data(HistoryModel::DateTextRole).toString(),
                                 index.data(HistoryModel::TotalsTextRole).toString());
}

void HistoryList::mouseMoveEvent(QMouseEvent *event)
{
    QListView::mouseMoveEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    // Only record rows take the hover; headers, the pinned one included, clear it.
    setHover(index.isValid() && m_rows->kind(index.row()) == HistoryModel::RowKind::record ? index.row() : -1);
}

void HistoryList::leaveEvent(QEvent *event)
{
    QListView::leaveEvent(event);
    setHover(-1);
}

void HistoryList::focusInEvent(QFocusEvent *event)
{
    // The ring's state comes from FocusRing::shows, given this event and the previous state.
    m_keyboardFocus = FocusRing::shows(event, m_keyboardFocus);
    QListView::focusInEvent(event);
    // The keyboard stands on a row: the first round where none was current.
    if (!currentIndex().isValid() && event->reason() != Qt::MouseFocusReason)
        standOnRound(0);
    InkAccessible::tellCurrentItem(this);
}

void HistoryList::mousePressEvent(QMouseEvent *event)
{
    // A press hides the keyboard ring until the next key press.
    m_keyboardFocus = false;
    QListView::mousePressEvent(event);
}

void HistoryList::initViewItemOption(QStyleOptionViewItem *option) const
{
    QListView::initViewItemOption(option);
    // The delegate rings the current row where the keyboard is in use,
    // however the list took the focus (a window opened on it, not by Tab).
    if (m_keyboardFocus)
        option->state |= QStyle::State_KeyboardFocusChange;
    else
        option->state &= ~QStyle::State_KeyboardFocusChange;
}

void HistoryList::focusOutEvent(QFocusEvent *event)
{
    QListView::focusOutEvent(event);
    // Recomputes the shown row, since without focus the keyboard's row no longer stands in for the
    // pointer.
    setHover(m_pointerRow);
}

void HistoryList::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QListView::currentChanged(current, previous);
    setHover(m_pointerRow);
}

void HistoryList::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    const QModelIndex index = indexAt(point);
    // Exports only on a left release over a row whose delegate reports an export button, inside
    // that button's rectangle grown by 4 pixels on each side. For example, a 24 by 24 button takes
    // hits over 32 by 32. Every other release goes to the base class.
    if (event->button() == Qt::LeftButton && index.isValid()
        && m_delegate->calendarElement(index) == HistoryModel::CalendarElement::exportButton
        && HistoryDelegate::exportButtonRect(visualRect(index)).adjusted(-4, -4, 4, 4).contains(point)) {
        exportRow(index.row());
        event->accept();
        return;
    }
    QListView::mouseReleaseEvent(event);
}

void HistoryList::keyPressEvent(QKeyEvent *event)
{
    if (!m_keyboardFocus) {
        m_keyboardFocus = true;
        viewport()->update();
    }
    const QModelIndex current = currentIndex();
    // This check comes before the menu check, so Return on a row showing the export button exports
    // instead of opening the menu.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
        && current.isValid() && m_delegate->calendarElement(current) == HistoryModel::CalendarElement::exportButton) {
        exportRow(current.row());
        return;
    }
    // The menu key and Shift+F10 open the row's menu wherever the desktop
    // does not turn them into a context menu event itself; Return on a
    // round opens it too, the row's one action (a reader hears the menu).
    const bool returnKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (current.isValid()
        && (event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)
            || (returnKey && m_rows->record(current.row())))) {
        openMenu(current.row(), viewport()->mapToGlobal(visualRect(current).center()), true);
        return;
    }
    QListView::keyPressEvent(event);
}

void HistoryList::exportRow(int row)
{
    // No page model or a still list means no export; rows without a record are ignored.
    if (!m_page || m_still)
        return;
    if (const std::optional<SessionRecord> record = m_rows->record(row))
        m_page->exportToCalendar(*record);
}

void HistoryList::contextMenuEvent(QContextMenuEvent *event)
{
    QModelIndex index;
    // A keyboard request uses the current row's centre. A mouse request uses the row under the
    // pointer, found through the indexAt that is aware of the pinned header.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        index = currentIndex();
        if (index.isValid())
            openMenu(index.row(), viewport()->mapToGlobal(visualRect(index).center()), true);
    } else {
        index = indexAt(viewport()->mapFromGlobal(event->globalPos()));
        if (index.isValid())
            openMenu(index.row(), event->globalPos());
    }
    // Accepted even when no row was hit, so the event does not reach the parent.
    event->accept();
}

void HistoryList::openMenu(int row, const QPoint &globalPos, bool byKeys)
{
    if (m_still || !m_page)
        return;
    const std::optional<SessionRecord> record = m_rows->record(row);
    if (!record)
        return;
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("history.rowMenu"));
    // The menu deletes itself once closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *remove = menu->addAction(HistoryModel::removeActionText());
    remove->setObjectName(QStringLiteral("history.remove"));
    // The handler captures the record's id, not the row number, because rows may shift before it
    // runs.
    const QUuid id = record->id;
    // The rows change once the menu has closed, never under its own handler.
    connect(remove, &QAction::triggered, this, [this, id] {
        QMetaObject::invokeMethod(
            this, [this, id] { m_page->removeDeed(id); }, Qt::QueuedConnection);
    });
    menu->popup(MenuPlace::at(menu, globalPos, this));
    // Once shown, as the first Down would.
    if (byKeys)
        QMetaObject::invokeMethod(
            menu, [menu, remove] { menu->setActiveAction(remove); }, Qt::QueuedConnection);
}
