#include "model/UnsavedChanges.h"

#include "core/KivJSON.h"
#include "core/L.h"
#include "platform/files/AppPaths.h"
#include "platform/files/DataFile.h"
#include "platform/files/Preferences.h"
#include "platform/time/Clock.h"
#include "stores/DayNoteStore.h"
#include "stores/LocalTaskStore.h"
#include "stores/SessionStore.h"
#include "sync/SyncMerge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

UnsavedChanges::UnsavedChanges(SessionStore &sessions, LocalTaskStore &tasks, DayNoteStore *days,
                               QList<Preferences *> preferences, const QString &aside, QObject *parent)
    : QObject(parent)
    , m_sessions(sessions)
    , m_tasks(tasks)
    , m_days(days)
    , m_preferences(std::move(preferences))
    , m_folder(aside.isEmpty() ? defaultFolder() : aside)
    , m_timer(std::make_unique<ClockTimer>())
{
    m_timer->setSingleShot(true);
    connect(m_timer.get(), &ClockTimer::timeout, this, [this] { retry(); });
    for (StoreBase *store : stores()) {
        // A change of any store is a moment the disk may have room again.
        connect(store, &StoreBase::changed, this, &UnsavedChanges::retrySoon);
        connect(store, &StoreBase::unsavedChanged, this, &UnsavedChanges::refresh);
        connect(store, &StoreBase::lastErrorChanged, this, &UnsavedChanges::refresh);
    }
    for (Preferences *prefs : std::as_const(m_preferences)) {
        connect(prefs, &Preferences::changed, this, &UnsavedChanges::retrySoon);
        connect(prefs, &Preferences::unsavedChanged, this, &UnsavedChanges::refresh);
        connect(prefs, &Preferences::saveFailed, this, &UnsavedChanges::refresh);
    }
    refresh();
}

UnsavedChanges::~UnsavedChanges() = default;

QString UnsavedChanges::defaultFolder()
{
    return AppPaths::stateDir() + QStringLiteral("/unsaved");
}

QList<StoreBase *> UnsavedChanges::stores() const
{
    QList<StoreBase *> out{&m_sessions, &m_tasks};
    if (m_days)
        out << m_days;
    return out;
}

bool UnsavedChanges::waiting() const
{
    return !waitingFiles().isEmpty();
}

QStringList UnsavedChanges::waitingFiles() const
{
    QStringList names;
    for (const StoreBase *store : stores())
        if (store->hasUnsaved())
            names << QFileInfo(store->filePath()).fileName();
    for (const Preferences *prefs : m_preferences)
        if (prefs->hasUnsaved())
            names << QFileInfo(prefs->filePath()).fileName();
    return names;
}

void UnsavedChanges::retrySoon()
{
    if (m_retrySoon || m_ending || !waiting())
        return;
    // After the change has been saved: the store that changed writes itself.
    m_retrySoon = true;
    ClockTimer::singleShot(0, this, [this] {
        m_retrySoon = false;
        retry();
    });
}

bool UnsavedChanges::retry()
{
    for (StoreBase *store : stores())
        store->retrySave();
    for (Preferences *prefs : std::as_const(m_preferences))
        prefs->retrySave();
    // Arms the timer again while something still waits.
    refresh();
    return !waiting();
}

bool UnsavedChanges::retryOnceMore()
{
    m_ending = true;
    m_timer->stop();
    return retry();
}

void UnsavedChanges::refresh()
{
    QStringList lines;
    for (const StoreBase *store : stores())
        if (store->hasUnsaved())
            lines << store->lastError();
    for (const Preferences *prefs : std::as_const(m_preferences))
        if (prefs->hasUnsaved())
            lines << L("{0} を保存できませんでした: {1}", QFileInfo(prefs->filePath()).fileName(), prefs->lastError());
    forgetCopiesWritten();
    if (lines.isEmpty() || m_ending)
        m_timer->stop();
    else if (!m_timer->isActive())
        m_timer->start(kRetryMs);
    if (lines == m_lines)
        return;
    m_lines = lines;
    emit changed();
}

UnsavedChanges::KeptAside UnsavedChanges::keepAside()
{
    KeptAside out;
    out.folder = m_folder;
    for (StoreBase *store : stores()) {
        if (!store->hasUnsaved())
            continue;
        const QString name = QFileInfo(store->filePath()).fileName();
        const QString path = QDir(m_folder).filePath(name);
        QString error;
        if (DataFile::writeAtomically(path, store->contentText(), false, &error)) {
            out.kept << path;
        } else {
            out.failed << name;
            out.error = error;
        }
    }
    for (const Preferences *prefs : std::as_const(m_preferences))
        if (prefs->hasUnsaved())
            out.failed << QFileInfo(prefs->filePath()).fileName();
    return out;
}

template<typename T, typename Decode, typename Merge, typename Assign>
bool UnsavedChanges::takeBackInto(StoreBase &store, const QList<T> &current, Decode decode, Merge merge, Assign assign)
{
    const QString path = QDir(m_folder).filePath(QFileInfo(store.filePath()).fileName());
    const DataFile::ReadResult read = DataFile::read(path);
    if (read.status == DataFile::ReadStatus::Missing)
        return false;
    QList<T> kept;
    bool readable = read.status == DataFile::ReadStatus::Ok;
    if (readable) {
        try {
            kept = decode(read.bytes);
        } catch (const KivJSON::DecodeError &) {
            readable = false;
        }
    }
    if (!readable) {
        // Never removed: what it holds may still be wanted by hand.
        DataFile::setAside(path);
        return false;
    }
    const bool allThere =
        std::all_of(kept.cbegin(), kept.cend(), [&current](const T &item) { return current.contains(item); });
    if (!allThere) {
        assign(merge(current, kept));
        store.save();
    }
    m_copiesToRemove.insert(&store);
    forgetCopiesWritten();
    return !allThere;
}

void UnsavedChanges::forgetCopiesWritten()
{
    for (auto it = m_copiesToRemove.begin(); it != m_copiesToRemove.end();) {
        StoreBase *store = *it;
        if (store->hasUnsaved()) {
            ++it;
            continue;
        }
        QFile::remove(QDir(m_folder).filePath(QFileInfo(store->filePath()).fileName()));
        it = m_copiesToRemove.erase(it);
    }
}

QStringList UnsavedChanges::takeBack()
{
    if (!QFileInfo(m_folder).isDir())
        return {};
    QStringList taken;
    if (takeBackInto<SessionRecord>(
            m_sessions, m_sessions.allRecords(),
            [](const QByteArray &bytes) {
                return KivJSON::decodeArray<SessionRecord>(bytes, &SessionRecord::fromJson);
            },
            &SyncMerge::mergeRecords, [this](const QList<SessionRecord> &all) { m_sessions.setAllRecords(all); }))
        taken << SessionStore::fileName;
    if (takeBackInto<LocalTask>(
            m_tasks, m_tasks.allTasks(),
            [](const QByteArray &bytes) { return KivJSON::decodeArray<LocalTask>(bytes, &LocalTask::fromJson); },
            &SyncMerge::mergeTasks, [this](const QList<LocalTask> &all) { m_tasks.setAllTasks(all); }))
        taken << LocalTaskStore::fileName;
    if (m_days
        && takeBackInto<DayNote>(
            *m_days, m_days->allNotes(),
            [](const QByteArray &bytes) { return KivJSON::decodeArray<DayNote>(bytes, &DayNote::fromJson); },
            &SyncMerge::mergeDays, [this](const QList<DayNote> &all) { m_days->setAllNotes(all); }))
        taken << DayNoteStore::fileName;
    refresh();
    return taken;
}
