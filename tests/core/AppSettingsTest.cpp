/*
 * Tests AppSettings over a Preferences file: the defaults, clamping on write and on read, which
 * keys stamp settingsChangedAt and emit changedLocally, one notify signal per key, how bad or
 * nested-too-deep values in the file are tolerated, how times and calendar lists are stored, and
 * carry-over from the earlier build's preferences domain. SettingsTest installs a FakeClock as the
 * current clock and builds a Preferences/AppSettings pair over one named file; launch() tears the
 * pair down and builds it again over the same file to act as a restart. AppSettings is built over
 * *prefs, so settings must always be destroyed before prefs. CarryOverTest works on the standard
 * preferences and resets the shared instances to act as a fresh process.
 */
#include "core/AppSettings.h"
#include "core/BuildStamp.h"
#include "core/Kiv.h"
#include "core/KivJSON.h"
#include "core/L.h"
#include "platform/fakes/FakeClock.h"
#include "platform/files/DataFile.h"
#include "platform/files/Preferences.h"
#include "support/ScopedDirs.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QMetaProperty>
#include <QSignalSpy>
#include <cmath>
#include <map>
#include <gtest/gtest.h>

namespace {

// Fixture for one AppSettings over a private preferences file. Members are destroyed in reverse
// order, so the clock and dirs outlive the objects that use them.
struct SettingsTest : ::testing::Test
{
    // Supplies the config directory that the tests later scan for set-aside copies of the file. It
    // is declared first so it is destroyed last.
    ScopedDirs dirs;
    // The clock starts at a fixed time. Tests advance it so that each stamp lands on a time
    // distinct from the one before.
    FakeClock clock{QDateTime(QDate(2025, 3, 4), QTime(9, 0))};
    // Owned here; AppSettings keeps working against *prefs, so this must outlive settings.
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<AppSettings> settings;
    // Counts changedLocally, the signal that a synced setting was changed on this machine.
    std::unique_ptr<QSignalSpy> changes;
    // Writing the text size sets the process-wide scale; the tests after
    // these measure text at the scale they began with.
    double scaleBefore = Kiv::scale();

    // The fake clock goes in before launch(), so any time AppSettings reads while starting comes
    // from it.
    void SetUp() override
    {
        Clock::setCurrent(&clock);
        launch();
    }
    // Reverse of SetUp: the settings go before the preferences they were built over, and the clock
    // pointer goes before the clock itself is destroyed.
    void TearDown() override
    {
        settings.reset();
        prefs.reset();
        // Without this, later tests would reach through the global pointer to this fixture's clock
        // after it is gone.
        Clock::setCurrent(nullptr);
        Kiv::setScale(scaleBefore);
    }
    // A fresh start of the program over the same preferences file.
    void launch()
    {
        // The spy is attached to the old settings object, so it goes first.
        changes.reset();
        // Settings before prefs, as in TearDown.
        settings.reset();
        prefs.reset(); // the run before ends first
        // The same name each time means the same file, so values written before a relaunch are
        // read back after it.
        prefs = std::make_unique<Preferences>(QStringLiteral("settings-test"));
        settings = std::make_unique<AppSettings>(*prefs);
        changes = std::make_unique<QSignalSpy>(settings.get(), &AppSettings::changedLocally);
    }
    // Reads by Qt property name; an unknown name gives an invalid QVariant, which then fails the
    // comparison.
    QVariant read(const char *property) const { return settings->property(property); }
    // QObject::setProperty returns false for a name that is not a declared property, or for a
    // value it cannot convert. ASSERT_TRUE here returns from write() only, not from the calling
    // test.
    void write(const char *property, const QVariant &value) { ASSERT_TRUE(settings->setProperty(property, value)); }
};

struct DefaultCase
{
    const char *property;
    QVariant expected;
};

// On a fresh store, every listed property reads its default, and reading alone never creates the
// file.
TEST_F(SettingsTest, FreshStoreReadsEveryDefaultAndWritesNothing)
{
    const DefaultCase cases[] = {
        {"focusMinutes", 25},
        {"shortBreakMinutes", 5},
        {"longBreakMinutes", 15},
        {"choreMinutes", 10},
        {"sessionsUntilLongBreak", 4},
        {"autoStartBreak", true},
        {"autoStartFocus", false},
        {"soundEnabled", true},
        {"prepares", true},
        {"dayPrompts", false},
        {"morningHour", 8},
        {"eveningHour", 21},
        {"syncPlace", QVariant::fromValue(SyncPlace::drive)},
        {"planNotices", true},
        {"externalTaskMode", QVariant::fromValue(ExternalTaskMode::adopt)},
        {"writeBackToExternal", true},
        {"calendarEnabled", false},
        {"recordBreaks", false},
        {"calendarShowsTitle", true},
        {"textScale", 1.0},
        {"showSecondsInMenuBar", true},
        {"alwaysOnTop", false},
        {"focusVisual", QVariant::fromValue(FocusVisual::incense)},
        {"ambienceScene", QStringLiteral("bell")},
        {"ambienceVolume", 0.35},
        {"bell", QStringLiteral("Bonsho")},
        {"planCalendarName", QVariant::fromValue(std::optional<QString>())},
        {"visibleCalendarNames", QVariant::fromValue(std::optional<QStringList>())},
        {"visibleCalendarIDs", QStringList()},
        {"planCalendarIdentifier", QVariant::fromValue(std::optional<QString>())},
        {"hasSeenIntro", false},
        {"lastLookedForVersionAt", QVariant::fromValue(std::optional<QDateTime>())},
        {"lastSyncedAt", QVariant::fromValue(std::optional<QDateTime>())},
        {"settingsChangedAt", AppSettings::distantPast()},
        {"startTab", QVariant::fromValue(std::optional<QString>())},
        {"startMode", QVariant::fromValue(std::optional<Mode>())},
        {"kivLang", QVariant::fromValue(std::optional<QString>())},
    };
    // The property name is streamed on failure so the failing row is shown.
    for (const DefaultCase &c : cases)
        EXPECT_EQ(read(c.property), c.expected) << c.property;
    // With no sound name stored, the custom sound reads as none on a fresh store.
    EXPECT_EQ(settings->customSoundURL(), std::nullopt);
    EXPECT_FALSE(prefs->fileExists()) << "defaults are never written";
}

// `written` goes through the property setter; `stored` is the JSON the setter leaves under the key
// of the same name.
struct ClampCase
{
    const char *property;
    QVariant written;
    QJsonValue stored;
};

TEST_F(SettingsTest, WritesStoreClampedValues)
{
    const ClampCase cases[] = {
        {"focusMinutes", 0, 1},
        {"focusMinutes", 500, 180},
        {"shortBreakMinutes", 61, 60},
        {"longBreakMinutes", -3, 1},
        {"longBreakMinutes", 121, 120},
        {"choreMinutes", 90, 60},
        {"sessionsUntilLongBreak", 1, 2},
        {"sessionsUntilLongBreak", 13, 12},
        {"ambienceVolume", -0.2, 0.0},
        {"ambienceVolume", 1.5, 1.0},
        {"ambienceVolume", std::nan(""), 0.0},
        {"textScale", 0.5, 1.0},
        {"textScale", 2.0, 1.6},
        {"textScale", 1.25, 1.25},
        {"morningHour", 30, 30},
    };
    // All rows write to the same settings object in turn, so each row's result depends only on its
    // own write.
    for (const ClampCase &c : cases) {
        write(c.property, c.written);
        const QString key = QString::fromLatin1(c.property);
        EXPECT_EQ(prefs->value(key), c.stored) << c.property << " " << c.written.toString().toStdString();
        // Comparing as doubles lets an int JSON value match an int or a double property.
        EXPECT_EQ(read(c.property).toDouble(), c.stored.toDouble()) << c.property;
        // Writing textScale also moves the process-wide Kiv scale to the clamped value.
        if (key == QLatin1String("textScale")) {
            EXPECT_EQ(Kiv::scale(), c.stored.toDouble());
        }
    }
}

// The value is written straight into prefs, bypassing the setter, so the clamp seen here must come
// from the getter.
TEST_F(SettingsTest, TextScaleIsClampedOnEveryRead)
{
    const std::pair<QJsonValue, double> cases[] = {
        {3.0, 1.6}, {0.2, 1.0}, {1.3, 1.3}, {QStringLiteral("large"), 1.0}, {std::nan(""), 1.0}};
    for (const auto &[stored, reads] : cases) {
        prefs->setValue(QStringLiteral("textScale"), stored);
        EXPECT_EQ(settings->textScale(), reads) << stored.toVariant().toString().toStdString();
    }
}

struct StampCase
{
    const char *property;
    QVariant value;
    bool stamps;
};

// Synced keys stamp settingsChangedAt with the clock's time, set settingsUnsent and emit
// changedLocally once per write, even when the value written equals the one stored. Keys kept on
// this machine do none of these.
TEST_F(SettingsTest, OnlySyncedKeysStampEvenWhenTheValueIsUnchanged)
{
    // Each value is chosen to be valid and unclamped, so reading it back returns exactly what was
    // written.
    const StampCase cases[] = {
        {"focusMinutes", 25, true},
        {"shortBreakMinutes", 5, true},
        {"longBreakMinutes", 20, true},
        {"choreMinutes", 10, true},
        {"sessionsUntilLongBreak", 4, true},
        {"autoStartBreak", true, true},
        {"autoStartFocus", true, true},
        {"soundEnabled", false, true},
        {"prepares", false, true},
        {"dayPrompts", true, true},
        {"morningHour", 7, true},
        {"eveningHour", 22, true},
        {"planNotices", false, true},
        {"externalTaskMode", QVariant::fromValue(ExternalTaskMode::mirror), true},
        {"writeBackToExternal", false, true},
        {"calendarEnabled", true, true},
        {"recordBreaks", true, true},
        {"calendarShowsTitle", false, true},
        {"focusVisual", QVariant::fromValue(FocusVisual::ring), true},
        {"ambienceScene", QStringLiteral("rain"), true},
        {"ambienceVolume", 0.5, true},
        {"bell", QStringLiteral("Keisu"), true},
        {"planCalendarName", QVariant::fromValue(std::optional<QString>(QStringLiteral("Plans"))), true},
        {"recordCalendarName", QVariant::fromValue(std::optional<QString>(QStringLiteral("Rounds"))), true},
        {"visibleCalendarNames", QVariant::fromValue(std::optional<QStringList>(QStringList{"A"})), true},
        {"syncPlace", QVariant::fromValue(SyncPlace::none), false},
        {"textScale", 1.2, false},
        {"showSecondsInMenuBar", false, false},
        {"alwaysOnTop", true, false},
        {"hasSeenIntro", true, false},
        {"visibleCalendarIDs", QStringList{"x"}, false},
        {"planCalendarIdentifier", QVariant::fromValue(std::optional<QString>(QStringLiteral("p"))), false},
        {"calendarIdentifier", QVariant::fromValue(std::optional<QString>(QStringLiteral("c"))), false},
        {"customSoundName", QVariant::fromValue(std::optional<QString>(QStringLiteral("s"))), false},
        {"lastLookedForVersionAt", QVariant::fromValue(std::optional<QDateTime>(clock.now())), false},
        {"lastSyncedAt", QVariant::fromValue(std::optional<QDateTime>(clock.now())), false},
    };
    for (const StampCase &c : cases) {
        for (int round = 0; round < 2; ++round) { // the second write stores an equal value
            // The stamp and the unsent flag are cleared before each write, so a leftover from the
            // earlier round or row cannot satisfy the checks.
            prefs->remove(QStringLiteral("settingsChangedAt"));
            prefs->remove(QStringLiteral("settingsUnsent"));
            changes->clear();
            // The clock moves each time, so a stamp from this write differs from any earlier one.
            clock.advance(1000);
            write(c.property, c.value);
            EXPECT_EQ(read(c.property), c.value) << c.property;
            EXPECT_EQ(changes->count(), c.stamps ? 1 : 0) << c.property << " round " << round;
            // With its key removed and no new stamp, settingsChangedAt reads as distantPast.
            EXPECT_EQ(settings->settingsChangedAt(), c.stamps ? clock.now() : AppSettings::distantPast()) << c.property;
            EXPECT_EQ(prefs->contains(QStringLiteral("settingsUnsent")), c.stamps) << c.property;
        }
    }

    // While isApplyingRemote is set, writes are still stored and clamped, but they neither stamp
    // nor emit changedLocally.
    settings->isApplyingRemote = true;
    prefs->remove(QStringLiteral("settingsChangedAt"));
    changes->clear();
    settings->setFocusMinutes(0);
    EXPECT_EQ(settings->focusMinutes(), 1) << "stored and clamped";
    EXPECT_EQ(changes->count(), 0);
    EXPECT_EQ(settings->settingsChangedAt(), AppSettings::distantPast());
}

// A property's notify signal fires only when the value it reads changes. That holds for setter
// writes and for values written into prefs directly.
TEST_F(SettingsTest, ChangeSignalFiresOncePerRealChange)
{
    QSignalSpy focus(settings.get(), &AppSettings::focusMinutesChanged);
    QSignalSpy shortBreak(settings.get(), &AppSettings::shortBreakMinutesChanged);
    QSignalSpy stamped(settings.get(), &AppSettings::settingsChangedAtChanged);
    QSignalSpy names(settings.get(), &AppSettings::visibleCalendarNamesChanged);

    settings->setFocusMinutes(25); // equal to the default: stored, but reads the same
    EXPECT_EQ(focus.count(), 0);
    // Two equal writes of 30 give one signal.
    settings->setFocusMinutes(30);
    settings->setFocusMinutes(30);
    EXPECT_EQ(focus.count(), 1);
    // 0 is clamped to 1, which differs from 30, so the count goes to 2.
    settings->setFocusMinutes(0);
    EXPECT_EQ(focus.count(), 2);
    prefs->setValue(QStringLiteral("focusMinutes"), 45); // written by other means
    // The direct write of 45 moves the property to 45, so the count goes to 3, and no other
    // property's signal fires.
    EXPECT_EQ(focus.count(), 3);
    EXPECT_EQ(shortBreak.count(), 0);
    clock.advance(1000);
    // 45 equals the current value, so focusMinutesChanged stays at 3, but the synced key still
    // stamps.
    settings->setFocusMinutes(45);
    EXPECT_EQ(focus.count(), 3);
    // Every write before the advance shares one clock time, so only the first of them moves
    // settingsChangedAt from distantPast (count 1). The write of 45 after the advance moves it
    // again (count 2).
    EXPECT_EQ(stamped.count(), 2) << "each stamp at a new time moves settingsChangedAt";

    // Going from none to an empty list is a change (count 1); the same empty list again is not.
    settings->setVisibleCalendarNames(QStringList());
    settings->setVisibleCalendarNames(QStringList());
    EXPECT_EQ(names.count(), 1) << "an empty list differs from none";
    // Going back to none is a change (count 2).
    settings->setVisibleCalendarNames(std::nullopt);
    EXPECT_EQ(names.count(), 2);
}

// The key can differ from the property name: visibleCalendarIDs is stored under "visibleCalendars"
// and planCalendarIdentifier under "planCalendar".
struct StoredKeyCase
{
    const char *property;
    const char *key; // the name users' files hold it under
    QJsonValue stored;
};

// Every setting is read from its own key, and a value written there by any
// means (a sync, another window) moves its property and tells its signal
// alone.
TEST_F(SettingsTest, EachSettingReadsItsOwnKeyAndTellsItsOwnSignal)
{
    // Every stored value differs from the default. Enums are stored as strings,
    // lastLookedForVersionAt and lastSyncedAt as numbers of seconds, and settingsChangedAt as a
    // KivJSON date string.
    const StoredKeyCase cases[] = {
        {"focusMinutes", "focusMinutes", 40},
        {"shortBreakMinutes", "shortBreakMinutes", 7},
        {"longBreakMinutes", "longBreakMinutes", 20},
        {"choreMinutes", "choreMinutes", 12},
        {"sessionsUntilLongBreak", "sessionsUntilLongBreak", 6},
        {"autoStartBreak", "autoStartBreak", false},
        {"autoStartFocus", "autoStartFocus", true},
        {"soundEnabled", "soundEnabled", false},
        {"prepares", "prepares", false},
        {"dayPrompts", "dayPrompts", true},
        {"morningHour", "morningHour", 7},
        {"eveningHour", "eveningHour", 22},
        {"syncPlace", "syncPlace", QStringLiteral("none")},
        {"planNotices", "planNotices", false},
        {"externalTaskMode", "externalTaskMode", QStringLiteral("mirror")},
        {"writeBackToExternal", "writeBackToExternal", false},
        {"calendarEnabled", "calendarEnabled", true},
        {"recordBreaks", "recordBreaks", true},
        {"calendarShowsTitle", "calendarShowsTitle", false},
        {"textScale", "textScale", 1.2},
        {"showSecondsInMenuBar", "showSecondsInMenuBar", false},
        {"alwaysOnTop", "alwaysOnTop", true},
        {"focusVisual", "focusVisual", QStringLiteral("ring")},
        {"ambienceScene", "ambienceScene", QStringLiteral("rain")},
        {"ambienceVolume", "ambienceVolume", 0.5},
        {"bell", "bell", QStringLiteral("Keisu")},
        {"planCalendarName", "planCalendarName", QStringLiteral("Plans")},
        {"recordCalendarName", "recordCalendarName", QStringLiteral("Rounds")},
        {"visibleCalendarNames", "visibleCalendarNames", QJsonArray{"A"}},
        {"visibleCalendarIDs", "visibleCalendars", QJsonArray{"x"}},
        {"planCalendarIdentifier", "planCalendar", QStringLiteral("p")},
        {"calendarIdentifier", "calendarIdentifier", QStringLiteral("c")},
        {"customSoundName", "customSoundName", QStringLiteral("s")},
        {"hasSeenIntro", "hasSeenIntro", true},
        {"lastLookedForVersionAt", "lastLookedForVersionAt", 1'741'078'800},
        {"lastSyncedAt", "lastSyncedAt", 1'741'078'800},
        {"settingsChangedAt", "settingsChangedAt", KivJSON::dateString(clock.now())},
        {"startTab", "startTab", QStringLiteral("tasks")},
        {"startMode", "startMode", QStringLiteral("quick")},
        {"kivLang", "kivLang", QStringLiteral("en")},
    };
    // One spy for each change signal.
    const QMetaObject *meta = settings->metaObject();
    // Keyed by signal signature with the "2" prefix that Qt's SIGNAL() macro adds, which
    // QSignalSpy's const char* constructor expects. Starting at propertyOffset skips the
    // properties inherited from QObject.
    std::map<QByteArray, std::unique_ptr<QSignalSpy>> spies;
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaMethod notify = meta->property(i).notifySignal();
        const QByteArray signal = "2" + notify.methodSignature();
        // Several properties may share one notify signal; only one spy is made for each signal.
        if (!spies.count(signal))
            spies[signal] = std::make_unique<QSignalSpy>(settings.get(), signal.constData());
    }
    for (const StoredKeyCase &c : cases) {
        // Looked up by name, so a misspelled row fails the isValid check rather than reading
        // nothing.
        const QMetaProperty property = meta->property(meta->indexOfProperty(c.property));
        ASSERT_TRUE(property.isValid()) << c.property;
        const QVariant before = property.read(settings.get());
        for (auto &[signal, spy] : spies)
            spy->clear();
        prefs->setValue(QString::fromLatin1(c.key), c.stored);
        // The property must move, which is why each row's value differs from the default.
        EXPECT_NE(property.read(settings.get()), before) << c.property;
        // Only the property's own notify signal may count one; every other spy must stay at zero.
        for (auto &[signal, spy] : spies)
            EXPECT_EQ(spy->count(), signal == "2" + property.notifySignal().methodSignature() ? 1 : 0)
                << c.property << " " << signal.constData();
    }
}

// The key is separate from the property because the stored name can differ, as with
// visibleCalendars.
struct FallbackCase
{
    const char *key;
    QJsonValue stored;
    const char *property;
    QVariant reads;
};

// Unknown enum and bell names, wrong JSON types, a negative time and a number where
// settingsChangedAt takes a date string all read as the setting's fallback instead of failing.
TEST_F(SettingsTest, UnknownStoredValuesReadAsTheirFallback)
{
    const FallbackCase cases[] = {
        {"focusVisual", QStringLiteral("square"), "focusVisual", QVariant::fromValue(FocusVisual::incense)},
        {"externalTaskMode", QStringLiteral("copy"), "externalTaskMode", QVariant::fromValue(ExternalTaskMode::adopt)},
        {"syncPlace", QStringLiteral("usb"), "syncPlace", QVariant::fromValue(SyncPlace::drive)},
        {"ambienceScene", QStringLiteral("thunder"), "ambienceScene", QStringLiteral("bell")},
        {"bell", QStringLiteral("Gong"), "bell", QStringLiteral("Bonsho")},
        {"focusMinutes", QStringLiteral("many"), "focusMinutes", 25},
        {"soundEnabled", 3, "soundEnabled", true},
        {"lastSyncedAt", -5, "lastSyncedAt", QVariant::fromValue(std::optional<QDateTime>())},
        {"settingsChangedAt", 12, "settingsChangedAt", AppSettings::distantPast()},
        {"visibleCalendars", QStringLiteral("A"), "visibleCalendarIDs", QStringList()},
        {"startMode", QStringLiteral("nap"), "startMode", QVariant::fromValue(std::optional<Mode>())},
        {"startTab", 3, "startTab", QVariant::fromValue(std::optional<QString>())},
    };
    for (const FallbackCase &c : cases) {
        prefs->setValue(QString::fromLatin1(c.key), c.stored);
        EXPECT_EQ(read(c.property), c.reads) << c.key;
    }
}

struct BadValueCase
{
    const char *entry; // one member of the file, beside the good ones
    const char *property;
    QVariant reads;
};

// A file whose one key holds a value no reader can hold loses that key only.
TEST_F(SettingsTest, OneBadValueInTheFileCostsOnlyItsKey)
{
    // Numbers beyond what a double holds (1e400, 1e-400, 1e999), non-JSON tokens such as NaN and
    // -Infinity, a bad number inside an array, and objects or arrays where a scalar belongs.
    const BadValueCase cases[] = {
        {R"("focusMinutes": 1e400)", "focusMinutes", 25},
        {R"("focusMinutes": -1e400)", "focusMinutes", 25},
        {R"("ambienceVolume": 1e-400)", "ambienceVolume", 0.35},
        {R"("focusMinutes": "forty")", "focusMinutes", 25},
        {R"("textScale": NaN)", "textScale", 1.0},
        {R"("ambienceVolume": -Infinity)", "ambienceVolume", 0.35},
        {R"("visibleCalendarNames": ["A", 1e400])", "visibleCalendarNames",
         QVariant::fromValue(std::optional<QStringList>())},
        {R"("lastSyncedAt": {"at": [1e999]})", "lastSyncedAt", QVariant::fromValue(std::optional<QDateTime>())},
        {R"("planCalendarName": {"name": "Plans"})", "planCalendarName", QVariant::fromValue(std::optional<QString>())},
        {R"("soundEnabled": [true])", "soundEnabled", true},
    };
    const QString path = prefs->filePath();
    for (const BadValueCase &c : cases) {
        // The good keys sit on both sides of the bad entry. The last string holds an escaped quote
        // followed by 1e400, text that must stay part of the string and not be taken for a number.
        const QByteArray text = QByteArray(R"({"shortBreakMinutes": 7, "bell": "Keisu", )") + c.entry
                                + R"(, "visibleCalendars": ["a", "b\"1e400"]})";
        // The old pair is gone before the file is replaced, and launch() then reads the new file
        // from the start.
        settings.reset();
        prefs.reset();
        ASSERT_TRUE(DataFile::writeAtomically(path, text));
        launch();
        EXPECT_EQ(read(c.property), c.reads) << c.entry;
        EXPECT_EQ(settings->shortBreakMinutes(), 7) << c.entry;
        EXPECT_EQ(settings->bell(), QStringLiteral("Keisu")) << c.entry;
        EXPECT_EQ(settings->visibleCalendarIDs(), (QStringList{"a", "b\"1e400"})) << c.entry;
        // The file as a whole was accepted: it was not set aside, and no error was recorded.
        EXPECT_EQ(prefs->keptAsideAs(), std::nullopt) << c.entry;
        EXPECT_TRUE(prefs->lastError().isEmpty()) << c.entry;

        settings->setChoreMinutes(12); // the next save writes a file that reads whole
        // The second launch reads the file that the write of choreMinutes produced.
        launch();
        EXPECT_EQ(read(c.property), c.reads) << c.entry;
        EXPECT_EQ(settings->shortBreakMinutes(), 7) << c.entry;
        EXPECT_EQ(settings->choreMinutes(), 12) << c.entry;
    }
    // No case left an unreadable copy in the config directory.
    EXPECT_TRUE(QDir(dirs.configDir()).entryList({"settings-test.json.unreadable-*"}).isEmpty());
}

// A value nested deeper than the reader takes (it refuses such a document
// whole) costs its key only, as an unholdable number does, at any depth past
// the reader's and in arrays and objects alike; one just within it reads.
TEST_F(SettingsTest, AValueNestedTooDeepCostsOnlyItsKey)
{
    // One file shape: a value nested `levels` deep under the key "deep", built from arrays or from
    // objects.
    struct Case
    {
        const char *name;
        int levels; // below the key
        char open;
        bool reads;
    };
    // Counting the outer object, 1023 levels below the key make 1024 in all and still read; one
    // more level does not.
    const Case cases[] = {
        {"arrays just within the reader", 1023, '[', true}, {"arrays one level too deep", 1024, '[', false},
        {"arrays 10,000 levels deep", 10000, '[', false},   {"objects one level too deep", 1024, '{', false},
        {"objects 10,000 levels deep", 10000, '{', false},
    };
    const QString path = prefs->filePath();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // With two levels, arrays give [["Plans"]] and objects give {"a": {"a": 1}}. The loop
        // writes the openers, this line writes the innermost value, and the next line writes the
        // closers.
        QByteArray deep;
        for (int i = 0; i < c.levels; ++i)
            deep += c.open == '[' ? QByteArray("[") : QByteArray("{\"a\": ");
        deep += c.open == '[' ? "\"Plans\"" : "1";
        deep += QByteArray(c.levels, c.open == '[' ? ']' : '}');
        // The deep key sits among good keys and an unholdable focusMinutes, so both kinds of bad
        // value are shed from one file.
        const QByteArray text = R"({"shortBreakMinutes": 7, "deep": )" + deep
                                + R"(, "bell": "Keisu", "focusMinutes": 1e400, "visibleCalendars": ["a"]})";
        settings.reset();
        prefs.reset();
        ASSERT_TRUE(DataFile::writeAtomically(path, text));
        launch();
        // "deep" is kept only when its nesting is within the reader's limit.
        EXPECT_EQ(prefs->contains(QStringLiteral("deep")), c.reads);
        EXPECT_EQ(settings->shortBreakMinutes(), 7);
        EXPECT_EQ(settings->bell(), QStringLiteral("Keisu"));
        EXPECT_EQ(settings->focusMinutes(), 25) << "the unholdable number still costs its own key";
        EXPECT_EQ(settings->visibleCalendarIDs(), QStringList{"a"});
        EXPECT_EQ(prefs->keptAsideAs(), std::nullopt);

        // What the user set stands in the file written next.
        settings->setChoreMinutes(12);
        // The file written by the save is read again, and the good keys still stand in it.
        launch();
        EXPECT_EQ(settings->shortBreakMinutes(), 7);
        EXPECT_EQ(settings->bell(), QStringLiteral("Keisu"));
        EXPECT_EQ(settings->choreMinutes(), 12);
        EXPECT_EQ(settings->visibleCalendarIDs(), QStringList{"a"});
    }
    EXPECT_TRUE(QDir(dirs.configDir()).entryList({"settings-test.json.unreadable-*"}).isEmpty());
}

// Text that does not parse as a JSON object (cut short, a malformed number, a bare word, a
// top-level array or number) is set aside whole under a new name, and every setting reads its
// default.
TEST_F(SettingsTest, AFileThatIsNotAnObjectIsStillSetAsideWhole)
{
    const QByteArray texts[] = {
        R"({"shortBreakMinutes": 7, "focusMinutes": 1e400)",
        R"({"shortBreakMinutes": 7, "focusMinutes": 1e400.5})",
        R"({"shortBreakMinutes": 7, "focusMinutes": forty})",
        R"([1e400])",
        R"(1e400)",
    };
    const QString path = prefs->filePath();
    for (const QByteArray &text : texts) {
        settings.reset();
        prefs.reset();
        ASSERT_TRUE(DataFile::writeAtomically(path, text));
        launch();
        // 5 is the default; the 7 in the set-aside file is not recovered.
        EXPECT_EQ(settings->shortBreakMinutes(), 5) << text.constData();
        ASSERT_TRUE(prefs->keptAsideAs().has_value()) << text.constData();
        QFile kept(*prefs->keptAsideAs());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << text.constData();
        // The set-aside copy holds exactly the bytes that were written.
        EXPECT_EQ(kept.readAll(), text);
        // Removed so the copies from earlier rows do not pile up in the config directory.
        kept.remove();
    }
}

// 1'741'078'800'250 ms is stored as 1'741'078'800.25 seconds and reads back to the same
// millisecond. Clearing the time stores the number 0, which reads as none.
TEST_F(SettingsTest, TimesStoreSecondsAndNeverStoresZero)
{
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1'741'078'800'250);
    settings->setLastSyncedAt(when);
    EXPECT_EQ(prefs->value(QStringLiteral("lastSyncedAt")).toDouble(), 1'741'078'800.25);
    EXPECT_EQ(settings->lastSyncedAt(), when);
    settings->setLastSyncedAt(std::nullopt);
    EXPECT_EQ(prefs->value(QStringLiteral("lastSyncedAt")), QJsonValue(0));
    EXPECT_EQ(settings->lastSyncedAt(), std::nullopt);
}

// An empty list means every calendar is shown. Hiding A from it leaves B and C; showing A again
// makes all three shown, stored as an empty array and not as the full list.
TEST_F(SettingsTest, ToggleCalendarStoresEmptyWhenAllAreShown)
{
    const QStringList all{"A", "B", "C"};
    settings->toggleCalendar("A", all);
    EXPECT_EQ(settings->visibleCalendarIDs(), (QStringList{"B", "C"}));
    settings->toggleCalendar("A", all);
    EXPECT_EQ(settings->visibleCalendarIDs(), QStringList());
    EXPECT_EQ(prefs->value(QStringLiteral("visibleCalendars")), QJsonValue(QJsonArray()));
    // visibleCalendars is not a synced key, so the toggles emit no changedLocally.
    EXPECT_EQ(changes->count(), 0) << "the day page's calendars are not synced";
}

// Each step toggles one calendar, from the list stored before it; hiding
// the one calendar still shown would store the empty list, which reads as
// every calendar shown, so it changes nothing.
TEST_F(SettingsTest, ToggleCalendarNeverHidesTheLastShownOne)
{
    struct Step
    {
        const char *id;
        QStringList all;
        QStringList before;
        bool changed;
        QStringList after;
    };
    const QStringList abc{"A", "B", "C"};
    // Trace of the fifth step: before is {"A"} and all is {"A","B"}; showing B would list both,
    // that is, every calendar, so the empty list is stored.
    const Step steps[] = {
        {"C", abc, {"C"}, false, {"C"}},        // the last of three
        {"C", abc, {"C", "X"}, true, {"X"}},    // another id stored, though gone
        {"A", {"A"}, {}, false, {}},            // the only calendar, all shown
        {"A", abc, {"C"}, true, {"C", "A"}},    // showing one again
        {"B", {"A", "B"}, {"A"}, true, {}},     // showing the other: all again
        {"B", {"A", "B"}, {}, true, {"A"}},     // hiding one of two
        {"A", {"A", "B"}, {"A"}, false, {"A"}}, // then the other, refused
    };
    // Each step sets its own starting list, so the steps do not depend on one another.
    for (const Step &step : steps) {
        settings->setVisibleCalendarIDs(step.before);
        EXPECT_EQ(settings->toggleCalendar(step.id, step.all), step.changed)
            << step.id << " " << step.before.join(',').toStdString();
        EXPECT_EQ(settings->visibleCalendarIDs(), step.after) << step.id << " " << step.before.join(',').toStdString();
    }
}

TEST_F(SettingsTest, DurationsAndBellAndSoundLibrary)
{
    // duration gives seconds: 5 minutes is 300.0. For a short break in rounds mode, fixedDuration
    // gives 60.0 whatever is set.
    settings->setShortBreakMinutes(5);
    EXPECT_EQ(settings->duration(Phase::shortBreak), 300.0);
    EXPECT_EQ(settings->fixedDuration(Phase::shortBreak, Mode::rounds), 60.0);

    QSignalSpy bellChanges(settings.get(), &AppSettings::bellChanged);
    settings->setBell(QStringLiteral("Keisu"));
    EXPECT_EQ(settings->bell(), QStringLiteral("Keisu"));
    settings->setBell(QStringLiteral("Keisu"));
    EXPECT_EQ(bellChanges.count(), 1) << "the same bell again changes nothing";
    // An unknown bell reads as "Bonsho". That differs from "Keisu", so bellChanged fires a second
    // time.
    settings->setBell(QStringLiteral("Gong"));
    EXPECT_EQ(settings->bell(), QStringLiteral("Bonsho")) << "a bell nobody knows is the first one";
    EXPECT_EQ(bellChanges.count(), 2);

    const QUrl rain = QUrl::fromLocalFile("/sounds/rain.wav");
    const QUrl aa = QUrl::fromLocalFile("/sounds/aa.wav");
    // The hook resolves a stored sound name to a file; here only "rain" resolves.
    settings->soundNamed = [&](const QString &name) -> std::optional<QUrl> {
        return name == QLatin1String("rain") ? std::optional<QUrl>(rain) : std::nullopt;
    };
    QList<QUrl> library{aa, rain};
    // The lambda captures library by reference, so clearing the list changes what later calls
    // return.
    settings->librarySounds = [&] { return library; };
    // The URL comes from the stored name when soundNamed resolves it, otherwise from the first
    // library sound, and is none when the library is empty.
    EXPECT_EQ(settings->customSoundURL(), aa) << "no name stored: the first sound";
    settings->setCustomSoundName(QStringLiteral("rain"));
    EXPECT_EQ(settings->customSoundURL(), rain);
    settings->setCustomSoundName(QStringLiteral("gone"));
    EXPECT_EQ(settings->customSoundURL(), aa);
    library.clear();
    EXPECT_EQ(settings->customSoundURL(), std::nullopt);
}

// Values written before a restart read the same after it. An empty list stays stored as a present
// empty list rather than becoming none.
TEST_F(SettingsTest, ValuesSurviveARestartEmptyListsIncluded)
{
    settings->setFocusMinutes(40);
    settings->setVisibleCalendarNames(QStringList());
    settings->setVisibleCalendarIDs(QStringList());
    settings->setPlanCalendarName(QStringLiteral("計画"));
    settings->setAmbienceVolume(0.8);
    settings->setExternalTaskMode(ExternalTaskMode::off);
    const QDateTime stamped = settings->settingsChangedAt();
    launch();
    EXPECT_EQ(settings->focusMinutes(), 40);
    EXPECT_EQ(settings->visibleCalendarNames(), std::optional<QStringList>(QStringList()));
    EXPECT_TRUE(prefs->contains(QStringLiteral("visibleCalendars")));
    EXPECT_EQ(settings->planCalendarName(), QStringLiteral("計画"));
    EXPECT_EQ(settings->ambienceVolume(), 0.8);
    EXPECT_EQ(settings->externalTaskMode(), ExternalTaskMode::off);
    // The stamp and the unsent flag are both read back from the file after the restart.
    EXPECT_EQ(settings->settingsChangedAt(), stamped);
    EXPECT_EQ(prefs->value(QStringLiteral("settingsUnsent")), QJsonValue(true));
}

// With Japanese forced on, the line starts with the version label and QUILLMERE_VERSION, contains
// a month marker and ends with the build label.
TEST(BuildStampLine, ShowsVersionBuildAndTime)
{
    Lang::setForTesting(true);
    const QString line = BuildStamp::line();
    // The language override is cleared right after the call, before any check runs.
    Lang::setForTesting(std::nullopt);
    EXPECT_TRUE(line.startsWith(QStringLiteral("版 " QUILLMERE_VERSION "・通し "))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("月"))) << line.toStdString();
    EXPECT_TRUE(line.endsWith(QStringLiteral(" 組み立て）"))) << line.toStdString();
}

// Carry-over from the earlier build's preference file ---------------------------------------------

struct CarryOverTest : ::testing::Test
{
    // Gives the standard and earlier-domain preferences a private directory for this test.
    ScopedDirs dirs;
    // Writes the given keys into the earlier build's domain. The Preferences object is destroyed
    // when the function returns.
    void writeEarlier(const QJsonObject &values)
    {
        Preferences earlier(AppSettings::earlierDomain);
        for (auto it = values.begin(); it != values.end(); ++it)
            earlier.setValue(it.key(), it.value());
    }
    // One launch of the program over the standard preferences.
    std::unique_ptr<AppSettings> launch()
    {
        // Both shared instances are cleared, so this launch reads the standard preferences from
        // scratch, as a new process would.
        AppSettings::resetSharedInstance();
        Preferences::resetStandard();
        return std::make_unique<AppSettings>(Preferences::standard());
    }
};

// A key missing from the standard preferences is copied as stored, unclamped (300 stays 300). A
// key already present keeps its own value. Nothing is stamped and no registered defaults are
// written. After the first launch, later launches copy nothing.
TEST_F(CarryOverTest, CopiesMissingKeysOnceAsTheyAre)
{
    Preferences::standard().setValue(QStringLiteral("shortBreakMinutes"), 7);
    writeEarlier({{"focusMinutes", 300}, {"shortBreakMinutes", 9}, {"bell", "Inkin"}});
    {
        auto settings = launch();
        EXPECT_EQ(settings->focusMinutes(), 300) << "copied unclamped";
        EXPECT_EQ(settings->shortBreakMinutes(), 7) << "a present key keeps its value";
        EXPECT_EQ(settings->bell(), "Inkin");
        EXPECT_EQ(settings->settingsChangedAt(), AppSettings::distantPast()) << "no stamp";
        EXPECT_FALSE(Preferences::standard().contains(QStringLiteral("longBreakMinutes")))
            << "registered defaults are not copied";
    }
    // choreMinutes is added to the earlier file after the first carry-over, so it reads its
    // default of 10.
    writeEarlier({{"choreMinutes", 20}});
    auto again = launch();
    EXPECT_EQ(again->choreMinutes(), 10) << "the second launch copies nothing";
}

// With no earlier file, no carriedOverFromPersonalID marker is written, so a later launch that
// finds an earlier file still carries it over.
TEST_F(CarryOverTest, WithoutAnEarlierFileNothingIsMarked)
{
    auto settings = launch();
    EXPECT_FALSE(Preferences::standard().contains(QStringLiteral("carriedOverFromPersonalID")));
    settings.reset();
    writeEarlier({{"focusMinutes", 50}});
    EXPECT_EQ(launch()->focusMinutes(), 50) << "a later launch still carries over";
}

// An AppSettings over any Preferences other than the standard one does not carry over, so
// focusMinutes stays at its default of 25.
TEST_F(CarryOverTest, OnlyTheStandardDomainCarriesOver)
{
    writeEarlier({{"focusMinutes", 50}});
    Preferences other(QStringLiteral("other"));
    AppSettings settings(other);
    EXPECT_EQ(settings.focusMinutes(), 25);
}

} // namespace

// The language is decided from the settings, so an earlier build's choice
// counts from the first launch that carries it over, whatever the system's.
TEST_F(CarryOverTest, TheLanguageIsDecidedAfterTheCarryOver)
{
    // isJapanese is asked before sharedInstance() is called here, so the language decision must
    // itself see the carried-over kivLang. Removing the marker and kivLang at the end of each pass
    // lets the next pass carry over again.
    for (const char *lang : {"ja", "en"}) {
        writeEarlier({{"kivLang", lang}});
        AppSettings::resetSharedInstance();
        Preferences::resetStandard();
        Lang::setForTesting(std::nullopt);
        EXPECT_EQ(Lang::isJapanese(), QLatin1String(lang) == QLatin1String("ja")) << lang;
        EXPECT_EQ(AppSettings::sharedInstance().kivLang(), QString::fromLatin1(lang));
        Preferences::standard().remove(QStringLiteral("carriedOverFromPersonalID"));
        Preferences::standard().remove(QStringLiteral("kivLang"));
    }
    // Clears the language override so later tests start without it.
    Lang::setForTesting(std::nullopt);
}
