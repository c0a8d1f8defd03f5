#include "model/SettingsModel.h"

#include "model/AppCollaborators.h"

#include "core/AppSettings.h"
#include "core/L.h"
#include "core/PomodoroEngine.h"
#include "model/AppModel.h"
#include "model/SweepHint.h"
#include "model/SweepModel.h"
#include "platform/calendar/IcalFolderStore.h"
#include "platform/time/Clock.h"
#include "sources/RemindersTaskSource.h"
#include "sources/TaskHub.h"
#include "sync/Archive.h"
#include "sync/GoogleAuth.h"
#include "sync/SyncService.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

SettingsModel::SettingsModel(AppModel &model, AppCollaborators &parts, QObject *parent)
    : QObject(parent)
    , m_app(model)
    , m_parts(parts)
{
    CalendarService &calendars = m_parts.calendarService();
    connect(&calendars, &CalendarService::authorizationChanged, this, &SettingsModel::changed);
    connect(&calendars, &CalendarService::lastErrorChanged, this, &SettingsModel::changed);
    if (calendars.store())
        connect(calendars.store(), &CalendarStore::changed, this, &SettingsModel::changed);
    connect(&m_parts.taskHub().reminders(), &RemindersTaskSource::authorizationChanged, this, &SettingsModel::changed);
    GoogleAuth &auth = m_parts.googleAuth();
    connect(&auth, &GoogleAuth::isConnectedChanged, this, &SettingsModel::changed);
    connect(&auth, &GoogleAuth::isConnectingChanged, this, &SettingsModel::changed);
    connect(&auth, &GoogleAuth::lastErrorChanged, this, &SettingsModel::changed);
    connect(&m_parts.sync(), &SyncService::stateChanged, this, &SettingsModel::changed);
    connect(&m_app, &AppModel::previewingAmbienceChanged, this, &SettingsModel::changed);
    connect(&m_app, &AppModel::dayChanged, this, &SettingsModel::changed);
}

CalendarAccess SettingsModel::calendarAccess() const
{
    return m_parts.calendarService().authorization();
}

QList<CalendarService::CalendarGroup> SettingsModel::calendarsBySource() const
{
    return m_parts.calendarService().allCalendarsBySource();
}

QList<CalendarService::CalendarGroup> SettingsModel::writableCalendarsBySource() const
{
    return m_parts.calendarService().writableCalendarsBySource();
}

QStringList SettingsModel::calendarFolders() const
{
    const CalendarStore *store = m_parts.calendarService().store();
    return store ? store->accountFolders() : QStringList();
}

QList<UnreadableItem> SettingsModel::unreadableItems() const
{
    return m_parts.calendarService().unreadableItems();
}

std::optional<QString> SettingsModel::refusedCalendarFolder() const
{
    return CalendarChoices::refusedFolder(m_parts.calendarService());
}

std::optional<QString> SettingsModel::defaultCalendarTitle() const
{
    return CalendarChoices::defaultTitle(m_parts.calendarService());
}

QString SettingsModel::writeBackNote() const
{
    return CalendarChoices::writeBackNote(m_parts.settings(), m_parts.calendarService());
}

QString SettingsModel::defaultCalendarFolder()
{
    return IcalFolderStore::defaultAccountFolder();
}

void SettingsModel::refreshAccess()
{
    const CalendarAccess access = m_parts.calendarService().refreshAuthorization();
    RemindersTaskSource &reminders = m_parts.taskHub().reminders();
    if (reminders.authorization() != access)
        reminders.setAuthorization(access);
}

bool SettingsModel::askForCalendars(QString *error)
{
    CalendarService &calendars = m_parts.calendarService();
    const bool granted = calendars.requestAccess();
    refreshAccess();
    if (!granted && error)
        *error = calendars.lastError();
    return granted;
}

void SettingsModel::askForCalendarsToWrite()
{
    if (m_parts.settings().calendarEnabled())
        m_parts.calendarService().requestAccess();
}

bool SettingsModel::addCalendarFolder(const QString &path, QString *error)
{
    CalendarStore *store = m_parts.calendarService().store();
    const bool added = store && store->addAccountFolder(path);
    refreshAccess();
    if (!added && error)
        *error = L("このフォルダは使えません: {0}", QDir::toNativeSeparators(path));
    return added;
}

void SettingsModel::toggleCalendar(const QString &id)
{
    if (!m_parts.settings().toggleCalendar(id, CalendarChoices::allIdentifiers(calendarsBySource()))) {
        emit changed(); // a switch flipped and refused goes back
        return;
    }
    m_app.rememberCalendarNames(true);
}

void SettingsModel::choosePlanCalendar(const QString &tag)
{
    CalendarChoices::choosePlan(m_parts.settings(), tag);
    m_app.rememberCalendarNames(true);
}

void SettingsModel::chooseRecordCalendar(const QString &tag)
{
    CalendarChoices::chooseRecord(m_parts.settings(), tag);
    m_app.rememberCalendarNames(true);
}

CalendarAccess SettingsModel::remindersAccess() const
{
    return m_parts.taskHub().reminders().authorization();
}

std::optional<QString> SettingsModel::remindersFolder() const
{
    for (const QString &folder : m_parts.taskHub().reminders().store().accountFolders())
        if (QFileInfo(folder).isDir())
            return folder;
    return std::nullopt;
}

void SettingsModel::askForReminders()
{
    QPointer<TaskHub> hub(&m_parts.taskHub());
    hub->reminders().requestAccess([hub](bool) {
        if (hub)
            hub->refresh();
    });
}

SyncRows SettingsModel::syncRows() const
{
    return SyncRows::of(m_parts.googleAuth(), m_parts.sync(), m_parts.settings());
}

void SettingsModel::connectGoogle()
{
    m_parts.googleAuth().connect();
}

void SettingsModel::disconnectGoogle()
{
    m_parts.googleAuth().disconnect();
}

bool SettingsModel::loadGoogleClient(const QString &path)
{
    GoogleAuth &auth = m_parts.googleAuth();
    if (auth.loadClient(path)) {
        // The client is no signal of the sign-in's own: the rows follow it here.
        emit changed();
        return true;
    }
    m_app.showNotice(auth.lastError().isEmpty() ? L("読み込めませんでした。") : auth.lastError());
    return false;
}

void SettingsModel::syncNow(std::function<void(const QString &)> done)
{
    m_app.syncNow(true, std::move(done));
}

QString SettingsModel::archiveName(bool hidingTitles) const
{
    return Archive::fileName(Clock::current().now(), hidingTitles);
}

bool SettingsModel::exportArchive(const QString &path, bool hidingTitles)
{
    return m_app.exportArchive(path, hidingTitles);
}

bool SettingsModel::importArchive(const QString &path)
{
    return m_app.importArchive(path);
}

SoundRows SettingsModel::soundRows() const
{
    return SoundRows::of(m_parts.settings(), m_app.previewingAmbience());
}

bool SettingsModel::isPreviewing() const
{
    return m_app.previewingAmbience();
}

void SettingsModel::previewAmbience()
{
    m_app.previewAmbience();
}

void SettingsModel::ringBell()
{
    m_app.ringChosenBell();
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
    m_parts.settings().setCustomSoundName(name);
    followSound();
}

void SettingsModel::removeSound(const AmbienceLibrary::Sound &sound)
{
    AmbienceLibrary::remove(sound);
    AppSettings &settings = m_parts.settings();
    if (settings.customSoundName() == sound.name)
        settings.setCustomSoundName(std::nullopt);
    followSound();
}

bool SettingsModel::addSounds(const QStringList &paths)
{
    std::optional<AmbienceLibrary::Sound> last;
    for (const QString &path : paths)
        if (std::optional<AmbienceLibrary::Sound> added = AmbienceLibrary::add(path))
            last = added;
    AppSettings &settings = m_parts.settings();
    if (last && !settings.customSoundName())
        settings.setCustomSoundName(last->name);
    followSound();
    return last.has_value();
}

void SettingsModel::followSound()
{
    m_app.updateAmbience(m_parts.engine().phase(), m_parts.engine().state());
}

void SettingsModel::openGlossary()
{
    m_app.setGlossaryRequest(m_app.glossaryRequest() + 1);
}

void SettingsModel::beginSweep()
{
    m_app.sweep().begin();
}

void SettingsModel::tell(const QString &notice)
{
    m_app.showNotice(notice);
}

QString SettingsModel::sweepHint() const
{
    return SweepHint::text(Clock::current().now());
}
