#pragma once

#include "core/AppSettings.h"
#include "model/CalendarRows.h"
#include "model/RemindersRows.h"
#include "model/CalendarNames.h"
#include "model/SoundRows.h"
#include "model/SyncRows.h"
#include "platform/calendar/CalendarStore.h"
#include "sound/AmbienceLibrary.h"
#include "sources/CalendarService.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Desktop;
class DayNoteStore;
class DayTurn;
class GoogleAuth;
class RunSounds;
class SessionStore;
class SyncService;
class TaskHub;

// What the settings window reads and changes: the plain settings, each by
// its key on AppSettings; calendar and reminders access,
// the calendars shown and written to, the Google connection and sync, the
// archive (written and read here), the ambience preview and the bell, the
// user's own sounds, the glossary, feedback and when the next sweep comes.
// onSettingChanged() follows a setting's change, whoever made it; changed()
// tells every change of what is read here that no setting tells: the
// access to calendars and reminders, the calendars themselves, the
// connection, the sync's state, the preview and the turn of the day.
class SettingsModel : public QObject
{
    Q_OBJECT
public:
    // Syncs now and gives the text of the outcome; opens the glossary; tells
    // the user a notice.
    using SyncNow = std::function<void(std::function<void(const QString &)> done)>;
    using OpenGlossary = std::function<void()>;
    // Begins a sweep now, whatever the day.
    using BeginSweep = std::function<void()>;
    using Tell = std::function<void(const QString &)>;

    // All must outlive it.
    SettingsModel(AppSettings &settings, CalendarService &calendars, TaskHub &tasks, GoogleAuth &auth,
                  const SyncService &sync, SessionStore &store, DayNoteStore &days, RunSounds &sounds,
                  const DayTurn &turn, SyncNow syncNow, OpenGlossary openGlossary, BeginSweep beginSweep, Tell tell,
                  QObject *parent = nullptr);

    // A plain setting by its key (AppSettings::kMorningHour), and a change
    // of it, which its setter clamps and stamps as always.
    template<typename T>
    T setting(const SettingKey<T> &key) const
    {
        return (m_settings.*key.read)();
    }
    template<typename T>
    void setSetting(const SettingKey<T> &key, const T &value)
    {
        (m_settings.*key.write)(value);
    }
    // Calls changed on receiver whenever the setting reads otherwise,
    // whoever changed it.
    template<typename T, typename Slot>
    QMetaObject::Connection onSettingChanged(const SettingKey<T> &key, const QObject *receiver, Slot changed)
    {
        return connect(&m_settings, key.changed, receiver, std::move(changed));
    }

    // What the calendar rows show now.
    CalendarRows calendarRows() const;
    // Where asking for access makes the default account.
    static QString defaultCalendarFolder();

    // Reads the calendar and reminders access afresh, creating nothing (it
    // may have been given or taken away while nobody looked).
    void refreshAccess();
    // Asks for access as the program's first use of calendars does: sets up
    // the default account when there is none. False with the reason in error.
    bool askForCalendars(QString *error);
    // Writing finished rounds to a calendar needs calendar access: asks for
    // it while writing is on.
    void askForCalendarsToWrite();
    // Takes a folder the user picked as a calendar account. False with the
    // reason in error.
    bool addCalendarFolder(const QString &path, QString *error);
    // Shows or hides one calendar on the day page, and chooses where plans
    // and finished rounds are written (the record picker's tags, see
    // CalendarChoices); each also copies the chosen calendars' titles into
    // the synced names.
    void toggleCalendar(const QString &id);
    void choosePlanCalendar(const QString &tag);
    void chooseRecordCalendar(const QString &tag);

    // What the reminders rows show now, and asking for access, after which
    // the task list is read again, whatever the answer.
    RemindersRows remindersRows() const;
    void askForReminders();

    // The Google connection and sync.
    SyncRows syncRows() const;
    // Connects to Google or lets the connection go, as the button pressed
    // asks: a connection already as asked, or one under way, is left.
    void setGoogleConnected(bool connected);
    // Loads the user's own OAuth client file; a file that does not load is
    // told as the notice. Gives whether it loaded.
    bool loadGoogleClient(const QString &path);
    // Syncs now; done is given the text of the outcome.
    void syncNow(std::function<void(const QString &)> done);

    // The archive: the name a new one is offered under; every record, task
    // and day note written into one file at path, whole or not at all (an
    // existing file is replaced in one step), complete or with titles
    // hidden; and an exported file merged into the stores, its tasks shown
    // at once. Each tells its outcome, or why nothing was written or taken
    // in, as the notice, and gives whether it wrote or took in the file.
    QString archiveName(bool hidingTitles) const;
    bool exportArchive(const QString &path, bool hidingTitles);
    bool importArchive(const QString &path);

    // Sound: what the rows show, the ambience preview, the chosen bell.
    SoundRows soundRows() const;
    // Plays the chosen ambience for a while, or ends the preview playing, as
    // the button pressed asks; a preview already as asked is left.
    void setPreviewing(bool previewing);
    void ringBell();
    // The user's own sounds and their folder. Choosing one makes it the
    // custom scene's sound; deleting the chosen one clears the choice;
    // adding copies the files in order and, with none chosen, chooses the
    // last one added (gives whether any was added). A sitting under way
    // plays the choice at once.
    QList<AmbienceLibrary::Sound> sounds() const;
    QString soundFolder() const;
    void chooseSound(const QString &name);
    void removeSound(const AmbienceLibrary::Sound &sound);
    bool addSounds(const QStringList &paths);

    // Opens the glossary.
    void openGlossary();
    // Opens a prepared feedback mail through the desktop; when no program
    // takes it, the notice says where to write.
    void sendFeedback(Desktop &desktop);
    // When the next sweep day comes, from today; and a sweep begun today.
    QString sweepHint() const;
    void beginSweep();

signals:
    void changed();

private:
    AppSettings &m_settings;
    CalendarService &m_calendars;
    TaskHub &m_tasks;
    GoogleAuth &m_auth;
    const SyncService &m_sync;
    SessionStore &m_store;
    DayNoteStore &m_days;
    RunSounds &m_sounds;
    SyncNow m_syncNow;
    OpenGlossary m_openGlossary;
    BeginSweep m_beginSweep;
    Tell m_tell;
    CalendarNames m_names;
};
