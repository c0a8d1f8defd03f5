/*
 * Turns a SharedSettings snapshot into a JSON object and back, and chooses between two snapshots.
 * toJson writes every plain field under its own key and adds the four optional ones only when they
 * hold a value; fromJson reads the same keys back. The helpers below narrow KivJSON's readers to
 * what the struct holds: whole numbers to int, arrays to string lists. pick orders snapshots by
 * updatedAt and leaves ties to MergeOrder.
 */
#include "core/SharedSettings.h"

#include "core/KivJSON.h"
#include "core/MergeOrder.h"

#include <QJsonArray>
#include <algorithm>
#include <limits>

namespace {

// Errors of KivJSON::requireInt for a missing or non-whole value pass through unchanged; only the
// range is adjusted here.
int requireSmallInt(const QJsonObject &o, const QString &key)
{
    // Whole numbers beyond the range of int saturate; the setters clamp them.
    const qint64 v = KivJSON::requireInt(o, key);
    // For example 3000000000 becomes 2147483647, and -3000000000 becomes -2147483648.
    return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A missing key gives nullopt and an empty array gives an empty list, so "no choice made" and
// "nothing chosen" stay apart through toJson and fromJson.
std::optional<QStringList> optStringList(const QJsonObject &o, const QString &key)
{
    const std::optional<QJsonArray> array = KivJSON::optArray(o, key);
    if (!array)
        return std::nullopt;
    QStringList out;
    for (const auto &item : *array) {
        // One element that is not text fails the whole decode, naming the key and that element,
        // rather than being skipped.
        if (!item.isString())
            throw KivJSON::DecodeError::wrongKindWithin(key, item, KivJSON::Kind::text);
        out << item.toString();
    }
    return out;
}

} // namespace

QJsonObject SharedSettings::toJson() const
{
    // These keys must match those fromJson requires: a key renamed on one side makes every copy
    // written by the other fail to decode.
    QJsonObject o{
        {QStringLiteral("updatedAt"), KivJSON::dateString(updatedAt)},
        {QStringLiteral("focusMinutes"), focusMinutes},
        {QStringLiteral("shortBreakMinutes"), shortBreakMinutes},
        {QStringLiteral("longBreakMinutes"), longBreakMinutes},
        {QStringLiteral("choreMinutes"), choreMinutes},
        {QStringLiteral("sessionsUntilLongBreak"), sessionsUntilLongBreak},
        {QStringLiteral("autoStartBreak"), autoStartBreak},
        {QStringLiteral("autoStartFocus"), autoStartFocus},
        {QStringLiteral("prepares"), prepares},
        {QStringLiteral("soundEnabled"), soundEnabled},
        {QStringLiteral("ambienceScene"), ambienceScene},
        {QStringLiteral("ambienceVolume"), ambienceVolume},
        {QStringLiteral("bell"), bell},
        {QStringLiteral("dayPrompts"), dayPrompts},
        {QStringLiteral("morningHour"), morningHour},
        {QStringLiteral("eveningHour"), eveningHour},
        {QStringLiteral("planNotices"), planNotices},
        {QStringLiteral("recordBreaks"), recordBreaks},
        {QStringLiteral("calendarShowsTitle"), calendarShowsTitle},
        {QStringLiteral("externalTaskMode"), externalTaskMode},
        {QStringLiteral("writeBackToExternal"), writeBackToExternal},
        {QStringLiteral("focusVisual"), focusVisual},
    };
    // putOptional leaves the key out when the value is empty.
    KivJSON::putOptional(o, QStringLiteral("recordsToCalendar"), recordsToCalendar);
    KivJSON::putOptional(o, QStringLiteral("planCalendarName"), planCalendarName);
    KivJSON::putOptional(o, QStringLiteral("recordCalendarName"), recordCalendarName);
    // A QStringList is not a JSON value by itself, so it is turned into an array of strings here.
    KivJSON::putOptional(o, QStringLiteral("visibleCalendarNames"), visibleCalendarNames,
                         [](const QStringList &names) { return QJsonArray::fromStringList(names); });
    return o;
}

SharedSettings SharedSettings::fromJson(const QJsonObject &json)
{
    using namespace KivJSON;
    SharedSettings s;
    // Each require call throws on a missing key, so a snapshot lacking any plain field fails as a
    // whole; the struct's default values are never used as fallbacks.
    s.updatedAt = requireDate(json, QStringLiteral("updatedAt"));
    s.focusMinutes = requireSmallInt(json, QStringLiteral("focusMinutes"));
    s.shortBreakMinutes = requireSmallInt(json, QStringLiteral("shortBreakMinutes"));
    s.longBreakMinutes = requireSmallInt(json, QStringLiteral("longBreakMinutes"));
    s.choreMinutes = requireSmallInt(json, QStringLiteral("choreMinutes"));
    s.sessionsUntilLongBreak = requireSmallInt(json, QStringLiteral("sessionsUntilLongBreak"));
    s.autoStartBreak = requireBool(json, QStringLiteral("autoStartBreak"));
    s.autoStartFocus = requireBool(json, QStringLiteral("autoStartFocus"));
    s.prepares = requireBool(json, QStringLiteral("prepares"));
    s.soundEnabled = requireBool(json, QStringLiteral("soundEnabled"));
    s.ambienceScene = requireString(json, QStringLiteral("ambienceScene"));
    s.ambienceVolume = requireNumber(json, QStringLiteral("ambienceVolume"));
    s.bell = requireString(json, QStringLiteral("bell"));
    s.dayPrompts = requireBool(json, QStringLiteral("dayPrompts"));
    s.morningHour = requireSmallInt(json, QStringLiteral("morningHour"));
    s.eveningHour = requireSmallInt(json, QStringLiteral("eveningHour"));
    s.planNotices = requireBool(json, QStringLiteral("planNotices"));
    s.recordBreaks = requireBool(json, QStringLiteral("recordBreaks"));
    s.calendarShowsTitle = requireBool(json, QStringLiteral("calendarShowsTitle"));
    s.externalTaskMode = requireString(json, QStringLiteral("externalTaskMode"));
    s.writeBackToExternal = requireBool(json, QStringLiteral("writeBackToExternal"));
    s.focusVisual = requireString(json, QStringLiteral("focusVisual"));
    // The opt readers leave the field empty when the key is absent, matching what toJson leaves
    // out.
    s.recordsToCalendar = optBool(json, QStringLiteral("recordsToCalendar"));
    s.planCalendarName = optString(json, QStringLiteral("planCalendarName"));
    s.recordCalendarName = optString(json, QStringLiteral("recordCalendarName"));
    s.visibleCalendarNames = optStringList(json, QStringLiteral("visibleCalendarNames"));
    return s;
}

std::optional<SharedSettings> SharedSettings::pick(const std::optional<SharedSettings> &a,
                                                   const std::optional<SharedSettings> &b)
{
    // When only one snapshot exists it wins; when neither does, b is returned, which is empty too.
    if (!a)
        return b;
    if (!b)
        return a;
    // The key is updatedAt in milliseconds since the epoch, so snapshots differing by less than a
    // millisecond count as changed at the same moment.
    return MergeOrder::firstPrevails(*a, *b, [](const SharedSettings &s) { return s.updatedAt.toMSecsSinceEpoch(); })
               ? a
               : b;
}
