#pragma once

#include "model/CalendarChoices.h"

#include <QString>
#include <optional>

class RemindersTaskSource;

// What the reminders rows of the settings show: the block for the access,
// as the calendar rows tell it (refused, connected, or the way to ask),
// and the reminders' account folder to show in the file manager when the
// access is refused, the first that exists.
struct RemindersRows
{
    CalendarChoices::Access access = CalendarChoices::Access::notYet;
    std::optional<QString> folder;

    static RemindersRows of(const RemindersTaskSource &reminders);

    bool operator==(const RemindersRows &) const = default;
};
