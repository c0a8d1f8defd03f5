/*
 * Logs each call of an in-memory notification center for tests and passes pending requests to a
 * NotificationScheduler, which hands each one back through show() when it falls due. Shown
 * requests land in the delivered list and the full shown history, and tap() emits tapped for a
 * delivered one. Permission requests wait until the test answers them.
 */
#include "platform/fakes/FakeNotificationCenter.h"

#include <algorithm>

namespace {

// Joins the identifiers with spaces for the "removeListed" log line.
QString identifiersOf(const QList<PendingNotification> &listed)
{
    QStringList ids;
    for (const PendingNotification &p : listed)
        ids << p.request.identifier;
    return ids.join(QLatin1Char(' '));
}

} // namespace

FakeNotificationCenter::FakeNotificationCenter(QObject *parent)
    : NotificationCenter(parent)
    , m_scheduler(*this)
{
}

FakeNotificationCenter::~FakeNotificationCenter() = default;

void FakeNotificationCenter::requestAuthorization(AuthorizationAnswer answer)
{
    m_log << QStringLiteral("requestAuthorization");
    m_answers.append(std::move(answer));
}

void FakeNotificationCenter::answerAuthorization(bool granted)
{
    m_authorization = granted ? Authorization::Authorized : Authorization::Denied;
    // The queue is emptied before any answer runs, so an answer that asks again waits for the next
    // answerAuthorization() call.
    const auto answers = std::exchange(m_answers, {});
    for (const AuthorizationAnswer &answer : answers)
        if (answer)
            answer(granted);
}

void FakeNotificationCenter::add(const NotificationRequest &request)
{
    m_log << QStringLiteral("add ") + request.identifier;
    // The call is logged even when unavailable, but nothing is scheduled.
    if (m_available)
        m_scheduler.add(request);
}

void FakeNotificationCenter::removePendingRequests(const QStringList &identifiers)
{
    m_log << QStringLiteral("removePending ") + identifiers.join(QLatin1Char(' '));
    m_scheduler.remove(identifiers);
}

void FakeNotificationCenter::removePendingRequests(const QList<PendingNotification> &listed)
{
    m_log << QStringLiteral("removeListed ") + identifiersOf(listed);
    m_scheduler.remove(listed);
}

void FakeNotificationCenter::removeDeliveredNotifications(const QStringList &identifiers)
{
    m_log << QStringLiteral("removeDelivered ") + identifiers.join(QLatin1Char(' '));
    m_delivered.removeIf([&](const NotificationRequest &r) { return identifiers.contains(r.identifier); });
}

QList<PendingNotification> FakeNotificationCenter::pendingRequests() const
{
    m_log << QStringLiteral("pendingRequests");
    return m_scheduler.pending();
}

bool FakeNotificationCenter::tap(const QString &identifier, const QString &activationToken)
{
    const auto it = std::find_if(m_delivered.begin(), m_delivered.end(),
                                 [&](const NotificationRequest &r) { return r.identifier == identifier; });
    if (it == m_delivered.end())
        return false;
    emit tapped(it->identifier, it->userInfo, activationToken);
    return true;
}

void FakeNotificationCenter::show(const NotificationRequest &request)
{
    // A replacement drops the earlier notice and is appended at the end, so there is one per
    // identifier, newest last.
    m_delivered.removeIf([&](const NotificationRequest &r) { return r.identifier == request.identifier; });
    m_delivered.append(request);
    m_shownSoFar.append(request);
}
