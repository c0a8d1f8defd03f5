#pragma once

#include "core/Models.h"

#include <QObject>
#include <QUuid>

class AppCollaborators;
class AppModel;
class HistoryModel;
enum class CalendarAccess;

// What the history window does beyond reading its rows: it makes the rows
// over the session store, tells whether records can be exported (the
// calendars' access), and removes or exports a record through the
// application model, which keeps the record's calendar event in step. The
// rows then follow from the store's change.
class HistoryPageModel : public QObject
{
    Q_OBJECT
public:
    HistoryPageModel(AppModel &model, AppCollaborators &parts, QObject *parent = nullptr);

    // A new list of the history's rows, owned by parent; it follows the
    // store record by record.
    HistoryModel *makeRows(QObject *parent) const;

    // The calendars' access: a record row offers its export only with full
    // access. calendarAccessChanged() tells when it changes.
    CalendarAccess calendarAccess() const;

    // Removes the record without a question, its calendar event with it.
    void removeDeed(const QUuid &recordID);
    // Writes the stored record, if still live, to the calendar; a notice
    // tells how it went.
    void exportToCalendar(const SessionRecord &record);

signals:
    void calendarAccessChanged();

private:
    AppModel &m_model;
    AppCollaborators &m_parts;
};
