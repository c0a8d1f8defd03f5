// The calendar and the list the program makes have names of their own, so
// that programs reading the account's calendars and lists alike (todoman
// with a glob over the account folder) can tell them apart; the list an
// earlier build made, named as its calendar, is named again, and nothing the
// user named is.
#include "platform/calendar/IcalFolderStore.h"
#include "platform/files/DataFile.h"
#include "platform/files/Preferences.h"
#include "support/ScopedDirs.h"

#include <QDir>
#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

struct DefaultAccount : ::testing::Test
{
    ScopedDirs dirs;
    QString account = IcalFolderStore::defaultAccountFolder();

    void SetUp() override { Preferences::standard().remove(IcalFolderStore::accountsKey()); }

    void collection(const QString &folder, const QByteArray &displayName) const
    {
        ASSERT_TRUE(QDir().mkpath(account + QLatin1Char('/') + folder));
        ASSERT_TRUE(DataFile::writeAtomically(account + QLatin1Char('/') + folder + "/displayname", displayName));
    }
    QByteArray displayName(const QString &folder) const
    {
        return DataFile::read(account + QLatin1Char('/') + folder + "/displayname").bytes;
    }
    // The titles of the account's calendars and lists, by kind.
    static std::pair<QStringList, QStringList> titles(IcalFolderStore &store)
    {
        QStringList calendars, lists;
        for (const CalendarInfo &c : store.calendars(CollectionKind::Events))
            calendars << c.title;
        for (const CalendarInfo &c : store.calendars(CollectionKind::Reminders))
            lists << c.title;
        return {calendars, lists};
    }
};

} // namespace

TEST_F(DefaultAccount, ANewAccountsCalendarAndListHaveNamesOfTheirOwn)
{
    IcalFolderStore store;
    QString error;
    ASSERT_TRUE(store.requestAccess(&error)) << error.toStdString();
    EXPECT_EQ(titles(store), std::pair(QStringList{"Quillmere"}, QStringList{"Quillmere tasks"}));
    EXPECT_EQ(displayName(QStringLiteral("calendar")), "Quillmere");
    EXPECT_EQ(displayName(QStringLiteral("reminders")), "Quillmere tasks");
}

TEST_F(DefaultAccount, TheListAnEarlierBuildMadeIsNamedAgain)
{
    struct Case
    {
        const char *what;
        QByteArray listName;   // what the list folder "reminders" is named
        bool listed;           // the default account is among the account folders
        QByteArray namedAfter; // its name once the store has read the account
    };
    const Case cases[] = {
        {"as the earlier build named it", "Quillmere", true, "Quillmere tasks"},
        {"renamed by the user", "Errands", true, "Errands"},
        {"the user's own name, close to it", "Quillmere\n", true, "Quillmere\n"},
        {"the default account no longer used", "Quillmere", false, "Quillmere"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(account).removeRecursively();
        // What the earlier build made, a to-do in the list, and a calendar of
        // the user's own, named as the program names its calendar.
        collection(QStringLiteral("calendar"), "Quillmere");
        collection(QStringLiteral("reminders"), c.listName);
        ASSERT_TRUE(DataFile::writeAtomically(account + "/reminders/tea.ics",
                                              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VTODO\r\n"
                                              "UID:tea\r\nSUMMARY:Tea\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"));
        collection(QStringLiteral("mine"), "Quillmere");
        const QString other = dirs.root() + "/elsewhere";
        QJsonArray accounts{other};
        if (c.listed)
            accounts.append(account);
        ASSERT_TRUE(QDir().mkpath(other + "/reminders"));
        ASSERT_TRUE(DataFile::writeAtomically(other + "/reminders/displayname", "Quillmere"));
        Preferences::standard().setValue(IcalFolderStore::accountsKey(), accounts);

        IcalFolderStore store;
        store.calendars(CollectionKind::Reminders);
        EXPECT_EQ(displayName(QStringLiteral("reminders")), c.namedAfter);
        EXPECT_EQ(displayName(QStringLiteral("calendar")), "Quillmere");
        EXPECT_EQ(displayName(QStringLiteral("mine")), "Quillmere") << "a collection the program did not make";
        EXPECT_EQ(DataFile::read(other + "/reminders/displayname").bytes, "Quillmere") << "another account's";
        if (c.listed) {
            EXPECT_TRUE(titles(store).second.contains(QString::fromUtf8(c.namedAfter).trimmed()));
        }
    }
}
