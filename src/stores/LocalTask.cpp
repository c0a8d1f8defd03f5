/*
 * Converts a LocalTask to and from its JSON object and makes new tasks. create gives a new task a
 * fresh id and takes one clock reading for both createdAt and updatedAt. toJson puts the id,
 * title, creation and update times, the three flags and doneDays straight into the object, and
 * passes every other field to putOptional. fromJson reads id, title and createdAt with the require
 * readers and every other field with the opt readers and a default. Both directions use the same
 * key constants, so renaming a key changes reading and writing together.
 */
#include "stores/LocalTask.h"

#include "core/KivJSON.h"
#include "platform/time/Clock.h"

#include <limits>

namespace {
// These strings are the keys in the store file; values already written under an old key are not
// read once a constant changes.
const QString kId = QStringLiteral("id");
const QString kTitle = QStringLiteral("title");
const QString kDue = QStringLiteral("due");
const QString kCreatedAt = QStringLiteral("createdAt");
const QString kCompletedAt = QStringLiteral("completedAt");
const QString kNotes = QStringLiteral("notes");
const QString kEstimateMinutes = QStringLiteral("estimateMinutes");
// Older key, read by fromJson only as a fallback and multiplied by 25 there; toJson never writes
// it.
const QString kEstimate = QStringLiteral("estimate");
const QString kIsSomeday = QStringLiteral("isSomeday");
const QString kAbandonedAt = QStringLiteral("abandonedAt");
const QString kIsDaily = QStringLiteral("isDaily");
const QString kIsOccasional = QStringLiteral("isOccasional");
const QString kDoneDays = QStringLiteral("doneDays");
const QString kUpdatedAt = QStringLiteral("updatedAt");
const QString kReviewedAt = QStringLiteral("reviewedAt");
const QString kDeletedAt = QStringLiteral("deletedAt");
const QString kOrder = QStringLiteral("order");
const QString kOrderedAt = QStringLiteral("orderedAt");
const QString kOrigin = QStringLiteral("origin");

// A whole number that an int holds; anything larger cannot be a length in
// minutes and is read as no estimate rather than failing the whole list.
std::optional<int> asMinutes(std::optional<qint64> value, qint64 factor = 1)
{
    // An absent value stays absent.
    if (!value)
        return std::nullopt;
    // The bound keeps value times factor inside int. With factor 25 the limit is 2147483647 / 25 =
    // 85899345, so 85899345 gives 2147483625 minutes, while 85899346 gives no estimate instead of
    // wrapping round. Negative values pass within the same bound.
    const qint64 limit = std::numeric_limits<int>::max() / factor;
    if (*value > limit || *value < -limit)
        return std::nullopt;
    return int(*value * factor);
}
} // namespace

LocalTask LocalTask::create(const QString &title, const std::optional<QDateTime> &due)
{
    LocalTask t;
    t.id = QUuid::createUuid();
    t.title = title;
    t.due = due;
    // updatedAt is copied from createdAt rather than read again, so a new task has one instant for
    // both.
    t.createdAt = Clock::current().now();
    t.updatedAt = t.createdAt;
    return t;
}

QJsonObject LocalTask::toJson() const
{
    using namespace KivJSON;
    QJsonArray days;
    for (const QString &d : doneDays)
        days.append(d);
    // These fields are written even when false or empty; the optional ones are added afterwards.
    QJsonObject o{
        {kId, uuidString(id)},
        {kTitle, title},
        {kCreatedAt, dateString(createdAt)},
        {kIsSomeday, isSomeday},
        {kIsDaily, isDaily},
        {kIsOccasional, isOccasional},
        {kDoneDays, days},
        {kUpdatedAt, dateString(updatedAt)},
    };
    putOptional(o, kDue, due);
    putOptional(o, kCompletedAt, completedAt);
    putOptional(o, kNotes, notes);
    // Non-text optional fields get a converter: the estimate as an int, the origin as its own
    // object, the order as a double.
    putOptional(o, kEstimateMinutes, estimateMinutes, [](int m) { return QJsonValue(m); });
    putOptional(o, kAbandonedAt, abandonedAt);
    putOptional(o, kDeletedAt, deletedAt);
    putOptional(o, kOrigin, origin, [](const TaskRef &r) { return r.toJson(); });
    putOptional(o, kReviewedAt, reviewedAt);
    putOptional(o, kOrder, order, [](double d) { return QJsonValue(d); });
    putOptional(o, kOrderedAt, orderedAt);
    return o;
}

LocalTask LocalTask::fromJson(const QJsonObject &json)
{
    using namespace KivJSON;
    LocalTask t;
    // Only these three fields use the require readers; everything from here on is optional and
    // takes a default.
    t.id = requireUuid(json, kId);
    t.title = requireString(json, kTitle);
    t.createdAt = requireDate(json, kCreatedAt);
    t.due = optDate(json, kDue);
    t.completedAt = optDate(json, kCompletedAt);
    t.notes = optString(json, kNotes);
    // The older key is read only when the newer one is missing or null.
    const std::optional<qint64> minutes = optInt(json, kEstimateMinutes);
    // Example: {"estimate": 3} alone gives 75 minutes; {"estimateMinutes": 40, "estimate": 3}
    // gives 40. An estimateMinutes outside the int bound gives no estimate and does not fall back
    // to the older key.
    if (minutes)
        t.estimateMinutes = asMinutes(minutes);
    else
        t.estimateMinutes = asMinutes(optInt(json, kEstimate), 25);
    t.isSomeday = optBool(json, kIsSomeday).value_or(false);
    t.abandonedAt = optDate(json, kAbandonedAt);
    t.isDaily = optBool(json, kIsDaily).value_or(false);
    t.isOccasional = optBool(json, kIsOccasional).value_or(false);
    // One non-string entry throws a DecodeError for the whole task, unlike an oversized estimate,
    // which is only dropped. Entries are neither checked as day keys nor sorted here.
    if (auto days = optArray(json, kDoneDays)) {
        for (const auto &v : *days) {
            if (!v.isString())
                throw DecodeError::wrongKindWithin(kDoneDays, v, Kind::text);
            t.doneDays.append(v.toString());
        }
    }
    // A task stored without updatedAt takes its creation time, matching what create() gives new
    // tasks.
    t.updatedAt = optDate(json, kUpdatedAt).value_or(t.createdAt);
    t.reviewedAt = optDate(json, kReviewedAt);
    t.deletedAt = optDate(json, kDeletedAt);
    t.order = optNumber(json, kOrder);
    t.orderedAt = optDate(json, kOrderedAt);
    // An origin is read only when the key holds an object.
    if (auto origin = optObject(json, kOrigin))
        t.origin = TaskRef::fromJson(*origin);
    return t;
}
