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
    connect(&list, &TaskListModel::changed, this, &TaskRowModel::changed);
}

TaskRowModel::~TaskRowModel() = default;

void TaskRowModel::set(const TodoItem &item, bool overdue)
{
    m_item = item;
    m_overdue = overdue;
    if (m_placement)
        if (const std::optional<LocalTask> task = localTask())
            m_placement->setTask(*task);
    emit changed();
}

bool TaskRowModel::isLocal() const
{
    return TodoRowText::isLocal(m_item.ref);
}

bool TaskRowModel::isSelected() const
{
    const std::optional<TodoItem> selected = m_tasks.selected();
    return selected && selected->ref == m_item.ref;
}

std::optional<LocalTask> TaskRowModel::localTask() const
{
    return m_plans.localTask(m_item.ref);
}

QList<QDateTime> TaskRowModel::placedDays() const
{
    const std::optional<LocalTask> task = localTask();
    if (!task)
        return {};
    return m_plans.placedDays(task->id, Clock::current().now());
}

TaskPlacement *TaskRowModel::placement()
{
    const std::optional<LocalTask> task = localTask();
    if (!task)
        return nullptr;
    if (!m_placement)
        m_placement = new TaskPlacement(m_plans, m_days, m_day, *task, this);
    else
        m_placement->setTask(*task);
    return m_placement;
}

QString TaskRowModel::subtitle() const
{
    return TodoRowText::subtitle(m_item, placedDays(), Clock::current().now());
}

QString TaskRowModel::helpText() const
{
    return TodoRowText::helpText(m_item);
}

QString TaskRowModel::readOut() const
{
    return TodoRowText::readOut(m_item, placedDays(), Clock::current().now());
}

QString TaskRowModel::noteHelp() const
{
    return TodoRowText::noteHelp(m_item);
}

bool TaskRowModel::hasNote() const
{
    return TodoRowText::hasUserNote(m_item);
}

QString TaskRowModel::sourceName() const
{
    if (TaskSource *source = m_tasks.source(m_item.ref))
        return source->displayName();
    return L(QStringLiteral("向こう"));
}

std::optional<QString> TaskRowModel::sourceFolder() const
{
    return m_tasks.reminderFolder(m_item.ref);
}

std::vector<DueChip> TaskRowModel::dueChips() const
{
    return DueChipLine::of(m_item.due, Clock::current().now());
}

bool TaskRowModel::isRenaming() const
{
    return m_list.renaming() == m_item.ref;
}

void TaskRowModel::beginRename()
{
    if (isLocal())
        m_list.setRenaming(m_item.ref);
}

void TaskRowModel::endRename(const QString &title)
{
    if (!isRenaming())
        return;
    // Out of the rename first: what follows the write sees none under way.
    m_list.setRenaming(std::nullopt);
    m_tasks.rename(m_item.ref, title);
}

void TaskRowModel::begin()
{
    const QString title = m_item.title;
    m_take(m_item);
    emit begun(L(QStringLiteral("「{0}」に向かいます。"), title));
}

void TaskRowModel::complete(std::function<void(const std::optional<QString> &said)> done)
{
    // Every call sends its own completion; a failure is told by the notice,
    // which outlives the row.
    const QString title = m_item.title;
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

bool TaskRowModel::canMove() const
{
    return m_list.canMove(m_item.ref);
}

bool TaskRowModel::moveOnto(const TaskRef &dragged)
{
    return m_list.reorder(dragged, m_item.ref);
}

bool TaskRowModel::canStep(int by) const
{
    return m_list.canStep(m_item.ref, by);
}

std::optional<QString> TaskRowModel::step(int by)
{
    return m_list.step(m_item.ref, by);
}
