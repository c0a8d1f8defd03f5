#include "model/TaskRowModel.h"

#include "core/L.h"
#include "model/PlaceDay.h"
#include "model/PlansAndDeeds.h"
#include "model/TaskListModel.h"
#include "model/TaskPlacement.h"
#include "model/TodoRowText.h"
#include "platform/time/Clock.h"
#include "sources/TaskHub.h"

TaskRowModel::TaskRowModel(TaskListModel &list, TaskHub &tasks, PlansAndDeeds &plans, const DayNoteStore &days,
                           const DayTurn &day, Take take, Tell tell, QObject *parent)
    : QObject(parent)
    , m_list(list)
    , m_tasks(tasks)
    , m_plans(plans)
    , m_days(days)
    , m_day(day)
    , m_take(std::move(take))
    , m_tell(std::move(tell))
{
    // The row has no sources of its own; each refresh reaches it through the list's changed().
    connect(&list, &TaskListModel::changed, this, &TaskRowModel::changed);
}

TaskRowModel::~TaskRowModel() = default;

void TaskRowModel::set(const TodoItem &item, const TodoGroup &group)
{
    m_item = item;
    m_group = group;
    // Only an existing placement is updated; one is created later, when placement() is asked for.
    // If the item no longer resolves to a local task, the placement keeps the task it had.
    if (m_placement)
        if (const std::optional<LocalTask> task = m_plans.localTask(m_item.ref))
            m_placement->setTask(*task);
    emit changed();
}

TaskRowModel::Shown TaskRowModel::shown() const
{
    const QDateTime now = Clock::current().now();
    const std::optional<LocalTask> task = m_plans.localTask(m_item.ref);
    const QList<QDateTime> placed = task ? m_plans.placedDays(task->id, now) : QList<QDateTime>();
    const std::optional<TodoItem> selected = m_tasks.selected();
    TaskSource *source = m_tasks.source(m_item.ref);

    Shown shown;
    shown.overdue = m_group.rank == 0;
    shown.local = TodoRowText::isLocal(m_item.ref);
    shown.selected = selected && selected->ref == m_item.ref;
    // Compared with the list's single rename slot, so at most one row shows the rename.
    shown.renaming = m_list.renaming() == m_item.ref;
    shown.subtitle = TodoRowText::subtitle(m_item, placed, now);
    shown.helpText = TodoRowText::helpText(m_item);
    shown.readOut = TodoRowText::readOut(m_item, placed, now);
    // The current task's dot is read with the task, first.
    if (shown.selected)
        shown.readOut = L(QStringLiteral("いま選んでいるもの")) + QLatin1Char('\n') + shown.readOut;
    shown.noteHelp = TodoRowText::noteHelp(m_item);
    shown.hasNote = TodoRowText::hasUserNote(m_item);
    // Falls back to a fixed name when the hub knows no source for the reference.
    shown.sourceName = source ? source->displayName() : L(QStringLiteral("向こう"));
    shown.sourceFolder = m_tasks.reminderFolder(m_item.ref);
    shown.dueChips = DueChipLine::of(m_item.due, now);
    // A step goes to the neighbour's place, so none past either end.
    const std::optional<qsizetype> place = movablePlace();
    shown.canMove = place.has_value();
    shown.canStepUp = place && *place > 0;
    // For example, in a group of three, place 0 can only step down and place 2 only up. A task
    // alone in its group can be moved but cannot step.
    shown.canStepDown = place && *place + 1 < m_group.items.size();
    return shown;
}

TaskPlacement *TaskRowModel::placement()
{
    const std::optional<LocalTask> task = m_plans.localTask(m_item.ref);
    if (!task)
        return nullptr;
    // Created once with this row as its parent; later calls only refresh its task.
    if (!m_placement)
        m_placement = new TaskPlacement(m_plans, m_days, m_day, *task, this);
    else
        m_placement->setTask(*task);
    return m_placement;
}

void TaskRowModel::beginRename()
{
    if (TodoRowText::isLocal(m_item.ref))
        m_list.setRenaming(m_item.ref);
}

void TaskRowModel::endRename(const QString &title)
{
    // Only the row whose task is under rename may end it, so an end from any other row does
    // nothing.
    if (m_list.renaming() != m_item.ref)
        return;
    // Out of the rename first: what follows the write sees none under way.
    m_list.setRenaming(std::nullopt);
    m_tasks.rename(m_item.ref, title);
}

void TaskRowModel::begin()
{
    // The title is captured before m_take runs, so the announcement uses the name as it stood when
    // the task was taken.
    const QString title = m_item.title;
    m_take(m_item);
    emit begun(L(QStringLiteral("「{0}」に向かいます。"), title));
}

void TaskRowModel::complete(std::function<void(const std::optional<QString> &said)> done)
{
    // Every call sends its own completion; a failure is told by the notice,
    // which outlives the row.
    const QString title = m_item.title;
    // The callback captures copies of tell and the title, and not this, so it can run after the
    // row is gone.
    m_tasks.complete(m_item.ref, [tell = m_tell, title, done = std::move(done)](bool ok) {
        if (!ok)
            tell(L(QStringLiteral("完了にできませんでした。")));
        if (done)
            done(ok ? std::optional(L(QStringLiteral("「{0}」を完了にしました。"), title)) : std::nullopt);
    });
}

void TaskRowModel::setDue(const std::optional<QDateTime> &due)
{
    m_tasks.setDue(m_item.ref, due);
}

void TaskRowModel::setDueIn(int days)
{
    // PlaceDay::day turns the offset from now into a day: 0 is today and 1 is tomorrow.
    setDue(PlaceDay::day(days, Clock::current().now()));
}

void TaskRowModel::setNote(const QString &text)
{
    m_tasks.setNotes(m_item.ref, text);
}

void TaskRowModel::moveToPractice(bool occasional)
{
    m_tasks.moveToPractice(m_item.ref, occasional);
}

void TaskRowModel::setDown()
{
    m_tasks.setAside(m_item.ref);
}

void TaskRowModel::remove()
{
    m_tasks.deleteTask(m_item.ref);
}

std::optional<qsizetype> TaskRowModel::movablePlace() const
{
    // Checked first, so an outside task, or any task outside the no-date group, never moves even
    // when it stands in the group.
    if (!TodoGroups::canReorder(m_group.rank, m_item))
        return std::nullopt;
    // Only an open task of its group moves: a closed one standing in its
    // place is no longer among them.
    for (qsizetype i = 0; i < m_group.items.size(); ++i)
        if (m_group.items[i].ref == m_item.ref)
            return i;
    // The task is not in the snapshot: it has closed since set() and no longer stands among the
    // group's open tasks.
    return std::nullopt;
}

bool TaskRowModel::moveOnto(const TaskRef &dragged)
{
    if (!movablePlace())
        return false;
    // Computed from the snapshot set() last gave. A task dragged from another group is not found
    // there and yields none.
    const std::optional<QList<TaskRef>> order = TodoGroups::moved(m_group.items, dragged, m_item.ref);
    if (!order)
        return false;
    m_tasks.reorder(*order);
    return true;
}

std::optional<QString> TaskRowModel::step(int by)
{
    if (!movablePlace())
        return std::nullopt;
    const std::optional<QList<TaskRef>> order = TodoGroups::stepped(m_group.items, m_item.ref, by);
    if (!order)
        return std::nullopt;
    m_tasks.reorder(*order);
    // The new place is counted from 1; for example, stepping the third of five up reports place 2
    // of 5.
    return TodoGroups::placeText(int(order->indexOf(m_item.ref)) + 1, int(order->size()));
}
