/*
 * Builds one snapshot of the calendar rows in the settings from the current access, the calendars
 * by source and the settings, so that two snapshots can be compared with ==. Each field comes from
 * a CalendarChoices helper or straight from the services.
 */
#include "model/CalendarRows.h"

#include "core/AppSettings.h"
#include "sources/CalendarService.h"

CalendarRows CalendarRows::of(const AppSettings &settings, const CalendarService &calendars)
{
    CalendarRows rows;
    rows.access = CalendarChoices::access(calendars.authorization());
    rows.refusedFolder = CalendarChoices::refusedFolder(calendars);

    const QList<CalendarService::CalendarGroup> all = calendars.allCalendarsBySource();
    // The identifiers of every calendar across all sources, so that each row can be asked whether
    // it is the only one still shown.
    const QStringList ids = CalendarChoices::allIdentifiers(all);
    for (const CalendarService::CalendarGroup &group : all) {
        Group shown{group.source, {}};
        // canHide is the negation of isOnlyCalendarShown against all identifiers, so the last
        // shown calendar cannot be hidden.
        for (const CalendarInfo &calendar : group.calendars)
            shown.calendars << Calendar{calendar.id, calendar.title, CalendarChoices::isShown(settings, calendar.id),
                                        !settings.isOnlyCalendarShown(calendar.id, ids)};
        rows.groups << shown;
    }
    // Without a store the folders stay empty.
    if (const CalendarStore *store = calendars.store())
        rows.folders = store->accountFolders();
    rows.unreadableNote = CalendarChoices::unreadableNote(calendars.unreadableItems());

    // Both pickers draw on the same writable calendars; the record picker also gets the default
    // calendar, which may be absent.
    const QList<CalendarService::CalendarGroup> writable = calendars.writableCalendarsBySource();
    rows.planOptions = CalendarChoices::planOptions(writable);
    rows.planSelection = CalendarChoices::planSelection(settings);
    const std::optional<CalendarInfo> defaultCalendar = CalendarChoices::defaultCalendar(calendars);
    rows.recordOptions = CalendarChoices::recordOptions(writable, defaultCalendar);
    rows.recordSelection = CalendarChoices::recordSelection(settings);

    rows.writing = settings.calendarEnabled();
    // While not writing, writeBackNote stays empty.
    if (rows.writing)
        rows.writeBackNote = CalendarChoices::writeBackNote(settings, calendars);
    rows.titleCaption = CalendarChoices::titleCaption(settings.calendarShowsTitle());
    return rows;
}
