/*
 * Checks the JSON form of SessionRecord and TaskRef, in both directions. Encoding writes keys in
 * sorted order and leaves out any optional that holds no value. Decoding accepts an id in either
 * case, treats null as absent and ignores unknown keys. It throws KivJSON::DecodeError on a
 * missing, wrongly typed or unrecognised value, and on a length outside zero to 366 days. Small
 * helpers build a plain focus record, parse dates and objects through KivJSON, and recover the
 * top-level key order from encoded text so it can be compared as a list.
 */
#include "core/KivJSON.h"
#include "core/Models.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <string>

namespace {

// Callers pass only dates that parseDate accepts, since the returned optional is dereferenced
// without a check.
QDateTime at(const char *iso)
{
    return *KivJSON::parseDate(QString::fromLatin1(iso));
}

// Every required field is set and every optional is left empty, so tests can add optionals one at
// a time. Its exact 25 minutes with no task make it the hand-written case in HandWrittenRule.
SessionRecord plainRecord()
{
    SessionRecord r;
    // Given in lower case so the encoding test can show the id comes out in upper case.
    r.id = QUuid::fromString(QStringLiteral("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"));
    r.phase = Phase::focus;
    r.title = QStringLiteral("読む");
    r.start = at("2025-03-04T09:00:00.000Z");
    r.end = at("2025-03-04T09:25:00.000Z");
    r.completed = true;
    return r;
}

// With MultilineOption, ^ matches at each line, and exactly four whitespace characters must come
// before the quote. Only top-level keys of the indented encoding match; keys nested inside taskRef
// sit deeper, so a space stands where the quote would need to be. Only letter-only keys are
// captured.
QStringList keysInWrittenOrder(const QByteArray &json)
{
    static const QRegularExpression key(QStringLiteral("^\\s{4}\"([A-Za-z]+)\""), QRegularExpression::MultilineOption);
    QStringList out;
    for (auto it = key.globalMatch(QString::fromUtf8(json)); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

// Tests pass only object literals here, so taking .object() loses nothing.
QJsonObject parsed(const char *json)
{
    return KivJSON::parse(QByteArray(json)).object();
}

} // namespace

// The bare record gives the baseline key set; filling each optional must add exactly its own key.
// Sorted order holds across both sets.
TEST(SessionRecordJson, WritesSortedKeysAndOnlyPresentOptionals)
{
    SessionRecord r = plainRecord();
    const QByteArray bare = KivJSON::encode(r.toJson());
    EXPECT_EQ(keysInWrittenOrder(bare), (QStringList{"completed", "end", "id", "phase", "start", "title"}));
    EXPECT_FALSE(bare.contains("null"));
    // The lower-case id from plainRecord is written in upper case.
    EXPECT_TRUE(bare.contains("\"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D\""));

    r.calendarEventID = QStringLiteral("ev1");
    // listID is left empty so the nested taskRef also shows an absent optional being dropped.
    r.taskRef = TaskRef{QStringLiteral("local"), QStringLiteral("T1"), std::nullopt};
    r.deletedAt = at("2025-03-05T00:00:00Z");
    // Set to false rather than left empty: a present false must still be written.
    r.manual = false;
    r.editedAt = at("2025-03-05T00:00:01Z");
    const QByteArray full = KivJSON::encode(r.toJson());
    EXPECT_EQ(keysInWrittenOrder(full), (QStringList{"calendarEventID", "completed", "deletedAt", "editedAt", "end",
                                                     "id", "manual", "phase", "start", "taskRef", "title"}));
    EXPECT_FALSE(full.contains("listID")) << "a missing list id is left out, never null";
    // Every field, including the nested taskRef and the dates, survives encode then decode
    // unchanged.
    EXPECT_EQ(SessionRecord::fromJson(KivJSON::parse(full).object()), r);
}

TEST(SessionRecordJson, ReadsEitherCaseAndNullAsAbsent)
{
    // A lower-case id, a date without milliseconds, nulls for three optionals and an unrecognised
    // key all decode without error.
    const SessionRecord r = SessionRecord::fromJson(parsed(R"({
        "id": "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d", "phase": "shortBreak", "title": "",
        "start": "2025-03-04T09:00:00Z", "end": "2025-03-04T09:05:00.250Z", "completed": false,
        "manual": null, "taskRef": null, "calendarEventID": null, "somethingNew": 42 })"));
    EXPECT_EQ(KivJSON::uuidString(r.id), QStringLiteral("0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"));
    EXPECT_EQ(r.phase, Phase::shortBreak);
    EXPECT_FALSE(r.manual.has_value());
    EXPECT_FALSE(r.taskRef.has_value());
    EXPECT_FALSE(r.calendarEventID.has_value());
    // The .250 fraction of the end date is kept to the millisecond.
    EXPECT_EQ(r.end.toMSecsSinceEpoch() % 1000, 250);
}

TEST(SessionRecordJson, RejectsMissingWrongTypedAndUnknownValues)
{
    const char *base = R"({"id":"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D","phase":"focus","title":"t",
        "start":"2025-03-04T09:00:00Z","end":"2025-03-04T09:05:00Z","completed":true})";
    struct Case
    {
        const char *name;
        const char *key;
        QJsonValue value; // undefined removes the key
    };
    // Each case changes one key of the valid base. Phase names must match exactly, unlike the id,
    // whose case does not matter. A date needs its time part, and a nested taskRef is checked as
    // strictly as the record itself.
    const Case cases[] = {
        {"completed missing", "completed", QJsonValue(QJsonValue::Undefined)},
        {"completed as number", "completed", 1},
        {"phase in other case", "phase", QStringLiteral("Focus")},
        {"unknown phase", "phase", QStringLiteral("nap")},
        {"title as number", "title", 3},
        {"id not a uuid", "id", QStringLiteral("1234")},
        {"date without time", "start", QStringLiteral("2025-03-04")},
        {"date as number", "end", 1741078800},
        {"manual as string", "manual", QStringLiteral("yes")},
        {"taskRef without id", "taskRef", QJsonObject{{"source", "local"}}},
    };
    // The base decodes on its own, so any throw in the loop comes from the one altered key.
    ASSERT_NO_THROW(SessionRecord::fromJson(parsed(base)));
    for (const Case &c : cases) {
        QJsonObject o = parsed(base);
        // An undefined value marks a case that removes the key rather than replacing it.
        if (c.value.isUndefined())
            o.remove(QString::fromLatin1(c.key));
        else
            o.insert(QString::fromLatin1(c.key), c.value);
        EXPECT_THROW(SessionRecord::fromJson(o), KivJSON::DecodeError) << c.name;
    }
}

// No record read shows a wrong length: one that ends before it starts, or
// lasts longer than the program ever records (a year), does not decode, so
// the file or bundle holding it is refused as one with a far-off date is.
TEST(SessionRecordJson, LengthsFromNothingToAYearAlone)
{
    struct Case
    {
        const char *start;
        const char *end;
        bool reads;
    };
    // Equal start and end decode, and so does the span from 2025-03-04 to 2026-03-05: 365 days to
    // the same date in 2026, plus one. One millisecond beyond that throws, as does any end before
    // the start, even by a millisecond.
    const Case cases[] = {
        {"2025-03-04T09:00:00Z", "2025-03-04T09:00:00Z", true},
        {"2025-03-04T09:00:00Z", "2026-03-05T09:00:00Z", true},      // 366 days
        {"2025-03-04T09:00:00Z", "2026-03-05T09:00:00.001Z", false}, // and a millisecond
        {"2025-03-04T09:00:00Z", "2025-03-04T08:00:00Z", false},     // ends an hour before it starts
        {"2025-03-04T09:00:00Z", "2025-03-04T08:59:59.999Z", false},
        {"0001-01-01T00:00:00Z", "9999-12-31T23:59:59.999Z", false},
        {"9999-12-31T23:59:59.999Z", "0001-01-01T00:00:00Z", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.start) + " to " + c.end);
        // Each case starts from a fresh valid record and overwrites only start and end.
        QJsonObject o = parsed(R"({"id":"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D","phase":"focus","title":"t",
            "start":"2025-03-04T09:00:00Z","end":"2025-03-04T09:05:00Z","completed":true})");
        o.insert(QStringLiteral("start"), QString::fromLatin1(c.start));
        o.insert(QStringLiteral("end"), QString::fromLatin1(c.end));
        if (c.reads) {
            EXPECT_NO_THROW(SessionRecord::fromJson(o));
        } else {
            EXPECT_THROW(SessionRecord::fromJson(o), KivJSON::DecodeError);
        }
    }
}

TEST(SessionRecord, HandWrittenRule)
{
    struct Case
    {
        const char *name;
        std::optional<bool> manual;
        bool withTask;
        const char *end;
        bool expected;
    };
    // When manual holds a value, it decides alone, even against a task or a fractional end. When
    // manual is empty, the exact 25-minute record with no task counts as hand-written. Half a
    // second more, or an attached task, makes it not.
    const Case cases[] = {
        {"whole minutes, no task", std::nullopt, false, "2025-03-04T09:25:00.000Z", true},
        {"half a second off", std::nullopt, false, "2025-03-04T09:25:00.500Z", false},
        {"with a task", std::nullopt, true, "2025-03-04T09:25:00.000Z", false},
        {"manual false wins", false, false, "2025-03-04T09:25:00.000Z", false},
        {"manual true wins", true, true, "2025-03-04T09:25:00.500Z", true},
    };
    for (const Case &c : cases) {
        SessionRecord r = plainRecord();
        r.manual = c.manual;
        r.end = at(c.end);
        if (c.withTask)
            r.taskRef = TaskRef{QStringLiteral("local"), QStringLiteral("x"), std::nullopt};
        EXPECT_EQ(r.isHandWritten(), c.expected) << c.name;
    }
}

TEST(TaskRefJson, ListIdOptionalAndEquality)
{
    // A listID given as null decodes the same as one left out, and the two TaskRefs compare equal.
    // A set listID makes them unequal.
    const TaskRef bare = TaskRef::fromJson(parsed(R"({"source":"reminders","id":"R1"})"));
    EXPECT_FALSE(bare.listID.has_value());
    EXPECT_FALSE(bare.toJson().contains(QStringLiteral("listID")));
    const TaskRef listed = TaskRef::fromJson(parsed(R"({"source":"reminders","id":"R1","listID":"L"})"));
    EXPECT_NE(bare, listed);
    EXPECT_EQ(TaskRef::fromJson(parsed(R"({"source":"reminders","id":"R1","listID":null})")), bare);
    // Nested TaskRef keys are also written in sorted order.
    EXPECT_EQ(keysInWrittenOrder(KivJSON::encode(listed.toJson())), (QStringList{"id", "listID", "source"}));
}
