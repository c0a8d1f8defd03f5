// A write into another program's calendar file changes only the lines its
// act changes: every other line of the file (its properties, their
// parameters and values, its components and their order) stays byte for
// byte as that program wrote it. Checked over files as other programs and
// servers write them (tests/support/calendars), for every act the program
// does to another program's item.
#include "core/TaskSource.h"
#include "platform/calendar/IcalFolderStore.h"
#include "platform/fakes/FakeClock.h"
#include "platform/files/DataFile.h"
#include "platform/files/Preferences.h"
#include "support/ScopedDirs.h"
#include "support/ScopedTimeZone.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QMap>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

const QString kFiles = QStringLiteral(QUILLMERE_SOURCE_DIR "/tests/support/calendars");

// A file's logical lines as written: each with its folded continuations and
// its line break, byte for byte.
QList<QByteArray> rawLines(const QByteArray &file)
{
    QList<QByteArray> out;
    qsizetype at = 0;
    while (at < file.size()) {
        qsizetype end = file.indexOf('\n', at);
        end = end < 0 ? file.size() : end + 1;
        const QByteArray line = file.mid(at, end - at);
        if (!out.isEmpty() && (line.startsWith(' ') || line.startsWith('\t')))
            out.last() += line;
        else
            out.append(line);
        at = end;
    }
    return out;
}

QByteArray nameOf(const QByteArray &line)
{
    qsizetype end = 0;
    while (end < line.size() && line.at(end) != ';' && line.at(end) != ':')
        ++end;
    return line.first(end).trimmed().toUpper();
}

// The lines only one side holds, after the longest run they share in order.
struct Diff
{
    QList<QByteArray> removed;
    QList<QByteArray> added;
};

Diff diff(const QList<QByteArray> &a, const QList<QByteArray> &b)
{
    const qsizetype n = a.size(), m = b.size();
    QList<QList<int>> common(n + 1, QList<int>(m + 1, 0));
    for (qsizetype i = n - 1; i >= 0; --i)
        for (qsizetype j = m - 1; j >= 0; --j)
            common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    Diff d;
    qsizetype i = 0, j = 0;
    while (i < n && j < m) {
        if (a[i] == b[j]) {
            ++i;
            ++j;
        } else if (common[i + 1][j] >= common[i][j + 1]) {
            d.removed.append(a[i++]);
        } else {
            d.added.append(b[j++]);
        }
    }
    d.removed += a.mid(i);
    d.added += b.mid(j);
    return d;
}

struct Stat
{
    qint64 modifiedNs = 0;
    quint64 inode = 0;
    bool operator==(const Stat &) const = default;
};

Stat statOf(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, quint64(st.st_ino)};
}

// An account with a list and a calendar, in a zone with daylight saving, on
// a clock that stands at Tuesday 4 March 2025, 09:00.
struct AnotherProgramsFile : ::testing::Test
{
    ScopedDirs dirs;
    FakeClock clock{QDateTime(QDate(2025, 3, 4), QTime(9, 0))};
    ScopedTimeZone zone{"Europe/Berlin"};
    QString account;
    std::unique_ptr<IcalFolderStore> store;

    void SetUp() override
    {
        Clock::setCurrent(&clock);
        account = dirs.root() + QStringLiteral("/accounts/server");
        Preferences::standard().setValue(IcalFolderStore::accountsKey(), QJsonArray{account});
    }
    void TearDown() override
    {
        store.reset();
        Clock::setCurrent(nullptr);
    }

    // A fresh folder holding only the file, and a store that reads it.
    QString place(const QString &name)
    {
        store.reset();
        QDir(account).removeRecursively();
        const QString folder = account + QStringLiteral("/collection");
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QLatin1Char('/') + name;
        EXPECT_TRUE(QFile::copy(kFiles + QLatin1Char('/') + name, path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        store = std::make_unique<IcalFolderStore>();
        return path;
    }
    QStringList filesIn(const QString &folder) const
    {
        return QDir(folder).entryList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name);
    }
};

// What an act does, and the properties it may change (besides the stamps of
// a change: DTSTAMP, LAST-MODIFIED, SEQUENCE).
struct Act
{
    const char *name;
    bool todo;
    std::function<bool(IcalFolderStore &, const QString &uid)> run;
    QSet<QByteArray> owns;
};

QDateTime now()
{
    return Clock::current().now();
}

bool changeReminder(IcalFolderStore &store, const QString &uid, const std::function<void(Reminder &)> &change)
{
    std::optional<Reminder> r = store.reminder(uid);
    if (!r)
        return false;
    change(*r);
    QString error;
    const bool ok = store.saveReminder(*r, &error).has_value();
    EXPECT_TRUE(ok) << error.toStdString();
    return ok;
}

bool changeEvent(IcalFolderStore &store, const QString &uid, const std::function<void(CalendarEvent &)> &change)
{
    std::optional<CalendarEvent> e = store.eventWithId(uid);
    if (!e)
        return false;
    change(*e);
    QString error;
    const bool ok = store.saveEvent(*e, &error).has_value();
    EXPECT_TRUE(ok) << error.toStdString();
    return ok;
}

std::optional<QString> notesOf(const QString &notes)
{
    return notes.isEmpty() ? std::nullopt : std::optional<QString>(notes);
}

const QList<Act> &acts()
{
    static const QList<Act> all = {
        {"complete",
         true,
         [](IcalFolderStore &s, const QString &uid) {
             QString error;
             const bool ok = s.completeReminder(uid, &error);
             EXPECT_TRUE(ok) << error.toStdString();
             return ok;
         },
         {"STATUS", "COMPLETED", "PERCENT-COMPLETE"}},
        {"rename",
         true,
         [](IcalFolderStore &s, const QString &uid) {
             return changeReminder(s, uid, [](Reminder &r) { r.title += QStringLiteral(" (soon)"); });
         },
         {"SUMMARY"}},
        {"re-date",
         true,
         [](IcalFolderStore &s, const QString &uid) {
             return changeReminder(s, uid, [](Reminder &r) { r.due = r.due.addDays(1); });
         },
         {"DUE"}},
        {"notes",
         true,
         [](IcalFolderStore &s, const QString &uid) {
             return changeReminder(s, uid, [](Reminder &r) {
                 r.notes = ProgressNote::replacingUserText(QStringLiteral("Ask for a receipt"), notesOf(r.notes))
                               .value_or(QString());
             });
         },
         {"DESCRIPTION"}},
        {"progress line",
         true,
         [](IcalFolderStore &s, const QString &uid) {
             return changeReminder(s, uid, [](Reminder &r) {
                 r.notes = ProgressNote::merged(notesOf(r.notes), TaskProgress{now(), 2, 50});
             });
         },
         {"DESCRIPTION"}},
        {"resave",
         true,
         [](IcalFolderStore &s, const QString &uid) { return changeReminder(s, uid, [](Reminder &) {}); },
         {}},
        {"rename",
         false,
         [](IcalFolderStore &s, const QString &uid) {
             return changeEvent(s, uid, [](CalendarEvent &e) { e.title += QStringLiteral(" (moved)"); });
         },
         {"SUMMARY"}},
        {"re-date",
         false,
         [](IcalFolderStore &s, const QString &uid) {
             return changeEvent(s, uid, [](CalendarEvent &e) {
                 e.start = e.start.addSecs(3600);
                 e.end = e.end.addSecs(3600);
             });
         },
         {"DTSTART", "DTEND", "DURATION"}},
        {"notes",
         false,
         [](IcalFolderStore &s, const QString &uid) {
             return changeEvent(s, uid, [](CalendarEvent &e) { e.notes = QStringLiteral("Bring the plans"); });
         },
         {"DESCRIPTION"}},
        {"resave",
         false,
         [](IcalFolderStore &s, const QString &uid) { return changeEvent(s, uid, [](CalendarEvent &) {}); },
         {}},
    };
    return all;
}

} // namespace

TEST_F(AnotherProgramsFile, AWriteChangesOnlyTheLinesOfItsAct)
{
    const QSet<QByteArray> stamps{"DTSTAMP", "LAST-MODIFIED", "SEQUENCE"};
    // Acts on one occurrence of a series may add an override of it: a copy
    // of the series' lines (as written) but for these.
    const QSet<QByteArray> occurrence{"RECURRENCE-ID", "RRULE", "RDATE", "EXDATE", "EXRULE",
                                      "DTSTART",       "DUE",   "DTEND", "BEGIN",  "END"};
    const QStringList names = QDir(kFiles).entryList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name);
    ASSERT_GE(names.size(), 10);
    for (const QString &name : names) {
        const QByteArray original = DataFile::read(kFiles + QLatin1Char('/') + name).bytes;
        const QList<QByteArray> before = rawLines(original);
        const bool todo = original.contains("BEGIN:VTODO");
        const bool repeats = original.contains("RRULE:");
        for (const Act &act : acts()) {
            if (act.todo != todo)
                continue;
            SCOPED_TRACE(name.toStdString() + ", " + act.name);
            const QString path = place(name);
            const QString folder = QFileInfo(path).absolutePath();
            const QList<CalendarEvent> events =
                todo ? QList<CalendarEvent>()
                     : store->events(QDateTime(QDate(2025, 3, 1), QTime()), QDateTime(QDate(2025, 4, 1), QTime()), {});
            const QString id = todo ? store->incompleteReminders().value(0).id : events.value(0).id;
            ASSERT_FALSE(id.isEmpty());
            const Stat untouched = statOf(path);
            ASSERT_TRUE(act.run(*store, id));

            const QByteArray written = DataFile::read(path).bytes;
            if (act.owns.isEmpty()) {
                EXPECT_EQ(written, original) << "nothing changed, nothing written";
                EXPECT_EQ(statOf(path), untouched);
                continue;
            }
            const QSet<QByteArray> owned = act.owns + stamps + (repeats ? occurrence : QSet<QByteArray>());
            const Diff d = diff(before, rawLines(written));
            for (const QByteArray &line : d.removed)
                EXPECT_TRUE(owned.contains(nameOf(line)))
                    << "a line went that the act does not own: " << line.toStdString() << "\n"
                    << written.toStdString();
            for (const QByteArray &line : d.added)
                EXPECT_TRUE(owned.contains(nameOf(line)) || (repeats && before.contains(line)))
                    << "a line came that the act does not own: " << line.toStdString() << "\n"
                    << written.toStdString();
            EXPECT_FALSE(d.removed.isEmpty() && d.added.isEmpty()) << "the act changed nothing";

            // The rest of a completed series is a new item in a file of its
            // own: the old one's lines as written, but for its new times,
            // counts and state, and without the old item's server link.
            for (const QString &other : filesIn(folder)) {
                if (other == name)
                    continue;
                const QList<QByteArray> rest = rawLines(DataFile::read(folder + QLatin1Char('/') + other).bytes);
                const QSet<QByteArray> restOwns{
                    "UID",      "DTSTART", "DUE",     "RRULE",         "STATUS", "PERCENT-COMPLETE", "COMPLETED",
                    "SEQUENCE", "CREATED", "DTSTAMP", "LAST-MODIFIED", "PRODID", "TRIGGER"};
                for (const QByteArray &line : rest) {
                    EXPECT_TRUE(restOwns.contains(nameOf(line)) || before.contains(line))
                        << other.toStdString() << ": " << line.toStdString();
                    EXPECT_FALSE(nameOf(line).startsWith("X-EVOLUTION-CALDAV") || nameOf(line) == "X-MOZ-GENERATION")
                        << other.toStdString() << " carries the old item's server link: " << line.toStdString();
                }
            }
        }
    }
}

// Bad input is left as it is: a file that does not read is named once, as
// what it was to be; an item the program cannot write back whole (a value
// libical cannot read, which a write would lose) refuses every act, saying
// why; nothing else in the folder changes, and the good item beside them is
// written as any other.
TEST_F(AnotherProgramsFile, BadInputIsLeftAsItIsAndNamedOnce)
{
    const QString good = place(QStringLiteral("todoman-todo.ics"));
    const QString folder = QFileInfo(good).absolutePath();
    const auto put = [&](const QString &name, const QByteArray &bytes) {
        ASSERT_TRUE(DataFile::writeAtomically(folder + QLatin1Char('/') + name, bytes));
    };
    put(QStringLiteral("cut.ics"),
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nUID:cut\r\nSUMMARY:Cut off in the");
    put(QStringLiteral("odd.ics"), "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\nBEGIN:VTODO\r\n"
                                   "UID:odd\r\nSUMMARY:Bins\r\nDUE;VALUE=DATE:20250303\r\nCATEGORIES:Home,Money\r\n"
                                   "RRULE:FREQ=WEEKLY;X-SKIP-HOLIDAYS=1\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    const auto folderBytes = [&] {
        QMap<QString, QByteArray> out;
        for (const QString &name : filesIn(folder))
            out.insert(name, DataFile::read(folder + QLatin1Char('/') + name).bytes);
        return out;
    };
    const QMap<QString, QByteArray> before = folderBytes();

    const QList<UnreadableItem> unreadable = store->unreadableItems();
    ASSERT_EQ(unreadable.size(), 1);
    EXPECT_EQ(QFileInfo(unreadable[0].path).fileName(), QStringLiteral("cut.ics"));
    EXPECT_EQ(unreadable[0].kind, CollectionKind::Reminders) << "named as the to-do it was to be";
    EXPECT_EQ(store->unreadableItems(), unreadable) << "named once, however often it is asked";

    const std::optional<Reminder> odd = store->reminder(QStringLiteral("odd"));
    ASSERT_TRUE(odd) << "it is read, and shown";
    const std::function<void(Reminder &)> changes[] = {
        [](Reminder &r) { r.completed = true; },
        [](Reminder &r) { r.title = QStringLiteral("Bins and glass"); },
        [](Reminder &r) {
            r.notes = ProgressNote::merged(std::nullopt, TaskProgress{now(), 1, 25});
        },
    };
    for (const auto &change : changes) {
        Reminder r = *odd;
        change(r);
        QString error;
        EXPECT_FALSE(store->saveReminder(r, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("odd.ics")) && error.contains(QStringLiteral("only read")))
            << error.toStdString();
    }
    EXPECT_EQ(folderBytes(), before);

    ASSERT_TRUE(store->completeReminder(QStringLiteral("6c9e1a2f8d3b4e5f9a0b1c2d3e4f5a6b@pimutils.org")));
    QMap<QString, QByteArray> after = folderBytes();
    EXPECT_NE(after.take(QFileInfo(good).fileName()), before.value(QFileInfo(good).fileName()));
    QMap<QString, QByteArray> others = before;
    others.remove(QFileInfo(good).fileName());
    EXPECT_EQ(after, others) << "only the good item's file changed";
}

// A tick on a to-do that another program completed already changes nothing,
// and writes nothing: the file keeps its bytes, its time and its inode, so
// a sync tool sees no change.
TEST_F(AnotherProgramsFile, ATickOnAToDoDoneElsewhereWritesNothing)
{
    const QString folder = QFileInfo(place(QStringLiteral("nextcloud-todo.ics"))).absolutePath();
    const QString path = folder + QStringLiteral("/done-elsewhere.ics");
    const QByteArray bytes = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\nBEGIN:VTODO\r\n"
                             "UID:done-elsewhere\r\nSUMMARY:Post the letter\r\nSTATUS:COMPLETED\r\n"
                             "COMPLETED;VALUE=DATE-TIME:20250303T101500Z\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
    ASSERT_TRUE(DataFile::writeAtomically(path, bytes));
    const Stat before = statOf(path);
    QString error;
    EXPECT_TRUE(store->completeReminder(QStringLiteral("done-elsewhere"), &error)) << error.toStdString();
    EXPECT_EQ(DataFile::read(path).bytes, bytes);
    EXPECT_EQ(statOf(path), before);
}
