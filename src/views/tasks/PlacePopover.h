#pragma once

#include "stores/LocalTask.h"
#include "views/ink/ViewContext.h"
#include "views/tasks/TodoPopover.h"

#include <optional>

// The days a local task is placed on: the placement calendar, which writes
// through the model and asks to close when done. Empty for a task the local
// list does not hold.
class PlacePopover : public TodoPopover
{
    Q_OBJECT
public:
    PlacePopover(QWidget *anchor, const ViewContext &context, const std::optional<LocalTask> &task);
};
