/*
 * Shows the chooser's rows in a list view whose model items hold only an index into m_rows
 * (kRowRole); the Delegate sizes and paints every row from m_rows and m_notes. rebuild turns the
 * current TaskChooserList into those rows, replacing only the model items between the unchanged
 * rows at either end. Opening or closing the fold runs m_fold, which scales the undated rows'
 * heights and fades them, and a closing fold drops them once it stops. Rows are never left
 * selected: input chooses through activate, which flips the fold or emits chosen for a task. The
 * list's height follows its content, capped at m_maxHeight.
 */
#include "views/timer/TaskChooserView.h"

#include "core/Kiv.h"
#include "core/SpokenText.h"
#include "model/RunModel.h"
#include "platform/time/Clock.h"
#include "views/ink/Announcer.h"
#include "views/ink/FocusRing.h"
#include "views/ink/InkAccessible.h"
#include "views/ink/Motion.h"
#include "views/ink/UndatedFold.h"

#include <QFontMetricsF>
#include <QAccessible>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <algorithm>
#include <utility>
#include <cmath>

namespace {

// Holds a model item's index into m_rows; fillRow sets it to the item's own row after every
// rebuild.
constexpr int kRowRole = Qt::UserRole + 1;
// Each row's height includes this gap below it, except the last row's; the delegate leaves it
// undrawn.
constexpr double kGap = 2;     // between two rows
constexpr double kInset = 8;   // left and right inside a row
constexpr double kRowPad = 7;  // above and below a task row's label
constexpr double kLineGap = 2; // between the title and the note

QFont headerFont()
{
    return Kiv::font(10);
}
QFont titleFont()
{
    return Kiv::font(13, Kiv::Design::serif);
}
QFont noteFont()
{
    return Kiv::font(12);
}
QFont numberFont()
{
    return Kiv::font(11);
}

double markSide(TaskChooserView::Look look)
{
    // The picker draws a small dot, the rounds look a ring large enough to hold a position number.
    return look == TaskChooserView::Look::picker ? 4 : 20;
}

double markSpacing(TaskChooserView::Look look)
{
    return look == TaskChooserView::Look::picker ? 8 : 10;
}

} // namespace

class TaskChooserView::Delegate : public QStyledItemDelegate
{
public:
    explicit Delegate(TaskChooserView *view)
        : QStyledItemDelegate(view)
        , m_view(view)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const int row = index.data(kRowRole).toInt();
        // Width 1 because the list view stretches each row across its width; the height is
        // rowHeight rounded up, as contentHeight rounds it, so the list's height matches its rows.
        return QSize(1, int(std::ceil(m_view->rowHeight(row))));
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int i = index.data(kRowRole).toInt();
        // An item whose index is out of range draws nothing.
        if (i < 0 || i >= m_view->m_rows.size())
            return;
        const TaskChooserList::Row &row = m_view->m_rows.at(i);
        QRectF rect = QRectF(option.rect);
        painter->save();
        if (m_view->isUndated(i) && m_view->m_fold.isRunning()) {
            // An undated row while the fold moves: drawn whole, faded, and
            // cut to the share of its height it takes so far.
            painter->setClipRect(option.rect);
            painter->setOpacity(m_view->m_fold.value());
            rect.setHeight(m_view->fullRowHeight(i));
        }
        if (i + 1 < m_view->m_rows.size())
            rect.setBottom(rect.bottom() - kGap);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::TextAntialiasing);
        switch (row.kind) {
        case TaskChooserList::Row::Kind::header:
            paintHeader(*painter, rect, row);
            break;
        case TaskChooserList::Row::Kind::fold:
            UndatedFold::drawLabel(*painter, rect.adjusted(kInset, 0, -kInset, 0), row.fold, Kiv::inkSoft());
            break;
        case TaskChooserList::Row::Kind::task:
            paintTask(*painter, rect, row, m_view->m_notes.value(i), option.state & QStyle::State_MouseOver);
            break;
        }
        // The focus ring shows only while focus came by keyboard, and never on a header.
        if ((option.state & QStyle::State_HasFocus) && m_view->hasFocus() && m_view->m_keyboardFocus
            && row.kind != TaskChooserList::Row::Kind::header) {
            QPainterPath ring;
            ring.addRoundedRect(rect.adjusted(1, 1, -1, -1), 4, 4);
            painter->strokePath(ring, QPen(Kiv::indigo(0.6), 1.5));
        }
        painter->restore();
    }

    // Rows are chosen by the view, not checked by the toolkit's own hand:
    // a click on a rounds row (checkable to a reader) only chooses it.
    bool editorEvent(QEvent *, QAbstractItemModel *, const QStyleOptionViewItem &, const QModelIndex &) override
    {
        return false;
    }

private:
    void paintHeader(QPainter &painter, const QRectF &rect, const TaskChooserList::Row &row) const
    {
        const QFont font = headerFont();
        const double bottomPad = m_view->m_look == Look::picker ? 2 : 0;
        const double lineBottom = rect.bottom() - bottomPad;
        // The header's text sits at the bottom of its row, half a line above the bottom edge (2
        // higher in the picker), leaving the extra 6 from fullRowHeight above it.
        const double centreY = lineBottom - Kiv::lineHeight(font) / 2;
        painter.setFont(font);
        painter.setPen(Kiv::inkFaint());
        const QString text = QFontMetricsF(font).elidedText(row.header, Qt::ElideRight, rect.width() - 2 * kInset);
        painter.drawText(QPointF(rect.left() + kInset, Kiv::baselineFor(font, centreY)), text);
    }

    void paintTask(QPainter &painter, const QRectF &rect, const TaskChooserList::Row &row,
                   const std::optional<QString> &note, bool hovering) const
    {
        const Look look = m_view->m_look;
        if (look == Look::picker && hovering) {
            QPainterPath back;
            back.addRoundedRect(rect, 6, 6);
            painter.fillPath(back, Kiv::paper());
        }
        const double centreY = rect.center().y();
        const double side = markSide(look);
        // The mark sits inside the left inset, centred on the row's height.
        const QRectF mark(rect.left() + kInset, centreY - side / 2, side, side);
        if (look == Look::picker) {
            painter.setPen(Qt::NoPen);
            // A picker's dot turns vermilion for an overdue task.
            painter.setBrush(row.overdue ? Kiv::vermilion() : Kiv::indigo(0.55));
            painter.drawEllipse(mark);
        } else {
            // Without m_positions every rounds ring is empty; with it, a task that has a place is
            // drawn with an indigo ring and its number inside.
            const std::optional<int> place =
                m_view->m_positions ? m_view->m_positions(row.item.title) : std::optional<int>();
            const double line = 1.2;
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(place ? Kiv::indigo() : Kiv::inkGhost(), line));
            // Inset by half the pen width, so the stroke stays inside the mark's square.
            painter.drawEllipse(mark.adjusted(line / 2, line / 2, -line / 2, -line / 2));
            if (place) {
                const QFont font = numberFont();
                painter.setFont(font);
                painter.setPen(Kiv::indigo());
                const QString digits = QString::number(*place);
                const double w = QFontMetricsF(font).horizontalAdvance(digits);
                painter.drawText(QPointF(mark.center().x() - w / 2, Kiv::baselineFor(font, mark.center().y())), digits);
            }
        }

        const double left = mark.right() + markSpacing(look);
        // Clamped at zero, so a very narrow row elides to nothing rather than to a negative width.
        const double width = std::max(0.0, rect.right() - kInset - left);
        const QFont title = titleFont();
        const QFont noteF = noteFont();
        const double titleH = Kiv::lineHeight(title);
        const double noteH = note ? kLineGap + Kiv::lineHeight(noteF) : 0;
        // The title and the optional note are centred as one block on the row's centre; example: a
        // title 18 high and a note of 2 + 16 put the title's top 18 above the centre.
        const double top = centreY - (titleH + noteH) / 2;
        painter.setFont(title);
        painter.setPen(Kiv::ink());
        painter.drawText(QPointF(left, Kiv::baselineFor(title, top + titleH / 2)),
                         QFontMetricsF(title).elidedText(row.item.title, Qt::ElideRight, width));
        if (note) {
            painter.setFont(noteF);
            painter.setPen(row.overdue ? Kiv::vermilion(0.9) : Kiv::inkFaint());
            const double noteCentre = top + titleH + kLineGap + Kiv::lineHeight(noteF) / 2;
            painter.drawText(QPointF(left, Kiv::baselineFor(noteF, noteCentre)),
                             QFontMetricsF(noteF).elidedText(*note, Qt::ElideRight, width));
        }
    }

    TaskChooserView *m_view;
};

TaskChooserView::TaskChooserView(RunModel &run, const ViewContext &context, Look look, double maxHeight,
                                 QWidget *parent)
    : QListView(parent)
    , m_run(run)
    , m_look(look)
    , m_maxHeight(maxHeight)
    , m_model(new QStandardItemModel(this))
{
    connect(&m_fold, &Animation::stepped, this, &TaskChooserView::foldStepped);
    setModel(m_model);
    setItemDelegate(new Delegate(this));
    setFrameShape(QFrame::NoFrame);
    // Nothing stays selected: the user's clicks and keys choose a row
    // (activate) without selecting it, and a row selected from outside
    // (a screen reader's action on the row, "Toggle", or its selection
    // interface) is chosen as a click would choose it.
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A snapshot never shows a scroll bar.
    setVerticalScrollBarPolicy(context.snapshot ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setProperty("ownFocusRing", true); // the current row shows the focus
    viewport()->setAttribute(Qt::WA_Hover);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    const QMargins pad = padding();
    setViewportMargins(pad);
    // Fixed vertically: its height comes from sizeHint, which follows the rows.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractItemView::clicked, this, &TaskChooserView::activate);
    // Only the first selected index counts; clearing the selection re-enters this slot with
    // nothing selected, which the empty check ends.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this](const QItemSelection &selected) {
        const QModelIndexList picked = selected.indexes();
        if (picked.isEmpty())
            return;
        const QModelIndex index = picked.first();
        selectionModel()->clearSelection();
        setCurrentIndex(index);
        activate(index);
    });
}

QItemSelectionModel::SelectionFlags TaskChooserView::selectionCommand(const QModelIndex &, const QEvent *) const
{
    // Mouse and keys never change the selection; activate does the choosing.
    return QItemSelectionModel::NoUpdate;
}

QMargins TaskChooserView::padding() const
{
    // The picker has no room above its rows; the rounds look pads all four sides.
    return m_look == Look::picker ? QMargins(6, 0, 6, 6) : QMargins(10, 8, 10, 8);
}

void TaskChooserView::setList(const TaskChooserList &list)
{
    m_list = list;
    rebuild();
}

void TaskChooserView::followRun(QWidget *empty)
{
    m_empty = empty;
    connect(&m_run, &RunModel::changed, this, &TaskChooserView::refreshFromRun);
    refreshFromRun();
}

void TaskChooserView::refreshFromRun()
{
    const TaskChooserList lists = TaskChooserList::of(m_run);
    // The first call always fills the list; later ones skip an unchanged list, so a run change
    // that leaves the choices alone rebuilds nothing.
    if (m_followed && lists == m_list)
        return;
    m_followed = true;
    // The empty-state widget, when given, shows exactly while the list is hidden.
    if (m_empty)
        m_empty->setVisible(lists.isEmpty());
    setVisible(!lists.isEmpty());
    setList(lists);
    emit listChanged();
}

void TaskChooserView::setPositions(std::function<std::optional<int>(const QString &)> positions)
{
    m_positions = std::move(positions);
    // Only repaints: the readers' check states follow the new positions when refreshMarks runs.
    viewport()->update();
}

void TaskChooserView::refreshMarks()
{
    viewport()->update();
    // A row chosen or unchosen is checked or unchecked, and a reader is
    // told so of each row that changed.
    for (int i = 0; i < m_rows.size(); ++i) {
        // Only the rounds look has checkable task rows.
        if (m_rows.at(i).kind != TaskChooserList::Row::Kind::task || m_look != Look::rounds)
            continue;
        QStandardItem *item = m_model->item(i);
        const Qt::CheckState now = isChosen(m_rows.at(i)) ? Qt::Checked : Qt::Unchecked;
        // Unchanged rows are skipped, so a reader hears only about rows whose state flipped.
        if (!item || item->data(Qt::CheckStateRole).toInt() == now)
            continue;
        item->setData(now, Qt::CheckStateRole);
        if (QAccessible::isActive()) {
            QAccessible::State checked;
            checked.checked = true;
            QAccessibleStateChangeEvent event(this, checked);
            event.setChild(i);
            QAccessible::updateAccessibility(&event);
        }
    }
}

bool TaskChooserView::isChosen(const TaskChooserList::Row &row) const
{
    // Without a positions function no row is chosen.
    return m_positions && m_positions(row.item.title).has_value();
}

void TaskChooserView::rebuild()
{
    const QDateTime now = Clock::current().now();
    // While the fold closes its rows stay, shrinking, until they are gone.
    const bool listsUndated = m_showsUndated || m_fold.isRunning();
    QList<TaskChooserList::Row> rows = m_list.rows(listsUndated, now);
    m_undatedFirst = -1;
    m_undatedCount = 0;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].kind != TaskChooserList::Row::Kind::fold)
            continue;
        // rows() was asked for the open fold while it closes, so the fold row's label is reset to
        // the fold's real state.
        rows[i].fold = UndatedFoldRow::of(int(m_list.folded.size()), m_showsUndated);
        if (listsUndated) {
            // The undated rows follow the fold row directly.
            m_undatedFirst = i + 1;
            m_undatedCount = int(m_list.folded.size());
        }
    }
    QList<std::optional<QString>> notes;
    notes.reserve(rows.size());
    for (const TaskChooserList::Row &row : rows)
        notes << (row.kind == TaskChooserList::Row::Kind::task ? m_run.pickerNote(row.item) : std::nullopt);
    // Remembered so that a current row lost in the change is replaced by the row at the same
    // place.
    const int current = currentIndex().row();
    const QList<TaskChooserList::Row> old = std::exchange(m_rows, rows);
    m_notes = notes;
    // The rows the lists keep at either end stay the same items, and only
    // those between come and go (the undated ones as the fold flips): a
    // reader keeps the row it is at, never sees it go and come again.
    qsizetype head = 0;
    // Counts the rows kept at the head, then at the tail without overlapping the head; example:
    // old header, a, fold, u1, u2, header2, d against new header, a, fold, header2, d gives head 3
    // and tail 2, so two items are removed at 3 and none inserted.
    while (head < old.size() && head < m_rows.size() && sameRow(old.at(head), m_rows.at(head)))
        ++head;
    qsizetype tail = 0;
    while (tail < old.size() - head && tail < m_rows.size() - head
           && sameRow(old.at(old.size() - 1 - tail), m_rows.at(m_rows.size() - 1 - tail)))
        ++tail;
    if (old.size() - head - tail > 0)
        m_model->removeRows(int(head), int(old.size() - head - tail));
    for (qsizetype i = head; i < m_rows.size() - tail; ++i)
        m_model->insertRow(int(i), new QStandardItem);
    // Every item is refilled, since its index, flags and names may have shifted even where the
    // item was kept.
    for (int i = 0; i < m_rows.size(); ++i)
        fillRow(i);
    if (!currentIndex().isValid() && current >= 0 && !m_rows.isEmpty())
        setCurrentIndex(m_model->index(std::min(current, int(m_rows.size()) - 1), 0));
    updateGeometry();
}

bool TaskChooserView::sameRow(const TaskChooserList::Row &a, const TaskChooserList::Row &b)
{
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case TaskChooserList::Row::Kind::header:
        return a.header == b.header;
    case TaskChooserList::Row::Kind::task:
        // Tasks are matched by ref alone, so a task whose note or due date changed keeps its item.
        return a.item.ref == b.item.ref;
    case TaskChooserList::Row::Kind::fold:
        // There is at most one fold row, so any two fold rows count as the same.
        return true;
    }
    return false;
}

void TaskChooserView::fillRow(int i)
{
    const TaskChooserList::Row &row = m_rows.at(i);
    QStandardItem *item = m_model->item(i);
    item->setData(i, kRowRole);
    QString name;
    switch (row.kind) {
    case TaskChooserList::Row::Kind::header:
        name = row.header;
        // Headers get no flags, so they are neither enabled nor selectable.
        item->setFlags(Qt::NoItemFlags);
        break;
    case TaskChooserList::Row::Kind::fold:
        name = row.fold.accessibleName;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        break;
    case TaskChooserList::Row::Kind::task:
        name = row.item.title;
        if (m_notes.at(i))
            name += QStringLiteral(", ") + *m_notes.at(i);
        // The rounds' rows are a reader's check boxes: checked while
        // chosen.
        if (m_look == Look::rounds) {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setData(isChosen(row) ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        } else {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        }
        break;
    }
    // The reader's text goes through spokenForm; the tool tip keeps the written name.
    item->setData(spokenForm(name), Qt::AccessibleTextRole);
    item->setData(name, Qt::ToolTipRole);
}

void TaskChooserView::activate(const QModelIndex &index)
{
    // An invalid index reads as 0 here, so its validity is checked along with the range.
    const int i = index.data(kRowRole).toInt();
    if (!index.isValid() || i < 0 || i >= m_rows.size())
        return;
    // A copy, because the fold case rebuilds m_rows.
    const TaskChooserList::Row row = m_rows.at(i);
    switch (row.kind) {
    case TaskChooserList::Row::Kind::header:
        break;
    case TaskChooserList::Row::Kind::fold:
        m_showsUndated = !m_showsUndated;
        // Set going first, so the rows of a closing fold stay while it moves.
        m_fold.startTo(viewport(), m_showsUndated ? 1 : 0, UndatedFold::kMotionMs, Motion::easeOut());
        rebuild();
        // The fold row keeps its index, since only the rows after it come and go.
        setCurrentIndex(m_model->index(i, 0));
        // The row stays under the keyboard, renamed for what it does now;
        // a reader (who is not told a row's new name) hears it.
        if (hasFocus())
            Announcer::of(this)->announce(m_rows.at(i).fold.accessibleName);
        break;
    case TaskChooserList::Row::Kind::task:
        emit chosen(row.item);
        break;
    }
}

void TaskChooserView::focusInEvent(QFocusEvent *event)
{
    // FocusRing::shows decides from the event whether this focus is the keyboard's; the ring is
    // drawn only then.
    m_keyboardFocus = FocusRing::shows(event, m_keyboardFocus);
    QListView::focusInEvent(event);
    // The keyboard comes to a row, the first that can be chosen where none
    // was current yet, never to the list alone. A reader is told the row
    // once the list's own focus has been told (after this event), or it
    // would hear the list and no row of it.
    if (!currentIndex().isValid() && event->reason() != Qt::MouseFocusReason)
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows.at(i).kind != TaskChooserList::Row::Kind::header) {
                // NoUpdate makes the row current without selecting it, so no activation fires.
                selectionModel()->setCurrentIndex(m_model->index(i, 0), QItemSelectionModel::NoUpdate);
                break;
            }
    InkAccessible::tellCurrentItem(this);
}

void TaskChooserView::mousePressEvent(QMouseEvent *event)
{
    // A click hides the focus ring until a key is pressed.
    m_keyboardFocus = false;
    QListView::mousePressEvent(event);
}

void TaskChooserView::keyPressEvent(QKeyEvent *event)
{
    if (!m_keyboardFocus) {
        m_keyboardFocus = true;
        viewport()->update();
    }
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Space, Return and Enter choose the current row; with none current they fall through to
        // QListView.
        if (currentIndex().isValid()) {
            activate(currentIndex());
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QListView::keyPressEvent(event);
}

void TaskChooserView::foldStepped()
{
    // Only when a closing fold stops are the undated rows removed; while it moves, they stay and
    // shrink.
    if (!m_fold.isRunning() && !m_showsUndated) {
        rebuild(); // closed: the undated rows go
        return;
    }
    // doItemsLayout makes the view ask the delegate for the row heights again, and updateGeometry
    // passes the new content height on to the layout.
    doItemsLayout();
    viewport()->update();
    updateGeometry();
}

void TaskChooserView::setMaxHeight(double height)
{
    // An unchanged height causes no relayout.
    if (height == m_maxHeight)
        return;
    m_maxHeight = height;
    updateGeometry();
}

double TaskChooserView::rowHeight(int i) const
{
    const double full = fullRowHeight(i);
    // Example: an undated row 40 high with the fold at 0.25 takes 10.
    return isUndated(i) && m_fold.isRunning() ? full * m_fold.value() : full;
}

double TaskChooserView::fullRowHeight(int i) const
{
    if (i < 0 || i >= m_rows.size())
        return 0;
    const TaskChooserList::Row &row = m_rows.at(i);
    double h = 0;
    switch (row.kind) {
    case TaskChooserList::Row::Kind::header:
        // A header is 6 above its line, plus 2 below it in the picker.
        h = 6 + Kiv::lineHeight(headerFont()) + (m_look == Look::picker ? 2 : 0);
        break;
    case TaskChooserList::Row::Kind::fold:
        h = 2 * UndatedFold::kPadding + UndatedFold::labelSizeOf(row.fold).height();
        break;
    case TaskChooserList::Row::Kind::task: {
        double text = Kiv::lineHeight(titleFont());
        if (m_notes.value(i))
            text += kLineGap + Kiv::lineHeight(noteFont());
        // Example: in the rounds look, a title 18 high without a note gives 14 + max(20, 18) = 34,
        // then 36 with kGap unless it is the last row.
        h = 2 * kRowPad + std::max(markSide(m_look), text);
        break;
    }
    }
    return h + (i + 1 < m_rows.size() ? kGap : 0);
}

double TaskChooserView::contentHeight() const
{
    double sum = 0;
    for (int i = 0; i < m_rows.size(); ++i)
        sum += std::ceil(rowHeight(i));
    return sum;
}

QSize TaskChooserView::sizeHint() const
{
    const QMargins pad = padding();
    const double content = contentHeight() + pad.top() + pad.bottom();
    // Width 200 is only a hint; the height is the content plus padding, capped at m_maxHeight,
    // beyond which the list scrolls.
    return QSize(200, int(std::ceil(std::min(content, m_maxHeight))));
}

QSize TaskChooserView::minimumSizeHint() const
{
    // Width 0 lets the layout narrow it freely; the height is never less than its hint.
    return QSize(0, sizeHint().height());
}

std::optional<QString> TaskChooserView::noteOf(int row) const
{
    // QList::value gives no note for a row out of range.
    return m_notes.value(row);
}

QRect TaskChooserView::rowRect(int row) const
{
    return visualRect(m_model->index(row, 0));
}

int TaskChooserView::rowOf(const QString &title) const
{
    // The first task row with that title, or -1 when there is none.
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).kind == TaskChooserList::Row::Kind::task && m_rows.at(i).item.title == title)
            return i;
    return -1;
}

int TaskChooserView::foldRow() const
{
    // -1 when there is no fold row, which happens when no undated tasks stand behind it.
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).kind == TaskChooserList::Row::Kind::fold)
            return i;
    return -1;
}
