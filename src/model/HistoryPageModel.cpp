#include "model/HistoryPageModel.h"

#include "model/AppModel.h"
#include "model/HistoryModel.h"
#include "platform/calendar/CalendarStore.h"
#include "sources/CalendarService.h"

HistoryPageModel::HistoryPageModel(AppModel &model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
    connect(&model.calendarService(), &CalendarService::authorizationChanged, this,
            &HistoryPageModel::calendarAccessChanged);
}

HistoryModel *HistoryPageModel::makeRows(QObject *parent) const
{
    return new HistoryModel(m_model.store(), parent);
}

CalendarAccess HistoryPageModel::calendarAccess() const
{
    return m_model.calendarService().authorization();
}

void HistoryPageModel::removeDeed(const QUuid &recordID)
{
    m_model.removeDeed(recordID);
}

void HistoryPageModel::exportToCalendar(const SessionRecord &record)
{
    m_model.exportToCalendar(record);
}
