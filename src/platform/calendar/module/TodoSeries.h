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

// The occurrence a repeating to-do stands at: the first from its start on
// (its DTSTART, else its DUE) that is neither excluded nor done or
// cancelled in an override of its own (as Thunderbird marks the
// occurrences it completes). Where that occurrence has an override (moved,
// renamed), the override is what the user sees of it.
struct Standing
{
    bool known = false;  // the to-do repeats and its occurrences can be told
    bool done = false;   // no occurrence is left to do
    bool atStart = true; // it is the series' own start
    qint64 wall = 0;     // its start, on the wall clock of the series' start
    icalcomponent *override = nullptr;
    QDateTime due; // its due, moved from the series' due as the start moved; invalid without one
    bool dueIsDate = false;
};
Standing standing(icalcomponent *cal, icalcomponent *todo);

// A new override for the occurrence the to-do stands at (not done), added
// to `cal`: the series' to-do for that one occurrence, its times moved there
// (owned by `cal`; null when the occurrence cannot be told).
icalcomponent *makeOverride(icalcomponent *cal, icalcomponent *todo, const Standing &at);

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
