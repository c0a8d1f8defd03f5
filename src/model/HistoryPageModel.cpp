#include "model/HistoryPageModel.h"

#include "model/AppCollaborators.h"

#include "model/AppModel.h"
#include "model/HistoryModel.h"
#include "platform/calendar/CalendarStore.h"
#include "sources/CalendarService.h"

HistoryPageModel::HistoryPageModel(AppModel &model, AppCollaborators &parts, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_parts(parts)
{
    connect(&parts.calendarService(), &CalendarService::authorizationChanged, this,
            &HistoryPageModel::calendarAccessChanged);
}

HistoryModel *HistoryPageModel::makeRows(QObject *parent) const
{
    return new HistoryModel(m_parts.store(), parent);
}

CalendarAccess HistoryPageModel::calendarAccess() const
{
    return m_parts.calendarService().authorization();
}

void HistoryPageModel::removeDeed(const QUuid &recordID)
{
    m_model.removeDeed(recordID);
}

void HistoryPageModel::exportToCalendar(const SessionRecord &record)
{
    m_model.exportToCalendar(record);
}
