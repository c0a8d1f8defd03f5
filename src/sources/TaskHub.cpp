/*
 * Builds the program's task list from the local source and the reminders source and routes edits
 * to them. reload() sorts local rows together with m_externalItems, the mirrored reminders, and
 * drops a selection whose task is no longer listed. refresh() re-reads reminder access and, unless
 * the mode is off, lets fetchFrom() ask each authorized outside source in turn, collecting rows in
 * one shared list; adopt mode hands them to the local store, mirror mode keeps them as external
 * rows. Task edits go to the reference's own source first and then, when write-back applies, to
 * the reminder a local task came from; local-only edits go through editLocal(), which reloads.
 */
#include "sources/TaskHub.h"

#include "platform/time/Clock.h"
#include "platform/calendar/IcalFolderStore.h"
#include "platform/files/Preferences.h"
#include "sources/LocalTaskSource.h"
#include "sources/RemindersTaskSource.h"
#include "sources/TodoOrder.h"
#include "stores/LocalTaskStore.h"

namespace {

const QString kModeKey = QStringLiteral("externalTaskMode");
const QString kWriteBackKey = QStringLiteral("writeBackToExternal");

bool sameRef(const std::optional<TodoItem> &item, const TaskRef &ref)
{
    return item && item->ref == ref;
}

} // namespace

TaskHub::TaskHub(LocalTaskStore *local, Preferences *settings, CalendarStore *calendars, QObject *parent)
    : QObject(parent)
    , m_settings(settings ? settings : &Preferences::standard())
{
    // Without a given store the hub owns one built from its preferences; the reminders source is
    // built on whichever store is used.
    if (!calendars) {
        m_ownedCalendars = std::make_unique<IcalFolderStore>(m_settings);
        calendars = m_ownedCalendars.get();
    }
    m_reminders = std::make_unique<RemindersTaskSource>(*calendars);
    if (!local) {
        m_ownedLocal = std::make_unique<LocalTaskStore>();
        local = m_ownedLocal.get();
    }
    m_local = local;
    m_localSource = std::make_unique<LocalTaskSource>(*m_local);
    // With the hub as the context object, the connection ends when the hub is destroyed.
    connect(calendars, &CalendarStore::changed, this, [this] { refresh(); });
    // Only local tasks are listed after construction; reminders arrive with the first refresh or
    // calendar change.
    reload();
}

TaskHub::~TaskHub() = default;

TaskHub::ExternalMode TaskHub::externalMode() const
{
    // A missing key reads as an empty string and so falls through to adopt.
    const QString mode = m_settings->string(kModeKey).value_or(QString());
    if (mode == QLatin1String("off"))
        return ExternalMode::off;
    if (mode == QLatin1String("mirror"))
        return ExternalMode::mirror;
    return ExternalMode::adopt;
}

bool TaskHub::writesBack() const
{
    // A missing key means write-back is on.
    return m_settings->boolean(kWriteBackKey).value_or(true);
}

QList<TaskSource *> TaskHub::sources() const
{
    // Local first, reminders second: fetchFrom() asks outside sources in this order and skips the
    // local one.
    return {m_localSource.get(), m_reminders.get()};
}

TaskSource *TaskHub::source(const TaskRef &ref) const
{
    for (TaskSource *s : sources()) {
        if (s->sourceID() == ref.source)
            return s;
    }
    return nullptr;
}

std::optional<QString> TaskHub::reminderFolder(const TaskRef &ref) const
{
    if (ref.source != RemindersTaskSource::kSourceID)
        return std::nullopt;
    // The reference's own list id wins; an empty one falls back to looking the reminder up in the
    // store.
    if (ref.listID && !ref.listID->isEmpty())
        return ref.listID;
    const std::optional<Reminder> reminder = m_reminders->store().reminder(ref.id);
    if (!reminder || reminder->listId.isEmpty())
        return std::nullopt;
    return reminder->listId;
}

// Nothing when write-back is off, the reference is not local, the local task is unknown or has no
// origin, or the origin's source is missing or lacks access.
std::optional<TaskRef> TaskHub::origin(const TaskRef &ref) const
{
    if (!writesBack())
        return std::nullopt;
    const std::optional<QUuid> id = LocalTaskSource::localId(ref);
    if (!id)
        return std::nullopt;
    const std::optional<LocalTask> task = m_local->task(*id);
    if (!task || !task->origin)
        return std::nullopt;
    const TaskSource *target = source(*task->origin);
    if (!target || !target->isAuthorized())
        return std::nullopt;
    return task->origin;
}

// ---- observed state ---------------------------------------------------------

void TaskHub::setItems(const QList<TodoItem> &items)
{
    // These setters store and signal only on a real change, so an unchanged reload emits nothing.
    if (items == m_items)
        return;
    m_items = items;
    emit itemsChanged();
}

void TaskHub::setDailyItems(const QList<TodoItem> &items)
{
    if (items == m_dailyItems)
        return;
    m_dailyItems = items;
    emit dailyItemsChanged();
}

void TaskHub::setLoading(bool loading)
{
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

void TaskHub::setSelected(const std::optional<TodoItem> &item)
{
    if (item == m_selected)
        return;
    m_selected = item;
    emit selectedChanged();
}

void TaskHub::clearSelectedIf(const TaskRef &ref)
{
    if (sameRef(m_selected, ref))
        setSelected(std::nullopt);
}

// ---- reading ----------------------------------------------------------------

void TaskHub::reload()
{
    setItems(TodoOrder::sorted(m_localSource->items() + m_externalItems, Clock::current().now()));
    setDailyItems(m_localSource->dailyItems());
    // The selection keeps its own values while its task is still listed.
    if (m_selected) {
        const bool listed = std::any_of(m_items.cbegin(), m_items.cend(),
                                        [&](const TodoItem &item) { return item.ref == m_selected->ref; });
        if (!listed)
            setSelected(std::nullopt);
    }
}

void TaskHub::refresh(std::function<void()> done)
{
    // Access changes outside the program too (a sync tool makes the account
    // folder, its permissions change): read it again, a few file lookups.
    m_reminders->setAuthorization(m_reminders->store().authorization());
    const ExternalMode mode = externalMode();
    // Off mode drops mirrored rows and reloads only when some were present; done still runs.
    if (mode == ExternalMode::off) {
        if (!m_externalItems.isEmpty()) {
            m_externalItems.clear();
            reload();
        }
        if (done)
            done();
        return;
    }
    // isLoading stays true for the whole chain of fetches.
    setLoading(true);
    // The rows are shared by every callback of the chain, so each source appends to the same list.
    auto rows = std::make_shared<QList<TodoItem>>();
    QPointer<TaskHub> self(this);
    fetchFrom(0, rows, [self, rows, mode, done = std::move(done)] {
        // If the hub was destroyed during the fetch, the rows are dropped and done is not called.
        if (!self)
            return;
        self->setLoading(false);
        // The mode captured at the start decides, even if the preference changed meanwhile.
        if (mode == ExternalMode::adopt) {
            const QList<LocalTask> created = self->m_local->adopt(*rows, Clock::current().now());
            // In adopt mode reminders reach the list only through the local store; adopted is
            // emitted only when tasks were created.
            self->m_externalItems.clear();
            if (!created.isEmpty())
                emit self->adopted(int(created.size()));
        } else {
            self->m_externalItems = *rows;
        }
        self->reload();
        if (done)
            done();
    });
}

// Asks the outside sources in their fixed order, one after the other.
void TaskHub::fetchFrom(int index, std::shared_ptr<QList<TodoItem>> rows, std::function<void()> finished)
{
    // Finds the next authorized outside source at or after index, starts its fetch and returns;
    // its callback continues at i + 1. With {local, reminders} from 0: local is skipped, reminders
    // are asked for at most 40 rows, then fetchFrom(2) finds none and calls finished.
    const QList<TaskSource *> all = sources();
    for (int i = index; i < all.size(); ++i) {
        TaskSource *s = all[i];
        if (s->sourceID() == LocalTaskSource::kSourceID || !s->isAuthorized())
            continue;
        QPointer<TaskHub> self(this);
        s->openTasks(kExternalLimit,
                     [self, i, rows = std::move(rows), finished = std::move(finished)](const QList<TodoItem> &fetched) {
                         rows->append(fetched);
                         if (self)
                             self->fetchFrom(i + 1, rows, finished);
                     });
        return;
    }
    finished();
}

// ---- edits through the sources ------------------------------------------------

void TaskHub::logProgress(const TaskProgress &progress, const TaskRef &ref, TaskSource::Done done)
{
    // The origin is worked out before the own write, from the task as it is now.
    const std::optional<TaskRef> target = origin(ref);
    QPointer<TaskSource> targetSource = target ? source(*target) : nullptr;
    QPointer<TaskSource> own = source(ref);
    QPointer<TaskHub> self(this);
    auto afterOwn = [=, done = std::move(done)](bool ok) {
        auto finish = [=] {
            // Only a successful local write reloads; done reports the own write, never the
            // origin's answer.
            if (self && ok && ref.source == LocalTaskSource::kSourceID)
                self->reload();
            if (done)
                done(ok);
        };
        // The origin is written whatever the task's own write answered.
        if (target && targetSource)
            targetSource->logProgress(progress, *target, [finish](bool) { finish(); });
        else
            finish();
    };
    // An unknown source reports false, yet afterOwn still writes any origin.
    if (own)
        own->logProgress(progress, ref, afterOwn);
    else
        afterOwn(false);
}

void TaskHub::complete(const TaskRef &ref, TaskSource::Done done)
{
    const std::optional<TaskRef> target = origin(ref);
    QPointer<TaskSource> targetSource = target ? source(*target) : nullptr;
    TaskSource *own = source(ref);
    // Without its own source nothing is written, the origin included.
    if (!own) {
        if (done)
            done(false);
        return;
    }
    QPointer<TaskHub> self(this);
    own->complete(ref, [=, done = std::move(done)](bool ok) {
        // Unlike logProgress, a failed own completion leaves the origin untouched.
        if (!ok) {
            if (done)
                done(false);
            return;
        }
        auto finish = [=] {
            if (self) {
                // A mirrored reminder leaves the list at once, before the next fetch.
                self->m_externalItems.removeIf([&](const TodoItem &item) { return item.ref == ref; });
                self->reload();
                // Cleared after the reload so the completed task no longer stays selected; done
                // then reports true whatever the origin answered.
                self->clearSelectedIf(ref);
            }
            if (done)
                done(true);
        };
        if (target && targetSource)
            targetSource->complete(*target, [finish](bool) { finish(); });
        else
            finish();
    });
}

void TaskHub::setNotes(const TaskRef &ref, const QString &userText)
{
    const std::optional<TaskRef> target = origin(ref);
    QPointer<TaskSource> targetSource = target ? source(*target) : nullptr;
    QPointer<TaskSource> own = source(ref);
    QPointer<TaskHub> self(this);
    // Local notes only need a reload; other references need a refresh, since their rows come from
    // a fetch. No result is reported.
    auto afterTarget = [self, ref] {
        if (!self)
            return;
        if (ref.source == LocalTaskSource::kSourceID)
            self->reload();
        else
            self->refresh(); // an edited reminder is fetched again
    };
    auto afterOwn = [=] {
        if (target && targetSource)
            targetSource->setNotes(userText, *target, [afterTarget](bool) { afterTarget(); });
        else
            afterTarget();
    };
    // The origin and the reload follow whatever the own write answered, even without a source.
    if (own)
        own->setNotes(userText, ref, [afterOwn](bool) { afterOwn(); });
    else
        afterOwn();
}

// ---- local edits ----------------------------------------------------------------

std::optional<TodoItem> TaskHub::add(const QString &title, const std::optional<QDateTime> &due)
{
    const std::optional<LocalTask> task = m_local->add(title, due);
    if (!task)
        return std::nullopt;
    reload();
    // The row is built from the stored task, not from the arguments.
    return LocalTaskSource::row(*task);
}

bool TaskHub::editLocal(const TaskRef &ref, const std::function<void(const QUuid &)> &edit)
{
    const std::optional<QUuid> id = LocalTaskSource::localId(ref);
    if (!id)
        return false;
    // The reload follows whether or not the edit changed anything.
    edit(*id);
    reload();
    return true;
}

void TaskHub::rename(const TaskRef &ref, const QString &title)
{
    // Non-local references return here without touching the selection.
    if (!editLocal(ref, [&](const QUuid &id) { m_local->rename(id, title); }))
        return;
    // The selection takes the new title.
    if (sameRef(m_selected, ref)) {
        const auto found =
            std::find_if(m_items.cbegin(), m_items.cend(), [&](const TodoItem &item) { return item.ref == ref; });
        // The selection takes the listed row after the reload, or is cleared when the task is no
        // longer listed.
        setSelected(found == m_items.cend() ? std::nullopt : std::optional<TodoItem>(*found));
    }
}

void TaskHub::setDue(const TaskRef &ref, const std::optional<QDateTime> &due)
{
    editLocal(ref, [&](const QUuid &id) { m_local->setDue(id, due); });
}

void TaskHub::moveToPractice(const TaskRef &ref, bool occasional)
{
    editLocal(ref, [&](const QUuid &id) {
        if (occasional)
            m_local->setOccasional(id, true);
        else
            m_local->setDaily(id, true);
    });
}

void TaskHub::revive(const TaskRef &ref)
{
    editLocal(ref, [&](const QUuid &id) { m_local->revive(id); });
}

void TaskHub::reorder(const QList<TaskRef> &refs)
{
    QList<QUuid> ids;
    for (const TaskRef &ref : refs) {
        if (const std::optional<QUuid> id = LocalTaskSource::localId(ref))
            ids.append(*id);
    }
    // When no reference was local, neither the store nor the list is touched.
    if (ids.isEmpty())
        return;
    m_local->reorder(ids);
    reload();
}

void TaskHub::setAside(const TaskRef &ref)
{
    // Only a local task that was set aside clears the selection.
    if (editLocal(ref, [&](const QUuid &id) { m_local->setAside(id, Clock::current().now()); }))
        clearSelectedIf(ref);
}

void TaskHub::toggleDone(const TaskRef &ref)
{
    // The current time goes to the store, which decides which day's mark is toggled.
    editLocal(ref, [&](const QUuid &id) { m_local->markDone(id, Clock::current().now()); });
}

void TaskHub::deleteTask(const TaskRef &ref)
{
    // The current time is handed to the store with the deletion.
    editLocal(ref, [&](const QUuid &id) { m_local->deleteTask(id, Clock::current().now()); });
}
