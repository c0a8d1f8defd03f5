/*
 * Builds, reads and writes one day's note and removes its duplicate plans. Plans that failed to
 * decode are carried as raw records in unreadPlans; toJson (through plansJson) and writeJson both
 * write them after the decoded plans, so reading and writing a note loses none of them. writeJson
 * builds the text by hand so that those records go out as their original bytes.
 * withoutDuplicatePlans returns a new note only when it removes something, so a caller can tell
 * when a write is needed.
 */
#include "stores/DayNote.h"

#include "core/DecodedList.h"
#include "core/JsonWriter.h"
#include "core/KivJSON.h"
#include "platform/time/Clock.h"
#include "stores/DayMath.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>

DayNote DayNote::empty(const QString &day)
{
    DayNote note;
    note.day = day;
    // The page is stamped as changed now through the program's Clock rather than the system clock
    // directly.
    note.updatedAt = Clock::current().now();
    return note;
}

QString DayNote::key(const QDateTime &date)
{
    return DayMath::dayKey(date);
}

std::optional<QDateTime> DayNote::dateOfKey(const QString &key)
{
    const auto date = DayMath::parseDayKey(key);
    if (!date)
        return std::nullopt;
    // QDate::startOfDay() without a zone gives the start of the day in local time.
    return date->startOfDay();
}

QList<DayPlan> DayNote::timedPlans() const
{
    QList<DayPlan> out;
    for (const DayPlan &p : plans)
        if (p.timed)
            out.append(p);
    return out;
}

QList<DayPlan> DayNote::untimedPlans() const
{
    QList<DayPlan> out;
    for (const DayPlan &p : plans)
        if (!p.timed)
            out.append(p);
    return out;
}

std::optional<DayNote> DayNote::withoutDuplicatePlans() const
{
    // The first pass gathers every task that has a timed plan, so in the second pass that task's
    // day-only plans get no key and are dropped.
    QSet<QUuid> timedTasks;
    for (const DayPlan &p : plans)
        if (p.timed && p.taskID)
            timedTasks.insert(*p.taskID);

    QHash<QString, QUuid> winners;
    for (const DayPlan &p : plans) {
        if (!p.taskID)
            continue;
        QString placing;
        if (p.timed)
            placing = QString::number(p.startMinutes);
        else if (timedTasks.contains(*p.taskID))
            continue;
        else
            placing = QStringLiteral("日だけ");
        const QString key = KivJSON::uuidString(*p.taskID) + QLatin1Char('@') + placing;
        // Only the first plan for each key is recorded. Example for task T: timed A at 540, timed
        // B at 540, day-only C and timed D at 600 keep A and D and drop B and C.
        if (!winners.contains(key))
            winners.insert(key, p.id);
    }

    const QList<QUuid> kept = winners.values();
    const QSet<QUuid> keptIds(kept.begin(), kept.end());
    QList<DayPlan> remaining;
    for (const DayPlan &p : plans)
        if (!p.taskID || keptIds.contains(p.id))
            remaining.append(p);
    // remaining is a subset of plans, so equal sizes mean nothing was removed.
    if (remaining.size() == plans.size())
        return std::nullopt;
    DayNote out = *this;
    out.plans = remaining;
    out.updatedAt = Clock::current().now();
    return out;
}

QJsonArray DayNote::plansJson() const
{
    QJsonArray out = KivJSON::encodeList(plans);
    for (const UnreadRecord &u : unreadPlans)
        out.append(u.json());
    return out;
}

void DayNote::writeJson(JsonWriter &w, int level) const
{
    // Keys in sorted order, optionals only when present, as toJson() gives
    // them; the plans that did not read as they were written.
    const int inner = level + 1;
    // Dates go through the same dateString helper as toJson, so both paths write the same text.
    const auto date = [&w](const QDateTime &d) { w.string(KivJSON::dateString(d)); };
    w.beginObject();
    w.key("day", inner);
    w.string(day);
    if (deletedAt) {
        w.key("deletedAt", inner);
        date(*deletedAt);
    }
    if (guide) {
        w.key("guide", inner);
        w.string(*guide);
    }
    w.key("intention", inner);
    w.string(intention);
    w.key("plans", inner);
    // Without plans or unread records, the empty list is written through array() rather than
    // begin/endArray.
    if (plans.isEmpty() && unreadPlans.isEmpty()) {
        w.array(QJsonArray(), inner);
    } else {
        w.beginArray();
        for (const DayPlan &p : plans) {
            w.element(inner + 1);
            w.object(p.toJson(), inner + 1);
        }
        for (const UnreadRecord &u : unreadPlans) {
            w.element(inner + 1);
            // The unread plan is written as its stored bytes, not re-encoded.
            w.raw(u.text);
        }
        w.endArray(inner);
    }
    w.key("reflection", inner);
    w.string(reflection);
    if (sweptAt) {
        w.key("sweptAt", inner);
        date(*sweptAt);
    }
    w.key("updatedAt", inner);
    date(updatedAt);
    w.endObject(level);
}

QJsonObject DayNote::toJson() const
{
    // QJsonObject keeps its keys sorted, so the order of this list does not affect the output.
    QJsonObject o{
        {QStringLiteral("day"), day},
        {QStringLiteral("intention"), intention},
        {QStringLiteral("reflection"), reflection},
        {QStringLiteral("plans"), plansJson()},
        {QStringLiteral("updatedAt"), KivJSON::dateString(updatedAt)},
    };
    KivJSON::putOptional(o, QStringLiteral("guide"), guide);
    KivJSON::putOptional(o, QStringLiteral("sweptAt"), sweptAt);
    KivJSON::putOptional(o, QStringLiteral("deletedAt"), deletedAt);
    return o;
}

DayNote DayNote::fromJson(const QJsonObject &json, QByteArrayView text)
{
    using namespace KivJSON;
    DayNote note;
    note.day = requireString(json, QStringLiteral("day"));
    note.intention = requireString(json, QStringLiteral("intention"));
    note.reflection = requireString(json, QStringLiteral("reflection"));
    // The plans' own text, so that a plan that does not read is kept as it
    // was written.
    QByteArrayView plansText;
    // When text is null or not an object, plansText stays null, and unread plans are kept without
    // their own bytes. If "plans" appears more than once in the text, the last one is used.
    if (!text.isNull()) {
        if (const auto members = objectMembers(text)) {
            for (const Member &m : *members)
                if (m.key == QLatin1String("plans"))
                    plansText = text.sliced(m.from, m.to - m.from);
        }
    }
    DecodedList<DayPlan> plans =
        decodeListKeeping<DayPlan>(requireArray(json, QStringLiteral("plans")), &DayPlan::fromJson, plansText);
    note.plans = std::move(plans.items);
    note.unreadPlans = std::move(plans.unread);
    note.guide = optString(json, QStringLiteral("guide"));
    note.sweptAt = optDate(json, QStringLiteral("sweptAt"));
    note.updatedAt = requireDate(json, QStringLiteral("updatedAt"));
    note.deletedAt = optDate(json, QStringLiteral("deletedAt"));
    return note;
}
