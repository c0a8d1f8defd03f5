#include "views/tasks/PlacePopover.h"

#include "views/tasks/PlaceCalendar.h"

PlacePopover::PlacePopover(QWidget *anchor, const ViewContext &context, const std::optional<LocalTask> &task)
    : TodoPopover(anchor, QStringLiteral("tasks.row.placePopover"))
{
    if (!task) {
        setContent(new QWidget);
        return;
    }
    auto *calendar = new PlaceCalendar(context, *task);
    connect(calendar, &PlaceCalendar::closeRequested, this, &Popover::close);
    setContent(padded(calendar, 300));
}
