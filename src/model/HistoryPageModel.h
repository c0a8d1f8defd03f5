#pragma once

#include "core/Models.h"

#include <QObject>
#include <QUuid>

class CalendarService;
class HistoryModel;
class PlansAndDeeds;
class SessionStore;
enum class CalendarAccess;

// What the history window does beyond reading its rows: it makes the rows
// over the session store, tells whether records can be exported (the
// calendars' access), and removes or exports a record through the plans
// and deeds, which keep the record's calendar event in step. The rows then
// follow from the store's change.
class HistoryPageModel : public QObject
{
    Q_OBJECT
public:
    // All must outlive it.
    HistoryPageModel(SessionStore &store, const CalendarService &calendars, PlansAndDeeds &deeds,
                     QObject *parent = nullptr);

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
    SessionStore &m_store;
    const CalendarService &m_calendars;
    PlansAndDeeds &m_deeds;
};
