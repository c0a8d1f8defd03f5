/*
 * Runs the real program as a separate process in a home of its own, a temporary folder that holds
 * the data, config, cache, state and runtime folders, with a preferences file written before any
 * launch. environment() points every XDG variable, the session bus and the sound server into that
 * home, at bus and sound paths this code never creates. Both launch() and spawn() use that
 * environment, sending output to the null device and errors to program.log. answers() and
 * waitUntilAnswering() talk to a running copy through its single-instance socket, and lockHolder()
 * and sessionRecords() read what it left in the folder dataDir() names.
 */
#include "support/RealProgram.h"

#include "platform/desktop/SingleInstance.h"

#include <QDate>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

#include <fcntl.h>
#include <spawn.h>
#include <vector>

RealProgram::RealProgram(const QJsonObject &preferences)
    : m_home(QDir::tempPath() + QStringLiteral("/quillmere-program-XXXXXX"))
{
    // When the temporary folder could not be made, nothing is created or written.
    if (!m_home.isValid())
        return;
    const QString runtime = m_home.path() + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    // The runtime folder gets owner-only permissions (0700), as the XDG base directory rules
    // require of XDG_RUNTIME_DIR.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_preferences = preferences;
    // The current time in seconds since the epoch is stored as a double, the number type
    // QJsonObject holds.
    m_preferences.insert(QStringLiteral("lastLookedForVersionAt"), double(QDateTime::currentSecsSinceEpoch()));
    writePreferences();
}

bool RealProgram::writePreferences() const
{
    const QString config = m_home.path() + QStringLiteral("/config/Quillmere");
    QDir().mkpath(config);
    QFile file(config + QStringLiteral("/preferences.json"));
    // Returns false when the file cannot be opened or nothing is written. Each call rewrites the
    // whole file from m_preferences.
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(m_preferences).toJson()) > 0;
}

bool RealProgram::addCalendars(int calendars, int eventsEach)
{
    const QString account = dataDir() + QStringLiteral("/calendars");
    for (int c = 0; c < calendars; ++c) {
        // Folders and display names count from 1 while uids count from 0, so calendar-1, named
        // "Calendar 1", holds C0-E0, C0-E1 and so on.
        const QString folder = account + QStringLiteral("/calendar-%1").arg(c + 1);
        if (!QDir().mkpath(folder))
            return false;
        QFile name(folder + QStringLiteral("/displayname"));
        if (!name.open(QIODevice::WriteOnly) || name.write(QStringLiteral("Calendar %1").arg(c + 1).toUtf8()) < 0)
            return false;
        for (int e = 0; e < eventsEach; ++e) {
            const QString uid = QStringLiteral("C%1-E%2").arg(c).arg(e);
            // Events fall one per day from the first day and wrap after 365, so event 400 lands 35
            // days in, on the same day as event 35.
            const QDate day = QDate(2026, 1, 1).addDays(e % 365);
            const QString stamp = day.toString(QStringLiteral("yyyyMMdd"));
            QFile file(folder + QLatin1Char('/') + uid + QStringLiteral(".ics"));
            if (!file.open(QIODevice::WriteOnly))
                return false;
            // Each event runs from 09:00 to 10:00 UTC on its day, one event per VCALENDAR, with
            // CRLF line ends.
            file.write(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//test//EN\r\n"
                                      "BEGIN:VEVENT\r\nUID:%1\r\nDTSTAMP:20260101T000000Z\r\n"
                                      "SUMMARY:Meeting %2\r\nDTSTART:%3T090000Z\r\nDTEND:%3T100000Z\r\n"
                                      "END:VEVENT\r\nEND:VCALENDAR\r\n")
                           .arg(uid)
                           .arg(e)
                           .arg(stamp)
                           .toUtf8());
        }
    }
    // The preferences are changed only after every file is written, so an early false leaves the
    // preferences file as it was. They then name the single account folder and turn calendars on.
    m_preferences.insert(QStringLiteral("calendarAccountFolders"), QJsonArray{account});
    m_preferences.insert(QStringLiteral("calendarEnabled"), true);
    return writePreferences();
}

RealProgram::~RealProgram() = default;

QString RealProgram::executable()
{
    return QStringLiteral(QUILLMERE_BUILD_DIR "/quillmere");
}

QProcessEnvironment RealProgram::environment(const QString &display) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString root = m_home.path();
    env.insert(QStringLiteral("HOME"), root);
    env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), root + QStringLiteral("/state"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + root + QStringLiteral("/no-bus"));
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + root + QStringLiteral("/no-sound"));
    // With no display, the program runs on the offscreen platform and any inherited DISPLAY is
    // dropped; with a display, it runs on X11 through xcb.
    if (display.isEmpty()) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("DISPLAY"));
    } else {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display);
    }
    // No inherited Wayland display reaches the program in either case.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

void RealProgram::launch(QProcess &process, const QString &display) const
{
    process.setProcessEnvironment(environment(display));
    // What the copies say goes to a file in the home, for a failing test to show.
    process.setStandardOutputFile(QProcess::nullDevice());
    // Errors are appended, so every copy launched from one object writes to the same log in turn.
    process.setStandardErrorFile(m_home.path() + QStringLiteral("/program.log"), QIODevice::Append);
    process.start(executable(), {});
}

qint64 RealProgram::spawn() const
{
    // Unlike launch(), no QProcess tracks this copy. The caller gets only its pid, or 0 when
    // posix_spawn fails, and the copy always gets the offscreen environment.
    QList<QByteArray> env;
    for (const QString &entry : environment().toStringList())
        env << entry.toLocal8Bit();
    std::vector<char *> envp;
    // envp points into the QByteArrays of env, so env must stay alive until posix_spawn below has
    // returned.
    for (QByteArray &entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    QByteArray program = QFile::encodeName(executable());
    char *argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray log = QFile::encodeName(m_home.path() + QStringLiteral("/program.log"));
    // In the child, stdout goes to /dev/null and stderr is appended to program.log, which is
    // created owner-only when missing, the same as in launch().
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, log.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.constData(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : 0;
}

bool RealProgram::answers(int timeoutMs) const
{
    QLocalSocket socket;
    // A copy counts as answering only when its single-instance server for this home's data folder
    // replies "shown" to "show".
    socket.connectToServer(SingleInstance::serverName(dataDir()));
    // If no server accepts within 200 ms, no copy is listening yet.
    if (!socket.waitForConnected(200))
        return false;
    socket.write("show\n");
    QDeadlineTimer deadline(timeoutMs);
    // Polls in 50 ms steps until a whole line arrives, and gives up when the deadline passes or
    // the copy closes the socket.
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || socket.state() != QLocalSocket::ConnectedState)
            return false;
        socket.waitForReadyRead(50);
    }
    return socket.readLine() == "shown\n";
}

bool RealProgram::waitUntilAnswering(int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    // Each attempt gets the time left, at least 1 ms, and failed attempts are 20 ms apart. Because
    // answers() may also spend up to 200 ms connecting, a call can run somewhat past timeoutMs.
    while (!answers(int(qMax<qint64>(deadline.remainingTime(), 1)))) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

qint64 RealProgram::lockHolder() const
{
    QLockFile lock(dataDir() + QLatin1Char('/') + SingleInstance::lockFileName());
    qint64 pid = 0;
    // Returns 0 when no lock information can be read, so 0 means no known holder.
    if (!lock.getLockInfo(&pid, nullptr, nullptr))
        return 0;
    return pid;
}

QList<QJsonObject> RealProgram::sessionRecords() const
{
    QFile file(dataDir() + QStringLiteral("/sessions.json"));
    // A missing file and content that is not a JSON array both give an empty list, and entries
    // that are not objects become empty objects.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QJsonObject> records;
    for (const QJsonValue &v : QJsonDocument::fromJson(file.readAll()).array())
        records << v.toObject();
    return records;
}
