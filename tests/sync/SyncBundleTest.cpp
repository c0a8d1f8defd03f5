/*
 * Checks how SyncBundle reads and writes its JSON document. The tests cover which missing, null or
 * extra fields decoding tolerates, which faults make it throw KivJSON::DecodeError, and how the
 * declared version is read without decoding. They also cover the key order and time format
 * encoding writes, and that encoding refuses numbers JSON cannot hold. Elements come from the
 * SyncFixtures builders and round-trip through encode and decode.
 */
#include "SyncFixtures.h"
#include "core/KivJSON.h"
#include "sync/SyncBundle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace SyncFixtures;

namespace {

QByteArray doc(const char *json)
{
    return QByteArray(json);
}

SharedSettings someSettings()
{
    // Several fields get non-default values so the round trip shows each one survives.
    SharedSettings s;
    s.updatedAt = at(7);
    s.ambienceScene = QStringLiteral("rain");
    s.bell = QStringLiteral("Keisu");
    s.externalTaskMode = QStringLiteral("adopt");
    s.focusVisual = QStringLiteral("ring");
    s.recordsToCalendar = true;
    s.visibleCalendarNames = QStringList{QStringLiteral("仕事")};
    return s;
}

} // namespace

TEST(SyncBundleTest, MinimalDocumentsReadLeniently)
{
    const char *minimal = R"({"device":"庵","savedAt":"2025-03-04T09:00:00Z","records":[],"tasks":[]})";
    const char *nulls =
        R"({"device":"庵","savedAt":"2025-03-04T09:00:00.250Z","records":[],"tasks":[],"days":null,"settings":null,"version":null,"extra":1})";
    // Explicit nulls for days, settings and version act like absent fields, and the unknown extra
    // key is ignored.
    for (const char *json : {minimal, nulls}) {
        SCOPED_TRACE(json);
        const SyncBundle b = SyncBundle::decode(doc(json));
        // With no version given, or a null one, the bundle reads as version 1.
        EXPECT_EQ(b.version, 1);
        EXPECT_EQ(b.device, QStringLiteral("庵"));
        EXPECT_TRUE(b.days.isEmpty());
        EXPECT_FALSE(b.settings.has_value());
    }
    // The .250 fraction survives as 250 ms past the whole-second time.
    EXPECT_EQ(SyncBundle::decode(doc(nulls)).savedAt, at(0).addMSecs(250));
}

TEST(SyncBundleTest, UnreadableDocumentsFailWhole)
{
    // A version written as a string throws, though decode accepts a missing or null one.
    const char *cases[] = {
        R"({"savedAt":"2025-03-04T09:00:00Z","records":[],"tasks":[]})",               // no device
        R"({"device":"庵","savedAt":"2025-03-04","records":[],"tasks":[]})",           // date only
        R"({"device":"庵","savedAt":"yesterday","records":[],"tasks":[]})",            // no date
        R"({"device":"庵","savedAt":"2025-03-04T09:00:00Z","records":{},"tasks":[]})", // wrong type
        R"({"device":"庵","savedAt":"2025-03-04T09:00:00Z","records":[],"tasks":[],"version":"1"})",
        R"([1,2])",
        R"(not json)",
        // A key that is not UTF-8, at the top level and among the lists.
        "{\"device\":\"x\",\"savedAt\":\"2025-03-04T09:00:00Z\",\"records\":[],\"tasks\":[],\"ex\xfftra\":1}",
        ("{\"device\":\"x\",\"savedAt\":\"2025-03-04T09:00:00Z\",\"records\":[],\"tasks\":[],\"d\xc3"
         "ays\":[]}"),
    };
    // Both keys in the last two cases hold bytes that are not UTF-8, so decoding fails even where
    // an unknown key would otherwise be ignored.
    for (const char *json : cases) {
        SCOPED_TRACE(json);
        EXPECT_THROW(SyncBundle::decode(doc(json)), KivJSON::DecodeError);
    }
    // Whatever the plain reading cannot parse has no top level either.
    EXPECT_FALSE(SyncBundle::topLevel(doc(cases[std::size(cases) - 2])).has_value());

    // One element that does not read costs only itself, not the bundle.
    const SyncBundle b = SyncBundle::decode(
        doc(R"({"device":"庵","savedAt":"2025-03-04T09:00:00Z","records":[{"id":"x"}],"tasks":[]})"));
    EXPECT_TRUE(b.records.isEmpty());
    EXPECT_EQ(b.unreadRecords.size(), 1);
}

TEST(SyncBundleTest, NewerVersionsDecodeAndAreDeclaredWithoutDecoding)
{
    const SyncBundle b = SyncBundle::decode(
        doc(R"({"version":2,"device":"庵","savedAt":"2025-03-04T09:00:00Z","records":[],"tasks":[]})"));
    // Version 2 is kept as given, neither rejected nor lowered to 1.
    EXPECT_EQ(b.version, 2);

    // The declared version is read from the top level alone, so a newer
    // document whose elements this version cannot read is still recognised.
    struct Case
    {
        const char *json;
        std::optional<double> version;
    };
    // A string for records would fail a full decode, yet version 3 is still reported; 0 comes back
    // as written, and a string version gives nullopt rather than being parsed.
    const Case cases[] = {
        {R"({"version":3,"records":"something new"})", 3},
        {R"({"records":[]})", 1},
        {R"({"version":null})", 1},
        {R"({"version":0})", 0},
        {R"({"version":"2"})", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(SyncBundle::declaredVersion(KivJSON::parse(doc(c.json)).object()), c.version);
    }
}

TEST(SyncBundleTest, WritesVersionOneWithSortedKeysAndRoundTrips)
{
    SyncBundle empty;
    empty.device = QStringLiteral("庵");
    empty.savedAt = at(0);
    const QByteArray bytes = *empty.encode();
    const QJsonObject o = KivJSON::parse(bytes).object();
    // Keys come out in sorted order, and settings is absent because the bundle has none.
    EXPECT_EQ(o.keys(), (QStringList{"days", "device", "records", "savedAt", "tasks", "version"}));
    EXPECT_TRUE(o.value("records").isArray());
    EXPECT_EQ(o.value("version").toInt(), 1);
    // The save time carries milliseconds, and the output puts a space after the colon.
    EXPECT_TRUE(bytes.contains("\"savedAt\": \"2025-03-04T09:00:00.000Z\""));

    SyncBundle full = empty;
    full.records = {record(1, 0, QStringLiteral("坐"), 3, std::nullopt, QStringLiteral("ev"))};
    full.tasks = {task(2, 0, QStringLiteral("掃除"), 4)};
    full.tasks[0].doneDays = {QStringLiteral("2025-03-01")};
    full.days = {day(QStringLiteral("2025-03-04"), 5, QStringLiteral("静かに"), {plan(1, QStringLiteral("写経"))})};
    full.settings = someSettings();
    const QByteArray fullBytes = *full.encode();
    // Decoding the encoded full bundle gives an equal bundle, covering records, tasks with done
    // days, day notes with plans, and settings.
    EXPECT_EQ(SyncBundle::decode(fullBytes), full);
    EXPECT_TRUE(KivJSON::parse(fullBytes).object().contains("settings"));
}

TEST(SyncBundleTest, RefusesNumbersJsonCannotCarry)
{
    SyncBundle b;
    b.device = QStringLiteral("庵");
    b.savedAt = at(0);
    b.tasks = {task(1, 0, QStringLiteral("x"), 0)};
    b.tasks[0].order = std::numeric_limits<double>::quiet_NaN();
    QString why;
    EXPECT_FALSE(b.encode(&why).has_value());
    // The reason string names the field that failed.
    EXPECT_TRUE(why.contains(QStringLiteral("order")));

    b.tasks[0].order = 2;
    b.settings = someSettings();
    // Infinity is refused just as NaN is, here inside settings; the reason argument may be left
    // out.
    b.settings->ambienceVolume = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(b.encode().has_value());
}
