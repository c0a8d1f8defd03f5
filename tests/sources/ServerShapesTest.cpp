// Folders and items as CalDAV servers and their clients shape them: a
// calendar that keeps tasks too, and repeating tasks whose occurrences live
// in overrides (RECURRENCE-ID), as Thunderbird and the servers keep them.
#include "SourcesFixture.h"

#include "sources/CalendarService.h"
#include "sources/RemindersTaskSource.h"
#include "support/LanguageFixtures.h"

#include <QFile>

namespace {

const QString kFiles = QStringLiteral(QUILLMERE_SOURCE_DIR "/tests/support/calendars");

QList<TodoItem> openTasks(TaskSource &source)
{
    QList<TodoItem> rows;
    source.openTasks(40, [&](const QList<TodoItem> &r) { rows = r; });
    return rows;
}

bool complete(TaskSource &source, const TaskRef &ref)
{
    bool ok = false;
    source.complete(ref, [&](bool done) { ok = done; });
    return ok;
}

QStringList titles(const QList<CalendarService::CalendarGroup> &groups)
{
    QStringList out;
    for (const CalendarService::CalendarGroup &group : groups)
        for (const CalendarInfo &calendar : group.calendars)
            out << calendar.title;
    return out;
}

struct ServerShapes : ReminderFolders
{
    // Copies a file of tests/support/calendars into a folder of the account.
    void copy(const QString &name, const QString &folder) const
    {
        ASSERT_TRUE(QFile::copy(kFiles + QLatin1Char('/') + name, path(folder + QLatin1Char('/') + name)));
        QFile::setPermissions(path(folder + QLatin1Char('/') + name), QFile::ReadOwner | QFile::WriteOwner);
    }
    QStringList files(const QString &folder) const
    {
        return QDir(path(folder)).entryList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name);
    }
};

} // namespace

// A calendar synced from a server that keeps tasks too is a calendar (its
// events on the day page, offered to be shown and written to) and a list
// (its to-dos among the tasks); what the program writes goes to the kind it
// writes, beside what is there.
TEST_F(ServerShapes, AFolderOfEventsAndToDosIsACalendarAndAList)
{
    list(QStringLiteral("family"), QStringLiteral("Family"));
    copy(QStringLiteral("khal-event.ics"), QStringLiteral("family"));
    copy(QStringLiteral("todoman-todo.ics"), QStringLiteral("family"));
    IcalFolderStore &store = open();
    CalendarService calendars(&store);
    RemindersTaskSource reminders(store);

    EXPECT_EQ(titles(calendars.allCalendarsBySource()), QStringList{"Family"}) << "Calendars shown";
    EXPECT_EQ(titles(calendars.writableCalendarsBySource()), QStringList{"Family"}) << "Write what you did to";
    const QList<DayEvent> day = calendars.events(QDate(2025, 3, 5), {});
    ASSERT_EQ(day.size(), 1);
    EXPECT_EQ(day[0].title, "Dentist");
    EXPECT_EQ(day[0].calendarName, "Family");

    const QList<TodoItem> rows = openTasks(reminders);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].title, "Pay the insurance");
    EXPECT_EQ(rows[0].listName, "Family");
    ASSERT_EQ(store.calendars(CollectionKind::Reminders).size(), 1);
    EXPECT_EQ(store.calendars(CollectionKind::Reminders)[0].id, path(QStringLiteral("family")));

    // A round goes in as an event, and the folder stays both.
    const QString family = store.calendars(CollectionKind::Events)[0].id;
    SessionRecord round;
    round.id = QUuid::createUuid();
    round.phase = Phase::focus;
    round.title = "Taxes";
    round.start = at(3, 4, 8);
    round.end = at(3, 4, 8, 25);
    round.completed = true;
    const std::optional<QString> written = calendars.write(round, family, true);
    ASSERT_TRUE(written) << calendars.lastError().toStdString();
    EXPECT_TRUE(files(QStringLiteral("family")).contains(*written + ".ics"));
    EXPECT_EQ(calendars.events(QDate(2025, 3, 4), {family}).size(), 1);
    EXPECT_EQ(openTasks(reminders).size(), 1);
    EXPECT_TRUE(complete(reminders, rows[0].ref));
    EXPECT_TRUE(openTasks(reminders).isEmpty());
    EXPECT_EQ(calendars.events(QDate(2025, 3, 5), {}).size(), 1) << "the event is where it was";
    EXPECT_EQ(files(QStringLiteral("family")).size(), 3);
}

// Of a repeating task, the list shows the occurrence it stands at: a moved
// one as moved (its title, its time), a done one not at all; completing it
// completes that occurrence, in the file's own way (its override, or a new
// one beside those the file keeps), and the next one stands.
TEST_F(ServerShapes, ARepeatingTaskStandsAtTheOccurrenceItsOverridesLeaveOpen)
{
    struct Case
    {
        const char *file;
        const char *title;     // the row, before
        QDateTime due;         // its due, before
        const char *done;      // the override line the completed occurrence carries
        const char *nextTitle; // the row after completing
        QDateTime nextDue;
    };
    const Case cases[] = {
        {"moved-series.ics", "Weekly review (with Aiko)", at(3, 5, 16), "RECURRENCE-ID:20250304T080000Z",
         "Weekly review", at(3, 11, 10)},
        {"thunderbird-series.ics", "Water the plants", at(3, 10, 0), "RECURRENCE-ID;VALUE=DATE:20250310",
         "Water the plants", at(3, 17, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        QDir(path(QStringLiteral("tasks"))).removeRecursively();
        list(QStringLiteral("tasks"), QStringLiteral("Tasks"));
        copy(QString::fromLatin1(c.file), QStringLiteral("tasks"));
        RemindersTaskSource reminders(open());

        QList<TodoItem> rows = openTasks(reminders);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].title, QString::fromUtf8(c.title));
        EXPECT_EQ(rows[0].due, c.due);

        ASSERT_TRUE(complete(reminders, rows[0].ref)) << reminders.lastError().toStdString();
        EXPECT_EQ(files(QStringLiteral("tasks")), QStringList{QString::fromLatin1(c.file)})
            << "the series stays one item";
        const QByteArray file = DataFile::read(path(QStringLiteral("tasks/") + QString::fromLatin1(c.file))).bytes;
        const qsizetype override = file.indexOf(QByteArray("\r\n") + c.done + "\r\n");
        ASSERT_GE(override, 0) << file.toStdString();
        const QByteArray itsEnd = file.mid(override, file.indexOf("END:VTODO", override) - override);
        EXPECT_TRUE(itsEnd.contains("STATUS:COMPLETED")) << file.toStdString();
        EXPECT_EQ(file.count("RRULE:FREQ=WEEKLY\r\n"), 1) << "the series goes on";

        rows = openTasks(reminders);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].title, QString::fromUtf8(c.nextTitle));
        EXPECT_EQ(rows[0].due, c.nextDue);
    }
}
