#include "model/PracticeShelf.h"

#include "core/L.h"
#include "core/SpokenText.h"
#include "sources/TaskHub.h"
#include "stores/LocalTaskStore.h"

namespace PracticeShelf {

std::optional<QUuid> localId(const TaskRef &ref)
{
    // Only "local" references count, and an id that does not parse gives a null QUuid and is
    // refused.
    if (ref.source != QLatin1String("local"))
        return std::nullopt;
    const QUuid id = QUuid::fromString(ref.id);
    if (id.isNull())
        return std::nullopt;
    return id;
}

std::optional<LocalTask> taskOf(const TodoItem &item, const LocalTaskStore &store)
{
    if (const std::optional<QUuid> id = localId(item.ref))
        return store.task(*id);
    return std::nullopt;
}

Groups groups(const QList<TodoItem> &items, const LocalTaskStore &store)
{
    Groups out;
    for (const TodoItem &item : items) {
        const std::optional<LocalTask> task = taskOf(item, store);
        // A missing task falls into everyDay along with every task not flagged occasional.
        if (task && task->isOccasional)
            out.occasional << item;
        else
            out.everyDay << item;
    }
    return out;
}

bool showsTodayMark(const std::optional<LocalTask> &task)
{
    // Shown for anything not known to be occasional, a missing task included.
    return !task || !task->isOccasional;
}

bool isDoneToday(const std::optional<LocalTask> &task, const QDateTime &now)
{
    // Today's ProgressNote::dayString text is looked up among the done days as it stands; a
    // missing task is never done.
    return task && task->doneDays.contains(ProgressNote::dayString(now));
}

std::optional<QDateTime> lastWorked(const TodoItem &item, const std::optional<LocalTask> &task,
                                    const QList<SessionRecord> &records)
{
    std::optional<QDateTime> latest;
    for (const SessionRecord &r : records) {
        // Skips deleted records, non-focus rounds and rounds of another task or of none; only the
        // start counts.
        if (r.deletedAt || r.phase != Phase::focus || !r.taskRef || !(*r.taskRef == item.ref))
            continue;
        if (!latest || r.start > *latest)
            latest = r.start;
    }
    // The done day wins only when later: a round started 3/10 21:00 and a done day 3/12 give 3/12.
    if (task)
        if (const std::optional<QDateTime> done = LocalTaskStore::lastDoneDay(*task))
            if (!latest || *done > *latest)
                latest = done;
    return latest;
}

QString tally(const std::optional<QDateTime> &lastWorked, bool spoken)
{
    if (!lastWorked)
        return spoken ? spokenText(QStringLiteral("まだ手をつけていません")) : L("まだ手をつけていません");
    // Converted to local time before taking month and day, so the shown date follows the device's
    // zone.
    const QDate day = lastWorked->toLocalTime().date();
    const QString date = monthDay(day.month(), day.day());
    // spoken chooses spokenText over L for the same wording.
    return spoken ? spokenText(QStringLiteral("最後は{0}"), date) : L("最後は{0}", date);
}

bool moveMakesOccasional(const std::optional<LocalTask> &task)
{
    // A task not flagged occasional, or a missing one, moves to occasional; only an occasional
    // task moves back.
    return !(task && task->isOccasional);
}

QString moveLabel(const std::optional<LocalTask> &task)
{
    return moveMakesOccasional(task) ? L("折々に移す") : L("日々に移す");
}

QString composerExplanation(bool occasional, bool spoken)
{
    if (spoken)
        return occasional ? spokenText(QStringLiteral("毎日は問われません。やった日だけ跡が残ります。"))
                          : spokenText(QStringLiteral("毎日が問われます。今日のぶんとして数えます。"));
    return occasional ? L("毎日は問われません。やった日だけ跡が残ります。")
                      : L("毎日が問われます。今日のぶんとして数えます。");
}

std::optional<TodoItem> add(TaskHub &hub, const QString &title, bool occasional)
{
    // When the hub makes no item, nothing is flagged and nothing is given.
    std::optional<TodoItem> item = hub.add(title);
    if (!item)
        return std::nullopt;
    // Every added practice is made daily first; occasional is a further flag on top of it.
    setDaily(hub, item->ref, true);
    if (occasional)
        setOccasional(hub, item->ref, true);
    return item;
}

void setOccasional(TaskHub &hub, const TaskRef &ref, bool occasional)
{
    if (const std::optional<QUuid> id = localId(ref)) {
        // A reference that is not local changes nothing and does not reload the hub.
        hub.local().setOccasional(*id, occasional);
        hub.reload();
    }
}

void setDaily(TaskHub &hub, const TaskRef &ref, bool daily)
{
    if (const std::optional<QUuid> id = localId(ref)) {
        hub.local().setDaily(*id, daily);
        hub.reload();
    }
}

} // namespace PracticeShelf
