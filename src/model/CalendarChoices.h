#pragma once

#include "platform/calendar/CalendarStore.h"
#include "sources/CalendarService.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class AppSettings;

// What the calendar section of the settings shows and how its choices are
// stored: the access block, the options of the two calendar pickers and the
// settings behind their selections, the shown-calendar switches, the notes.
namespace CalendarChoices {

// The three blocks the section shows by access: restricted and denied are
// a refusal; not determined and write-only both still ask.
enum class Access { refused, full, notYet };
Access access(CalendarAccess status);

// One option of a calendar picker: the text shown and the tag it stands for.
struct Option
{
    QString tag;
    QString text;
    bool operator==(const Option &) const = default;
};

// The tags of the record picker's two fixed options.
inline const QString kNoRecord = QStringLiteral("-");
inline const QString kDefaultCalendar = QString();

// "Don't write" (""), then every writable calendar as "title (source)".
QList<Option> planOptions(const QList<CalendarService::CalendarGroup> &writable);
// "Don't write" ("-"), the default calendar (""), named when it is known,
// then every writable calendar as "title (source)", the default one too:
// following the default wherever it goes and keeping to the calendar that
// is the default now are two choices.
QList<Option> recordOptions(const QList<CalendarService::CalendarGroup> &writable,
                            const std::optional<CalendarInfo> &defaultCalendar);

// The selections as the settings hold them, and what choosing an option
// stores.
QString planSelection(const AppSettings &settings);
void choosePlan(AppSettings &settings, const QString &tag);
QString recordSelection(const AppSettings &settings);
void chooseRecord(AppSettings &settings, const QString &tag);

// The account folder to show in the file manager when access is refused:
// the first that exists.
std::optional<QString> refusedFolder(const CalendarService &calendars);

// The calendar new events go to by default, with full access.
std::optional<CalendarInfo> defaultCalendar(const CalendarService &calendars);

// The identifiers of every calendar, group by group.
QStringList allIdentifiers(const QList<CalendarService::CalendarGroup> &groups);
// Whether the day page shows the calendar (all are shown while none is chosen).
bool isShown(const AppSettings &settings, const QString &id);

// Where finished rounds are written, in words.
QString writeBackNote(const AppSettings &settings, const CalendarService &calendars);
// What an event's name looks like with or without the round's title.
QString titleCaption(bool showsTitle);
// The items that could not be read, one per line under a heading; empty
// when there are none.
QString unreadableNote(const QList<UnreadableItem> &items);

} // namespace CalendarChoices
