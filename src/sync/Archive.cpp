/*
 * Turns the three stores into one SyncBundle for export, either complete or with titles replaced
 * by codes, and names the export file. It also reads such a file back and merges it into the
 * stores. On restore, bytes pass a size cap in restoreFile, then restore() checks the format and
 * decodes them. A file exported with hidden titles is refused; otherwise the file is merged with
 * the stores' current contents by SyncMerge. The merged lists are then written into each store
 * together with the file's unread records. One Codes table is shared by all three lists in
 * anonymous(), so a title gets the same code wherever it appears.
 */
#include "sync/Archive.h"

#include "core/KivJSON.h"
#include "core/L.h"
#include "platform/time/Clock.h"
#include "stores/DayNoteStore.h"
#include "stores/LocalTaskStore.h"
#include "stores/SessionStore.h"
#include "sync/SyncMerge.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <algorithm>

namespace Archive {

namespace {

// A fresh bundle stamped with this device's name and the clock's current time. Every other field
// keeps the default of a new SyncBundle, which is how anonymous() leaves out the unread records.
SyncBundle exportFrame()
{
    SyncBundle b;
    b.device = SyncBundle::deviceName();
    b.savedAt = Clock::current().now();
    return b;
}

// One table of codes for all three lists, so a title keeps its code.
class Codes
{
public:
    // Numbers are handed out in first-seen order. For the titles "A", " A ", "B", trimming makes
    // the first two the same key, so the codes are 題目1, 題目1 and 題目2.
    QString code(const QString &title)
    {
        // QString::trimmed drops every Unicode space, U+3000 included.
        const QString key = title.trimmed();
        // A blank title takes no number, so the next real title still gets the next one.
        if (key.isEmpty())
            return QStringLiteral("題目なし");
        auto it = m_numbers.constFind(key);
        // The new number is the table size plus one, computed before the insert. Numbers therefore
        // run 1, 2, 3… with no gaps.
        const int number = it != m_numbers.constEnd() ? *it : int(m_numbers.size()) + 1;
        if (it == m_numbers.constEnd())
            m_numbers.insert(key, number);
        return QStringLiteral("題目") + QString::number(number);
    }

private:
    QHash<QString, int> m_numbers;
};

} // namespace

SyncBundle bundle(const SessionStore &sessions, const LocalTaskStore &tasks, const DayNoteStore &days)
{
    SyncBundle b = exportFrame();
    // Tombstones come along, so deletions reach the importing side.
    b.records = sessions.allRecords();
    b.tasks = tasks.allTasks();
    b.days = days.allNotes();
    b.unreadRecords = sessions.unreadRecords();
    b.unreadTasks = tasks.unreadRecords();
    b.unreadDays = days.unreadRecords();
    return b;
}

SyncBundle anonymous(const SessionStore &sessions, const LocalTaskStore &tasks, const DayNoteStore &days)
{
    Codes codes;
    SyncBundle b = exportFrame();
    b.device = hiddenDevice;

    b.records = sessions.allRecords();
    // Codes are assigned in order of start time. A stable sort keeps stored order among records
    // with equal starts, so the same data always yields the same codes.
    std::stable_sort(b.records.begin(), b.records.end(),
                     [](const SessionRecord &x, const SessionRecord &y) { return x.start < y.start; });
    // Only focus records use codes from the table; both kinds of break get a fixed title.
    for (SessionRecord &r : b.records) {
        switch (r.phase) {
        case Phase::focus:
            r.title = codes.code(r.title);
            break;
        case Phase::shortBreak:
            r.title = QStringLiteral("経行");
            break;
        case Phase::longBreak:
            r.title = QStringLiteral("茶礼");
            break;
        }
        r.calendarEventID.reset();
    }

    b.tasks = tasks.allTasks();
    // Tasks are coded after all focus records, so a task titled like an earlier focus record
    // reuses that record's code.
    std::stable_sort(b.tasks.begin(), b.tasks.end(),
                     [](const LocalTask &x, const LocalTask &y) { return x.createdAt < y.createdAt; });
    for (LocalTask &t : b.tasks) {
        t.title = codes.code(t.title);
        t.notes.reset();
        t.origin.reset();
    }

    b.days = days.allNotes();
    // Day notes are not sorted. Their plans are coded in stored order, after records and tasks.
    for (DayNote &n : b.days) {
        n.intention.clear();
        n.reflection.clear();
        n.guide.reset();
        for (DayPlan &p : n.plans) {
            p.title = codes.code(p.title);
            p.eventID.reset();
        }
        // Plans that did not read are dropped, since their titles could not be coded.
        n.unreadPlans.clear();
    }
    return b;
}

std::optional<QByteArray> data(const SessionStore &sessions, const LocalTaskStore &tasks, const DayNoteStore &days,
                               bool hidingTitles, QString *error)
{
    // The bundle is built fully before encoding. Any encoding failure is reported by encode
    // through error.
    const SyncBundle b = hidingTitles ? anonymous(sessions, tasks, days) : bundle(sessions, tasks, days);
    return b.encode(error);
}

QString fileName(const QDateTime &at, bool hidingTitles)
{
    // The C locale keeps the stamp in ASCII digits and English month forms, whatever the user's
    // locale. The time is converted to local time first.
    const QString stamp = QLocale::c().toString(at.toLocalTime(), QStringLiteral("yyyy-MM-dd-HHmm"));
    return (hidingTitles ? QStringLiteral("Ondrevel-題目なし-") : QStringLiteral("Ondrevel-")) + stamp
           + QStringLiteral(".json");
}

std::optional<Restored> restore(const QByteArray &bytes, SessionStore &sessions, LocalTaskStore &tasks,
                                DayNoteStore &days, QString *error)
{
    // A newer format is refused before anything of it is decoded, as the sync does.
    if (const std::optional<QJsonObject> top = SyncBundle::topLevel(bytes); top && SyncBundle::isNewerFormat(*top)) {
        // Nothing in the stores has changed at this point.
        if (error)
            *error = SyncBundle::newerFormatRefusal();
        return std::nullopt;
    }
    // If topLevel cannot extract a top level, the format check above is skipped, and decode below
    // reports the failure as a DecodeError.
    SyncBundle file;
    try {
        file = SyncBundle::decode(bytes);
    } catch (const KivJSON::DecodeError &e) {
        if (error)
            *error = L("読み戻せませんでした: {0}", e.message());
        return std::nullopt;
    }
    // Its titles are codes; merged in, they would replace the real ones.
    if (file.device == hiddenDevice) {
        // This check runs after decoding, because the device name is only known from the decoded
        // bundle.
        if (error)
            *error = L("伏せ字で書き出したファイルは読み込めません。タイトルが失われます。");
        return std::nullopt;
    }

    // All three merges are computed from the stores' current contents, local first, before any
    // store is changed.
    const QList<SessionRecord> records = SyncMerge::mergeRecords(sessions.allRecords(), file.records);
    const QList<LocalTask> merged = SyncMerge::mergeTasks(tasks.allTasks(), file.tasks);
    const QList<DayNote> notes = SyncMerge::mergeDays(days.allNotes(), file.days);

    // What did not read in the file is kept in the store files as it stood.
    sessions.setAllRecords(records);
    // setAllRecords does not save. Keeping the unread records before save() means one write stores
    // both, and save() emits changedLocally so that a sync follows.
    sessions.keepUnread(file.unreadRecords);
    sessions.save();
    tasks.setAllTasks(merged);
    tasks.keepUnread(file.unreadTasks);
    tasks.save();
    // The unread days are kept before replaceAll, the only call here that changes the day notes.
    days.keepUnread(file.unreadDays);
    days.replaceAll(notes);
    // records(), tasks() and notes() give only live items, so the counts leave out tombstones.
    return Restored{int(sessions.records().size()), int(tasks.tasks().size()), int(days.notes().size())};
}

std::optional<Restored> restoreFile(const QString &path, SessionStore &sessions, LocalTaskStore &tasks,
                                    DayNoteStore &days, QString *error)
{
    auto refuse = [error](const QString &reason) -> std::optional<Restored> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    // The size limit is checked twice, once from the file's reported size and once from the bytes
    // actually read. Both failures give this message.
    const QString tooLarge = L("{0} MB より大きいファイルは読み戻せません。", maxImportBytes / (1024 * 1024));
    QFile file(path);
    // A missing file reports size 0 and passes this check, so open() below fails and gives the
    // reason.
    if (file.size() > maxImportBytes)
        return refuse(tooLarge);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(L("読み戻せませんでした: {0}", file.errorString()));
    // Never more than the limit in memory, also when the file grows meanwhile.
    const QByteArray bytes = file.read(maxImportBytes + 1);
    if (bytes.size() > maxImportBytes)
        return refuse(tooLarge);
    // A read that stopped partway is refused rather than merged as a truncated bundle.
    if (file.error() != QFileDevice::NoError)
        return refuse(L("読み戻せませんでした: {0}", file.errorString()));
    return restore(bytes, sessions, tasks, days, error);
}

QString summary(const Restored &restored)
{
    // The counts are the live ones from Restored.
    return L("記録 {0} 件・作務と行持 {1} 件・一日 {2} 件になりました。", restored.records, restored.tasks,
             restored.days);
}

} // namespace Archive
