#include "StoreFixture.h"

#include "core/L.h"
#include "stores/DayNoteStore.h"
#include "stores/SessionStore.h"
#include "sync/SyncBundle.h"

namespace {

// Records that do not read are written back as they were written, byte for
// byte: a number no double holds, a key written twice, a number in a form
// the program does not write; and each reason says what was found and what
// was wanted.
struct Odd
{
    const char *name;
    QByteArray text;
    const char *english;
    const char *japanese;
};

const Odd kOdd[] = {
    {"a 20-digit number for a time",
     R"({"completed": true, "end": 12345678901234567891, "id": "00000000-0000-4000-8000-000000000001",)"
     R"( "phase": "focus", "start": "2025-03-04T09:00:00.000Z", "title": "odd"})",
     "“end” is a number, where a date was wanted", "「end」が数で、日付ではありません"},
    {"a key written twice",
     "{\n        \"completed\": true,\n        \"end\": \"2025-03-04T09:25:00.000Z\",\n"
     "        \"id\": \"00000000-0000-4000-8000-000000000002\",\n        \"phase\": \"focus\",\n"
     "        \"start\": \"2025-03-04T09:00:00.000Z\",\n        \"title\": \"one\",\n        \"title\": \"two\"\n    }",
     "“title” is written twice, where one value was wanted", "「title」が二度書かれていて、値は一つではありません"},
    {"a number for a title, written as 1.50e3",
     R"({"completed":true,"end":"2025-03-04T09:25:00.000Z","id":"00000000-0000-4000-8000-000000000003",)"
     R"("phase":"focus","start":"2025-03-04T09:00:00.000Z","title":1.50e3})",
     "“title” is a number, where text was wanted", "「title」が数で、文字列ではありません"},
};

class UnreadBytesTest : public StoreFixture
{
};

TEST_F(UnreadBytesTest, RecordsThatDoNotReadAreWrittenBackByteForByte)
{
    QByteArray file("[\n");
    for (const Odd &odd : kOdd)
        file += "    " + odd.text + ",\n";
    file += "    {\"completed\": true, \"end\": \"2025-03-04T10:25:00.000Z\", "
            "\"id\": \"00000000-0000-4000-8000-000000000009\", \"phase\": \"focus\", "
            "\"start\": \"2025-03-04T10:00:00.000Z\", \"title\": \"good\"}\n]\n";
    write(SessionStore::fileName, file);

    auto store = std::make_unique<SessionStore>(dir());
    ASSERT_EQ(store->allRecords().size(), 1);
    ASSERT_EQ(store->unreadRecords().size(), std::size(kOdd));
    for (const bool japanese : {false, true}) {
        Lang::setForTesting(japanese);
        for (qsizetype i = 0; i < qsizetype(std::size(kOdd)); ++i) {
            SCOPED_TRACE(kOdd[i].name);
            EXPECT_EQ(store->unreadRecords()[i].text, kOdd[i].text);
            EXPECT_EQ(store->unreadRecords()[i].reason(),
                      QString::fromUtf8(japanese ? kOdd[i].japanese : kOdd[i].english));
        }
    }
    Lang::setForTesting(std::nullopt);

    // A save, another start and a bundle for another machine all carry them
    // byte for byte.
    store->append(store->allRecords().first());
    store->waitForWrites();
    store = std::make_unique<SessionStore>(dir());
    SyncBundle bundle;
    bundle.savedAt = at(2025, 3, 4);
    bundle.unreadRecords = store->unreadRecords();
    const SyncBundle there = SyncBundle::decode(*bundle.encode());
    for (const Odd &odd : kOdd) {
        SCOPED_TRACE(odd.name);
        EXPECT_TRUE(bytes(SessionStore::fileName).contains(odd.text));
        EXPECT_TRUE(std::any_of(store->unreadRecords().cbegin(), store->unreadRecords().cend(),
                                [&](const UnreadRecord &u) { return u.text == odd.text; }));
        EXPECT_TRUE(std::any_of(there.unreadRecords.cbegin(), there.unreadRecords.cend(),
                                [&](const UnreadRecord &u) { return u.text == odd.text; }));
    }
}

// A day's plan that does not read keeps its own bytes inside a note that
// does, through the store's saves.
TEST_F(UnreadBytesTest, APlanThatDoesNotReadKeepsItsBytesInItsNote)
{
    const QByteArray plan = R"({"id": "00000000-0000-4000-8000-000000000001", "minutes": 12345678901234567891,)"
                            R"( "startMinutes": 600, "title": "Walk"})";
    write(DayNoteStore::fileName, R"([{"day": "2025-03-04", "intention": "", "reflection": "", "plans": [)" + plan
                                      + R"(], "updatedAt": "2025-03-04T08:00:00.000Z"}])");
    auto days = std::make_unique<DayNoteStore>(dir());
    ASSERT_EQ(days->allNotes().size(), 1);
    ASSERT_EQ(days->allNotes()[0].unreadPlans.size(), 1);
    EXPECT_EQ(days->allNotes()[0].unreadPlans[0].text, plan);
    days->setIntention(QStringLiteral("Sit"), at(2025, 3, 4, 12));
    days->waitForWrites();
    EXPECT_TRUE(bytes(DayNoteStore::fileName).contains(plan));
    days = std::make_unique<DayNoteStore>(dir());
    EXPECT_EQ(days->allNotes()[0].unreadPlans[0].text, plan);
    EXPECT_EQ(days->allNotes()[0].intention, QStringLiteral("Sit"));
}

} // namespace
