#pragma once

#include "core/TaskSource.h"
#include "model/PracticeShelf.h"
#include "stores/LocalTask.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

class DayNoteStore;
class DayTurn;
class PlansAndDeeds;
class SessionStore;
class TaskHub;
class TaskPlacement;

// What the practice shelf of the daily tab shows and does: the practices in
// their two groups, each card's today mark and tally (one Shelf value), and
// what a card does (act()) and the composer adds.
//
// It reads afresh at every call and keeps only one placement per practice,
// made when first asked for and shared by the card's day chips and month
// calendar. changed() tells of every change of what it shows: the hub's
// practices, the local tasks, the history (the tallies) and the day
// turning at midnight (the today marks).
class PracticeShelfModel : public QObject
{
    Q_OBJECT
public:
    // Begins a round with a practice.
    using Take = std::function<void(const TodoItem &)>;

    // All must outlive it.
    PracticeShelfModel(TaskHub &tasks, const SessionStore &store, PlansAndDeeds &plans, const DayNoteStore &days,
                       const DayTurn &day, Take take, QObject *parent = nullptr);

    // What one card shows: the practice, the live local task behind it (if
    // any), whether it shows the today mark and is done today, its tally and
    // the label of its move to the other group, and the tally as a reader
    // says it (in the interface's language, where the tally is kept in
    // Japanese on screen).
    struct Card
    {
        TodoItem item;
        std::optional<LocalTask> task;
        bool showsTodayMark = true;
        bool doneToday = false;
        QString tally;
        QString moveLabel;
        QString tallySaid;
    };
    // The shelf as it stands: the practices asked every day and those done
    // now and then, each in the hub's order.
    struct Shelf
    {
        QList<Card> everyDay;
        QList<Card> occasional;
        bool isEmpty() const { return everyDay.isEmpty() && occasional.isEmpty(); }
    };
    // Read afresh at every call.
    Shelf shelf() const;

    // Adds a practice from the composer; none for a blank title.
    std::optional<TodoItem> add(const QString &title, bool occasional);

    // What a card does to its practice: today marked done or no longer done,
    // a new name or note (the text), a move to the other group or back to
    // the task list, delete, and a round begun with it.
    enum class Act { toggleDone, rename, setNotes, move, backToTasks, remove, begin };
    void act(const TodoItem &practice, Act act, const QString &text = QString());

    // The placement of a practice that is a local task; none otherwise. The
    // same object for the same practice as long as the model lives.
    TaskPlacement *placement(const TodoItem &item);

signals:
    void changed();

private:
    // The live local task behind a practice, if any.
    std::optional<LocalTask> task(const TodoItem &item) const;

    TaskHub &m_tasks;
    const SessionStore &m_store;
    PlansAndDeeds &m_plans;
    const DayNoteStore &m_days;
    const DayTurn &m_day;
    Take m_take;
    QHash<QUuid, TaskPlacement *> m_placements;
};
