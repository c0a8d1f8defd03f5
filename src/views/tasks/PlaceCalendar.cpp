/*
 * Builds the placement calendar: a heading with a count of placed days, a MonthGrid whose days
 * toggle the task's placement, a hint and a close button. Day clicks go straight to
 * TaskPlacement::toggle. The placement's changed signal and the grid's monthChanged both lead back
 * to refresh, which rereads the placed days and pushes the earliest day, today and the marks into
 * the grid. Return, on a day or on the widget itself, and the close button only emit
 * closeRequested; the host does the closing.
 */
#include "views/tasks/PlaceCalendar.h"

#include "core/L.h"
#include "model/TaskPlacement.h"
#include "platform/time/Clock.h"
#include "stores/DayMath.h"
#include "views/ink/InkButton.h"
#include "views/ink/TextBlock.h"
#include "views/tasks/MonthGrid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

PlaceCalendar::PlaceCalendar(TaskPlacement &placement, QWidget *parent)
    : QWidget(parent)
    , m_placement(placement)
{
    setObjectName(QStringLiteral("tasks.placeCalendar"));
    // The keyboard stands on its days and buttons, never on the paper
    // around them; Return on a day closes it (Space places or takes off).
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *heading = new QHBoxLayout;
    auto *title = TextBlock::label(L(QStringLiteral("どの日に置く")), Kiv::tracked(Kiv::font(12), 2.0, 0.24),
                                   {Kiv::Colour::inkSoft});
    m_count = TextBlock::label(QString(), Kiv::font(10), {Kiv::Colour::inkFaint});
    m_count->setObjectName(QStringLiteral("tasks.placeCalendar.count"));
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    heading->addWidget(title, 1);
    heading->addWidget(m_count);
    column->addLayout(heading);

    m_grid = new MonthGrid(QStringLiteral("tasks.placeCalendar"));
    m_grid->setMarkedDescription(L(QStringLiteral("置いています")));
    // Days act as check boxes, so the toggle is announced as a change of check.
    m_grid->setMarksChecked(true);
    m_grid->setMonth(DayMath::dateIn(Clock::current().now()));
    // Return on a day only emits returnPressed, wired to closeRequested, instead of placing it;
    // Space still toggles through dayClicked.
    m_grid->setReturnPicks(false);
    connect(m_grid, &MonthGrid::returnPressed, this, &PlaceCalendar::closeRequested);
    connect(m_grid, &MonthGrid::dayClicked, &m_placement, &TaskPlacement::toggle);
    connect(m_grid, &MonthGrid::monthChanged, this, &PlaceCalendar::refresh);
    column->addWidget(m_grid);

    auto *hint = new TextBlock(L(QStringLiteral("押すと置き、もう一度押すと外します。時刻は一日の頁で。")),
                               Kiv::font(10), {Kiv::Colour::inkFaint});
    hint->setBreaksByPhrase(true);
    column->addWidget(hint);

    auto *footer = new QHBoxLayout;
    footer->addStretch(1);
    auto *close =
        new InkButton(L(QStringLiteral("閉じる")),
                      InkLook::plain(Kiv::font(13, Kiv::Design::serif), {Kiv::Colour::indigo}, {Kiv::Colour::indigo}));
    close->setObjectName(QStringLiteral("tasks.placeCalendar.close"));
    connect(close, &InkButton::clicked, this, &PlaceCalendar::closeRequested);
    footer->addWidget(close);
    column->addLayout(footer);

    connect(&m_placement, &TaskPlacement::changed, this, &PlaceCalendar::refresh);
    refresh();
}

QDateTime PlaceCalendar::month() const
{
    return m_grid->month().startOfDay();
}

void PlaceCalendar::shift(int n)
{
    m_grid->shift(n);
}

void PlaceCalendar::refresh()
{
    const QList<QDate> placed = m_placement.placedDates();
    // Empty when nothing is placed, so the heading shows no zero count.
    m_count->setText(placed.isEmpty() ? QString() : L(QStringLiteral("{0}日に置いています"), placed.size()));
    const QDate today = DayMath::dateIn(Clock::current().now());
    // Never a month or a day before today's.
    m_grid->setEarliest(today);
    m_grid->setToday(today);
    m_grid->setMarked(placed);
    // The keyboard comes on to a day, not to the calendar around the days
    // (a reader heard nothing there, and the arrows moved nothing): the
    // first day placed from today on in the month shown, else today.
    QDate entry = today;
    // Example: placed on the 3rd and 20th of the month shown, with today the 10th, the entry is
    // the 20th; with nothing placed from today on in that month it is today, which has no cell
    // when another month is shown.
    for (const QDate &day : placed)
        if (day >= today && m_grid->cellOf(day)) {
            entry = day;
            break;
        }
    // The flag moves from the old entry to the new one, so at most one cell carries it.
    if (m_entry)
        m_entry->setProperty("pageFocus", false);
    m_entry = m_grid->cellOf(entry);
    if (m_entry)
        m_entry->setProperty("pageFocus", true);
}

InkButton *PlaceCalendar::cellOf(const QDate &day) const
{
    return m_grid->cellOf(day);
}

QPoint PlaceCalendar::positionOf(const QDate &day) const
{
    return m_grid->positionOf(day);
}

void PlaceCalendar::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit closeRequested();
        return;
    }
    // Return on a day is already taken by the grid's filter; here Return anywhere else in the
    // calendar also closes it, and other keys go to QWidget.
    QWidget::keyPressEvent(event);
}
