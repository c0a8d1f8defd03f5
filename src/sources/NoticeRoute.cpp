/*
 * Turns taps on plan notices into planTapped, or keeps the latest tap as pending while no receiver
 * is connected.
 */
#include "sources/NoticeRoute.h"

#include "core/KivJSON.h"
#include "platform/notify/NotificationCenter.h"

#include <QMetaMethod>
#include <utility>

NoticeRoute::NoticeRoute(QObject *parent)
    : QObject(parent)
{
}

NoticeRoute &NoticeRoute::shared()
{
    static NoticeRoute instance;
    return instance;
}

void NoticeRoute::listen(NotificationCenter *center)
{
    // The tapped signal's first argument is ignored; only the user info decides.
    connect(center, &NotificationCenter::tapped, this,
            [this](const QString &, const QVariantMap &userInfo) { route(userInfo); });
}

bool NoticeRoute::route(const QVariantMap &userInfo)
{
    const QVariant planID = userInfo.value(QStringLiteral("planID"));
    const QVariant day = userInfo.value(QStringLiteral("day"));
    if (planID.typeId() != QMetaType::QString || day.typeId() != QMetaType::QString)
        return false;
    const std::optional<QUuid> id = KivJSON::parseUuid(planID.toString());
    if (!id)
        return false;
    // A delivered tap clears any older kept tap, so takePending cannot later hand out one that has
    // been superseded.
    if (isSignalConnected(QMetaMethod::fromSignal(&NoticeRoute::planTapped))) {
        m_pending.reset();
        emit planTapped(*id, day.toString());
    } else {
        m_pending = Tap{*id, day.toString()};
    }
    return true;
}
