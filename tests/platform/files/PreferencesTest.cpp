/*
 * Checks the preferences file and its atomic writer against the disk. It covers defaults held only
 * in memory, change signals only for real changes, and types kept across a reload. It also covers
 * a broken file kept aside under an unreadable-* name, owner-only secret files, leftover temporary
 * files cleared on read, and saves that settle under a fake clock whose waits end early. Each test
 * makes its own ScopedDirs before any Preferences, and reads the files under the configDir() and
 * dataDir() it gives.
 */
#include "platform/files/DataFile.h"
#include "platform/fakes/FakeClock.h"
#include "platform/files/Preferences.h"
#include "support/ScopedDirs.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(PreferencesFile, DefaultsAreNeverWrittenAndTypesSurviveARestart)
{
    ScopedDirs dirs;
    {
        Preferences prefs;
        prefs.registerDefaults({{"focusMinutes", 25}, {"names", QJsonArray{}}});
        EXPECT_EQ(prefs.number("focusMinutes"), 25.0);
        EXPECT_FALSE(prefs.fileExists()) << "registering defaults writes nothing";

        QSignalSpy spy(&prefs, &Preferences::changed);
        prefs.setValue("names", QJsonArray{});
        prefs.setValue("names", QJsonArray{});
        prefs.setValue("flag", false);
        // Three calls give two signals. The first empty list counts even though it equals the
        // registered default, its repeat is dropped, and the new flag counts.
        EXPECT_EQ(spy.count(), 2) << "an unchanged value is not written again";
    }
    // A fresh instance knows only what is in the file; defaults registered on the one before are
    // not there.
    Preferences again;
    EXPECT_FALSE(again.number("focusMinutes").has_value()) << "defaults live in code only";
    EXPECT_EQ(again.stringList("names"), QStringList{}) << "an empty list reads back as a list";
    EXPECT_EQ(again.boolean("flag"), false);
    // The flag was stored as a bool, so asking for it as a string gives no value rather than a
    // converted one.
    EXPECT_FALSE(again.string("flag").has_value()) << "a value of another type reads as nothing";
}

TEST(PreferencesFile, UnreadableFileIsKeptAside)
{
    ScopedDirs dirs;
    QDir().mkpath(dirs.configDir());
    const QString path = dirs.configDir() + "/preferences.json";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{ broken");
    }
    {
        Preferences prefs;
        EXPECT_FALSE(prefs.lastError().isEmpty());
        // A write after a failed read replaces the broken file; the lines below check that its
        // bytes survive in exactly one aside copy.
        prefs.setValue("kivLang", "en");
    }
    const QStringList kept = QDir(dirs.configDir()).entryList({"preferences.json.unreadable-*"});
    ASSERT_EQ(kept.size(), 1);
    QFile old(dirs.configDir() + "/" + kept.first());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("{ broken"));
    // A third instance reads the rewritten file, so the value set above was saved.
    EXPECT_EQ(Preferences().string("kivLang"), QStringLiteral("en"));
}

TEST(DataFileWrites, SecretFilesAreOwnerOnly)
{
    ScopedDirs dirs;
    const QString path = dirs.dataDir() + "/secrets.json";
    ASSERT_TRUE(DataFile::writeAtomically(path, "{}", true));
    const auto perms = QFile::permissions(path);
    // Every group and other bit; none may be set on a file written with the secret flag true.
    const auto groupOrOther = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                              | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_FALSE(perms & groupOrOther);
    EXPECT_TRUE((perms & QFileDevice::ReadOwner) && (perms & QFileDevice::WriteOwner));
    EXPECT_EQ(DataFile::read(path).bytes, QByteArray("{}"));
    EXPECT_EQ(DataFile::read(path + ".none").status, DataFile::ReadStatus::Missing);
}

TEST(PreferencesFile, TemporaryFilesOfAKilledSaveGoWhenTheFileIsRead)
{
    ScopedDirs dirs;
    QDir().mkpath(dirs.configDir());
    // The first name has the shape of a save's temporary file and the second of a file set aside;
    // reading must remove only the first.
    for (const char *name : {"preferences.json.Zk81Qa", "preferences.json.unreadable-20250304-090000"}) {
        QFile f(dirs.configDir() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{");
    }
    Preferences prefs;
    EXPECT_EQ(QDir(dirs.configDir()).entryList(QDir::Files),
              QStringList{QStringLiteral("preferences.json.unreadable-20250304-090000")});
}

// A coarse system timer may end a wait a little early. However early the
// waits end, a change reaches the disk once it has settled, and within a
// second of the moment it settled: never only at the next change.
TEST(PreferencesFile, AChangeIsOnDiskWithinASecondWhenTimersComeEarly)
{
    struct Changes
    {
        const char *name;
        int count;
        qint64 apartMs;
    };
    // A quarter second is three changes 100 ms apart, 200 ms from first to last; three seconds of
    // dragging is 60 changes 50 ms apart, 2950 ms.
    const Changes patterns[] = {
        {"one change", 1, 0},
        {"three changes in a quarter of a second", 3, 100},
        {"a slider dragged for three seconds", 60, 50},
    };
    for (const double earliness : {0.0, 0.01, 0.04, 0.05}) {
        for (const Changes &changes : patterns) {
            SCOPED_TRACE(testing::Message() << changes.name << ", waits ending " << earliness * 100 << " % early");
            ScopedDirs dirs;
            FakeClock clock;
            clock.setEarliness(earliness);
            Clock::setCurrent(&clock);
            const auto onDisk = [&dirs] {
                QFile file(dirs.configDir() + QStringLiteral("/preferences.json"));
                if (!file.open(QIODevice::ReadOnly))
                    return -1;
                return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("n")).toInt(-1);
            };
            {
                Preferences prefs;
                qint64 sinceFirst = 0;
                qint64 lastWrittenAt = 0;
                int lastSeen = -1;
                // The last change gets no advance after it, so the settle loop below times it
                // alone.
                for (int i = 1; i <= changes.count; ++i) {
                    prefs.setValue(QStringLiteral("n"), i);
                    if (i == changes.count)
                        break;
                    clock.advance(changes.apartMs);
                    sinceFirst += changes.apartMs;
                    // lastWrittenAt moves each time the file shows a new value; while changes keep
                    // coming, no more than kLongestWaitMs plus 100 ms may pass between such
                    // moments.
                    if (onDisk() != lastSeen) {
                        lastSeen = onDisk();
                        lastWrittenAt = sinceFirst;
                    }
                    EXPECT_LE(sinceFirst - lastWrittenAt, Preferences::kLongestWaitMs + 100)
                        << "changes that keep coming are written about once a second";
                }
                // The last change settles after kSettleMs of quiet.
                qint64 waited = 0;
                // Steps in 10 ms ticks for at most kSettleMs plus a second, stopping as soon as
                // the file holds the final count.
                for (; waited < Preferences::kSettleMs + 1000 && onDisk() != changes.count; waited += 10)
                    clock.advance(10);
                EXPECT_EQ(onDisk(), changes.count) << "still not on disk " << waited << " ms after the last change";
                EXPECT_LE(waited, Preferences::kSettleMs + 1000);
                // Only a lone change has no earlier write to hide behind, so only it must wait the
                // full settle time before reaching the disk.
                if (changes.count == 1) {
                    EXPECT_GE(waited, Preferences::kSettleMs) << "written before the change had settled";
                }
                // Far past any wait: a timer still armed here would be one left after everything
                // was written.
                clock.advance(10 * Preferences::kLongestWaitMs);
                EXPECT_EQ(clock.pendingCount(), 0) << "no wait is left armed once everything is written";
            }
            // The inner block has already destroyed prefs, so the fake clock stayed current for
            // its whole life.
            Clock::setCurrent(nullptr);
        }
    }
}
