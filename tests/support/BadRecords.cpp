#include "support/BadRecords.h"

#include "core/JsonWriter.h"
#include "core/KivJSON.h"
#include "core/L.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <algorithm>

namespace BadRecords {

namespace {

QJsonObject round(const QString &id, const QJsonValue &start, const QJsonValue &end)
{
    return QJsonObject{{"id", id},       {"phase", "focus"}, {"title", "odd"},
                       {"start", start}, {"end", end},       {"completed", true}};
}

} // namespace

QList<Kind> rounds()
{
    QJsonObject missing =
        round("00000000-0000-4000-8000-000000000006", "2025-03-04T09:00:00.000Z", "2025-03-04T09:25:00.000Z");
    missing.remove("completed");
    QJsonObject phase =
        round("00000000-0000-4000-8000-000000000007", "2025-03-04T10:00:00.000Z", "2025-03-04T10:25:00.000Z");
    phase.insert("phase", "nap");
    const auto at = [](const char *text) { return dateTimeShown(*KivJSON::parseDate(QString::fromLatin1(text))); };
    return {
        {"ends before it starts",
         round("00000000-0000-4000-8000-000000000001", "2025-03-04T09:00:00.000Z", "2025-03-04T08:59:59.999Z"),
         "it ends (" + at("2025-03-04T08:59:59.999Z") + ") before it starts (" + at("2025-03-04T09:00:00.000Z") + ")"},
        {"longer than a year",
         round("00000000-0000-4000-8000-000000000002", "2024-01-01T00:00:00.000Z", "2025-01-02T00:00:00.001Z"),
         "it runs from " + at("2024-01-01T00:00:00.000Z") + " to " + at("2025-01-02T00:00:00.001Z")
             + ", longer than a year"},
        {"from year 1 to year 9999",
         round("00000000-0000-4000-8000-000000000003", "0001-01-01T00:00:00.000Z", "9999-12-31T23:59:59.999Z"),
         "it runs from " + at("0001-01-01T00:00:00.000Z") + " to " + at("9999-12-31T23:59:59.999Z")
             + ", longer than a year"},
        {"a negative year",
         round("00000000-0000-4000-8000-000000000004", "-0001-03-04T09:00:00.000Z", "2025-03-04T09:25:00.000Z"),
         "“start” is “-0001-03-04T09:00:00.000Z”, where a date was wanted"},
        {"numbers for times", round("00000000-0000-4000-8000-000000000005", 1741078800, 1741080300),
         "“start” is a number, where a date was wanted"},
        {"a missing field", missing, "“completed” is missing"},
        {"an unknown phase", phase, "“phase” is “nap”, where focus, shortBreak or longBreak was wanted"},
    };
}

QList<SessionRecord> goodRounds(int count)
{
    QList<SessionRecord> out;
    out.reserve(count);
    const QDateTime first(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
    for (int n = 0; n < count; ++n) {
        SessionRecord r;
        // Fixed ids, so that two fixtures of one size hold the same records.
        r.id = QUuid(QStringLiteral("{00000000-0000-4000-9000-%1}").arg(n, 12, 10, QLatin1Char('0')));
        r.title = QStringLiteral("round %1").arg(n);
        r.start = first.addSecs(qint64(n) * 40 * 60);
        r.end = r.start.addSecs(25 * 60);
        r.completed = true;
        out.append(r);
    }
    return out;
}

QByteArray historyText(const QList<SessionRecord> &good, const QList<Kind> &bad)
{
    QByteArray out("[\n");
    const qsizetype every = bad.isEmpty() ? 0 : good.size() / (bad.size() + 1);
    qsizetype nextBad = 0;
    bool first = true;
    const auto element = [&](const QByteArray &text) {
        if (!first)
            out.append(",\n");
        first = false;
        out.append(text);
    };
    for (qsizetype i = 0; i < good.size(); ++i) {
        if (nextBad < bad.size() && i == every * (nextBad + 1))
            element(QJsonDocument(bad[nextBad++].json).toJson(QJsonDocument::Compact));
        QByteArray one;
        JsonWriter w(one);
        good[i].writeJson(w, 1);
        element(one);
    }
    while (nextBad < bad.size())
        element(QJsonDocument(bad[nextBad++].json).toJson(QJsonDocument::Compact));
    out.append("\n]\n");
    return out;
}

QByteArray bundleText(const QString &device, const QList<SessionRecord> &good, const QList<Kind> &bad)
{
    QByteArray out("{\n    \"device\": ");
    out.append(QJsonDocument(QJsonArray{device}).toJson(QJsonDocument::Compact).chopped(1).mid(1));
    out.append(",\n    \"records\": ");
    out.append(historyText(good, bad).trimmed());
    out.append(",\n    \"savedAt\": \"2025-03-04T12:00:00.000Z\",\n    \"tasks\": [],\n    \"version\": 1\n}\n");
    return out;
}

namespace {
// In one order whatever order they were kept in: by their compact text.
QList<QJsonValue> inOneOrder(QList<QJsonValue> values)
{
    const auto text = [](const QJsonValue &v) { return QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact); };
    std::sort(values.begin(), values.end(),
              [&](const QJsonValue &x, const QJsonValue &y) { return text(x) < text(y); });
    return values;
}
} // namespace

QList<QJsonValue> jsonOf(const QList<Kind> &bad)
{
    QList<QJsonValue> out;
    for (const Kind &k : bad)
        out.append(k.json);
    return inOneOrder(out);
}

QList<QJsonValue> jsonOf(const QList<UnreadRecord> &unread)
{
    QList<QJsonValue> out;
    for (const UnreadRecord &u : unread)
        out.append(u.json());
    return inOneOrder(out);
}

void expectKept(const QList<UnreadRecord> &unread, const QList<Kind> &bad)
{
    ASSERT_EQ(unread.size(), bad.size());
    for (const Kind &kind : bad) {
        SCOPED_TRACE(kind.name);
        const auto kept = std::find_if(unread.cbegin(), unread.cend(),
                                       [&](const UnreadRecord &u) { return u.json() == QJsonValue(kind.json); });
        ASSERT_NE(kept, unread.cend());
        EXPECT_EQ(kept->reason().toStdString(), kind.reason.toStdString());
    }
}

} // namespace BadRecords
