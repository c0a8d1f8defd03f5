/*
 * Fills the anchored popover with the task's placement calendar, which closes it on request;
 * without a placement, it fills it with an empty widget.
 */
#include "views/tasks/PlacePopover.h"

#include "views/tasks/PlaceCalendar.h"

PlacePopover::PlacePopover(QWidget *anchor, TaskPlacement *placement)
    : TodoPopover(anchor, QStringLiteral("tasks.row.placePopover"))
{
    if (!placement) {
        setContent(new QWidget);
        return;
    }
    auto *calendar = new PlaceCalendar(*placement);
    connect(calendar, &PlaceCalendar::closeRequested, this, &Popover::close);
    setContent(padded(calendar, 300));
}
