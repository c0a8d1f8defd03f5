/*
 * Converts a day plan to and from JSON. When decoding, taskID is optional but must parse as a UUID
 * when present, isDaily defaults to false and timed to true when missing, and both minute fields
 * must fit in an int. Any failure throws KivJSON::DecodeError, which DayNote turns into an unread
 * plan.
 */
#include "stores/DayPlan.h"

#include "core/KivJSON.h"

#include <limits>

namespace {
int requireInt32(const QJsonObject &o, const QString &key)
{
    // A value outside the int range throws instead of being truncated by the cast.
    const qint64 v = KivJSON::requireInt(o, key);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw KivJSON::DecodeError{QStringLiteral("「{0}」が{1}で、{2}ではありません"),
                                   {key, QString::number(v), KivJSON::DecodeError::word(KivJSON::Kind::minutes)}};
    return int(v);
}
} // namespace

QJsonObject DayPlan::toJson() const
{
    QJsonObject o{
        {QStringLiteral("id"), KivJSON::uuidString(id)},
        {QStringLiteral("isDaily"), isDaily},
        {QStringLiteral("title"), title},
        {QStringLiteral("startMinutes"), startMinutes},
        {QStringLiteral("minutes"), minutes},
        {QStringLiteral("timed"), timed},
    };
    KivJSON::putOptional(o, QStringLiteral("taskID"), taskID,
                         [](const QUuid &task) { return KivJSON::uuidString(task); });
    KivJSON::putOptional(o, QStringLiteral("eventID"), eventID);
    return o;
}

DayPlan DayPlan::fromJson(const QJsonObject &json)
{
    using namespace KivJSON;
    std::optional<QUuid> taskID;
    if (auto text = optString(json, QStringLiteral("taskID"))) {
        taskID = parseUuid(*text);
        if (!taskID)
            throw DecodeError::unreadableText(QStringLiteral("taskID"), *text, Kind::uuid);
    }
    return DayPlan{
        .id = requireUuid(json, QStringLiteral("id")),
        .taskID = taskID,
        .isDaily = optBool(json, QStringLiteral("isDaily")).value_or(false),
        .title = requireString(json, QStringLiteral("title")),
        .startMinutes = requireInt32(json, QStringLiteral("startMinutes")),
        .minutes = requireInt32(json, QStringLiteral("minutes")),
        .timed = optBool(json, QStringLiteral("timed")).value_or(true),
        .eventID = optString(json, QStringLiteral("eventID")),
    };
}
