#pragma once

#include "model/CalendarChoices.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class AppSettings;
class CalendarService;

// What the calendar rows of the settings show for the access, the
// calendars and the settings of the moment: which block (the way to grant
// access, the way to the refused folder, or the calendars); the calendars
// the day page may show, by source, each with whether it is shown and
// whether it may be hidden (the one still shown may not); the account
// folders and the items that could not be read; the two pickers' options
// and selections; whether finished rounds are written, where, and what an
// event's name looks like.
struct CalendarRows
{
    struct Calendar
    {
        QString id;
        QString title;
        bool shown = true;
        bool canHide = true;
        bool operator==(const Calendar &) const = default;
    };
    struct Group
    {
        QString source;
        QList<Calendar> calendars;
        bool operator==(const Group &) const = default;
    };

    CalendarChoices::Access access = CalendarChoices::Access::notYet;
    // Refused: the account folder to show in the file manager, the first
    // that exists.
    std::optional<QString> refusedFolder;
    QList<Group> groups;
    QStringList folders;
    QString unreadableNote; // empty: every item was read
    QList<CalendarChoices::Option> planOptions;
    QString planSelection;
    QList<CalendarChoices::Option> recordOptions;
    QString recordSelection;
    bool writing = false;  // finished rounds go to a calendar
    QString writeBackNote; // where, while writing
    QString titleCaption;

    static CalendarRows of(const AppSettings &settings, const CalendarService &calendars);

    bool operator==(const CalendarRows &) const = default;
};
