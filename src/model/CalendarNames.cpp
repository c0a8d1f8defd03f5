/*
 * Carries calendar choices across machines by title, since calendar identifiers are local to a
 * machine. remember writes the titles of the shown, plan and record calendars into the settings.
 * resolve reads those titles back and points the local identifiers at calendars with matching
 * titles. Both do nothing without full calendar access, and both handle the record calendar only
 * while writing to the calendar is enabled.
 */
#include "model/CalendarNames.h"

#include "core/AppSettings.h"
#include "sources/CalendarService.h"

#include <QSet>
#include <functional>

namespace {

QSet<QString> asSet(const QStringList &ids)
{
    return QSet<QString>(ids.begin(), ids.end());
}

// The local identifier for a synced title: an empty title clears the choice,
// a title that is already the chosen calendar's keeps it, and otherwise the
// first writable calendar of that title is taken; a title this machine has
// no writable calendar of leaves the choice alone.
void resolveOne(const CalendarService &calendars, const QString &name, const std::optional<QString> &current,
                const std::function<void(const std::optional<QString> &)> &set)
{
    // Example: an empty stored name clears a current id; with no current id, nothing is set.
    if (name.isEmpty()) {
        if (current)
            set(std::nullopt);
        return;
    }
    // The current calendar is kept even when another calendar has the same title.
    if (calendars.title(current) == name)
        return;
    if (const std::optional<QString> id = calendars.writableIdentifier(name))
        set(id);
}

} // namespace

CalendarNames::CalendarNames(AppSettings &settings, const CalendarService &calendars)
    : m_settings(settings)
    , m_calendars(calendars)
{
}

void CalendarNames::remember(bool fromUser)
{
    if (m_calendars.authorization() != CalendarAccess::FullAccess)
        return;

    QStringList names;
    // Identifiers that no longer name a calendar are left out of the names.
    for (const QString &id : m_settings.visibleCalendarIDs())
        if (const std::optional<QString> title = m_calendars.title(id))
            names << *title;
    // The shown names are written only on a user change; any other call leaves the stored list as
    // it is.
    if (fromUser && m_settings.visibleCalendarNames() != names)
        m_settings.setVisibleCalendarNames(names);

    if (const std::optional<QString> planID = m_settings.planCalendarIdentifier()) {
        const std::optional<QString> title = m_calendars.title(planID);
        // A known plan title is refreshed on any call. Only a user change clears the name when no
        // plan calendar is chosen.
        if (title && m_settings.planCalendarName() != title)
            m_settings.setPlanCalendarName(title);
    } else if (fromUser && m_settings.planCalendarName() != QString()) {
        m_settings.setPlanCalendarName(QString());
    }

    if (!m_settings.calendarEnabled())
        return;
    if (const std::optional<QString> recordID = m_settings.calendarIdentifier()) {
        const std::optional<QString> title = m_calendars.title(recordID);
        if (title && m_settings.recordCalendarName() != title)
            m_settings.setRecordCalendarName(title);
    } else if (fromUser ? m_settings.recordCalendarName() != QString() : !m_settings.recordCalendarName()) {
        m_settings.setRecordCalendarName(QString());
    }
}

void CalendarNames::resolve()
{
    if (m_calendars.authorization() != CalendarAccess::FullAccess)
        return;

    // Shown names resolve to every calendar with a matching title. An empty stored list means all
    // calendars are shown. Matches that cover every calendar are also stored as the empty list. No
    // match at all leaves the choice alone.
    if (const std::optional<QStringList> names = m_settings.visibleCalendarNames()) {
        QStringList all;
        QStringList matched;
        for (const CalendarService::CalendarGroup &group : m_calendars.allCalendarsBySource())
            for (const CalendarInfo &calendar : group.calendars) {
                all << calendar.id;
                if (names->contains(calendar.title))
                    matched << calendar.id;
            }
        std::optional<QStringList> ids;
        if (names->isEmpty())
            ids = QStringList();
        else if (!matched.isEmpty())
            ids = asSet(matched) == asSet(all) ? QStringList() : matched;
        // Order alone never rewrites the choice.
        if (ids && asSet(*ids) != asSet(m_settings.visibleCalendarIDs()))
            m_settings.setVisibleCalendarIDs(*ids);
    }

    // The plan calendar follows its name whether or not writing is enabled; the record calendar
    // follows its name only while writing is enabled.
    if (const std::optional<QString> name = m_settings.planCalendarName())
        resolveOne(m_calendars, *name, m_settings.planCalendarIdentifier(),
                   [this](const std::optional<QString> &id) { m_settings.setPlanCalendarIdentifier(id); });

    if (!m_settings.calendarEnabled())
        return;
    if (const std::optional<QString> name = m_settings.recordCalendarName())
        resolveOne(m_calendars, *name, m_settings.calendarIdentifier(),
                   [this](const std::optional<QString> &id) { m_settings.setCalendarIdentifier(id); });
}
