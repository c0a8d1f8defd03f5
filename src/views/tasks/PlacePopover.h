#pragma once

#include "views/tasks/TodoPopover.h"

class TaskPlacement;

// The days a local task is placed on: the placement calendar, which writes
// through the task's placement and asks to close when done. Empty without
// a placement (a task the local list does not hold).
class PlacePopover : public TodoPopover
{
    Q_OBJECT
public:
    PlacePopover(QWidget *anchor, TaskPlacement *placement);
};
