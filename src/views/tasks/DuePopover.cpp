/*
 * Builds the due-day popover for one task row: a month grid that only records a picked day, and
 * two buttons that write to the row's model and close. Clicking a day updates m_picked and the
 * grid's mark and emits pickedChanged, but leaves the model alone. Only the done button, Return on
 * a day, or the none button write to the model, and each sets m_decided before closing, so a plain
 * dismissal can be told apart.
 */
#include "views/tasks/DuePopover.h"

#include "core/Kiv.h"
#include "core/L.h"
#include "platform/time/Clock.h"
#include "model/TaskRowModel.h"
#include "stores/DayMath.h"
#include "views/ink/InkButton.h"
#include "views/ink/TextBlock.h"
#include "views/tasks/MonthGrid.h"
#include "model/PlaceDay.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>

DuePopover::DuePopover(QWidget *anchor, TaskRowModel &model)
    : TodoPopover(anchor, QStringLiteral("tasks.row.duePopover"))
    , m_picked(model.item().due.value_or(PlaceDay::day(0, Clock::current().now())))
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(heading(L(QStringLiteral("いつまでに"))));
    // The month grid of the placement calendar, in the interface language:
    // a click chooses the day, Return on a day chooses it and is done.
    m_calendar = new MonthGrid(QStringLiteral("tasks.row.dueCalendar"));
    m_calendar->setObjectName(QStringLiteral("tasks.row.dueCalendar"));
    m_calendar->setAccessibleName(L(QStringLiteral("期限")));
    m_calendar->setToday(DayMath::dateIn(Clock::current().now()));
    m_calendar->setMonth(DayMath::dateIn(m_picked));
    m_calendar->setMarked({DayMath::dateIn(m_picked)});
    connect(m_calendar, &MonthGrid::dayClicked, this, [this](const QDate &day) {
        m_picked = PlaceDay::of(day.startOfDay());
        m_calendar->setMarked({day});
        emit pickedChanged(m_picked);
    });
    layout->addWidget(m_calendar);

    auto *buttons = new QHBoxLayout;
    const QFont font = Kiv::font(13, Kiv::Design::serif);
    auto *none = new InkButton(L(QStringLiteral("日を決めない")),
                               InkLook::plain(font, {Kiv::Colour::inkSoft}, {Kiv::Colour::ink}));
    none->setObjectName(QStringLiteral("tasks.row.dueNone"));
    auto *done =
        new InkButton(L(QStringLiteral("決める")), InkLook::plain(font, {Kiv::Colour::indigo}, {Kiv::Colour::indigo}));
    done->setObjectName(QStringLiteral("tasks.row.dueDone"));
    buttons->addWidget(none);
    buttons->addStretch(1);
    buttons->addWidget(done);
    layout->addLayout(buttons);
    // Guarded pointer: if the model is destroyed while the popover is open, the write is skipped
    // and the button only closes it.
    QPointer<TaskRowModel> to(&model);
    connect(none, &InkButton::clicked, this, [this, to] {
        m_decided = true;
        if (to)
            to->setDue(std::nullopt);
        close();
    });
    const auto pick = [this, to] {
        m_decided = true;
        if (to)
            to->setDue(PlaceDay::of(m_picked));
        close();
    };
    connect(done, &InkButton::clicked, this, pick);
    // Return on a day of the month picks it, as the default button would.
    connect(m_calendar, &MonthGrid::dayActivated, this, pick);

    QWidget *box = padded(column, std::nullopt);
    box->setMinimumWidth(int(std::round(260 * Kiv::scale())));
    setContent(box);
}

void DuePopover::openForTyping()
{
    open(Qt::BottomEdge);
    // cellOf gives nullptr when the picked day lies outside the month shown; the focus then stays
    // where open left it.
    if (InkButton *day = m_calendar->cellOf(DayMath::dateIn(m_picked)))
        day->setFocus(Qt::PopupFocusReason);
}
