#pragma once

#include "core/TaskSource.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The texts of a task row: the facts line under the name, the help of the
// name area, and what the row's buttons say.
namespace TodoRowText {

// The due as the row writes it: its month and day, never a time (a to-do
// due at 10:00 is due that day); empty without a due.
QString dueText(const TodoItem &item);
// List name, due day and the first placed day (from today on), joined by
// " ・ "; empty when there is none of them. A due date is always written as
// its month and day, a placed day as today, tomorrow or its month and day.
QString subtitle(const TodoItem &item, const QList<QDateTime> &placedDays, const QDateTime &now);
// What a click on the name offers, and the user's note under it.
QString helpText(const TodoItem &item);
// What a screen reader reads after the name: what the facts line shows, in
// words (the reminders list a task came from, its due day, the first day
// it is placed on), one to a line, then the help text.
QString readOut(const TodoItem &item, const QList<QDateTime> &placedDays, const QDateTime &now);
// The hover help of the note button: write a note, or edit the one there.
QString noteHelp(const TodoItem &item);
bool hasUserNote(const TodoItem &item);
bool isLocal(const TaskRef &ref);

} // namespace TodoRowText
