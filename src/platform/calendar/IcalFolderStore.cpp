/*
 * Serves calendars and reminder lists from account folders: each non-hidden subfolder of an
 * account is a collection, and its .ics files are items. Parse results per file, and listings per
 * folder and account, are cached and checked against stat stamps. An entry read too soon after its
 * file's last change is not trusted. Small files parse on the calling thread; larger ones, and the
 * first full load, parse on workers and are merged back afterwards. Event readings choose files
 * through a per-folder day index. Edits parse the file afresh and write it atomically. Directory
 * changes and account changes feed one single-shot timer that emits changed().
 */
#include "platform/calendar/IcalFolderStore.h"

#include "platform/files/AppPaths.h"
#include "platform/files/DataFile.h"
#include "platform/calendar/DefaultAccount.h"
#include "platform/calendar/IcalDocument.h"
#include "platform/files/Preferences.h"
#include "platform/threads/Background.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTimer>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <sys/stat.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Process-wide counters, atomic because workers read item files too; itemFilesRead() and
// itemBytesRead() report them.
std::atomic<qint64> filesRead{0};
std::atomic<qint64> itemBytes{0};

const QString kItemSuffix = QStringLiteral(".ics");
constexpr qint64 kDayMs = 24 * 60 * 60 * 1000;
// A file system stamps times by a coarse clock: a change made within this
// long of a read may carry the same stamp as what was read.
constexpr qint64 kRacyMs = 2000;
// Events longer than this are read for every range rather than filed by day.
constexpr qint64 kLongestIndexedDays = 400;

// Floor division by a day, so instants before the epoch land on negative days: -1 ms is day -1,
// not day 0, and -86 400 000 ms is day -1 as well.
qint64 dayNumber(qint64 ms)
{
    return ms >= 0 ? ms / kDayMs : -((-ms + kDayMs - 1) / kDayMs);
}

// Absolute, with "." and ".." folded away, so one folder compares equal however it was spelled.
QString cleanPath(const QString &path)
{
    return QDir::cleanPath(QDir(path).absolutePath());
}

// A whole file of at most `limit` bytes. A larger file (also one that grew
// past the limit while it was read, or one without an end) reads as nothing,
// with `over` set.
struct Bounded
{
    // True only when the whole file was read and fits the limit.
    bool ok = false;
    // Set only when more than `limit` bytes came back; a file that cannot be opened or read leaves
    // both flags false.
    bool over = false;
    QByteArray bytes;
    qint64 taken = 0; // bytes read, also of a file over the limit
};

Bounded readAtMost(const QString &path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    Bounded read;
    // Asking for one byte past the limit tells an oversized file apart without reading all of it:
    // with limit 4096, getting back 4097 bytes means over.
    read.bytes = file.read(limit + 1);
    read.taken = read.bytes.size();
    // A read error returns the empty default, so nothing is counted as taken and the caller sees
    // neither ok nor over.
    if (file.error() != QFileDevice::NoError)
        return {};
    read.ok = read.bytes.size() <= limit;
    read.over = !read.ok;
    if (read.over)
        read.bytes.clear();
    return read;
}

// An item file of at most `limit` bytes, counted.
Bounded readItemFile(const QString &path, qint64 limit)
{
    Bounded read = readAtMost(path, limit);
    // Counts the bytes taken even from a file over the limit, so the total reflects what was
    // actually read.
    itemBytes.fetch_add(read.taken, std::memory_order_relaxed);
    return read;
}

// The first line of a small metadata file, trimmed; empty when absent.
QString metadata(const QString &folder, const QString &name)
{
    // Metadata files are expected to be one short line; anything longer reads as absent.
    constexpr qint64 kLongestLine = 4096;
    const Bounded read = readAtMost(folder + QLatin1Char('/') + name, kLongestLine);
    if (!read.ok)
        return {};
    return QString::fromUtf8(read.bytes).section(QLatin1Char('\n'), 0, 0).trimmed();
}

// Colours are written "#RRGGBB" or, by CalDAV servers, "#RRGGBBAA".
QColor colorFrom(const QString &value)
{
    // A nine-character value is split by hand with alpha last, because QColor's own parsing takes
    // the alpha first in that form. For example, "#11223380" gives red 0x11, green 0x22, blue
    // 0x33, alpha 0x80.
    if (value.size() == 9 && value.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const uint rgba = value.mid(1).toUInt(&ok, 16);
        if (ok)
            return QColor(int(rgba >> 24), int((rgba >> 16) & 0xff), int((rgba >> 8) & 0xff), int(rgba & 0xff));
        // Nine characters starting with '#' but not hex give no colour; they are not passed on to
        // named-colour parsing.
        return {};
    }
    // Seven-character hex and colour names go to QColor; anything it rejects becomes an invalid
    // QColor.
    const QColor color = QColor::fromString(value);
    return color.isValid() ? color : QColor();
}

// Whether the name of an empty collection says it is a list of reminders.
bool namesAList(const QString &name)
{
    // Matched as substrings of the lowercased name, so "Work Tasks" or "Shopping list" count, and
    // so does any name merely containing "list".
    static const QStringList words = {
        QStringLiteral("remind"),       QStringLiteral("task"),   QStringLiteral("todo"),
        QStringLiteral("to-do"),        QStringLiteral("to do"),  QStringLiteral("list"),
        QStringLiteral("リマインダー"), QStringLiteral("タスク"), QStringLiteral("リスト"),
    };
    const QString lower = name.toLower();
    return std::any_of(words.begin(), words.end(), [&](const QString &w) { return lower.contains(w); });
}

QStringList sortedSubfolders(const QString &path)
{
    // Names beginning with '.' are then dropped by hand, so hidden folders are never collections
    // or watched.
    QStringList names = QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    names.erase(
        std::remove_if(names.begin(), names.end(), [](const QString &n) { return n.startsWith(QLatin1Char('.')); }),
        names.end());
    std::sort(names.begin(), names.end()); // plain code-unit order, the same on every machine
    return names;
}

QStringList itemFilesOf(const QString &folder)
{
    // Sorted, so a folder lists its files in the same order each time; Folder's per-file lists are
    // indexed by this order.
    QStringList files = QDir(folder).entryList({QStringLiteral("*.ics")}, QDir::Files);
    std::sort(files.begin(), files.end());
    for (QString &f : files)
        f = folder + QLatin1Char('/') + f;
    return files;
}

QString newUid()
{
    // One value serves as both the item's UID and its file's base name, which is what findItem()
    // and isEditable() look for.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// A file parsed whole, with its components, to edit or to read as written;
// nothing for a file over the bound. `bytes` (when given) receives the file.
std::unique_ptr<IcalDocument> readAfresh(const QString &path, QByteArray *bytes = nullptr)
{
    // A file over kMostBytesPerFile, or one that cannot be read, gives null, and `bytes` then
    // receives an empty array.
    const Bounded read = readItemFile(path, IcalFolderStore::kMostBytesPerFile);
    if (bytes)
        *bytes = read.bytes;
    return read.ok ? IcalDocument::parse(read.bytes) : nullptr;
}

// A file's folder and name.
std::pair<QString, QString> splitPath(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return {path.left(slash), path.mid(slash + 1)};
}

// The item of a file the program may change: the one the file is named
// after, else the first it holds. A file that joined several calendars is
// only read.
bool isEditable(const QString &path, const IcalDocument &doc, const QString &uid)
{
    // Example: "ABC.ics" holding X and ABC makes only ABC editable; "foo.ics" holding X and Y
    // makes only X editable.
    if (doc.isJoined())
        return false;
    const QStringList uids = doc.uids();
    const QString named = QFileInfo(path).completeBaseName();
    return uids.contains(named) ? uid == named : uid == uids.value(0);
}

} // namespace

// The folder the default account is made in, under the application's data directory.
QString IcalFolderStore::defaultAccountFolder()
{
    return AppPaths::dataDir() + QStringLiteral("/calendars");
}

IcalFolderStore::IcalFolderStore(Preferences *preferences, QObject *parent)
    : CalendarStore(parent)
    , m_preferences(preferences)
{
    // Each noteChange() restarts the timer, so a burst of file events yields one changed()
    // kChangeDelayMs after the last of them.
    m_changeTimer.setSingleShot(true);
    m_changeTimer.setInterval(kChangeDelayMs);
    connect(&m_changeTimer, &ClockTimer::timeout, this, &CalendarStore::changed);
    // The path may be an account or a collection folder, so both caches drop it. Watching is
    // redone because subfolders may have come or gone.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this](const QString &path) {
        m_folders.erase(path);
        m_accounts.erase(path);
        rewatch();
        noteChange();
    });
    if (m_preferences) {
        // Only the account list matters here; when it changes, watches are redone and a change is
        // reported.
        connect(m_preferences, &Preferences::changed, this, [this](const QString &key) {
            if (key == accountsKey()) {
                rewatch();
                noteChange();
            }
        });
    }
    rewatch();
}

IcalFolderStore::~IcalFolderStore() = default;

Preferences &IcalFolderStore::preferences() const
{
    // Without preferences given at construction, the shared standard preferences are used.
    return m_preferences ? *m_preferences : Preferences::standard();
}

// ---- accounts and access ------------------------------------------------------

QStringList IcalFolderStore::accountFolders() const
{
    return preferences().stringList(accountsKey()).value_or(QStringList());
}

CalendarAccess IcalFolderStore::authorization() const
{
    // The first existing folder that can be read, written and entered gives full access; the rest
    // are not examined.
    bool anyExists = false;
    for (const QString &folder : accountFolders()) {
        const QFileInfo info(folder);
        if (!info.isDir())
            continue;
        anyExists = true;
        if (info.isReadable() && info.isWritable() && info.isExecutable())
            return CalendarAccess::FullAccess;
    }
    // Folders that exist but cannot be used are a refusal; no folder at all
    // means the question was never answered.
    return anyExists ? CalendarAccess::Denied : CalendarAccess::NotDetermined;
}

bool IcalFolderStore::hasAccess() const
{
    return authorization() == CalendarAccess::FullAccess;
}

bool IcalFolderStore::addAccountFolder(const QString &path, QString *error)
{
    // Stored cleaned, so the list holds one spelling per folder and matches the keys used by the
    // caches.
    const QString folder = cleanPath(path);
    const QFileInfo info(folder);
    // Only readability is checked when adding; authorization() later requires write access as
    // well.
    if (!info.isDir() || !info.isReadable()) {
        setError(error, QStringLiteral("cannot read the folder %1").arg(folder));
        return false;
    }
    QStringList folders = accountFolders();
    // A folder already listed is not added twice, but watches and the change report still run.
    if (!folders.contains(folder)) {
        folders.append(folder);
        preferences().setValue(accountsKey(), QJsonValue::fromVariant(folders));
    }
    rewatch();
    noteChange();
    return true;
}

bool IcalFolderStore::requestAccess(QString *error)
{
    if (hasAccess())
        return true;
    // An existing default account that already holds a collection is used as it is; only a missing
    // or empty one is populated.
    const QString account = defaultAccountFolder();
    // A new default account: one calendar and one list.
    if ((!QDir(account).exists() || sortedSubfolders(account).isEmpty()) && !DefaultAccount::make(account, error))
        return false;
    if (!addAccountFolder(account, error))
        return false;
    // The folder may have been added but still not be writable, which leaves the store without
    // access.
    if (!hasAccess()) {
        setError(error, QStringLiteral("cannot write to the calendar folder %1").arg(account));
        return false;
    }
    return true;
}

void IcalFolderStore::nameEarlierList()
{
    // Runs at most once per store, whether or not the default account turns out to be listed.
    if (m_earlierListNamed)
        return;
    m_earlierListNamed = true;
    const QString account = cleanPath(defaultAccountFolder());
    const QStringList listed = accountFolders();
    // Both sides are cleaned, so a listed spelling such as ".../calendars/" still matches.
    if (std::none_of(listed.begin(), listed.end(), [&](const QString &a) { return cleanPath(a) == account; }))
        return;
    DefaultAccount::nameEarlierList(account);
}

// ---- collections --------------------------------------------------------------

QStringList IcalFolderStore::itemFiles(const QString &folder) const
{
    return itemFilesOf(folder);
}

// One stat() call gives nanosecond modification and change times, size and inode. A file replaced
// by rename therefore differs by inode even when size and time match.
IcalFolderStore::Stamp IcalFolderStore::stampOf(const QString &path)
{
    Stamp stamp;
    struct stat st;
    // A missing file gives exists false with every other field zero, so any two missing files have
    // equal stamps.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    stamp.size = qint64(st.st_size);
    stamp.inode = quint64(st.st_ino);
    return stamp;
}

bool IcalFolderStore::racy(const Stamp &stamp, qint64 readAtMs)
{
    // Example: modified at 10 000 ms and read at 11 500 ms gives 1 500 < 2 000, so the entry is
    // racy and is read again on next use even though its stamp is unchanged.
    return stamp.exists && readAtMs - stamp.modifiedNs / 1000000 < kRacyMs;
}

const IcalFolderStore::Cached *IcalFolderStore::cached(const QString &path)
{
    return cached(path, stampOf(path));
}

// Returns the cache entry for a file: the kept one if its stamp matches and was not racy,
// otherwise a fresh read here, or a scheduled read on a worker. A vanished file loses its entry
// and gives null.
const IcalFolderStore::Cached *IcalFolderStore::cached(const QString &path, const Stamp &stamp)
{
    const auto [folder, name] = splitPath(path);
    if (!stamp.exists) {
        if (const auto files = m_cache.find(folder); files != m_cache.end())
            files->second.erase(name);
        return nullptr;
    }
    // Creates the folder's map on first use; folder() relies on this to find the map after calling
    // cached().
    CachedFiles &files = m_cache[folder];
    auto it = files.find(name);
    if (it != files.end() && it->second.stamp == stamp && !racy(stamp, it->second.readAtMs))
        return &it->second;
    // A file read again only because it was fresh when last read is not
    // reported again.
    const bool known = it != files.end() && it->second.stamp == stamp;
    // Files over the hard bound are recorded as too large without reading them. `known` is true
    // when only racyness forced the re-read, and it then silences the warning.
    if (stamp.size > kMostBytesPerFile)
        return &(files[name] = tooLarge(path, stamp, !known));
    // A larger file is read on a worker; until then what was read of it
    // stands (nothing, for a new file).
    std::optional<Cached> entry;
    // Only files up to kReadHereBytes are parsed on this thread; a file that grew past that while
    // being read also goes to readLater().
    if (stamp.size <= kReadHereBytes)
        entry = readEntry(path, stamp, !known, kReadHereBytes);
    if (!entry) {
        readLater(path, stamp);
        // While a worker reads, the old entry of this name is returned unchanged even though its
        // stamp differs; a new file gives null.
        return it != files.end() ? &it->second : nullptr;
    }
    return &(files[name] = std::move(*entry));
}

// Gives an entry with no document and opened false, marked tooLarge, which unreadableItems()
// reports.
IcalFolderStore::Cached IcalFolderStore::tooLarge(const QString &path, const Stamp &stamp, bool warn)
{
    if (warn)
        qWarning("calendar item skipped, too large to read: %s", qPrintable(path));
    Cached entry{stamp, QDateTime::currentMSecsSinceEpoch(), nullptr, false};
    entry.tooLarge = true;
    return entry;
}

std::optional<IcalFolderStore::Cached> IcalFolderStore::readEntry(const QString &path, const Stamp &stamp, bool warn,
                                                                  qint64 limit)
{
    // The entry keeps the stamp taken before reading, so a change made during the read shows up as
    // a different stamp next time.
    Cached entry{stamp, QDateTime::currentMSecsSinceEpoch(), nullptr, false};
    filesRead.fetch_add(1, std::memory_order_relaxed);
    const Bounded read = readItemFile(path, limit);
    // An over-limit read gives no entry; the caller chooses between reading later and marking the
    // file too large.
    if (read.over)
        return std::nullopt;
    // A file that cannot be opened or read keeps opened false and is reported as CannotOpen.
    if (!read.ok)
        return entry;
    entry.opened = true;
    // A file that cannot be parsed is skipped, and left as it is for the
    // tool that syncs the folder; unreadableItems() names it. Of thousands
    // of small files, a reading wants the few of its days: what their events
    // are is read again then. A larger file keeps its events: reading it
    // again for every range would cost far more than they take.
    const bool small = read.bytes.size() <= kReadHereBytes;
    std::unique_ptr<IcalDocument> doc =
        small ? IcalDocument::parseForIndex(read.bytes) : IcalDocument::parseForReading(read.bytes);
    if (!doc) {
        if (warn)
            qWarning("calendar item skipped, not readable: %s", qPrintable(path));
        // What it was meant to hold, so that it can be named as that.
        const QByteArray upper = read.bytes.toUpper();
        // Uppercased so the markers match in any case. A file naming a VTODO and no VEVENT is
        // reported under reminders.
        entry.namesTodo = upper.contains("BEGIN:VTODO") && !upper.contains("BEGIN:VEVENT");
        return entry;
    }
    const QStringList uids = doc->uids();
    // Identified and unidentified items count together; past kMostItemsPerFile the file is treated
    // as too large and its parse is discarded.
    if (uids.size() + doc->unidentified().size() > kMostItemsPerFile)
        return tooLarge(path, stamp, warn);
    const std::optional<std::pair<qint64, qint64>> span = doc->eventSpan();
    // Plain keeps only the span, with no document. It requires a small file with exactly one
    // non-repeating event named after its file, nothing unidentified and nothing joined.
    // findItem() and documentOf() rely on this name rule.
    if (small && span && !doc->keepsEvents() && uids.size() == 1 && doc->kindOf(uids[0]) == IcalDocument::Kind::Event
        && !doc->isJoined() && doc->unidentified().isEmpty() && uids[0] == QFileInfo(path).completeBaseName()) {
        entry.plain = true;
        entry.spanFirst = span->first;
        entry.spanLast = span->second;
    } else {
        // Every other parsed file keeps its document in the form chosen above: index form for
        // small files, reading form for larger ones.
        entry.doc = std::move(doc);
    }
    return entry;
}

IcalFolderStore::Cached IcalFolderStore::readAnyFile(const QString &path, const Stamp &stamp, bool warn)
{
    // The worker path reads up to the hard bound, so a file that grew past it while being read is
    // marked too large.
    if (stamp.size > kMostBytesPerFile)
        return tooLarge(path, stamp, warn);
    std::optional<Cached> entry = readEntry(path, stamp, warn, kMostBytesPerFile);
    return entry ? std::move(*entry) : tooLarge(path, stamp, warn);
}

void IcalFolderStore::readLater(const QString &path, const Stamp &stamp)
{
    // One read per path is in flight at a time; further calls while it is pending do nothing, even
    // if the stamp changed again.
    if (m_pending.contains(path))
        return;
    m_pending.insert(path);
    // A file changed within the last moments may be changing still (being
    // copied in): it is read once it has been still for a while, and once.
    const qint64 still = stamp.modifiedNs / 1000000 + kRacyMs - QDateTime::currentMSecsSinceEpoch();
    // Example: a file modified at 10 000 ms and seen at 10 500 ms waits 1 500 ms. One modified
    // long ago gives a negative wait, clamped to zero, and a future time waits at most kRacyMs.
    QTimer::singleShot(std::clamp<qint64>(still, 0, kRacyMs), this, [this, path] {
        Background::run(
            this,
            [path] {
                // The stamp is taken again on the worker, when the read actually happens, not the
                // one that scheduled it.
                const Stamp stamp = stampOf(path);
                // A file gone by then gives an empty entry whose stamp does not exist, and it is
                // not stored.
                return Loaded{path, stamp.exists ? readAnyFile(path, stamp, true) : Cached{}};
            },
            [this](const Loaded &read) {
                m_pending.remove(read.path);
                const auto [folder, name] = splitPath(read.path);
                if (read.entry.stamp.exists)
                    m_cache[folder][name] = read.entry;
                // The folder listing is dropped so the next folder() picks up the new document and
                // the day index is rebuilt.
                m_folders.erase(folder);
                trimHeapLater(this);
                noteChange();
            });
    });
}

void IcalFolderStore::trimHeapLater(QObject *context)
{
#ifdef __GLIBC__
    // Parsing leaves the worker's heap with pages of nothing but freed
    // memory (a file parses into many times its size): once what it handed
    // over is in place, they go back to the system, or every worker that
    // ever parsed a large file would keep that much.
    QMetaObject::invokeMethod(
        context, [] { malloc_trim(0); }, Qt::QueuedConnection);
#else
    // Off glibc there is nothing to trim.
    Q_UNUSED(context);
#endif
}

// Runs on a worker: every item file of every non-hidden subfolder of the given accounts, in sorted
// order, each read up to the hard bound.
QList<IcalFolderStore::Loaded> IcalFolderStore::readItemFiles(const QStringList &accounts)
{
    QList<Loaded> out;
    for (const QString &account : accounts) {
        for (const QString &name : sortedSubfolders(account)) {
            for (const QString &path : itemFilesOf(account + QLatin1Char('/') + name)) {
                const Stamp stamp = stampOf(path);
                if (stamp.exists)
                    out.append({path, readAnyFile(path, stamp, true)});
            }
        }
    }
    return out;
}

qint64 IcalFolderStore::itemFilesRead()
{
    return filesRead.load(std::memory_order_relaxed);
}

qint64 IcalFolderStore::itemBytesRead()
{
    return itemBytes.load(std::memory_order_relaxed);
}

// Marks loading as wanted on the first collection request, unless a load is already running.
void IcalFolderStore::loadWhenFirstAsked()
{
    if (!m_loading)
        m_deferred = true;
}

void IcalFolderStore::loadInBackground()
{
    startLoading();
}

void IcalFolderStore::startLoading()
{
    // Clears the request even when there is no access, so a later request does not start a load.
    m_deferred = false;
    if (m_loading || !hasAccess())
        return;
    QStringList accounts;
    // Accounts are resolved on this thread and captured by value, so the worker touches no member
    // of the store.
    for (const QString &account : accountFolders()) {
        const QString path = cleanPath(account);
        if (QFileInfo(path).isDir())
            accounts << path;
    }
    m_loading = true;
    Background::run(
        this, [accounts] { return readItemFiles(accounts); },
        [this](const QList<Loaded> &loaded) {
            // What was read here meanwhile is as new or newer; the stamps
            // of the rest are checked again when they are used.
            for (const Loaded &l : loaded) {
                const auto [folder, name] = splitPath(l.path);
                // try_emplace keeps any entry already read on this thread while the load ran,
                // instead of overwriting it with the older one.
                m_cache[folder].try_emplace(name, l.entry);
            }
            trimHeapLater(this);
            // Loading is over before changed() fires, so receivers that ask for collections get
            // them instead of an empty list.
            m_loading = false;
            emit changed();
        });
}

// Drops a file's cached parse and its folder's listing, so the next use reads both again. The
// callers do this before writing or removing the file.
void IcalFolderStore::forget(const QString &itemPath)
{
    const auto [folder, name] = splitPath(itemPath);
    if (const auto files = m_cache.find(folder); files != m_cache.end())
        files->second.erase(name);
    m_folders.erase(QFileInfo(itemPath).absolutePath());
}

// Reused until the account folder's or its displayname's stamp changes, or either was racy when
// read. The subfolder list comes from the folder itself.
const IcalFolderStore::Account &IcalFolderStore::account(const QString &path)
{
    const Stamp stamp = stampOf(path);
    const Stamp nameStamp = stampOf(path + QStringLiteral("/displayname"));
    auto it = m_accounts.find(path);
    if (it != m_accounts.end() && it->second.stamp == stamp && it->second.nameStamp == nameStamp
        && !racy(stamp, it->second.readAtMs) && !racy(nameStamp, it->second.readAtMs))
        return it->second;
    Account a;
    a.stamp = stamp;
    a.nameStamp = nameStamp;
    a.readAtMs = QDateTime::currentMSecsSinceEpoch();
    a.title = metadata(path, QStringLiteral("displayname"));
    // Without a name file, the account is titled by its folder name.
    if (a.title.isEmpty())
        a.title = QFileInfo(path).fileName();
    a.subfolders = sortedSubfolders(path);
    return m_accounts[path] = std::move(a);
}

// A collection's listing, reused while the folder name and the stamps of the folder, its
// displayname and its color file are unchanged and none was racy. Otherwise it is rebuilt, which
// passes every item file through cached().
const IcalFolderStore::Folder &IcalFolderStore::folder(const QString &path, const QString &name)
{
    const Stamp stamp = stampOf(path);
    const Stamp nameStamp = stampOf(path + QStringLiteral("/displayname"));
    const Stamp colorStamp = stampOf(path + QStringLiteral("/color"));
    auto it = m_folders.find(path);
    if (it != m_folders.end()) {
        const Folder &f = it->second;
        if (f.name == name && f.stamp == stamp && f.nameStamp == nameStamp && f.colorStamp == colorStamp
            && !racy(stamp, f.readAtMs) && !racy(nameStamp, f.readAtMs) && !racy(colorStamp, f.readAtMs))
            return f;
    }
    Folder f;
    f.stamp = stamp;
    f.nameStamp = nameStamp;
    f.colorStamp = colorStamp;
    f.readAtMs = QDateTime::currentMSecsSinceEpoch();
    f.name = name;
    f.title = metadata(path, QStringLiteral("displayname"));
    if (f.title.isEmpty())
        f.title = name;
    f.color = colorFrom(metadata(path, QStringLiteral("color")));
    const QFileInfo folderInfo(path);
    // Both write and execute permission on the folder are needed to create or replace files in it.
    f.writable = folderInfo.isWritable() && folderInfo.isExecutable();
    const QStringList paths = itemFiles(path);
    f.files.reserve(paths.size());
    f.docs.reserve(paths.size());
    bool hasTodo = false;
    bool hasEvent = false;
    f.plain.reserve(paths.size());
    const CachedFiles *known = nullptr;
    for (const QString &file : paths) {
        // This may read the file here or schedule a worker read; a pending file gives null, or its
        // older entry.
        const Cached *entry = cached(file);
        std::shared_ptr<const IcalDocument> doc = entry ? entry->doc : nullptr;
        // The list shares its names with the cache's.
        if (!known)
            if (const auto files = m_cache.find(path); files != m_cache.end())
                known = &files->second;
        const QString name = splitPath(file).second;
        const auto cachedName = known ? known->find(name) : CachedFiles::const_iterator();
        f.files.append(known && cachedName != known->end() ? cachedName->first : name);
        // A plain file counts as an event without a document; its span is kept for the index.
        if (entry && entry->plain) {
            hasEvent = true;
            f.plain.append({true, entry->spanFirst, entry->spanLast});
        } else {
            if (doc) {
                hasTodo = hasTodo || doc->holds(IcalDocument::Kind::Todo);
                hasEvent = hasEvent || doc->holds(IcalDocument::Kind::Event);
            }
            // Every file gets a slot in docs and plain alike, so indices line up with files; null
            // docs mark pending, unreadable or too-large files.
            f.plain.append(Folder::Plain{});
        }
        f.docs.append(std::move(doc));
    }
    // A folder of to-dos is a list, one of events a calendar, one of both
    // (a calendar on a server that keeps tasks too) both at once; an empty
    // one is what its name says.
    f.isList = hasTodo || (!hasEvent && (namesAList(f.title) || namesAList(name)));
    f.isCalendar = hasEvent || !f.isList;
    // What was read of files that are gone goes too: a file of that name
    // later is another file.
    if (const auto files = m_cache.find(path); files != m_cache.end()) {
        const QSet<QString> listed(f.files.cbegin(), f.files.cend());
        // Cache entries whose names are no longer listed are erased; entries for listed files
        // stay.
        std::erase_if(files->second, [&](const auto &entry) { return !listed.contains(entry.first); });
    }
    // A rebuilt listing starts unindexed, so the next event reading builds its day index again.
    return m_folders[path] = std::move(f);
}

// Builds the day index of a folder. Files with a known, short span are filed by first and last
// day. Files whose span is unknown (a repeating event) or too long go to `always`, and files with
// no event are left out.
void IcalFolderStore::indexFolder(Folder &f)
{
    f.byFirstDay.clear();
    f.longestDays = 0;
    f.always.clear();
    for (int i = 0; i < f.docs.size(); ++i) {
        const std::shared_ptr<const IcalDocument> &doc = f.docs[i];
        const Folder::Plain &plain = f.plain[i];
        // A file with no document and no plain span has nothing to read and is never chosen.
        if (!doc && !plain.is)
            continue;
        const std::optional<std::pair<qint64, qint64>> span =
            plain.is ? std::optional(std::pair(plain.first, plain.last)) : doc->eventSpan();
        if (!span) {
            f.always.append(i);
            continue;
        }
        if (span->first > span->second)
            continue; // no event to occur
        // A range finds the file when the two touch; a day either side
        // spares any doubt at the edges.
        const qint64 first = dayNumber(span->first) - 1;
        const qint64 last = dayNumber(span->second) + 1;
        // Spans longer than the limit would make every search start far back, so those files are
        // read for every range instead.
        if (last - first > kLongestIndexedDays) {
            f.always.append(i);
            continue;
        }
        f.byFirstDay.append({first, last, i});
        // The longest filed span bounds how far before a range's first day a search must start.
        f.longestDays = std::max(f.longestDays, last - first);
    }
    // A stable sort keeps files with equal first days in folder order.
    std::stable_sort(f.byFirstDay.begin(), f.byFirstDay.end(),
                     [](const Folder::Days &a, const Folder::Days &b) { return a.first < b.first; });
    f.indexed = true;
}

std::shared_ptr<const IcalDocument> IcalFolderStore::document(const QString &path)
{
    const Cached *entry = cached(path);
    return entry ? documentOf(path, *entry) : nullptr;
}

std::shared_ptr<const IcalDocument> IcalFolderStore::documentOf(const QString &path, const Cached &entry) const
{
    // A plain file keeps no document, so each call parses it whole again from disk; others share
    // the kept, read-only one.
    if (!entry.plain)
        return entry.doc;
    return readAfresh(path);
}

QList<CalendarInfo> IcalFolderStore::allCollections()
{
    QList<CalendarInfo> out;
    if (!hasAccess())
        return out;
    // The first request for collections starts a deferred load, unless a write is under way.
    if (m_deferred && m_writing == 0)
        startLoading();
    // While the load runs, requests get no collections, except during a write, which must find its
    // collection.
    if (m_loading && m_writing == 0)
        return out;
    nameEarlierList();
    for (const QString &accountFolder : accountFolders()) {
        const QFileInfo accountInfo(accountFolder);
        // Unreadable or missing account folders are skipped, not reported.
        if (!accountInfo.isDir() || !accountInfo.isReadable())
            continue;
        const QString accountPath = cleanPath(accountFolder);
        const Account &a = account(accountPath);
        for (const QString &name : a.subfolders) {
            const QString path = accountPath + QLatin1Char('/') + name;
            const Folder &f = folder(path, name);
            CalendarInfo info;
            info.id = path;
            info.title = f.title;
            info.color = f.color;
            info.accountTitle = a.title;
            info.accountId = accountPath;
            info.writable = f.writable;
            // A folder of both kinds is offered as each, the calendar first.
            if (f.isCalendar) {
                info.kind = CollectionKind::Events;
                info.supportsFreeAvailability = true;
                out.append(info);
            }
            // The same info is appended a second time, differing only in kind and in
            // free-availability support.
            if (f.isList) {
                info.kind = CollectionKind::Reminders;
                info.supportsFreeAvailability = false;
                out.append(info);
            }
        }
    }
    return out;
}

QList<CalendarInfo> IcalFolderStore::calendars(CollectionKind kind)
{
    QList<CalendarInfo> out = allCollections();
    out.erase(std::remove_if(out.begin(), out.end(), [&](const CalendarInfo &c) { return c.kind != kind; }), out.end());
    return out;
}

std::optional<CalendarInfo> IcalFolderStore::calendar(const QString &id)
{
    for (const CalendarInfo &c : allCollections())
        if (c.id == id)
            return c;
    return std::nullopt;
}

std::optional<CalendarInfo> IcalFolderStore::defaultCalendarForNewEvents()
{
    // The first writable calendar, in account order and then folder order.
    for (const CalendarInfo &c : calendars(CollectionKind::Events))
        if (c.writable)
            return c;
    return std::nullopt;
}

bool IcalFolderStore::writableCollection(const QString &id, CollectionKind kind, CalendarInfo *info, QString *error)
{
    std::optional<CalendarInfo> found;
    // Ids are folder paths, so at most one collection of a kind matches.
    for (const CalendarInfo &c : calendars(kind))
        if (c.id == id)
            found = c;
    if (!found) {
        setError(error,
                 QStringLiteral("no %1 has the identifier %2")
                     .arg(kind == CollectionKind::Events ? QStringLiteral("calendar") : QStringLiteral("list"), id));
        return false;
    }
    if (!found->writable) {
        setError(error, QStringLiteral("%1 cannot be written").arg(found->title));
        return false;
    }
    *info = *found;
    return true;
}

// ---- items --------------------------------------------------------------------

namespace {
// Marks a write under way for as long as it lasts.
struct Writing
{
    // Counts nested writes; allCollections() checks the count to neither start nor wait for a load
    // mid-write.
    explicit Writing(int &count)
        : m_count(count)
    {
        ++m_count;
    }
    ~Writing() { --m_count; }
    Writing(const Writing &) = delete;
    Writing &operator=(const Writing &) = delete;

private:
    int &m_count;
};
} // namespace

// Looks for the item with this UID among the collections of the kind. The file named after the id
// is tried in each collection first, then every file in order. An empty id finds nothing.
std::optional<IcalFolderStore::Item> IcalFolderStore::findItem(const QString &id, CollectionKind kind)
{
    if (id.isEmpty())
        return std::nullopt;
    const IcalDocument::Kind docKind =
        kind == CollectionKind::Events ? IcalDocument::Kind::Event : IcalDocument::Kind::Todo;
    const QList<CalendarInfo> collections = calendars(kind);
    const auto itemIn = [&](const QString &path, const CalendarInfo &c) -> std::optional<Item> {
        // A file that is pending, gone or unreadable yields nothing here.
        const Cached *entry = cached(path);
        if (!entry)
            return std::nullopt;
        // A plain file holds the one event it is named after.
        if (entry->plain && (docKind != IcalDocument::Kind::Event || QFileInfo(path).completeBaseName() != id))
            return std::nullopt;
        // A plain file is parsed afresh by documentOf(); others give the cached document, which
        // may be the index or reading form.
        std::shared_ptr<const IcalDocument> doc = documentOf(path, *entry);
        if (!doc || doc->kindOf(id) != docKind)
            return std::nullopt;
        // The stored document is the cached one, so callers that edit parse the file again through
        // freshForEdit().
        return Item{path, c, doc, id, isEditable(path, *doc, id)};
    };
    // Items are normally named after their UID; look there first.
    if (!id.contains(QLatin1Char('/')))
        for (const CalendarInfo &c : collections)
            if (std::optional<Item> item = itemIn(c.id + QLatin1Char('/') + id + kItemSuffix, c))
                return item;
    // The slow path: an id containing '/' cannot be a file name, and items may sit in files with
    // other names, so every file is checked.
    for (const CalendarInfo &c : collections)
        for (const QString &path : itemFiles(c.id))
            if (std::optional<Item> item = itemIn(path, c))
                return item;
    return std::nullopt;
}

QString IcalFolderStore::newItemPath(const QString &folder, QString *uid) const
{
    QString path;
    // Draws new UIDs until the path is unused; the UID reaches the caller through `uid`.
    do {
        *uid = newUid();
        // The file is not created here, so the path is only unused at this moment.
        path = folder + QLatin1Char('/') + *uid + kItemSuffix;
    } while (QFile::exists(path));
    return path;
}

// Writes an item file atomically, forgetting the cached state first. A null `before` means a new
// file, which is always written.
bool IcalFolderStore::write(const QString &path, const QByteArray &bytes, const QByteArray &before, QString *error)
{
    // What the edit left as it was is not written again: the file keeps its
    // times and inode, and a sync tool sees no change.
    if (bytes == before && !before.isNull())
        return true;
    // An empty result of serialization counts as a failed write, not as an empty file.
    if (bytes.isEmpty()) {
        setError(error, QStringLiteral("%1 could not be written").arg(QFileInfo(path).fileName()));
        return false;
    }
    // Forgotten before writing, so even a failed write leaves no cached entry claiming the old
    // content.
    forget(path);
    if (!DataFile::writeAtomically(path, bytes, false, error))
        return false;
    noteChange();
    return true;
}

QList<CalendarEvent> IcalFolderStore::events(const QDateTime &from, const QDateTime &to, const QStringList &calendarIds)
{
    return eventsReading(from, to, calendarIds)();
}

CalendarStore::EventsReading IcalFolderStore::eventsReading(const QDateTime &from, const QDateTime &to,
                                                            const QStringList &calendarIds)
{
    // The documents that may hold an occurrence in the range, with their
    // calendar, gathered here; they are expanded when the reading is called.
    struct Part
    {
        std::shared_ptr<const IcalDocument> doc;
        QString path;
        QString calendarId;
        QString calendarTitle;
        QColor calendarColor;
    };
    QList<Part> parts;
    // An invalid or empty range gives a reading that returns nothing.
    if (!from.isValid() || !to.isValid() || from >= to)
        return [] { return QList<CalendarEvent>(); };
    const qint64 firstDay = dayNumber(from.toMSecsSinceEpoch());
    const qint64 lastDay = dayNumber(to.toMSecsSinceEpoch());
    QList<int> chosen;
    for (const CalendarInfo &c : calendars(CollectionKind::Events)) {
        if (!calendarIds.isEmpty() && !calendarIds.contains(c.id))
            continue;
        // Only folders listed by the calendars() call above are present; a calendar missing from
        // the listing is skipped.
        auto found = m_folders.find(c.id);
        if (found == m_folders.end())
            continue;
        Folder &f = found->second;
        if (!f.indexed)
            indexFolder(f);
        // The files that may hold an occurrence in the range, in folder order.
        chosen = f.always;
        // A range longer than the index covers reads every file of the folder.
        if (lastDay - firstDay > kLongestIndexedDays) {
            chosen.clear();
            for (int i = 0; i < f.docs.size(); ++i)
                chosen.append(i);
        } else {
            // Files starting before firstDay minus longestDays cannot reach the range. Example:
            // longestDays 5 and firstDay 200 start the scan at first day 195, and a file filed 195
            // to 200 is chosen since its last day reaches 200.
            const auto earliest =
                std::lower_bound(f.byFirstDay.cbegin(), f.byFirstDay.cend(), firstDay - f.longestDays,
                                 [](const Folder::Days &days, qint64 day) { return days.first < day; });
            for (auto it = earliest; it != f.byFirstDay.cend() && it->first <= lastDay; ++it)
                if (it->last >= firstDay)
                    chosen.append(it->file);
            // Sorting and deduplicating merges the `always` files with the filed ones in folder
            // order.
            std::sort(chosen.begin(), chosen.end());
            chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
        }
        // Slots with neither a document nor a plain span are skipped; a plain part carries a null
        // document and is read by path.
        for (int i : std::as_const(chosen))
            if (f.docs[i] || f.plain[i].is)
                parts.append({f.docs[i], c.id + QLatin1Char('/') + f.files[i], c.id, c.title, c.color});
    }
    return [parts, from, to] {
        const qint64 days = IcalDocument::daysOf(from, to);
        // The share grows with the range; a seven-day reading gets seven times the per-day
        // occurrences and steps, spent across files in order.
        IcalDocument::ReadShare share{qsizetype(kMostPerReadPerDay * days), kReadStepsPerDay * days};
        QList<CalendarEvent> out;
        for (const Part &part : parts) {
            // Once the share is spent, later files give nothing, so which events survive depends
            // on calendar and file order.
            if (share.occurrences <= 0 || share.steps <= 0)
                break;
            // A (small) file kept plain or for the index alone is read
            // again, as it is now; one that no longer reads, or has grown
            // large, gives nothing (the change report that follows brings
            // the rest).
            std::unique_ptr<IcalDocument> again;
            // Files kept without their events, plain or indexed, are re-read up to kReadHereBytes;
            // one that cannot be read now is skipped.
            if (!part.doc || !part.doc->keepsEvents()) {
                const Bounded read = readItemFile(part.path, kReadHereBytes);
                if (read.ok)
                    again = IcalDocument::parseForReading(read.bytes);
                if (!again)
                    continue;
            }
            const IcalDocument &doc = again ? *again : *part.doc;
            for (CalendarEvent &e : doc.occurrences(from, to, &share)) {
                e.calendarId = part.calendarId;
                e.calendarTitle = part.calendarTitle;
                e.calendarColor = part.calendarColor;
                out.append(std::move(e));
            }
        }
        // Occurrences from all files are merged into one list by start.
        sortByStart(out);
        return out;
    };
}

std::optional<CalendarEvent> IcalFolderStore::eventWithId(const QString &id)
{
    if (!hasAccess())
        return std::nullopt;
    const std::optional<Item> item = findItem(id, CollectionKind::Events);
    if (!item)
        return std::nullopt;
    // The kept documents are read only: the event as written comes from a
    // fresh reading of its file.
    const std::unique_ptr<IcalDocument> doc = readAfresh(item->path);
    // A file that no longer reads, or has no such event, gives nothing.
    std::optional<CalendarEvent> e = doc ? doc->firstEvent(id) : std::nullopt;
    if (e) {
        e->calendarId = item->collection.id;
        e->calendarTitle = item->collection.title;
        e->calendarColor = item->collection.color;
    }
    return e;
}

std::optional<QString> IcalFolderStore::createItem(const QString &collectionId, CollectionKind kind, const Apply &apply,
                                                   QString *error)
{
    CalendarInfo target;
    if (!writableCollection(collectionId, kind, &target, error))
        return std::nullopt;
    // One `now` stamps the new item and is also handed to apply().
    const QDateTime now = Clock::current().now();
    QString uid;
    const QString path = newItemPath(target.id, &uid);
    const std::unique_ptr<IcalDocument> doc = IcalDocument::create(
        kind == CollectionKind::Events ? IcalDocument::Kind::Event : IcalDocument::Kind::Todo, uid, now);
    if (!doc) {
        setError(error, QStringLiteral("calendar files cannot be made here (no calendar module)"));
        return std::nullopt;
    }
    apply(*doc, uid, now);
    // The `before` given is null, so the new file is always written.
    if (!write(path, doc->serialize(), {}, error))
        return std::nullopt;
    return uid;
}

// Checks that the item can be written, then parses its file afresh, returning the file's bytes
// through `bytes` for write() to compare. Null, with the reason in `error`, when the collection or
// file is read-only or a value would be lost.
std::unique_ptr<IcalDocument> IcalFolderStore::freshForEdit(const Item &item, QByteArray &bytes, QString *error)
{
    if (!item.collection.writable) {
        setError(error, QStringLiteral("%1 cannot be written").arg(item.collection.title));
        return nullptr;
    }
    if (!item.editable) {
        setError(error, QStringLiteral("%1 holds this item together with others and is only read")
                            .arg(QFileInfo(item.path).fileName()));
        return nullptr;
    }
    // Edit a fresh parse, so a failed write leaves nothing half-changed here.
    std::unique_ptr<IcalDocument> doc = readAfresh(item.path, &bytes);
    if (!doc) {
        setError(error, QStringLiteral("cannot read %1").arg(item.path));
        return nullptr;
    }
    if (!doc->canWriteBack(item.uid)) {
        setError(error, QStringLiteral("%1 holds a value that cannot be read, which writing it again would lose; it is "
                                       "only read")
                            .arg(QFileInfo(item.path).fileName()));
        return nullptr;
    }
    return doc;
}

bool IcalFolderStore::editItem(const Item &item, const Apply &apply, QString *error)
{
    QByteArray before;
    const std::unique_ptr<IcalDocument> doc = freshForEdit(item, before, error);
    if (!doc)
        return false;
    // The edit goes to the fresh parse; an unchanged result is not written.
    apply(*doc, item.uid, Clock::current().now());
    return write(item.path, doc->serialize(), before, error);
}

bool IcalFolderStore::completeOccurrence(const Item &item, const Reminder &reminder, QString *error)
{
    QByteArray before;
    const std::unique_ptr<IcalDocument> doc = freshForEdit(item, before, error);
    if (!doc)
        return false;
    const QDateTime now = Clock::current().now();
    // Applied as still open first, so title, notes and due date land on the current occurrence;
    // completeOccurrence() then does the completing.
    Reminder open = reminder;
    open.completed = false;
    open.completedAt = QDateTime();
    doc->applyReminder(item.uid, open, now);
    QString nextUid;
    // The next file's path and UID are drawn even when the to-do turns out not to continue.
    const QString nextPath = newItemPath(item.collection.id, &nextUid);
    // Without a completion time in the reminder, the moment of the save is used.
    const std::unique_ptr<IcalDocument> rest =
        doc->completeOccurrence(item.uid, nextUid, reminder.completedAt.isValid() ? reminder.completedAt : now, now);
    // The rest of the series is on disk before the occurrence is closed: a
    // failure between the two leaves the occurrence open beside it, never
    // the series gone.
    if (rest && !write(nextPath, rest->serialize(), {}, error))
        return false;
    // If closing the occurrence fails, the newly written rest of the series is removed again so it
    // is not duplicated.
    if (!write(item.path, doc->serialize(), before, error)) {
        if (rest) {
            forget(nextPath);
            QFile::remove(nextPath);
        }
        return false;
    }
    return true;
}

std::optional<IcalFolderStore::Item> IcalFolderStore::itemForWrite(const QString &id, CollectionKind kind,
                                                                   QString *error)
{
    if (!hasAccess()) {
        setError(error, QStringLiteral("no access to calendars and reminders"));
        return std::nullopt;
    }
    std::optional<Item> item = findItem(id, kind);
    if (!item)
        setError(error,
                 QStringLiteral("no %1 has the identifier %2")
                     .arg(kind == CollectionKind::Events ? QStringLiteral("event") : QStringLiteral("reminder"), id));
    return item;
}

std::optional<QString> IcalFolderStore::saveEvent(const CalendarEvent &event, QString *error)
{
    // Marks the whole save as a write, so collection lookups during it neither start nor wait for
    // a background load.
    const Writing writing(m_writing);
    // An end equal to the start is accepted; only an end before the start is refused.
    if (!event.start.isValid() || !event.end.isValid() || event.end < event.start) {
        setError(error, QStringLiteral("the event has no valid time"));
        return std::nullopt;
    }
    const auto apply = [&](IcalDocument &doc, const QString &uid, const QDateTime &now) {
        doc.applyEvent(uid, event, now);
    };
    // An event without an id is new and goes to its calendarId.
    if (event.id.isEmpty()) {
        if (!hasAccess()) {
            setError(error, QStringLiteral("no access to calendars and reminders"));
            return std::nullopt;
        }
        return createItem(event.calendarId, CollectionKind::Events, apply, error);
    }
    const std::optional<Item> item = itemForWrite(event.id, CollectionKind::Events, error);
    if (!item || !editItem(*item, apply, error))
        return std::nullopt;
    return event.id;
}

bool IcalFolderStore::removeEvent(const QString &id, const QDateTime &occurrenceDate, QString *error)
{
    const Writing writing(m_writing);
    const std::optional<Item> item = itemForWrite(id, CollectionKind::Events, error);
    if (!item)
        return false;
    // Only a valid occurrence date of a repeating event removes one occurrence; a date given for a
    // non-repeating event falls through to removing the whole item.
    if (occurrenceDate.isValid() && item->doc->isRecurring(id))
        return editItem(
            *item,
            [&](IcalDocument &doc, const QString &uid, const QDateTime &now) {
                doc.removeOccurrence(uid, occurrenceDate, now);
            },
            error);
    // Of a file that holds other items too, only this item goes.
    if (item->doc->uids().size() > 1)
        return editItem(
            *item, [](IcalDocument &doc, const QString &uid, const QDateTime &) { doc.removeItem(uid); }, error);
    // For a file of one item the whole file is deleted, after the same write checks freshForEdit()
    // makes.
    if (!item->collection.writable) {
        setError(error, QStringLiteral("%1 cannot be written").arg(item->collection.title));
        return false;
    }
    if (!item->editable) {
        setError(error, QStringLiteral("%1 is only read").arg(QFileInfo(item->path).fileName()));
        return false;
    }
    forget(item->path);
    QFile file(item->path);
    if (!file.remove()) {
        setError(error, file.errorString());
        return false;
    }
    noteChange();
    return true;
}

QList<Reminder> IcalFolderStore::incompleteReminders(const QStringList &listIds)
{
    QList<Reminder> out;
    for (const CalendarInfo &c : calendars(CollectionKind::Reminders)) {
        if (!listIds.isEmpty() && !listIds.contains(c.id))
            continue;
        const auto found = m_folders.find(c.id);
        if (found == m_folders.end())
            continue;
        // Only cached documents count, so a list file still pending on a worker, unreadable or too
        // large adds nothing.
        for (const std::shared_ptr<const IcalDocument> &doc : std::as_const(found->second.docs)) {
            if (!doc)
                continue;
            for (Reminder &r : doc->reminders()) {
                // Completed and cancelled to-dos are left out.
                if (r.completed || doc->isCancelled(r.id))
                    continue;
                r.listId = c.id;
                r.listTitle = c.title;
                out.append(r);
            }
        }
    }
    return out;
}

std::optional<Reminder> IcalFolderStore::reminder(const QString &id)
{
    if (!hasAccess())
        return std::nullopt;
    const std::optional<Item> item = findItem(id, CollectionKind::Reminders);
    if (!item)
        return std::nullopt;
    // Read from the cached document, which keeps to-dos in every parse form.
    std::optional<Reminder> r = item->doc->reminder(id);
    if (r) {
        r->listId = item->collection.id;
        r->listTitle = item->collection.title;
    }
    return r;
}

std::optional<QString> IcalFolderStore::saveReminder(const Reminder &reminder, QString *error)
{
    const Writing writing(m_writing);
    const auto apply = [&](IcalDocument &doc, const QString &uid, const QDateTime &now) {
        doc.applyReminder(uid, reminder, now);
    };
    if (reminder.id.isEmpty()) {
        if (!hasAccess()) {
            setError(error, QStringLiteral("no access to calendars and reminders"));
            return std::nullopt;
        }
        return createItem(reminder.listId, CollectionKind::Reminders, apply, error);
    }
    const std::optional<Item> item = itemForWrite(reminder.id, CollectionKind::Reminders, error);
    if (!item)
        return std::nullopt;
    // Completing a repeating to-do closes its current occurrence and keeps
    // the series going.
    const std::optional<Reminder> stored = item->doc->reminder(reminder.id);
    // Example: stored as open and saved as completed, a repeating reminder is completed occurrence
    // by occurrence; one already completed is saved as a plain edit.
    const bool completes = reminder.completed && stored && !stored->completed;
    if (completes && item->doc->isRecurring(reminder.id))
        return completeOccurrence(*item, reminder, error) ? std::optional(reminder.id) : std::nullopt;
    if (!editItem(*item, apply, error))
        return std::nullopt;
    return reminder.id;
}

QList<UnreadableItem> IcalFolderStore::unreadableItems()
{
    QList<UnreadableItem> out;
    // Ids are folder paths, so a folder of both kinds is scanned once.
    QSet<QString> seen; // a folder of both kinds is listed twice
    for (const CalendarInfo &c : allCollections()) {
        if (seen.contains(c.id))
            continue;
        seen.insert(c.id);
        for (const QString &path : itemFiles(c.id)) {
            const Cached *entry = cached(path);
            if (!entry)
                continue;
            // Plain files read cleanly, so they have nothing to report.
            if (entry->plain)
                continue;
            if (entry->tooLarge) {
                out.append({path, c.title, {}, UnreadableItem::Reason::TooLarge});
            } else if (!entry->opened) {
                out.append({path, c.title, {}, UnreadableItem::Reason::CannotOpen});
            } else if (!entry->doc) {
                // With no parse, the kind is guessed from the file's markers, falling back to the
                // collection's kind.
                out.append({path,
                            c.title,
                            {},
                            UnreadableItem::Reason::NotCalendar,
                            entry->namesTodo || c.kind == CollectionKind::Reminders ? CollectionKind::Reminders
                                                                                    : CollectionKind::Events});
            } else {
                for (const QString &title : entry->doc->unidentified())
                    out.append({path, c.title, title, UnreadableItem::Reason::NoUid});
            }
        }
    }
    return out;
}

// ---- change reports ---------------------------------------------------------------

void IcalFolderStore::rewatch()
{
    // The wanted set is every existing account folder and each of its non-hidden subfolders; only
    // the difference from what is watched is added or removed.
    QSet<QString> wanted;
    for (const QString &account : accountFolders()) {
        const QString path = cleanPath(account);
        if (!QFileInfo(path).isDir())
            continue;
        wanted.insert(path);
        for (const QString &name : sortedSubfolders(path))
            wanted.insert(path + QLatin1Char('/') + name);
    }
    const QStringList watched = m_watcher.directories();
    QStringList gone;
    for (const QString &path : watched)
        if (!wanted.contains(path))
            gone.append(path);
    if (!gone.isEmpty())
        m_watcher.removePaths(gone);
    QStringList added;
    for (const QString &path : std::as_const(wanted))
        if (!watched.contains(path))
            added.append(path);
    if (!added.isEmpty())
        m_watcher.addPaths(added);
}

void IcalFolderStore::noteChange()
{
    // Restarts the single-shot timer, so changes close together produce one changed().
    m_changeTimer.start();
}
