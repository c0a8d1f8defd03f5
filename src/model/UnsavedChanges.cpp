#include "model/UnsavedChanges.h"

#include "core/DecodedList.h"
#include "platform/threads/Background.h"
#include "core/KivJSON.h"
#include "core/L.h"
#include "platform/files/DataFile.h"
#include "platform/files/AppPaths.h"
#include "platform/files/Preferences.h"
#include "platform/time/Clock.h"
#include "stores/DayNoteStore.h"
#include "stores/LocalTaskStore.h"
#include "stores/SessionStore.h"
#include "sync/SyncMerge.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <limits>
#include <optional>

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
    // What a copy taken back at the start still holds goes into its store
    // now, so that it is written (or kept aside again) with the rest.
    finishTakingBack();
    m_ending = true;
    m_timer->stop();
    return retryAndWait();
}

bool UnsavedChanges::retryAndWait()
{
    // Every write under way, and every one this asks for, ends first.
    for (StoreBase *store : stores()) {
        store->waitForWrites();
        store->retrySave();
        store->waitForWrites();
    }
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
    forgetCopiesWritten(m_ending);
    if (lines.isEmpty() || m_ending)
        m_timer->stop();
    else if (!m_timer->isActive())
        m_timer->start(kRetryMs);
    if (lines == m_lines)
        return;
    m_lines = lines;
    emit changed();
}

QStringList UnsavedChanges::dataFolders() const
{
    QStringList folders;
    for (const StoreBase *store : stores()) {
        const QString folder = QFileInfo(store->filePath()).absolutePath();
        if (!folders.contains(folder))
            folders << folder;
    }
    return folders;
}

namespace {

// Why a folder of copies is not used, for the user.
QString refusalText(OwnFolder::Refusal refusal)
{
    switch (refusal) {
    case OwnFolder::Refusal::link:
        return L("リンクです");
    case OwnFolder::Refusal::overlaps:
        return L("データのフォルダと重なっています");
    case OwnFolder::Refusal::notAFolder:
        return L("フォルダではありません");
    case OwnFolder::Refusal::none:
    case OwnFolder::Refusal::missing:
    case OwnFolder::Refusal::unopenable:
        break;
    }
    return L("開けません");
}

// Why a copy is not read back, for the user; empty when it reads.
QString unreadText(const OwnFolder::ReadResult &read)
{
    switch (read.status) {
    case OwnFolder::ReadStatus::ok:
    case OwnFolder::ReadStatus::missing:
        return QString();
    case OwnFolder::ReadStatus::link:
        return L("ほかの場所を指すリンクです");
    case OwnFolder::ReadStatus::notAFile:
        return L("ふつうのファイルではありません");
    case OwnFolder::ReadStatus::manyNames:
        return L("ほかの場所にも名前のあるファイルです");
    case OwnFolder::ReadStatus::tooLarge:
        return L("{0} MB を超えています", UnsavedChanges::kLargestCopy / (1024 * 1024));
    case OwnFolder::ReadStatus::unreadable:
        break;
    }
    return L("読めません: {0}", read.error);
}

// Whether every kept item is already among the current ones, equal in every
// field: one hash of the current items by key (equal items have equal keys),
// then one look-up a kept item. Only where a key is held twice may the item
// be further on; it is looked for through the whole list then, and the first
// item not there ends the search.
template<typename T, typename Key>
bool allAlreadyThere(const QList<T> &kept, const QList<T> &current, Key key)
{
    using K = std::decay_t<decltype(key(current.first()))>;
    QHash<K, qsizetype> at;
    at.reserve(current.size());
    for (qsizetype i = current.size() - 1; i >= 0; --i)
        at.insert(key(current[i]), i); // the first of a key is the one kept
    return std::all_of(kept.cbegin(), kept.cend(), [&](const T &item) {
        const auto found = at.constFind(key(item));
        if (found == at.cend())
            return false;
        return current[*found] == item || current.contains(item);
    });
}

} // namespace

UnsavedChanges::KeptAside UnsavedChanges::keepAside()
{
    finishTakingBack();
    KeptAside out;
    out.folder = m_folder;
    QList<StoreBase *> waitingStores;
    for (StoreBase *store : stores())
        if (store->hasUnsaved())
            waitingStores << store;
    std::optional<OwnFolder> folder;
    if (!waitingStores.isEmpty()) {
        AppPaths::ensureDir(m_folder);
        folder.emplace(m_folder, dataFolders());
    }
    for (StoreBase *store : std::as_const(waitingStores)) {
        const QString name = QFileInfo(store->filePath()).fileName();
        QString error;
        if (!folder->isOpen())
            error = refusalText(folder->refusal());
        else if (folder->writeAtomically(name, store->contentText(), &error))
            out.kept << QDir(m_folder).filePath(name);
        if (!error.isEmpty()) {
            out.failed << name;
            out.error = error;
        }
    }
    for (const Preferences *prefs : std::as_const(m_preferences))
        if (prefs->hasUnsaved())
            out.failed << QFileInfo(prefs->filePath()).fileName();
    return out;
}

template<typename T, typename Current, typename Key, typename Merge, typename Assign>
void UnsavedChanges::takeBackInto(StoreBase &store, const KeptCopies::Copy<T> &copy, Current current, Key key,
                                  Merge merge, Assign assign, TakenBack &out)
{
    const QString name = QFileInfo(store.filePath()).fileName();
    if (copy.read.status == OwnFolder::ReadStatus::missing) {
        rememberRemaining(name, std::nullopt);
        return;
    }
    if (!copy.readable()) {
        const QString why = copy.decodeError ? copy.decodeError->message() : unreadText(copy.read);
        // Set aside as it was read, while it was still the file judged.
        const QString &aside = copy.setAsideAs;
        if (!aside.isEmpty()) {
            out.lines << L("{1} に残した {0} を取り込めませんでした（{2}）。{3} として脇へ置いています。", name,
                           m_folder, why, QFileInfo(aside).fileName());
            rememberRemaining(name, std::nullopt);
            return;
        }
        // One that could not be moved either (a read-only folder) is told
        // once, not at every start.
        if (!toldRemaining(name, copy.read.id))
            out.lines << L("{1} に残した {0} を取り込めませんでした（{2}）。そのまま置いています。", name, m_folder,
                           why);
        rememberRemaining(name, copy.read.id);
        return;
    }
    // Told once the merged content is on disk in the data folder (settled).
    out.taken << name;

    // Whether everything of the copy is there, and the merge, run on a
    // worker over the store's content as it is now; the result lands in the
    // store on the main thread, merged again there should the store hold
    // something else by then (a round finished, a sync written back).
    using Merged = std::optional<QList<T>>;
    const QList<T> kept = copy.items;
    // The copy's elements that did not read go into the store's file as
    // they stood; when any is new there, the store is written even though
    // every element that read is there already.
    const QList<UnreadRecord> unread = copy.unread;
    const bool bringsUnread = UnreadRecord::joined(store.unreadRecords(), unread).size() > store.unreadRecords().size();
    store.keepUnread(unread);
    const auto mergedWith = [kept, key, merge, bringsUnread](const QList<T> &content) {
        if (allAlreadyThere(kept, content, key))
            return bringsUnread ? Merged(content) : Merged();
        return Merged(merge(content, kept));
    };
    // Whether a data file's bytes hold everything the copy held: each item
    // as it is, or what the merge of the two keeps in its place (a newer
    // edit), and each element that did not read, as it stood. A file that
    // does not decode holds nothing.
    const auto heldBy = [kept, unread, key, merge](const QByteArray &bytes) {
        DecodedList<T> onDisk;
        try {
            if (!bytes.isEmpty())
                onDisk = KivJSON::decodeArrayKeeping<T>(bytes, &T::fromJson, std::numeric_limits<qsizetype>::max());
        } catch (const KivJSON::DecodeError &) {
            return false;
        }
        if (UnreadRecord::joined(onDisk.unread, unread).size() > onDisk.unread.size())
            return false;
        return allAlreadyThere(kept, onDisk.items, key)
               || allAlreadyThere(merge(onDisk.items, kept), onDisk.items, key);
    };
    const auto land = [this, &store, current, mergedWith, assign,
                       taken = Taken{copy.read.id, false, heldBy}](Merged merged, const QList<T> &from, bool ending) {
        m_takingBack.remove(&store);
        if (!current().isSharedWith(from))
            merged = mergedWith(current());
        Taken landed = taken;
        landed.brought = merged.has_value();
        if (merged) {
            assign(*merged);
            if (!ending) {
                // Written on a worker too; the copy goes once the merged
                // content is on disk (or a later save put it there). Told
                // like any save of the store, so that it is synced.
                store.saveInBackground([self = QPointer<UnsavedChanges>(this), &store, landed] {
                    if (!self)
                        return;
                    self->m_copiesToRemove.insert(&store, landed);
                    self->forgetCopiesWritten();
                    if (!store.isApplyingRemote())
                        emit store.changedLocally();
                });
                return;
            }
            store.save();
            store.waitForWrites();
        }
        m_copiesToRemove.insert(&store, landed);
        forgetCopiesWritten(ending);
    };
    m_takingBack.insert(&store, [land, current, mergedWith] {
        const QList<T> now = current();
        land(mergedWith(now), now, true);
    });
    const QList<T> before = current();
    Background::run(
        this, [before, mergedWith] { return mergedWith(before); },
        [this, &store, land, before](const Merged &merged) {
            if (m_takingBack.contains(&store))
                land(merged, before, false);
        });
}

void UnsavedChanges::finishTakingBack()
{
    // The copies still being read are taken back here and now, and what is
    // still being merged is merged here: what they hold must be in the
    // stores before anything is written or kept aside.
    if (m_reading.isValid())
        takeBack();
    const QList<std::function<void()>> pending = m_takingBack.values();
    for (const std::function<void()> &finish : pending)
        finish();
}

void UnsavedChanges::forgetCopiesWritten(bool now)
{
    for (auto it = m_copiesToRemove.begin(); it != m_copiesToRemove.end();) {
        StoreBase *store = it.key();
        if (store->hasUnsaved()) {
            ++it;
            continue;
        }
        const Taken taken = it.value();
        it = m_copiesToRemove.erase(it);
        // Only the very file that was read, only from the folder of its own,
        // and only once the data folder's own file holds what it held.
        auto work = [folder = m_folder, apart = dataFolders(), file = store->filePath(), id = taken.id,
                     heldBy = taken.heldBy] { return settle(folder, apart, file, id, heldBy); };
        if (now) {
            settled(store, taken, work());
            continue;
        }
        ++m_settling;
        Background::run(this, std::move(work), [this, store, taken](const Settled &out) {
            --m_settling;
            settled(store, taken, out);
        });
    }
}

UnsavedChanges::Settled UnsavedChanges::settle(const QString &folder, const QStringList &apart, const QString &dataFile,
                                               const OwnFolder::FileId &id,
                                               const std::function<bool(const QByteArray &)> &heldBy)
{
    Settled out;
    // Read back through the data folder's own path, whatever the folder of
    // copies turns out to be.
    const DataFile::ReadResult read = DataFile::read(dataFile);
    if (read.status == DataFile::ReadStatus::Unreadable)
        return out;
    out.onDisk = heldBy(read.bytes);
    if (!out.onDisk)
        return out;
    const OwnFolder own(folder, apart);
    out.refusal = own.refusal();
    if (own.isOpen())
        out.removal = own.removeIfSame(QFileInfo(dataFile).fileName(), id, dataFile, &out.error);
    else if (own.refusal() == OwnFolder::Refusal::missing)
        out.removal = OwnFolder::Removal::changed; // gone with its folder
    return out;
}

void UnsavedChanges::settled(StoreBase *store, const Taken &taken, const Settled &out)
{
    // A data file gone by now, whatever took it, is written again from
    // what the store holds, and the copy is looked at once more after.
    if (!QFileInfo::exists(store->filePath()) && !store->hasUnsaved()) {
        Taken next = taken;
        next.again = true;
        const auto lookAgain = [self = QPointer<UnsavedChanges>(this), store, next] {
            if (!self)
                return;
            self->m_copiesToRemove.insert(store, next);
            self->forgetCopiesWritten(self->m_ending);
        };
        if (m_ending) {
            store->save();
            store->waitForWrites();
        } else if (!taken.again) {
            // Still taking back until the file is written and looked at again.
            ++m_settling;
            store->saveInBackground([self = QPointer<UnsavedChanges>(this), lookAgain] {
                if (self)
                    --self->m_settling;
                lookAgain();
            });
            return;
        } else {
            store->save();
        }
        if (!taken.again) {
            lookAgain();
            return;
        }
    }
    if (!out.onDisk)
        return; // stays for the next start, untold: nothing is on disk to tell of
    const QString name = QFileInfo(store->filePath()).fileName();
    const bool unproven = out.removal == OwnFolder::Removal::notShownApart;
    const bool remains =
        unproven || out.removal == OwnFolder::Removal::mustStay || out.removal == OwnFolder::Removal::failed;
    const QString why = out.refusal != OwnFolder::Refusal::none ? refusalText(out.refusal)
                        : out.removal == OwnFolder::Removal::mustStay ? L("データのフォルダのファイルそのものです")
                        : unproven ? L("データのフォルダのファイルと見分けられません")
                                   : out.error;
    // A copy that may be the data file by another route changes with it:
    // it is remembered by its name alone, so that it is told once.
    const OwnFolder::FileId remembered = unproven ? OwnFolder::FileId{} : taken.id;
    TakenBack told;
    if (taken.brought)
        told.lines << (remains ? L("前回 {0} に保存できなかった変更を、{1} から取り込みました。控えは消せないため、"
                                   "そのまま残っています（{2}）。",
                                   name, m_folder, why)
                               : L("前回 {0} に保存できなかった変更を、{1} から取り込みました。", name, m_folder));
    else if (remains && !toldRemaining(name, remembered))
        told.lines << L(
            "{1} に残した {0} の中身はすべてデータのフォルダにありますが、消せないため、そのまま残っています（{2}）。",
            name, m_folder, why);
    rememberRemaining(name, remains ? std::optional(remembered) : std::nullopt);
    if (!told.lines.isEmpty())
        emit tookBack(told);
}

namespace {

// A copy remembered as told to remain is the same copy while its device,
// inode, size and content's time are (moving it and back changes the time
// of its last change alone).
QJsonObject remainingEntry(const QString &name, const OwnFolder::FileId &id)
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("device"), QString::number(id.device)},
            {QStringLiteral("inode"), QString::number(id.inode)},
            {QStringLiteral("size"), QString::number(id.size)},
            {QStringLiteral("modified"), QString::number(id.modifiedNs)}};
}

} // namespace

QJsonArray UnsavedChanges::remaining() const
{
    const DataFile::ReadResult read = DataFile::read(remainingFile(), 64 * 1024);
    return QJsonDocument::fromJson(read.bytes).array();
}

bool UnsavedChanges::toldRemaining(const QString &name, const OwnFolder::FileId &id) const
{
    return remaining().contains(remainingEntry(name, id));
}

void UnsavedChanges::rememberRemaining(const QString &name, const std::optional<OwnFolder::FileId> &id)
{
    const QJsonArray before = remaining();
    QJsonArray after;
    for (const auto &entry : before)
        if (entry.toObject().value(QStringLiteral("name")).toString() != name)
            after.append(entry);
    if (id)
        after.append(remainingEntry(name, *id));
    if (after == before)
        return;
    // Unwritten, it is told again at the next start: better than never.
    if (after.isEmpty())
        QFile::remove(remainingFile());
    else
        DataFile::writeAtomically(remainingFile(), QJsonDocument(after).toJson());
}

void UnsavedChanges::takeBackInBackground()
{
    if (m_tookBack || m_reading.isValid())
        return;
    m_reading = QtConcurrent::run(
        [folder = m_folder, apart = dataFolders(), at = Clock::current().now(), hook = m_beforeActing] {
            return std::make_shared<KeptCopies>(folder, apart, kLargestCopy, at, hook);
        });
    auto *watcher = new QFutureWatcher<std::shared_ptr<KeptCopies>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        // Taken back meanwhile, as the program ended: nothing more to do.
        if (m_tookBack)
            return;
        const std::shared_ptr<KeptCopies> copies = m_reading.result();
        m_reading = {};
        m_tookBack = true;
        emit tookBack(takeBackFrom(*copies));
    });
    watcher->setFuture(m_reading);
}

UnsavedChanges::TakenBack UnsavedChanges::takeBack()
{
    if (m_tookBack)
        return {};
    // A reading under way is waited for (or done here, should it not have
    // begun); otherwise the copies are read now.
    const std::shared_ptr<KeptCopies> copies =
        m_reading.isValid() ? m_reading.result()
                            : std::make_shared<KeptCopies>(m_folder, dataFolders(), kLargestCopy,
                                                           Clock::current().now(), m_beforeActing);
    m_reading = {};
    m_tookBack = true;
    return takeBackFrom(*copies);
}

UnsavedChanges::TakenBack UnsavedChanges::takeBackFrom(const KeptCopies &copies)
{
    TakenBack out;
    const OwnFolder &folder = copies.folder();
    if (folder.refusal() == OwnFolder::Refusal::missing)
        return out;
    if (!folder.isOpen()) {
        // Nothing in it is read, moved or removed: it may be the user's data.
        out.lines << L("控えのフォルダ {0} は使えません（{1}）。中のものには触れていません。", m_folder,
                       refusalText(folder.refusal()));
        return out;
    }
    takeBackInto(
        m_sessions, copies.sessions, [this] { return m_sessions.allRecords(); },
        [](const SessionRecord &r) { return r.id; }, &SyncMerge::mergeRecords,
        [this](const QList<SessionRecord> &all) { m_sessions.setAllRecords(all); }, out);
    takeBackInto(
        m_tasks, copies.tasks, [this] { return m_tasks.allTasks(); }, [](const LocalTask &t) { return t.id; },
        &SyncMerge::mergeTasks, [this](const QList<LocalTask> &all) { m_tasks.setAllTasks(all); }, out);
    if (m_days)
        takeBackInto(
            *m_days, copies.days, [this] { return m_days->allNotes(); }, [](const DayNote &n) { return n.day; },
            &SyncMerge::mergeDays, [this](const QList<DayNote> &all) { m_days->setAllNotes(all); }, out);
    refresh();
    return out;
}
