/*
 * Connects the settings window to the services it controls. Rows are built by CalendarRows,
 * RemindersRows, SyncRows and SoundRows from the live services, and each action is passed to the
 * calendar service, the task hub, the Google sign-in, the archive, the ambience library or a given
 * callback. The constructor routes the services' change signals into changed(), so the window
 * reads its rows again whenever access, the connection, the sync state, the preview or the date
 * moves. Actions whose effect no service signals, such as a refused calendar toggle or a loaded
 * client file, emit changed() themselves, and outcomes reach the user through the Tell callback.
 */
#include "model/SettingsModel.h"

#include "core/AppSettings.h"
#include "core/Feedback.h"
#include "core/L.h"
#include "model/RunSounds.h"
#include "model/DayTurn.h"
#include "model/SweepHint.h"
#include "platform/files/DataFile.h"
#include "platform/calendar/IcalFolderStore.h"
#include "platform/time/Clock.h"
#include "sources/RemindersTaskSource.h"
#include "sources/TaskHub.h"
#include "sync/Archive.h"
#include "sync/GoogleAuth.h"
#include "stores/DayNoteStore.h"
#include "stores/LocalTaskStore.h"
#include "stores/SessionStore.h"
#include "sync/SyncService.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>

SettingsModel::SettingsModel(AppSettings &settings, CalendarService &calendars, TaskHub &tasks, GoogleAuth &auth,
                             const SyncService &sync, SessionStore &store, DayNoteStore &days, RunSounds &sounds,
                             const DayTurn &turn, SyncNow syncNow, OpenGlossary openGlossary, BeginSweep beginSweep,
                             Tell tell, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_calendars(calendars)
    , m_tasks(tasks)
    , m_auth(auth)
    , m_sync(sync)
    , m_store(store)
    , m_days(days)
    , m_sounds(sounds)
    , m_syncNow(std::move(syncNow))
    , m_openGlossary(std::move(openGlossary))
    , m_beginSweep(std::move(beginSweep))
    , m_tell(std::move(tell))
    , m_names(settings, calendars)
{
    connect(&calendars, &CalendarService::authorizationChanged, this, &SettingsModel::changed);
    connect(&calendars, &CalendarService::lastErrorChanged, this, &SettingsModel::changed);
    // The store's own changes reach changed() only when the service has a store at this point.
    if (calendars.store())
        connect(calendars.store(), &CalendarStore::changed, this, &SettingsModel::changed);
    connect(&tasks.reminders(), &RemindersTaskSource::authorizationChanged, this, &SettingsModel::changed);
    connect(&auth, &GoogleAuth::isConnectedChanged, this, &SettingsModel::changed);
    connect(&auth, &GoogleAuth::isConnectingChanged, this, &SettingsModel::changed);
    connect(&auth, &GoogleAuth::lastErrorChanged, this, &SettingsModel::changed);
    connect(&sync, &SyncService::stateChanged, this, &SettingsModel::changed);
    connect(&sounds, &RunSounds::previewingChanged, this, &SettingsModel::changed);
    connect(&turn, &DayTurn::turned, this, &SettingsModel::changed);
}

CalendarRows SettingsModel::calendarRows() const
{
    return CalendarRows::of(m_settings, m_calendars);
}

QString SettingsModel::defaultCalendarFolder()
{
    return IcalFolderStore::defaultAccountFolder();
}

void SettingsModel::refreshAccess()
{
    // Reminders follow the calendar access just read, and their authorization is written only when
    // it differs, so an unchanged answer sets nothing.
    const CalendarAccess access = m_calendars.refreshAuthorization();
    RemindersTaskSource &reminders = m_tasks.reminders();
    if (reminders.authorization() != access)
        reminders.setAuthorization(access);
}

bool SettingsModel::askForCalendars(QString *error)
{
    CalendarService &calendars = m_calendars;
    const bool granted = calendars.requestAccess();
    // Access is read again whether or not it was granted, so both calendars and reminders show the
    // answer; the reason is copied only on refusal, and only when a place for it is given.
    refreshAccess();
    if (!granted && error)
        *error = calendars.lastError();
    return granted;
}

void SettingsModel::askForCalendarsToWrite()
{
    // Nothing is asked while writing to a calendar is off, and the answer is not used here.
    if (m_settings.calendarEnabled())
        m_calendars.requestAccess();
}

bool SettingsModel::addCalendarFolder(const QString &path, QString *error)
{
    CalendarStore *store = m_calendars.store();
    // With no store the folder counts as not added; access is read again either way, and the error
    // shows the path with the platform's separators.
    const bool added = store && store->addAccountFolder(path);
    refreshAccess();
    if (!added && error)
        *error = L("このフォルダは使えません: {0}", QDir::toNativeSeparators(path));
    return added;
}

void SettingsModel::toggleCalendar(const QString &id)
{
    // The toggle is checked against the identifiers of every calendar from every source; only a
    // toggle that took reaches m_names.
    if (!m_settings.toggleCalendar(id, CalendarChoices::allIdentifiers(m_calendars.allCalendarsBySource()))) {
        emit changed(); // a switch flipped and refused goes back
        return;
    }
    m_names.remember(true);
}

void SettingsModel::choosePlanCalendar(const QString &tag)
{
    CalendarChoices::choosePlan(m_settings, tag);
    m_names.remember(true);
}

void SettingsModel::chooseRecordCalendar(const QString &tag)
{
    CalendarChoices::chooseRecord(m_settings, tag);
    m_names.remember(true);
}

RemindersRows SettingsModel::remindersRows() const
{
    return RemindersRows::of(m_tasks.reminders());
}

void SettingsModel::askForReminders()
{
    QPointer<TaskHub> hub(&m_tasks);
    // The hub is held through a QPointer, so if it is destroyed before the answer comes the
    // callback does nothing; otherwise the tasks are refreshed whatever the answer.
    hub->reminders().requestAccess([hub](bool) {
        if (hub)
            hub->refresh();
    });
}

SyncRows SettingsModel::syncRows() const
{
    return SyncRows::of(m_auth, m_sync, m_settings);
}

void SettingsModel::setGoogleConnected(bool connected)
{
    // Examples: asked to connect while already connected or while connecting, nothing happens;
    // asked to disconnect while not connected, nothing happens; asked to disconnect while
    // connected, the sign-in is dropped.
    if (connected == m_auth.isConnected() || (connected && m_auth.isConnecting()))
        return;
    if (connected)
        m_auth.connect();
    else
        m_auth.disconnect();
}

bool SettingsModel::loadGoogleClient(const QString &path)
{
    GoogleAuth &auth = m_auth;
    if (auth.loadClient(path)) {
        // The client is no signal of the sign-in's own: the rows follow it here.
        emit changed();
        return true;
    }
    // A failure that leaves no message on the sign-in falls back to a general notice.
    m_tell(auth.lastError().isEmpty() ? L("読み込めませんでした。") : auth.lastError());
    return false;
}

void SettingsModel::syncNow(std::function<void(const QString &)> done)
{
    m_syncNow(std::move(done));
}

QString SettingsModel::archiveName(bool hidingTitles) const
{
    // The name is stamped with the program's clock.
    return Archive::fileName(Clock::current().now(), hidingTitles);
}

bool SettingsModel::exportArchive(const QString &path, bool hidingTitles)
{
    QString error;
    const std::optional<QByteArray> bytes = Archive::data(m_store, m_tasks.local(), m_days, hidingTitles, &error);
    // A failure to build the bytes and a failure to write them both land in error and give the
    // same notice; success is told only when both steps succeed.
    if (!bytes || !DataFile::writeAtomically(path, *bytes, false, &error)) {
        m_tell(L("書き出せませんでした: {0}", error));
        return false;
    }
    m_tell(hidingTitles ? L("題目を伏せて書き出しました。") : L("書き出しました。"));
    return true;
}

bool SettingsModel::importArchive(const QString &path)
{
    QString error;
    const std::optional<Archive::Restored> restored =
        Archive::restoreFile(path, m_store, m_tasks.local(), m_days, &error);
    if (!restored) {
        m_tell(error);
        return false;
    }
    // The hub reloads so tasks taken in from the archive show at once, before the summary of what
    // was restored is told.
    m_tasks.reload();
    m_tell(Archive::summary(*restored));
    return true;
}

SoundRows SettingsModel::soundRows() const
{
    return SoundRows::of(m_settings, m_sounds.isPreviewing());
}

void SettingsModel::setPreviewing(bool previewing)
{
    // preview() toggles, so it is called only when the asked state differs: asking for a preview
    // while one plays does nothing.
    if (previewing != m_sounds.isPreviewing())
        m_sounds.preview();
}

void SettingsModel::ringBell()
{
    m_sounds.ring(m_sounds.chosenBell());
}

QList<AmbienceLibrary::Sound> SettingsModel::sounds() const
{
    return AmbienceLibrary::sounds();
}

QString SettingsModel::soundFolder() const
{
    return AmbienceLibrary::folderPath();
}

void SettingsModel::chooseSound(const QString &name)
{
    m_settings.setCustomSoundName(name);
    // The run is followed again so that a running focus phase plays the new choice at once.
    m_sounds.followTheRun();
}

void SettingsModel::removeSound(const AmbienceLibrary::Sound &sound)
{
    AmbienceLibrary::remove(sound);
    // The choice is cleared only when the removed sound was the chosen one.
    if (m_settings.customSoundName() == sound.name)
        m_settings.setCustomSoundName(std::nullopt);
    m_sounds.followTheRun();
}

bool SettingsModel::addSounds(const QStringList &paths)
{
    std::optional<AmbienceLibrary::Sound> last;
    // Files that fail to add are skipped, and last keeps the latest success: for paths a, b, c
    // with c refused, b is chosen if nothing was chosen before.
    for (const QString &path : paths)
        if (std::optional<AmbienceLibrary::Sound> added = AmbienceLibrary::add(path))
            last = added;
    if (last && !m_settings.customSoundName())
        m_settings.setCustomSoundName(last->name);
    // The run is followed even when nothing was added.
    m_sounds.followTheRun();
    return last.has_value();
}

void SettingsModel::openGlossary()
{
    m_openGlossary();
}

void SettingsModel::sendFeedback(Desktop &desktop)
{
    // An empty version (none given to the program) is written "?".
    Feedback::send(QCoreApplication::applicationVersion(), desktop, m_tell);
}

QString SettingsModel::sweepHint() const
{
    // The hint is worked out for the clock's present moment in the system time zone.
    return SweepHint::text(Clock::current().now());
}

void SettingsModel::beginSweep()
{
    m_beginSweep();
}
