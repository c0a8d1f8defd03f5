/*
 * Passes the history window's actions on without keeping any state of its own. It makes
 * HistoryModel rows over the store, reads calendar access from CalendarService and forwards its
 * authorizationChanged as calendarAccessChanged, and leaves removal and export to PlansAndDeeds.
 */
#include "model/HistoryPageModel.h"

#include "model/HistoryModel.h"
#include "model/PlansAndDeeds.h"
#include "platform/calendar/CalendarStore.h"
#include "sources/CalendarService.h"

HistoryPageModel::HistoryPageModel(SessionStore &store, const CalendarService &calendars, PlansAndDeeds &deeds,
                                   QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_calendars(calendars)
    , m_deeds(deeds)
{
    connect(&calendars, &CalendarService::authorizationChanged, this, &HistoryPageModel::calendarAccessChanged);
}

HistoryModel *HistoryPageModel::makeRows(QObject *parent) const
{
    // The model is a QObject child of parent and uses the system time zone.
    return new HistoryModel(m_store, parent);
}

CalendarAccess HistoryPageModel::calendarAccess() const
{
    return m_calendars.authorization();
}

void HistoryPageModel::removeDeed(const QUuid &recordID)
{
    m_deeds.removeDeed(recordID);
}

void HistoryPageModel::exportToCalendar(const SessionRecord &record)
{
    m_deeds.exportToCalendar(record);
}
