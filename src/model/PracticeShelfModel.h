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

class AppModel;
class DayNoteStore;
class DayTurn;
class PlansAndDeeds;
class SessionStore;
class TaskHub;
class TaskPlacement;

// What the practice shelf of the daily tab shows and does: the practices in
// their two groups, each card's today mark and tally, and the operations of
// a card (done today, rename, notes, the moves between the groups and back
// to the task list, delete, begin a round with it) and of the composer.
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
    // The model's own (made on first use); none without a model.
    static PracticeShelfModel *of(AppModel *model);

    // The practices, in the hub's order.
    QList<TodoItem> items() const;
    PracticeShelf::Groups groups() const;

    // The live local task behind a practice, if any.
    std::optional<LocalTask> task(const TodoItem &item) const;
    // What a card shows of today and of the history.
    bool showsTodayMark(const TodoItem &item) const;
    bool isDoneToday(const TodoItem &item) const;
    QString tally(const TodoItem &item) const;

    // Adds a practice from the composer; none for a blank title.
    std::optional<TodoItem> add(const QString &title, bool occasional);
    // Marks today done, or no longer done.
    void toggleDone(const TaskRef &ref);
    void rename(const TaskRef &ref, const QString &title);
    void setNotes(const TaskRef &ref, const QString &userText);
    // Moves a practice to the other group, or back to the task list.
    void setOccasional(const TaskRef &ref, bool occasional);
    void backToTasks(const TaskRef &ref);
    void remove(const TaskRef &ref);
    // Begins a round with the practice.
    void take(const TodoItem &item);

    // The placement of a practice that is a local task; none otherwise. The
    // same object for the same practice as long as the model lives.
    TaskPlacement *placement(const TodoItem &item);

signals:
    void changed();

private:
    TaskHub &m_tasks;
    const SessionStore &m_store;
    PlansAndDeeds &m_plans;
    const DayNoteStore &m_days;
    const DayTurn &m_day;
    Take m_take;
    QHash<QUuid, TaskPlacement *> m_placements;
};
