/*
 * Tests the rest of the settings form by building the view on the fixture's rig and working its
 * switches, pickers, choice rows and buttons, then checking the settings object, the preferences
 * file and the widgets. inFile advances the fake clock past the preferences settle delay before
 * reading the JSON file, so each check sees the write made after the last change. promptHours
 * reads the hours of the morning and evening prompts from the fake notification center's pending
 * requests. Switch pairs a row name, a file key and a settings getter so one loop covers every
 * switch. Several tests change language, text scale or project addresses and rebuild the view to
 * check layout and which rows exist.
 */
#include "views/settings/SettingsFixture.h"

#include "core/AppSettings.h"
#include "core/BuildStamp.h"
#include "core/Feedback.h"
#include "core/Fuse.h"
#include "core/HowTo.h"
#include "core/PomodoroEngine.h"
#include "model/ClockText.h"
#include "platform/notify/NotificationRequest.h"
#include "sources/Notifier.h"
#include "sources/RemindersTaskSource.h"
#include "sources/TaskHub.h"
#include "support/ScopedAddresses.h"
#include "views/settings/ChoiceRow.h"
#include "views/settings/FuseAlert.h"
#include "views/settings/OfferingSection.h"
#include "views/settings/SideBySide.h"
#include "model/RunModel.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QUrlQuery>
#include <functional>

namespace {

// The rows of the reading, beginning, appearance, menu-bar, day, tasks,
// sweep, feedback, offering, other-devices and version sections.
struct FormSectionsTest : SettingsFixture
{
    // What the preferences file on disk holds under a key, once the last
    // change has settled.
    QJsonValue inFile(const QString &key) const
    {
        // Advancing by the settle time lets the pending write reach the file; without it the file
        // would still hold the earlier value.
        rig->clock.advance(Preferences::kSettleMs);
        QFile file(rig->prefs.filePath());
        // With no file yet the result is Undefined, which equals none of the expected values.
        if (!file.open(QIODevice::ReadOnly))
            return QJsonValue::Undefined;
        // A missing key or unparsable content also yields Undefined, since an invalid document
        // gives an empty object.
        return QJsonDocument::fromJson(file.readAll()).object().value(key);
    }
    // The hours of the pending morning and evening prompts (-1: none).
    std::pair<int, int> promptHours() const
    {
        // -1 stands for no pending prompt; if several requests share an identifier, the last one
        // read wins.
        int morning = -1;
        int evening = -1;
        for (const PendingNotification &pending : rig->center.pendingRequests()) {
            if (pending.request.identifier == Notifier::kMorning)
                morning = pending.request.trigger.hour();
            else if (pending.request.identifier == Notifier::kEvening)
                evening = pending.request.trigger.hour();
        }
        return {morning, evening};
    }
};

// One switch row: its object name, its key in the preferences file and the settings getter it
// writes.
struct Switch
{
    const char *row;
    const char *key;
    // Member function pointers such as &AppSettings::prepares convert to this std::function taking
    // the settings by const reference.
    std::function<bool(const AppSettings &)> read;
};

} // namespace

TEST_F(FormSectionsTest, EverySwitchWritesItsSettingAndThePreferencesFile)
{
    const QList<Switch> switches{
        {"settings.beginning.prepares", "prepares", &AppSettings::prepares},
        {"settings.menuBar.showSeconds", "showSecondsInMenuBar", &AppSettings::showSecondsInMenuBar},
        {"settings.sound.enabled", "soundEnabled", &AppSettings::soundEnabled},
        {"settings.dayNotices.planNotices", "planNotices", &AppSettings::planNotices},
        {"settings.dayNotices.dayPrompts", "dayPrompts", &AppSettings::dayPrompts},
    };
    build();
    // Each switch is flipped twice, so it ends where it began and leaves the next one's state
    // untouched.
    for (const Switch &s : switches) {
        SCOPED_TRACE(s.row);
        const bool before = s.read(rig->settings);
        EXPECT_EQ(find<ToggleRow>(QString::fromLatin1(s.row))->isOn(), before);
        flip(QString::fromLatin1(s.row));
        EXPECT_EQ(s.read(rig->settings), !before);
        // The file stores the switch as a JSON bool under its key.
        EXPECT_EQ(inFile(QString::fromLatin1(s.key)), QJsonValue(!before));
        EXPECT_EQ(find<ToggleRow>(QString::fromLatin1(s.row))->isOn(), !before);
        flip(QString::fromLatin1(s.row));
        EXPECT_EQ(s.read(rig->settings), before);
        EXPECT_EQ(inFile(QString::fromLatin1(s.key)), QJsonValue(before));
    }
}

TEST_F(FormSectionsTest, EveryPickerWritesItsSettingAndThePreferencesFile)
{
    struct Pick
    {
        const char *picker;
        QString option;
        const char *key;
        QJsonValue stored;
    };
    // Prompts are on before the build so the hour pickers are shown and can be chosen.
    rig->settings.setDayPrompts(true);
    build();
    // Options are chosen by their shown text and stored under the key as the given value; the face
    // is picked twice, so its last pick is what remains.
    const QList<Pick> picks{
        {"settings.appearance.face", QStringLiteral("円相"), "focusVisual", QStringLiteral("ring")},
        {"settings.appearance.face", QStringLiteral("線香"), "focusVisual", QStringLiteral("incense")},
        {"settings.sound.bell", QStringLiteral("木魚"), "bell", QStringLiteral("Mokugyo")},
        {"settings.sound.scene", QStringLiteral("雨"), "ambienceScene", QStringLiteral("rain")},
        {"settings.dayNotices.morningHour", QStringLiteral("6時"), "morningHour", 6},
        {"settings.dayNotices.eveningHour", QStringLiteral("22時"), "eveningHour", 22},
    };
    for (const Pick &p : picks) {
        SCOPED_TRACE(p.picker);
        choose(QString::fromLatin1(p.picker), p.option);
        EXPECT_EQ(inFile(QString::fromLatin1(p.key)), p.stored);
        EXPECT_EQ(find<PickerRow>(QString::fromLatin1(p.picker))->combo()->currentText(), p.option);
    }
    // The settings hold the last pick of each picker, so the face ends as incense.
    EXPECT_EQ(rig->settings.focusVisual(), FocusVisual::incense);
    EXPECT_EQ(rig->settings.bell(), QStringLiteral("Mokugyo"));
    EXPECT_EQ(rig->settings.ambienceScene(), QStringLiteral("rain"));
    EXPECT_EQ(rig->settings.morningHour(), 6);
    EXPECT_EQ(rig->settings.eveningHour(), 22);
}

TEST_F(FormSectionsTest, TheFaceDescriptionFollowsTheFace)
{
    build();
    const QString description = QStringLiteral("settings.appearance.faceDescription");
    // Before any choice the description is the one tied to incense below, so incense is the
    // default face.
    EXPECT_EQ(text(description), QStringLiteral("線香が上から灰になり、香炉に灰が積もっていきます。"));
    choose(QStringLiteral("settings.appearance.face"), QStringLiteral("円相"));
    EXPECT_EQ(text(description), QStringLiteral("細い弧が一周して、区切りの終わりを示します。"));
    // Changed elsewhere (by a sync): the rows follow.
    rig->settings.setFocusVisual(FocusVisual::incense);
    EXPECT_EQ(text(description), QStringLiteral("線香が上から灰になり、香炉に灰が積もっていきます。"));
    EXPECT_EQ(find<PickerRow>(QStringLiteral("settings.appearance.face"))->selection(), QStringLiteral("incense"));
}

TEST_F(FormSectionsTest, ATextSizeIsStoredAndSetsTheScaleOfEveryText)
{
    // 1.2 matches none of the four sizes, so no choice row starts chosen.
    rig->prefs.setValue(QStringLiteral("textScale"), 1.2); // none of the four
    build();
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(find<ChoiceRow>(QStringLiteral("settings.appearance.textSize%1").arg(i))->isChosen());
    EXPECT_EQ(find<ChoiceRow>(QStringLiteral("settings.appearance.textSize2"))->text(), QStringLiteral("大きく"));

    // The third choice stores 1.3, the fourth 1.5; the global text scale follows the setting.
    click(QStringLiteral("settings.appearance.textSize2"));
    EXPECT_DOUBLE_EQ(rig->settings.textScale(), 1.3);
    EXPECT_EQ(inFile(QStringLiteral("textScale")), QJsonValue(1.3));
    EXPECT_DOUBLE_EQ(Kiv::scale(), 1.3);
    EXPECT_TRUE(find<ChoiceRow>(QStringLiteral("settings.appearance.textSize2"))->isChosen());

    // By keyboard: Space on a focused choice.
    auto *largest = find<ChoiceRow>(QStringLiteral("settings.appearance.textSize3"));
    largest->setFocus(Qt::TabFocusReason);
    // Space activates the focused choice; choosing one unchooses the one before.
    QTest::keyClick(largest, Qt::Key_Space);
    EXPECT_DOUBLE_EQ(rig->settings.textScale(), 1.5);
    EXPECT_FALSE(find<ChoiceRow>(QStringLiteral("settings.appearance.textSize2"))->isChosen());
    EXPECT_TRUE(largest->isChosen());
}

TEST_F(FormSectionsTest, SecondsInTheTrayTitleFollowTheSwitch)
{
    build();
    // The tray title is compared against both clock formats of the same remaining time.
    model->run().begin(Mode::quick);
    ASSERT_TRUE(rig->collaborators->engine().mode());
    rig->clock.advance(1500);
    const double remaining = rig->collaborators->engine().remaining();
    // The switch starts on, so the first flip turns seconds off and the compact form appears.
    ASSERT_TRUE(rig->settings.showSecondsInMenuBar());
    EXPECT_TRUE(model->run().trayTitle().contains(ClockText::full(remaining)))
        << model->run().trayTitle().toStdString();
    flip(QStringLiteral("settings.menuBar.showSeconds"));
    EXPECT_TRUE(model->run().trayTitle().contains(ClockText::compact(remaining)))
        << model->run().trayTitle().toStdString();
    EXPECT_FALSE(model->run().trayTitle().contains(ClockText::full(remaining)));
}

TEST_F(FormSectionsTest, TheReadingButtonsAskForTheGlossaryAndTheIntroduction)
{
    rig->settings.setHasSeenIntro(true);
    build();
    // Each click emits the signal once and the window stays open.
    QSignalSpy glossary(model, &AppModel::glossaryAsked);
    click(QStringLiteral("settings.reading.glossary"));
    click(QStringLiteral("settings.reading.glossary"));
    EXPECT_EQ(glossary.count(), 2);
    EXPECT_TRUE(view->isVisible()) << "the window stays";

    // hasSeenIntro was set before the build, so the button visibly clears it, in the settings and
    // in the file.
    click(QStringLiteral("settings.reading.intro"));
    EXPECT_FALSE(rig->settings.hasSeenIntro());
    EXPECT_EQ(inFile(QStringLiteral("hasSeenIntro")), QJsonValue(false));
}

TEST_F(FormSectionsTest, DayPromptsAreScheduledAtTheChosenHoursAndWithdrawn)
{
    build();
    // Defaults: notices on, prompts off, no hour row.
    EXPECT_TRUE(find<ToggleRow>(QStringLiteral("settings.dayNotices.planNotices"))->isOn());
    EXPECT_FALSE(shows(QStringLiteral("settings.dayNotices.morningHour")));
    EXPECT_EQ(promptHours(), std::make_pair(-1, -1));

    flip(QStringLiteral("settings.dayNotices.dayPrompts"));
    EXPECT_TRUE(shows(QStringLiteral("settings.dayNotices.morningHour")));
    // Default hours are 8 and 21; the morning list runs from 4 to 12 (nine options) and the
    // evening list has eight starting at 16, which reaches 23.
    EXPECT_EQ(find<PickerRow>(QStringLiteral("settings.dayNotices.morningHour"))->selection(), QStringLiteral("8"));
    EXPECT_EQ(find<PickerRow>(QStringLiteral("settings.dayNotices.eveningHour"))->selection(), QStringLiteral("21"));
    EXPECT_EQ(promptHours(), std::make_pair(8, 21));
    EXPECT_EQ(optionTexts(QStringLiteral("settings.dayNotices.morningHour")),
              (QStringList{QStringLiteral("4時"), QStringLiteral("5時"), QStringLiteral("6時"), QStringLiteral("7時"),
                           QStringLiteral("8時"), QStringLiteral("9時"), QStringLiteral("10時"), QStringLiteral("11時"),
                           QStringLiteral("12時")}));
    EXPECT_EQ(optionTexts(QStringLiteral("settings.dayNotices.eveningHour")).size(), 8);
    EXPECT_EQ(optionTexts(QStringLiteral("settings.dayNotices.eveningHour")).first(), QStringLiteral("16時"));

    // A new hour reschedules at once.
    choose(QStringLiteral("settings.dayNotices.morningHour"), QStringLiteral("5時"));
    choose(QStringLiteral("settings.dayNotices.eveningHour"), QStringLiteral("23時"));
    EXPECT_EQ(promptHours(), std::make_pair(5, 23));

    // Off: withdrawn, the hours kept for next time.
    flip(QStringLiteral("settings.dayNotices.dayPrompts"));
    EXPECT_EQ(promptHours(), std::make_pair(-1, -1));
    EXPECT_FALSE(shows(QStringLiteral("settings.dayNotices.morningHour")));
    // Turning prompts off withdraws both requests but keeps the chosen hours.
    EXPECT_EQ(rig->settings.morningHour(), 5);
}

TEST_F(FormSectionsTest, AStoredHourOutOfRangeSelectsNothingAndPromptsStayWithinTheDay)
{
    rig->settings.setDayPrompts(true);
    // Out-of-range hours are stored as they are; the pickers then show no selection, while the
    // scheduled prompts are clamped into the day.
    rig->settings.setMorningHour(30);
    rig->settings.setEveningHour(-4);
    build();
    EXPECT_FALSE(find<PickerRow>(QStringLiteral("settings.dayNotices.morningHour"))->selection());
    EXPECT_FALSE(find<PickerRow>(QStringLiteral("settings.dayNotices.eveningHour"))->selection());
    EXPECT_EQ(promptHours(), std::make_pair(23, 0)) << "30 is kept to 23, -4 to 0";
    // Picking an hour replaces the stored one.
    choose(QStringLiteral("settings.dayNotices.morningHour"), QStringLiteral("7時"));
    EXPECT_EQ(rig->settings.morningHour(), 7);
}

TEST_F(FormSectionsTest, TheTasksSectionShowsTheReminderAccessAndConnects)
{
    build();
    // The task hub's reminder source decides which rows show; with Denied neither the connected
    // nor the connect row appears.
    RemindersTaskSource &reminders = rig->collaborators->taskHub().reminders();
    reminders.setAuthorization(CalendarAccess::FullAccess);
    EXPECT_TRUE(shows(QStringLiteral("settings.reminders.connected")));
    EXPECT_FALSE(shows(QStringLiteral("settings.reminders.connect")));

    reminders.setAuthorization(CalendarAccess::Denied);
    EXPECT_FALSE(shows(QStringLiteral("settings.reminders.connected")));
    EXPECT_FALSE(shows(QStringLiteral("settings.reminders.connect")));

    // Not yet: the button asks; granted, the section shows the connection.
    rig->calendars.setAuthorization(CalendarAccess::NotDetermined);
    rig->calendars.setGrantsAccess(true);
    reminders.setAuthorization(CalendarAccess::NotDetermined);
    EXPECT_TRUE(shows(QStringLiteral("settings.reminders.connect")));
    click(QStringLiteral("settings.reminders.connect"));
    // Advancing by zero lets the pending grant run on the fake clock before the access is checked.
    rig->clock.advance(0);
    EXPECT_EQ(reminders.authorization(), CalendarAccess::FullAccess);
    EXPECT_TRUE(shows(QStringLiteral("settings.reminders.connected")));
}

TEST_F(FormSectionsTest, ClearTodayBeginsTheSweepAndClosesTheWindow)
{
    // The model is built first so a task exists before the view is built; the sweep hint then
    // names the next sweep.
    model = &rig->build();
    rig->addTask(QStringLiteral("Old letter"));
    build();
    EXPECT_TRUE(text(QStringLiteral("settings.sweep.hint")).contains(QStringLiteral("（次は 3月9日）")));
    // Beginning the sweep switches to the tasks tab and hides the settings window.
    click(QStringLiteral("settings.sweep.begin"));
    ASSERT_TRUE(model->sweep().sweeping());
    EXPECT_EQ(model->tab(), RootTab::tasks);
    EXPECT_FALSE(view->isVisible());
}

TEST_F(FormSectionsTest, FeedbackOpensTheMailLinkAndSaysWhereToWriteWhenNothingOpensIt)
{
    // Puts the test's project addresses in place for this scope, so the feedback row exists.
    ScopedAddresses addresses;
    build();
    click(QStringLiteral("settings.feedback.send"));
    ASSERT_EQ(desk.openedUrls().size(), 1);
    const QUrl mail = desk.openedUrls().first();
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(mail.path(), QStringLiteral("feedback@localhost"));
    const QString body = QUrlQuery(mail).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    EXPECT_TRUE(body.contains(QStringLiteral("?"))) << "no version given: ?";
    EXPECT_FALSE(model->notice());

    // When the desktop cannot open the link, a notice tells where to write instead.
    desk.setOpensLinks(false);
    click(QStringLiteral("settings.feedback.send"));
    ASSERT_TRUE(model->notice());
    EXPECT_EQ(*model->notice(), Feedback::noMailProgramNotice());
}

// The feedback label keeps its words whole: where the line is too narrow
// for them beside the button, the button goes under the label.
TEST_F(FormSectionsTest, TheFeedbackLineBreaksNoWordAtTheLargestTextSize)
{
    ScopedAddresses addresses;
    struct Case
    {
        bool japanese;
        double scale;
        bool stacked;
    };
    // Japanese and English at scale 1.0 stay side by side; English at 1.6 is too wide and stacks.
    for (const Case c : {Case{true, 1.0, false}, Case{false, 1.0, false}, Case{false, 1.6, true}}) {
        SCOPED_TRACE(testing::Message() << (c.japanese ? "ja " : "en ") << c.scale);
        Lang::setForTesting(c.japanese);
        Kiv::setScale(c.scale);
        // The view is dropped so the rebuild uses the new language and scale.
        view.reset();
        build();
        auto *line = find<SideBySide>(QStringLiteral("settings.feedback.line"));
        EXPECT_EQ(line->isStacked(), c.stacked);
        auto *label = line->findChild<TextBlock *>();
        const QStringList words = label->text().split(QLatin1Char(' '));
        // Every word on each laid-out line must be a whole word of the label; Japanese text is not
        // split on spaces, so its words pass.
        for (const QString &shown : label->linesAt(label->contentsRect().width()))
            for (const QString &word : shown.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                EXPECT_TRUE(words.contains(word) || c.japanese) << word.toStdString();
        // Stacked or not, the line must not run past its parent's contents.
        EXPECT_LE(line->geometry().right(), line->parentWidget()->contentsRect().right());
    }
}

// A build that names no feedback address and no web page has no rows that
// would open them, nor the other-devices section that only points to the
// page; the rest of the form stands as it is.
TEST_F(FormSectionsTest, WithoutAddressesTheRowsThatOpenThemAreGone)
{
    // Empty project addresses: no feedback address and no web page.
    ScopedAddresses none{ProjectAddresses{}};
    build();
    EXPECT_EQ(view->section(QStringLiteral("feedback")), nullptr);
    EXPECT_EQ(view->findChild<QWidget *>(QStringLiteral("settings.feedback.send")), nullptr);
    EXPECT_EQ(view->findChild<QWidget *>(QStringLiteral("settings.otherDevices.site")), nullptr);
    EXPECT_EQ(view->section(QStringLiteral("otherDevices")), nullptr)
        << "with nothing to open, the section would only say there is more";
    // The version section stays and keeps its line.
    ASSERT_NE(view->section(QStringLiteral("version")), nullptr);
    EXPECT_EQ(text(QStringLiteral("settings.version.line")), BuildStamp::line());
}

TEST_F(FormSectionsTest, TheOfferingAlertShowsOnceAndCanBeShownAgainAfterThanks)
{
    build();
    auto *offering = find<OfferingSection>(QStringLiteral("settings.offering"));
    // The first click shows the alert; a second click reuses the same one.
    click(QStringLiteral("settings.offering.offer"));
    ASSERT_TRUE(offering->showsFuse());
    FuseAlert *alert = offering->alert();
    EXPECT_EQ(alert->windowTitle(), QStringLiteral("布施（ふせ）"));
    EXPECT_EQ(alert->findChild<TextBlock *>(QStringLiteral("settings.offering.alertMessage"))->text(), Fuse::message());
    click(QStringLiteral("settings.offering.offer"));
    EXPECT_EQ(offering->alert(), alert) << "one alert";

    auto *thanks = alert->findChild<InkButton *>(QStringLiteral("settings.offering.alertClose"));
    ASSERT_NE(thanks, nullptr);
    EXPECT_EQ(thanks->text(), QStringLiteral("ありがとうございます"));
    // Clicking the thanks button closes the alert; processing events lets the close take effect
    // before it is checked.
    QTest::mouseClick(thanks, Qt::LeftButton, {}, thanks->rect().center());
    QCoreApplication::processEvents();
    EXPECT_FALSE(offering->showsFuse());
    click(QStringLiteral("settings.offering.offer"));
    EXPECT_TRUE(offering->showsFuse());
    // Escape dismisses it as well.
    QTest::keyClick(offering->alert(), Qt::Key_Escape);
    EXPECT_FALSE(offering->showsFuse());
}

TEST_F(FormSectionsTest, TheOfferingAlertTitleInEnglishHasNoReading)
{
    // In English the title has no reading added.
    Lang::setForTesting(false);
    build();
    click(QStringLiteral("settings.offering.offer"));
    auto *offering = find<OfferingSection>(QStringLiteral("settings.offering"));
    ASSERT_TRUE(offering->showsFuse());
    EXPECT_EQ(offering->alert()->windowTitle(), QStringLiteral("Fuse (a gift)"));
}

TEST_F(FormSectionsTest, TheLastRowsLinkTheWebPageAndShowTheVersion)
{
    ScopedAddresses addresses;
    build();
    // The web-page row opens the page address from the project addresses.
    click(QStringLiteral("settings.otherDevices.site"));
    ASSERT_EQ(desk.openedUrls().size(), 1);
    EXPECT_EQ(desk.openedUrls().first(), QUrl(QStringLiteral("http://127.0.0.1:1/")));

    EXPECT_EQ(text(QStringLiteral("settings.version.line")), BuildStamp::line());
    EXPECT_TRUE(text(QStringLiteral("settings.version.line")).startsWith(QStringLiteral("版 ")));
    EXPECT_EQ(text(QStringLiteral("settings.version.note")),
              QStringLiteral("通しは、どの台で版が上がっても増えます。"));
    // The note is drawn in the ghost ink tone.
    EXPECT_EQ(find<TextBlock>(QStringLiteral("settings.version.note"))->tone().colour, Kiv::Colour::inkGhost);
}
