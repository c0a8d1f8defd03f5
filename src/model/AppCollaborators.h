#pragma once

#include "sound/ChimeBell.h"
#include "sources/NewVersion.h"
#include "sync/DriveSyncStore.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class Ambience;
class AppSettings;
class CalendarService;
class ClockJumps;
class DayNoteStore;
class GoogleAuth;
class NoticeRoute;
class Notifier;
class PomodoroEngine;
class Preferences;
class SessionStore;
class SyncService;
class SyncStore;
class TaskHub;
class UnsavedChanges;

// What the program's collaborators are built from. Each one left empty is
// built by AppCollaborators (and owned by it) or, for the process-wide ones,
// taken from their shared instance. Given ones are not owned and must
// outlive them. The rest says how the model works: where it tells and
// rings, where it asks for news and syncs.
struct AppModelParts
{
    AppSettings *settings = nullptr;            // AppSettings::sharedInstance()
    SessionStore *store = nullptr;              // built over the data folder
    TaskHub *taskHub = nullptr;                 // built with its own local task store
    DayNoteStore *days = nullptr;               // built over the data folder
    CalendarService *calendarService = nullptr; // built over the user's calendar folders
    // The calendars are first read on a worker thread (the program: so a
    // heavy user's calendars do not hold up the first window), at start when
    // rounds go to a calendar or to-dos come from the calendar folders, else
    // when first asked for; tests read them at once.
    bool readCalendarsInBackground = false;
    GoogleAuth *googleAuth = nullptr;   // built over the standard preferences
    Preferences *defaults = nullptr;    // Preferences::standard(): the Google connection
    Notifier *notifier = nullptr;       // Notifier::shared()
    NoticeRoute *noticeRoute = nullptr; // NoticeRoute::shared()
    // Where a wake from sleep, a set clock or a new time zone is told, so
    // that the day turns then too; none: only at midnight by the timer.
    ClockJumps *clockJumps = nullptr;
    Ambience *ambience = nullptr;            // Ambience::shared()
    std::function<void(ChimeBell)> ringBell; // Chime::shared().play
    // Asks the desktop for the user's attention once, without taking the
    // focus, when a phase has run its course; empty: nothing.
    std::function<void()> requestAttention;
    NewVersionConfig updateFeed;
    QString version; // the running version; empty reads "0"
    // Where the Drive store talks to (tests: a local server).
    DriveSyncConfig drive;
    // Builds the store one sync runs against; empty: the Drive file over
    // the model's Google connection, a new one per sync.
    std::function<std::shared_ptr<SyncStore>()> syncStore;
    // Where changes the data folder refused are kept when the program ends,
    // to be taken back at the next start; empty: UnsavedChanges::defaultFolder().
    QString unsavedFolder;
};

// The collaborators the program's model coordinates: the settings, the
// timer engine, the stores, the calendars, the task hub, sync, the Google
// sign-in and the changes not yet on disk. main() builds them, hands them to
// AppModel (which hands them on to the screens' models, never to a screen)
// and keeps them past the model; tests reach them here to set a scene up and
// read what it left.
class AppCollaborators
{
public:
    explicit AppCollaborators(const AppModelParts &parts = AppModelParts());
    ~AppCollaborators();
    AppCollaborators(const AppCollaborators &) = delete;
    AppCollaborators &operator=(const AppCollaborators &) = delete;

    // What they were built from.
    const AppModelParts &parts() const { return m_parts; }

    AppSettings &settings() const { return *m_settings; }
    // The preferences of this machine only (the Google connection).
    Preferences &defaults() const { return *m_defaults; }
    // The preference files in use: the settings' and, when it is another
    // file, this machine's own.
    QList<Preferences *> preferenceFiles() const;
    PomodoroEngine &engine() const { return *m_engine; }
    SessionStore &store() const { return *m_store; }
    CalendarService &calendarService() const { return *m_calendarService; }
    TaskHub &taskHub() const { return *m_taskHub; }
    DayNoteStore &days() const { return *m_days; }
    SyncService &sync() const { return *m_sync; }
    GoogleAuth &googleAuth() const { return *m_googleAuth; }
    // The changes of the stores and preferences not yet on disk.
    UnsavedChanges &unsaved() const { return *m_unsaved; }
    // Where the program posts its notices, and where taps on them come back.
    Notifier &notifier() const { return *m_notifier; }
    NoticeRoute &noticeRoute() const { return *m_noticeRoute; }

private:
    AppModelParts m_parts;
    // Owned ones (empty when given), before those built over them, so that
    // they go last.
    std::unique_ptr<GoogleAuth> m_ownGoogleAuth;
    std::unique_ptr<SessionStore> m_ownStore;
    std::unique_ptr<CalendarService> m_ownCalendarService;
    std::unique_ptr<TaskHub> m_ownTaskHub;
    std::unique_ptr<DayNoteStore> m_ownDays;
    // Always built, over the ones above.
    std::unique_ptr<PomodoroEngine> m_engine;
    std::unique_ptr<SyncService> m_sync;
    std::unique_ptr<UnsavedChanges> m_unsaved;

    AppSettings *m_settings = nullptr;
    Preferences *m_defaults = nullptr;
    GoogleAuth *m_googleAuth = nullptr;
    SessionStore *m_store = nullptr;
    CalendarService *m_calendarService = nullptr;
    TaskHub *m_taskHub = nullptr;
    DayNoteStore *m_days = nullptr;
    Notifier *m_notifier = nullptr;
    NoticeRoute *m_noticeRoute = nullptr;
};
