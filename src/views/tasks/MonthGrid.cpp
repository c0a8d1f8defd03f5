/*
 * Lays out one month as a grid of reusable day buttons under a title and two month arrows, and
 * keeps their look in step with the earliest day, today and the marked days. The constructor makes
 * 31 day cells once. place() puts the cells the current month needs into grid slots and hides the
 * rest; refresh() restyles each shown cell and the back arrow, so every setter ends in one of the
 * two. Key presses on the cells go through eventFilter, which turns arrows into moveFocus and
 * Return into the pick signals.
 */
#include "views/tasks/MonthGrid.h"

#include "core/L.h"
#include "views/ink/InkButton.h"
#include "views/ink/SymbolPainter.h"
#include "views/ink/TextBlock.h"
#include "model/PlaceDay.h"
#include "model/PlaceMonth.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace {

// A day of the grid: its number on a filled indigo circle when marked, in a
// thin indigo ring when it is today, in ghost ink (and not clickable) when
// it cannot be picked.
class DayCell : public InkButton
{
public:
    // Cells share a column's width equally but keep the fixed height their sizeHint gives.
    DayCell()
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setMinimumWidth(10);
    }
    // Runs for every shown cell on each place and refresh, so it must give the same result when
    // repeated; with checks the cell is a checkable button whose checked state mirrors marked.
    void set(const QDate &day, bool marked, bool today, bool allowed, const QString &markedDescription = {},
             bool checks = false)
    {
        m_day = day;
        m_marked = marked;
        m_today = today;
        setText(QString::number(day.day()));
        setEnabled(allowed);
        setCheckable(checks);
        if (checks)
            setChecked(marked);
        // Named anew only when the name changes: every day is set on each
        // change of the grid, and a reader is told of every naming.
        const QString name = PlaceDay::monthDay(day.startOfDay());
        if (accessibleName() != name)
            setAccessibleName(name);
        const QString description = marked ? markedDescription : QString();
        if (accessibleDescription() != description)
            setAccessibleDescription(description);
        update();
    }
    QDate day() const { return m_day; }
    bool isMarked() const { return m_marked; }
    // Width is only a hint since the policy expands; the height grows with the scale, e.g. scale
    // 1.5 gives ceil(48) = 48.
    QSize sizeHint() const override { return QSize(32, int(std::ceil(32 * Kiv::scale()))); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double d = 30 * Kiv::scale();
        const QRectF circle(width() / 2.0 - d / 2, height() / 2.0 - d / 2, d, d);
        // Marked wins over today, so a marked today is filled with no ring; the ring is inset half
        // a pixel so the 1-pixel pen stays inside the circle's box.
        if (m_marked)
            painter.setBrush(Kiv::indigo()), painter.setPen(Qt::NoPen), painter.drawEllipse(circle);
        else if (m_today)
            painter.setBrush(Qt::NoBrush), painter.setPen(QPen(Kiv::indigo(), 1)),
                painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
        // Drawn one pixel outside the circle so it still shows around a filled marked day.
        if (showsFocusRing()) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(Kiv::indigo(0.6), 2));
            painter.drawEllipse(circle.adjusted(-1, -1, 1, 1));
        }
        const QFont font = Kiv::font(13);
        painter.setFont(font);
        // Paper on the filled circle, ghost for disabled days (those before the earliest), ink
        // otherwise.
        painter.setPen(m_marked ? Kiv::paper() : !isEnabled() ? Kiv::inkGhost() : Kiv::ink());
        const QFontMetricsF metrics(font);
        const QString text = QString::number(m_day.day());
        painter.drawText(
            QPointF(width() / 2.0 - metrics.horizontalAdvance(text) / 2, Kiv::baselineFor(font, height() / 2.0)), text);
    }

private:
    QDate m_day;
    bool m_marked = false;
    bool m_today = false;
};

// A month arrow: a chevron in soft ink, ghost ink while it cannot be used.
class MonthArrow : public InkButton
{
public:
    explicit MonthArrow(Symbol symbol)
        : m_symbol(symbol)
    {
        // Unlike the day cells, the arrows keep this size at every scale.
        setFixedSize(32, 28);
    }
    QSize sizeHint() const override { return QSize(32, 28); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QSizeF side = SymbolPainter::size(12 * Kiv::scale());
        const QRectF r(width() / 2.0 - side.width() / 2, height() / 2.0 - side.height() / 2, side.width(),
                       side.height());
        SymbolPainter::paint(painter, r, m_symbol, isEnabled() ? Kiv::inkSoft() : Kiv::inkGhost());
        if (showsFocusRing()) {
            painter.setPen(QPen(Kiv::indigo(0.6), 2));
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
        }
    }

private:
    Symbol m_symbol;
};

// An invalid date passes through unchanged, so callers can still test validity after normalising.
QDate firstOf(const QDate &day)
{
    return day.isValid() ? QDate(day.year(), day.month(), 1) : day;
}

} // namespace

// Starts on the month of QDate::currentDate() until a caller sets another.
MonthGrid::MonthGrid(const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_month(firstOf(QDate::currentDate()))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *monthRow = new QHBoxLayout;
    m_back = new MonthArrow(Symbol::chevronLeft);
    m_back->setObjectName(name + QStringLiteral(".back"));
    m_back->setName(L(QStringLiteral("前の月")));
    m_forward = new MonthArrow(Symbol::chevronRight);
    m_forward->setObjectName(name + QStringLiteral(".forward"));
    m_forward->setName(L(QStringLiteral("次の月")));
    m_title = TextBlock::label(QString(), Kiv::font(14, Kiv::Design::serif), {Kiv::Colour::ink});
    m_title->setObjectName(name + QStringLiteral(".month"));
    m_title->setAlignment(Qt::AlignCenter);
    monthRow->addWidget(m_back);
    monthRow->addWidget(m_title, 1);
    monthRow->addWidget(m_forward);
    column->addLayout(monthRow);
    connect(m_back, &InkButton::clicked, this, [this] { shift(-1); });
    connect(m_forward, &InkButton::clicked, this, [this] { shift(1); });

    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(2);
    m_grid->setVerticalSpacing(4);
    const QStringList weekdays = PlaceMonth::weekdays();
    // At most seven weekday labels fill row 0; day cells start at row 1.
    for (int i = 0; i < weekdays.size() && i < 7; ++i) {
        auto *label = TextBlock::label(weekdays[i], Kiv::font(10), {Kiv::Colour::inkFaint});
        label->setAlignment(Qt::AlignCenter);
        label->setObjectName(name + QStringLiteral(".weekday"));
        m_grid->addWidget(label, 0, i);
        m_grid->setColumnStretch(i, 1);
    }
    // Cells are made once and reused for every month; cellOf looks a day up at index day−1, so
    // place must hand them out in day order.
    for (int day = 1; day <= 31; ++day) {
        auto *cell = new DayCell;
        cell->setObjectName(name + QStringLiteral(".day%1").arg(day));
        cell->installEventFilter(this);
        connect(cell, &InkButton::clicked, this, [this, cell] { emit dayClicked(cell->day()); });
        m_cells << cell;
    }
    column->addLayout(m_grid);
    place();
}

void MonthGrid::setEarliest(std::optional<QDate> day)
{
    m_earliest = day;
    // Raising the earliest past the month shown moves the grid forward; setMonth then rebuilds and
    // refreshes, so refresh is called directly only otherwise.
    if (m_earliest && m_month < firstOf(*m_earliest))
        setMonth(*m_earliest);
    else
        refresh();
}

void MonthGrid::setToday(const QDate &today)
{
    m_today = today;
    refresh();
}

void MonthGrid::setMarked(const QList<QDate> &days)
{
    m_marked = days;
    refresh();
}

void MonthGrid::setMarkedDescription(const QString &text)
{
    m_markedDescription = text;
    refresh();
}

void MonthGrid::setMarksChecked(bool checks)
{
    m_marksChecked = checks;
    refresh();
}

void MonthGrid::setMonth(const QDate &day)
{
    QDate first = firstOf(day);
    // An invalid day is ignored and the month shown stays.
    if (!first.isValid())
        return;
    // Clamped to the earliest's month, so shift(-1) from there changes nothing and emits no
    // monthChanged.
    if (m_earliest && first < firstOf(*m_earliest))
        first = firstOf(*m_earliest);
    // The same month again rebuilds nothing and emits nothing, so listeners only hear real
    // changes.
    if (first == m_month)
        return;
    m_month = first;
    place();
    emit monthChanged(m_month);
}

void MonthGrid::shift(int n)
{
    setMonth(m_month.addMonths(n));
}

void MonthGrid::place()
{
    // Every cell leaves the layout first, since a day number stands at another row and column in
    // each month.
    for (InkButton *cell : m_cells)
        m_grid->removeWidget(cell);
    // One entry per grid slot, empty before the first day and after the last; slot i goes to row 1
    // + i/7, column i%7. Example: three empty slots before day 1 put it at slot 3 (row 1, column
    // 3) and day 10 at slot 12 (row 2, column 5).
    const QList<std::optional<QDate>> cells = PlaceMonth::cells(m_month.startOfDay());
    int dayIndex = 0;
    for (int i = 0; i < cells.size(); ++i) {
        if (!cells[i])
            continue;
        auto *cell = static_cast<DayCell *>(m_cells[dayIndex++]);
        // Reset to plain enabled days; the refresh below applies marks, today and the earliest.
        cell->set(*cells[i], false, false, true, {}, m_marksChecked);
        m_grid->addWidget(cell, 1 + i / 7, i % 7);
        cell->show();
    }
    // Leftover cells, e.g. 29 to 31 in a 28-day month, are hidden so refresh skips them.
    for (; dayIndex < m_cells.size(); ++dayIndex)
        m_cells[dayIndex]->hide();
    m_title->setText(PlaceMonth::title(m_month.startOfDay()));
    refresh();
}

void MonthGrid::refresh()
{
    for (InkButton *button : m_cells) {
        auto *cell = static_cast<DayCell *>(button);
        if (cell->isHidden())
            continue;
        const QDate day = cell->day();
        if (!day.isValid())
            continue;
        cell->set(day, m_marked.contains(day), day == m_today, !m_earliest || day >= *m_earliest, m_markedDescription,
                  m_marksChecked);
    }
    // Back is disabled on the earliest's month; forward has no limit.
    m_back->setEnabled(!m_earliest || m_month > firstOf(*m_earliest));
}

InkButton *MonthGrid::cellOf(const QDate &day) const
{
    if (day.year() != m_month.year() || day.month() != m_month.month())
        return nullptr;
    return m_cells.value(day.day() - 1);
}

QPoint MonthGrid::positionOf(const QDate &day) const
{
    InkButton *cell = cellOf(day);
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    const int index = cell ? m_grid->indexOf(cell) : -1;
    if (index < 0)
        return {-1, -1};
    m_grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    // One is taken off the row because row 0 holds the weekday labels.
    return {column, row - 1};
}

void MonthGrid::moveFocus(const QDate &from, int days)
{
    const QDate to = from.addDays(days);
    // Moves before the earliest are refused; crossing a month edge first shows the new month, e.g.
    // Right on the 31st shows the next month and focuses its 1st.
    if (!to.isValid() || (m_earliest && to < *m_earliest))
        return;
    setMonth(to);
    if (InkButton *cell = cellOf(to))
        cell->setFocus(Qt::TabFocusReason);
}

bool MonthGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *cell = dynamic_cast<DayCell *>(watched);
    if (!cell || !m_cells.contains(cell))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // Any modifier but the keypad one leaves the key to the cell's own handling.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Left:
        moveFocus(cell->day(), -1);
        return true;
    case Qt::Key_Right:
        moveFocus(cell->day(), 1);
        return true;
    case Qt::Key_Up:
        moveFocus(cell->day(), -7);
        return true;
    case Qt::Key_Down:
        moveFocus(cell->day(), 7);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With Return not picking, the press is only reported; either way the key is consumed.
        if (!m_returnPicks) {
            emit returnPressed();
            return true;
        }
        // A disabled day, before the earliest, swallows Return without picking.
        if (cell->isEnabled()) {
            const QDate day = cell->day();
            // dayClicked comes first so a listener updates its pick before dayActivated acts on
            // it.
            emit dayClicked(day);
            emit dayActivated(day);
        }
        return true;
    default:
        return false;
    }
}
