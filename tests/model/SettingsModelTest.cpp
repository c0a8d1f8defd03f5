/*
 * Tests SettingsModel, the settings window's model, over a Rig that also holds a writable "Plans"
 * calendar. It checks that the model is made once and emits changed for each state its rows read,
 * that settings are read, written through their setters and followed by key, and that calendar
 * choices store ids with their titles. It also checks that calendar access is read without asking
 * until asking is wanted, and that the window's requests for notices, the glossary, feedback and
 * the bell reach the app. A last test covers the preview button.
 */
#include "ModelRig.h"

#include "core/Feedback.h"
#include "model/SettingsModel.h"
#include "platform/fakes/FakeDesktop.h"
#include "sources/RemindersTaskSource.h"
#include "support/LanguageFixtures.h"
#include "support/ScopedAddresses.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>

namespace {

using namespace ModelRigs;

// The settings window's model over the rig: the fake calendars hold the
// rig's writable "Rounds" and a writable "Plans" of an account "Work".
struct SettingsModelTest : InEnglish
{
    // The pointers are filled in SetUp after the extra calendar is added, so the model is built
    // seeing both calendars.
    Rig rig;
    AppModel *app = nullptr;
    SettingsModel *model = nullptr;

    void SetUp() override
    {
        // The base SetUp runs first to keep the language English.
        InEnglish::SetUp();
        CalendarInfo plans;
        plans.id = QStringLiteral("plans");
        plans.title = QStringLiteral("Plans");
        plans.accountTitle = QStringLiteral("Work");
        plans.writable = true;
        rig.calendars.addCalendar(plans);
        app = &rig.build();
        model = &app->settingsPage();
    }
};

// The same object comes back on each call; each case gets a fresh spy and must emit changed at
// least once.
TEST_F(SettingsModelTest, ItIsMadeOnceAndTellsEveryChangeItsRowsRead)
{
    EXPECT_EQ(&app->settingsPage(), model);
    struct Case
    {
        const char *what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"calendar access",
         [&] {
             rig.calendars.setAuthorization(CalendarAccess::Denied);
             model->refreshAccess();
         }},
        {"reminders access", [&] { rig.hub->reminders().setAuthorization(CalendarAccess::FullAccess); }},
        {"sign-in error", [&] { model->loadGoogleClient(rig.dirs.root() + QStringLiteral("/missing.json")); }},
        {"preview", [&] { model->setPreviewing(true); }},
        {"day", [&] { rig.clock.advance(24LL * 3600 * 1000); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QSignalSpy changed(model, &SettingsModel::changed);
        c.change();
        EXPECT_GE(changed.count(), 1);
    }
}

// The window binds its controls to settings by key: a change made through
// the model goes through the setting's own setter (clamped, stamped when it
// travels), and every change, made here or elsewhere, is told to whoever
// follows that setting.
struct SettingCase
{
    const char *what;
    // Follows the setting, writes it, and gives how it reads then.
    std::function<QMetaObject::Connection(QObject *, std::function<void()>)> follow;
    std::function<void()> write;
    std::function<QVariant()> read;
    // What read must give after write; stamps tells whether settingsChangedAt must move.
    QVariant reads;
    bool stamps;
};

// Wraps a typed key in callbacks with the type erased, so keys of different types share one array,
// with values compared as QVariant.
template<typename T>
SettingCase settingCase(SettingsModel *model, const char *what, const SettingKey<T> &key, const T &written,
                        const T &reads, bool stamps)
{
    return {what,
            [model, key](QObject *receiver, std::function<void()> told) {
                return model->onSettingChanged(key, receiver, std::move(told));
            },
            [model, key, written] { model->setSetting(key, written); },
            [model, key] { return QVariant::fromValue(model->setting(key)); },
            QVariant::fromValue(reads),
            stamps};
}

TEST_F(SettingsModelTest, SettingsAreReadChangedAndToldByKey)
{
    // Writing 500 focus minutes reads back 180, clamped by the setter; the seconds in the tray and
    // the own sound change without moving the stamp.
    const SettingCase cases[] = {
        settingCase(model, "prepares", AppSettings::kPrepares, true, true, true),
        settingCase(model, "focus minutes clamped", AppSettings::kFocusMinutes, 500, 180, true),
        settingCase(model, "morning hour", AppSettings::kMorningHour, 6, 6, true),
        settingCase(model, "face", AppSettings::kFocusVisual, FocusVisual::ring, FocusVisual::ring, true),
        settingCase(model, "seconds in the tray", AppSettings::kShowSecondsInMenuBar, false, false, false),
        settingCase(model, "own sound", AppSettings::kCustomSoundName, std::optional<QString>(QStringLiteral("rain")),
                    std::optional<QString>(QStringLiteral("rain")), false),
    };
    for (const SettingCase &c : cases) {
        SCOPED_TRACE(c.what);
        rig.clock.advance(1000); // each stamp a time of its own
        const QDateTime stampedBefore = rig.settings.settingsChangedAt();
        QObject receiver;
        int told = 0;
        // The receiver lives for this pass only, so the connection ends with it.
        c.follow(&receiver, [&told] { ++told; });
        c.write();
        EXPECT_EQ(c.read(), c.reads);
        // Exactly one notice per write: none would leave the window stale, and two would mean
        // double handling.
        EXPECT_EQ(told, 1);
        EXPECT_EQ(rig.settings.settingsChangedAt() != stampedBefore, c.stamps);
    }

    QObject receiver;
    int told = 0;
    model->onSettingChanged(AppSettings::kEveningHour, &receiver, [&told] { ++told; });
    // Writes the raw defaults key past the model, yet the follower is told once and the model
    // reads the new value.
    rig.settings.defaults().setValue(QStringLiteral("eveningHour"), 19); // a sync, another window
    EXPECT_EQ(told, 1);
    EXPECT_EQ(model->setting(AppSettings::kEveningHour), 19);
}

// Choosing "plans" stores its id and its title; an empty id clears the choice.
TEST_F(SettingsModelTest, CalendarChoicesAreStoredWithTheTitlesThatTravel)
{
    AppSettings &settings = rig.settings;
    model->choosePlanCalendar(QStringLiteral("plans"));
    EXPECT_EQ(settings.planCalendarIdentifier(), QStringLiteral("plans"));
    EXPECT_EQ(settings.planCalendarName(), QStringLiteral("Plans"));
    model->choosePlanCalendar(QString());
    EXPECT_FALSE(settings.planCalendarIdentifier());

    model->chooseRecordCalendar(QStringLiteral("rounds"));
    EXPECT_TRUE(settings.calendarEnabled());
    EXPECT_EQ(settings.calendarIdentifier(), QStringLiteral("rounds"));
    EXPECT_EQ(settings.recordCalendarName(), QStringLiteral("Rounds"));
    // "Don't write" keeps the calendar for when writing comes back.
    model->chooseRecordCalendar(CalendarChoices::kNoRecord);
    EXPECT_FALSE(settings.calendarEnabled());
    EXPECT_EQ(settings.calendarIdentifier(), QStringLiteral("rounds"));
    model->chooseRecordCalendar(CalendarChoices::kDefaultCalendar);
    EXPECT_TRUE(settings.calendarEnabled());
    EXPECT_FALSE(settings.calendarIdentifier());

    // Hiding one calendar of all shown keeps the others by id and by title.
    model->toggleCalendar(QStringLiteral("rounds"));
    EXPECT_EQ(settings.visibleCalendarIDs(), QStringList{QStringLiteral("plans")});
    EXPECT_EQ(settings.visibleCalendarNames(), QStringList{QStringLiteral("Plans")});
}

// With access not determined, both the calendar and reminders rows read notYet, and reading never
// asks.
TEST_F(SettingsModelTest, AccessIsReadAfreshAndAskedForOnlyWhenWanted)
{
    rig.calendars.setAuthorization(CalendarAccess::NotDetermined);
    model->refreshAccess();
    EXPECT_EQ(model->calendarRows().access, CalendarChoices::Access::notYet);
    EXPECT_EQ(model->remindersRows().access, CalendarChoices::Access::notYet) << "the reminders follow the calendars";
    EXPECT_EQ(rig.calendars.requestCount(), 0) << "reading never asks";

    // Asking to write does nothing while calendar writing is off.
    model->askForCalendarsToWrite();
    EXPECT_EQ(rig.calendars.requestCount(), 0) << "not while nothing is written";

    rig.calendars.setGrantsAccess(false);
    QString error;
    // A refused request returns false and fills the error text.
    EXPECT_FALSE(model->askForCalendars(&error));
    EXPECT_FALSE(error.isEmpty());

    rig.calendars.setGrantsAccess(true);
    rig.settings.setCalendarEnabled(true);
    // With writing on and access granted, asking sets full access in the rows.
    model->askForCalendarsToWrite();
    EXPECT_EQ(model->calendarRows().access, CalendarChoices::Access::full);

    EXPECT_TRUE(model->addCalendarFolder(QStringLiteral("/srv/calendars/me"), &error));
    EXPECT_EQ(model->calendarRows().folders, QStringList{QStringLiteral("/srv/calendars/me")});
}

// A client file that fails to load leaves a non-empty notice; openGlossary emits glossaryAsked
// once; ringBell adds one bell.
TEST_F(SettingsModelTest, WhatTheWindowAsksOfTheProgramReachesIt)
{
    EXPECT_FALSE(model->loadGoogleClient(rig.dirs.root() + QStringLiteral("/missing.json")));
    ASSERT_TRUE(app->notice());
    EXPECT_FALSE(app->notice()->isEmpty()) << "a client file that does not load says why";

    QSignalSpy glossary(app, &AppModel::glossaryAsked);
    model->openGlossary();
    EXPECT_EQ(glossary.count(), 1);

    ScopedAddresses addresses; // a build that names where feedback goes
    FakeDesktop desk;
    desk.setOpensLinks(false);
    // With a desk that opens no links, the notice falls back to the no-mail-program text.
    model->sendFeedback(desk);
    EXPECT_EQ(app->notice(), Feedback::noMailProgramNotice()) << "no mail program: the notice says where to write";

    model->ringBell();
    EXPECT_EQ(rig.bells.size(), 1);
}

// The preview's button asks for what its label says: a "Stop" pressed just
// after the preview ran out starts none, a "Try" pressed twice keeps one.
TEST_F(SettingsModelTest, ThePreviewButtonAsksForWhatItsLabelSays)
{
    // A scene is chosen so there is something to preview.
    rig.settings.setAmbienceScene(QStringLiteral("rain"));
    model->setPreviewing(false);
    EXPECT_FALSE(model->soundRows().previewing);
    model->setPreviewing(true);
    model->setPreviewing(true);
    EXPECT_TRUE(model->soundRows().previewing);
    model->setPreviewing(false);
    EXPECT_FALSE(model->soundRows().previewing);
}

} // namespace
