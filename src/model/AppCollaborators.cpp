/*
 * Builds the program's collaborators from AppModelParts: a given pointer is used as it is, a
 * missing one is made and kept in a unique_ptr or, for the process-wide ones, taken from its
 * shared instance. The order of the constructor's steps matters: the settings get their sound
 * lookups before the engine is built over them, the calendar service exists before the task hub
 * reads its store, and sync and the unsaved changes come last, over the store, the hub's local
 * list and the days.
 */
#include "model/AppCollaborators.h"

#include "core/AppSettings.h"
#include "core/PomodoroEngine.h"
#include "model/UnsavedChanges.h"
#include "platform/files/Preferences.h"
#include "sound/AmbienceLibrary.h"
#include "sources/CalendarService.h"
#include "sources/NoticeRoute.h"
#include "sources/Notifier.h"
#include "sources/TaskHub.h"
#include "stores/DayNoteStore.h"
#include "stores/LocalTaskStore.h"
#include "stores/SessionStore.h"
#include "sync/GoogleAuth.h"
#include "sync/SyncService.h"

namespace {

// The given one, else one made from args and kept in owned.
template<typename T, typename... Args>
T *givenOrOwn(T *given, std::unique_ptr<T> &owned, Args &&...args)
{
    // When a pointer is given, owned stays empty and nothing is made.
    if (given)
        return given;
    owned = std::make_unique<T>(std::forward<Args>(args)...);
    return owned.get();
}

} // namespace

AppCollaborators::AppCollaborators(const AppModelParts &parts)
    : m_parts(parts)
{
    m_defaults = parts.defaults ? parts.defaults : &Preferences::standard();
    m_notifier = parts.notifier ? parts.notifier : &Notifier::shared();
    m_noticeRoute = parts.noticeRoute ? parts.noticeRoute : &NoticeRoute::shared();
    // The Google connection over the standard preferences.
    m_googleAuth = givenOrOwn(parts.googleAuth, m_ownGoogleAuth, *m_defaults);

    m_settings = parts.settings ? parts.settings : &AppSettings::sharedInstance();
    // Lookups already set by the caller are kept; a name the library does not know gives no URL.
    if (!m_settings->soundNamed)
        m_settings->soundNamed = [](const QString &name) -> std::optional<QUrl> {
            if (auto sound = AmbienceLibrary::sound(name))
                return sound->url;
            return std::nullopt;
        };
    if (!m_settings->librarySounds)
        m_settings->librarySounds = [] {
            QList<QUrl> urls;
            for (const AmbienceLibrary::Sound &sound : AmbienceLibrary::sounds())
                urls << sound.url;
            return urls;
        };

    m_engine = std::make_unique<PomodoroEngine>(*m_settings);
    m_store = givenOrOwn(parts.store, m_ownStore);
    m_calendarService = givenOrOwn(parts.calendarService, m_ownCalendarService);
    // Reminders are read from the same calendar folders as the events.
    m_taskHub = givenOrOwn(parts.taskHub, m_ownTaskHub, nullptr, &m_settings->defaults(), m_calendarService->store());
    m_days = givenOrOwn(parts.days, m_ownDays);
    // Both take the store, local list and days resolved above, so they must be built after them.
    m_sync = std::make_unique<SyncService>(*m_store, m_taskHub->local(), *m_settings, m_days);
    m_unsaved =
        std::make_unique<UnsavedChanges>(*m_store, m_taskHub->local(), m_days, preferenceFiles(), parts.unsavedFolder);
}

QList<Preferences *> AppCollaborators::preferenceFiles() const
{
    // The settings' file comes first; when m_defaults is that same object it is listed once,
    // otherwise both appear.
    QList<Preferences *> files{&m_settings->defaults()};
    if (m_defaults != files.first())
        files << m_defaults;
    return files;
}

// Defined here, where the owned types are complete, since a unique_ptr needs the full type to
// destroy what it holds.
AppCollaborators::~AppCollaborators() = default;
