#pragma once

#include <QDateTime>
#include <QString>
#include <libical/ical.h>

// Completing one occurrence of a repeating to-do, as the other programs that
// keep to-dos in calendar folders do it (todoman among them): the to-do
// stands at its current occurrence (its DTSTART, else its DUE). Completing
// it makes it that one occurrence, done and without its rules, and the
// series goes on as a new to-do (a new UID, in a file of its own) that
// stands at the next occurrence: its times moved there, its counts reduced
// by what was done, everything else it holds carried over. Every program
// that reads the folder then sees the done occurrence and the open next one,
// and no series is ever expanded into occurrences to read either.
namespace TodoSeries {

// Completes the current occurrence of the to-do `todo` in the calendar
// `cal`. Where the series has an occurrence after it, returns a new
// calendar holding the rest of the series under `nextUid` (owned by the
// caller) and turns `todo` into the done occurrence, moving the overrides of
// later occurrences to the new calendar. Where it has none (its count or end
// is reached), or where its occurrences cannot be told, `todo` is completed
// as it is, rules and all, and null is returned. Both are stamped with `now`.
icalcomponent *complete(icalcomponent *cal, icalcomponent *todo, const QString &nextUid, const QDateTime &completedAt,
                        const QDateTime &now);

} // namespace TodoSeries
