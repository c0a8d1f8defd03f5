/*
 * Builds the practice shelf's cards on demand from the hub's daily items, the local task store and
 * the session records, and sends each card's act to the hub or to the PracticeShelf helpers.
 * Nothing about the shelf is kept between calls: shelf() reads every source each time. The
 * constructor forwards each source's change signal, and the day turning, to changed() so views ask
 * again. Placements are the one kept state: one per local task id, made on first request and given
 * the latest task on each later one.
 */
#include "model/PracticeShelfModel.h"

#include "model/DayTurn.h"
#include "model/TaskPlacement.h"
#include "platform/time/Clock.h"
#include "sources/TaskHub.h"
#include "stores/LocalTaskStore.h"
#include "stores/SessionStore.h"

PracticeShelfModel::PracticeShelfModel(TaskHub &tasks, const SessionStore &store, PlansAndDeeds &plans,
                                       const DayNoteStore &days, const DayTurn &day, Take take, QObject *parent)
    : QObject(parent)
    , m_tasks(tasks)
    , m_store(store)
    , m_plans(plans)
    , m_days(days)
    , m_day(day)
    , m_take(std::move(take))
{
    // The hub's daily list, the local task store and the session history each alter what shelf()
    // returns, so any of them firing re-emits changed().
    connect(&tasks, &TaskHub::dailyItemsChanged, this, &PracticeShelfModel::changed);
    connect(&tasks.local(), &StoreBase::changed, this, &PracticeShelfModel::changed);
    connect(&store, &StoreBase::changed, this, &PracticeShelfModel::changed);
    // Each card's today mark is about the new day once the date turns.
    connect(&day, &DayTurn::turned, this, &PracticeShelfModel::changed);
}

std::optional<LocalTask> PracticeShelfModel::task(const TodoItem &item) const
{
    return PracticeShelf::taskOf(item, m_tasks.local());
}

PracticeShelfModel::Shelf PracticeShelfModel::shelf() const
{
    const LocalTaskStore &local = m_tasks.local();
    // Records, store and time are read once before building, so every card in one call sees the
    // same history and the same now when judging done today.
    const QList<SessionRecord> records = m_store.records();
    const QDateTime now = Clock::current().now();
    auto cards = [&](const QList<TodoItem> &items) {
        QList<Card> out;
        out.reserve(items.size());
        for (const TodoItem &item : items) {
            const std::optional<LocalTask> live = PracticeShelf::taskOf(item, local);
            // The last worked time feeds both tallies: the plain one and, through the second call
            // with true, the one kept as tallySaid.
            const std::optional<QDateTime> worked = PracticeShelf::lastWorked(item, live, records);
            out << Card{item,
                        live,
                        PracticeShelf::showsTodayMark(live),
                        PracticeShelf::isDoneToday(live, now),
                        PracticeShelf::tally(worked),
                        PracticeShelf::moveLabel(live),
                        PracticeShelf::tally(worked, true)};
        }
        return out;
    };
    // The hub's daily items are split into the every-day and occasional groups against the local
    // store; each group's cards keep the order the split gives.
    const PracticeShelf::Groups groups = PracticeShelf::groups(m_tasks.dailyItems(), local);
    return Shelf{cards(groups.everyDay), cards(groups.occasional)};
}

std::optional<TodoItem> PracticeShelfModel::add(const QString &title, bool occasional)
{
    return PracticeShelf::add(m_tasks, title, occasional);
}

void PracticeShelfModel::act(const TodoItem &practice, Act act, const QString &text)
{
    const TaskRef &ref = practice.ref;
    switch (act) {
    case Act::toggleDone:
        m_tasks.toggleDone(ref);
        return;
    case Act::rename:
        m_tasks.rename(ref, text);
        return;
    case Act::setNotes:
        m_tasks.setNotes(ref, text);
        return;
    case Act::move:
        // The target group is worked out from the practice's current local task, so a move goes to
        // the other group; with no local task the helper is handed an empty optional.
        PracticeShelf::setOccasional(m_tasks, ref, PracticeShelf::moveMakesOccasional(task(practice)));
        return;
    case Act::backToTasks:
        // Clears the daily flag on the task, which takes it off the shelf.
        PracticeShelf::setDaily(m_tasks, ref, false);
        return;
    case Act::remove:
        m_tasks.deleteTask(ref);
        return;
    case Act::begin:
        // Beginning a round is left to the callback given at construction.
        m_take(practice);
        return;
    }
}

TaskPlacement *PracticeShelfModel::placement(const TodoItem &item)
{
    const std::optional<LocalTask> local = task(item);
    // A practice with no live local task gets no placement; callers receive null.
    if (!local)
        return nullptr;
    // Indexing the hash by reference inserts a null slot on first lookup, so the branch below
    // either refreshes the existing placement with the current task or fills the slot with a new
    // one parented to the model.
    TaskPlacement *&placement = m_placements[local->id];
    if (placement)
        placement->setTask(*local);
    else
        placement = new TaskPlacement(m_plans, m_days, m_day, *local, this);
    return placement;
}
