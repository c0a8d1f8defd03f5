#include "ModelRig.h"

#include "model/SettingsModel.h"
#include "sources/RemindersTaskSource.h"
#include "support/LanguageFixtures.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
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
        {"preview", [&] { model->previewAmbience(); }},
        {"day", [&] { rig.clock.advance(24LL * 3600 * 1000); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QSignalSpy changed(model, &SettingsModel::changed);
        c.change();
        EXPECT_GE(changed.count(), 1);
    }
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
    EXPECT_EQ(model->calendarAccess(), CalendarAccess::NotDetermined);
    EXPECT_EQ(model->remindersAccess(), CalendarAccess::NotDetermined) << "the reminders follow the calendars";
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
    EXPECT_EQ(model->calendarAccess(), CalendarAccess::FullAccess);

    EXPECT_TRUE(model->addCalendarFolder(QStringLiteral("/srv/calendars/me"), &error));
    EXPECT_EQ(model->calendarFolders(), QStringList{QStringLiteral("/srv/calendars/me")});
}

TEST_F(SettingsModelTest, WhatTheWindowAsksOfTheProgramReachesIt)
{
    EXPECT_FALSE(model->loadGoogleClient(rig.dirs.root() + QStringLiteral("/missing.json")));
    ASSERT_TRUE(app->notice());
    EXPECT_FALSE(app->notice()->isEmpty()) << "a client file that does not load says why";

    QSignalSpy glossary(app, &AppModel::glossaryAsked);
    model->openGlossary();
    EXPECT_EQ(glossary.count(), 1);

    model->tell(QStringLiteral("Written."));
    EXPECT_EQ(app->notice(), QStringLiteral("Written."));

    model->ringBell();
    EXPECT_EQ(rig.bells.size(), 1);
}

} // namespace
