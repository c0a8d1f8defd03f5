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
    Rig rig;
    AppModel *app = nullptr;
    SettingsModel *model = nullptr;

    void SetUp() override
    {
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

// The window binds its controls to settings by name: a change made through
// the model goes through the setting's own setter (clamped, stamped when it
// travels), and every change, made here or elsewhere, is told under the
// name of each property it moves.
TEST_F(SettingsModelTest, SettingsAreReadChangedAndToldByName)
{
    struct Case
    {
        const char *name;
        QVariant written;
        QVariant reads;
        QList<QByteArray> told;
    };
    const Case cases[] = {
        {"prepares", true, true, {"prepares", "settingsChangedAt"}},
        {"focusMinutes", 500, 180, {"focusMinutes", "settingsChangedAt"}},
        {"morningHour", QStringLiteral("6"), 6, {"morningHour", "settingsChangedAt"}},
        {"focusVisual",
         QVariant::fromValue(FocusVisual::ring),
         QVariant::fromValue(FocusVisual::ring),
         {"focusVisual", "settingsChangedAt"}},
        {"showSecondsInMenuBar", false, false, {"showSecondsInMenuBar"}},
        {"customSoundName",
         QVariant::fromValue(std::optional<QString>(QStringLiteral("rain"))),
         QVariant::fromValue(std::optional<QString>(QStringLiteral("rain"))),
         {"customSoundName", "customSoundURL"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rig.clock.advance(1000); // each stamp a time of its own
        QSignalSpy told(model, &SettingsModel::settingChanged);
        model->setSetting(c.name, c.written);
        EXPECT_EQ(model->setting(c.name), c.reads);
        QList<QByteArray> names;
        for (const QList<QVariant> &signal : told)
            names << signal.at(0).toByteArray();
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.told);
    }

    QSignalSpy told(model, &SettingsModel::settingChanged);
    rig.settings.defaults().setValue(QStringLiteral("eveningHour"), 19); // a sync, another window
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told.at(0).at(0).toByteArray(), QByteArray("eveningHour"));
    EXPECT_EQ(model->setting("eveningHour"), 19);
}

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

TEST_F(SettingsModelTest, AccessIsReadAfreshAndAskedForOnlyWhenWanted)
{
    rig.calendars.setAuthorization(CalendarAccess::NotDetermined);
    model->refreshAccess();
    EXPECT_EQ(model->calendarRows().access, CalendarChoices::Access::notYet);
    EXPECT_EQ(model->remindersRows().access, CalendarChoices::Access::notYet) << "the reminders follow the calendars";
    EXPECT_EQ(rig.calendars.requestCount(), 0) << "reading never asks";

    model->askForCalendarsToWrite();
    EXPECT_EQ(rig.calendars.requestCount(), 0) << "not while nothing is written";

    rig.calendars.setGrantsAccess(false);
    QString error;
    EXPECT_FALSE(model->askForCalendars(&error));
    EXPECT_FALSE(error.isEmpty());

    rig.calendars.setGrantsAccess(true);
    rig.settings.setCalendarEnabled(true);
    model->askForCalendarsToWrite();
    EXPECT_EQ(model->calendarRows().access, CalendarChoices::Access::full);

    EXPECT_TRUE(model->addCalendarFolder(QStringLiteral("/srv/calendars/me"), &error));
    EXPECT_EQ(model->calendarRows().folders, QStringList{QStringLiteral("/srv/calendars/me")});
}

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
    model->sendFeedback(desk);
    EXPECT_EQ(app->notice(), Feedback::noMailProgramNotice()) << "no mail program: the notice says where to write";

    model->ringBell();
    EXPECT_EQ(rig.bells.size(), 1);
}

// The preview's button asks for what its label says: a "Stop" pressed just
// after the preview ran out starts none, a "Try" pressed twice keeps one.
TEST_F(SettingsModelTest, ThePreviewButtonAsksForWhatItsLabelSays)
{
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
