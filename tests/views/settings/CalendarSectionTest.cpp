/*
 * Tests of the calendar block in the settings window, built on SettingsFixture, whose rig holds a
 * fake calendar store, the AppSettings, the model and a fake desktop (`desk`) that answers folder
 * dialogs and records what gets opened. Each test first sets up the store's access, calendars or
 * folders, then calls build(), then drives the view through click, flip and choose. It then reads
 * back the settings, the fake's counters and which named widgets show. Where a test changes access
 * after build(), it hides and shows the view so the section picks up the new access.
 */
#include "model/CalendarChoices.h"
#include "views/settings/SettingsFixture.h"

#include "core/AppSettings.h"
#include "platform/calendar/IcalFolderStore.h"
#include "sources/RemindersTaskSource.h"
#include "sources/TaskHub.h"
#include "views/ink/ToggleSwitch.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

namespace {

// Builds a CalendarInfo from the four fields the tests vary; every other field keeps its default.
CalendarInfo calendar(const QString &id, const QString &title, const QString &account, bool writable)
{
    CalendarInfo info;
    info.id = id;
    info.title = title;
    info.accountTitle = account;
    info.writable = writable;
    return info;
}

// The rig's calendar "Rounds" (no account) and an account "Work" with a
// writable "Plans" and a read-only "Holidays".
struct CalendarSectionTest : SettingsFixture
{
    // The two calendars are added before any test calls build(), so the section lists all three
    // (with the rig's "Rounds") from its first showing.
    void SetUp() override
    {
        SettingsFixture::SetUp();
        rig->calendars.addCalendar(
            calendar(QStringLiteral("plans"), QStringLiteral("Plans"), QStringLiteral("Work"), true));
        rig->calendars.addCalendar(
            calendar(QStringLiteral("holidays"), QStringLiteral("Holidays"), QStringLiteral("Work"), false));
    }
    // Shortcut to the rig's AppSettings, where the section's pickers and switches store their
    // choices.
    AppSettings &settings() { return rig->settings; }
};

} // namespace

TEST_F(CalendarSectionTest, EachAccessShowsItsOwnBlock)
{
    // full means the pickers and the per-calendar switches show, refused means the refused-access
    // block shows, and notYet means the allow button shows. WriteOnly counts as not yet, like
    // NotDetermined, because full access is needed to list calendars.
    struct Case
    {
        CalendarAccess access;
        bool full, refused, notYet;
    };
    const Case cases[] = {
        {CalendarAccess::NotDetermined, false, false, true}, {CalendarAccess::WriteOnly, false, false, true},
        {CalendarAccess::Restricted, false, true, false},    {CalendarAccess::Denied, false, true, false},
        {CalendarAccess::FullAccess, true, false, false},
    };
    build();
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.access));
        rig->calendars.setAuthorization(c.access);
        // The window reads the access afresh each time it is shown.
        view->hide();
        view->show();
        // Both the calendar service and the reminders source report the fake's access, so one
        // setting on the store drives both.
        EXPECT_EQ(rig->collaborators->calendarService().authorization(), c.access);
        EXPECT_EQ(rig->hub->reminders().authorization(), c.access);
        EXPECT_EQ(shows(QStringLiteral("settings.calendar.planPicker")), c.full);
        EXPECT_EQ(shows(QStringLiteral("settings.calendar.recordPicker")), c.full);
        EXPECT_EQ(shows(QStringLiteral("settings.calendar.shown.rounds")), c.full);
        EXPECT_FALSE(shows(QStringLiteral("settings.calendar.openSettings"))) << "no account folder to open";
        EXPECT_EQ(shows(QStringLiteral("settings.calendar.chooseFolderRefused")), c.refused);
        EXPECT_EQ(shows(QStringLiteral("settings.calendar.allow")), c.notYet);
    }
}

// The spies are attached after build(), so they count only what the hide/show re-read emits; an
// unchanged access must emit nothing and must never prompt.
TEST_F(CalendarSectionTest, OpeningWithUnchangedAccessChangesNothing)
{
    build();
    QSignalSpy calendarSpy(&rig->collaborators->calendarService(), &CalendarService::authorizationChanged);
    QSignalSpy reminderSpy(&rig->hub->reminders(), &RemindersTaskSource::authorizationChanged);
    view->hide();
    view->show();
    EXPECT_EQ(calendarSpy.count(), 0);
    EXPECT_EQ(reminderSpy.count(), 0);
    EXPECT_EQ(rig->calendars.requestCount(), 0) << "opening never asks";
}

// With grants off, the click leaves access NotDetermined, so the allow button stays and the status
// carries the failure. With grants on, the same click yields FullAccess and the status is hidden
// again.
TEST_F(CalendarSectionTest, AskingForAccessGrantsItOrSaysWhyNot)
{
    rig->calendars.setAuthorization(CalendarAccess::NotDetermined);
    rig->calendars.setGrantsAccess(false);
    build();
    click(QStringLiteral("settings.calendar.allow"));
    EXPECT_TRUE(shows(QStringLiteral("settings.calendar.allow")));
    EXPECT_FALSE(text(QStringLiteral("settings.calendar.status")).isEmpty());

    rig->calendars.setGrantsAccess(true);
    click(QStringLiteral("settings.calendar.allow"));
    EXPECT_EQ(rig->collaborators->calendarService().authorization(), CalendarAccess::FullAccess);
    EXPECT_EQ(rig->hub->reminders().authorization(), CalendarAccess::FullAccess);
    EXPECT_TRUE(shows(QStringLiteral("settings.calendar.recordPicker")));
    EXPECT_FALSE(shows(QStringLiteral("settings.calendar.status"))) << "the failure is gone with the access given";
}

// cancelNext makes the next folder dialog come back empty, so no account folder is added. answer
// then supplies a path, and asked() holds both dialogs, the last being a folder panel.
TEST_F(CalendarSectionTest, AFolderTheUserPicksBecomesAnAccount)
{
    rig->calendars.setAuthorization(CalendarAccess::NotDetermined);
    build();
    desk.cancelNext();
    click(QStringLiteral("settings.calendar.chooseFolder"));
    EXPECT_TRUE(rig->calendars.accountFolders().isEmpty());

    desk.answer(QStringLiteral("/srv/calendars/me"));
    click(QStringLiteral("settings.calendar.chooseFolder"));
    ASSERT_EQ(desk.asked().size(), 2);
    EXPECT_EQ(desk.asked().last().panel, FakeDesktop::Panel::folder);
    EXPECT_EQ(rig->calendars.accountFolders(), QStringList{QStringLiteral("/srv/calendars/me")});
}

// Over real calendar folders: a picked folder that can be written gives full
// access; an unreadable calendar item is named once in the section.
TEST_F(CalendarSectionTest, RealFoldersGiveAccessAndNameWhatCannotBeRead)
{
    // A real folder store replaces the fake through calendarsOverride; it must be set before
    // build() for the section to read from it.
    Preferences prefs(QStringLiteral("calendar-folders"));
    IcalFolderStore folders(&prefs);
    rig->calendarsOverride = &folders;
    const QString account = rig->dirs.root() + QStringLiteral("/vdir");
    ASSERT_TRUE(QDir().mkpath(account + QStringLiteral("/home")));
    // The event has a summary and times but no UID line, which the test expects the section to
    // report as unreadable, named by its summary.
    QFile broken(account + QStringLiteral("/home/broken.ics"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nSUMMARY:No id\r\n"
                 "DTSTART:20250305T090000Z\r\nDTEND:20250305T100000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    broken.close();

    build();
    // No folder is picked yet, so access is still to be asked for.
    EXPECT_TRUE(shows(QStringLiteral("settings.calendar.allow")));
    desk.answer(account);
    click(QStringLiteral("settings.calendar.chooseFolder"));
    EXPECT_EQ(rig->collaborators->calendarService().authorization(), CalendarAccess::FullAccess);
    // The switch's name ends in the id of the first events calendar the store found under the
    // picked folder, so it only shows if that folder was read.
    EXPECT_TRUE(
        shows(QStringLiteral("settings.calendar.shown.") + folders.calendars(CollectionKind::Events).first().id));
    const QString unreadable = text(QStringLiteral("settings.calendar.unreadable"));
    EXPECT_TRUE(shows(QStringLiteral("settings.calendar.unreadable")));
    EXPECT_EQ(unreadable.count(QStringLiteral("No id")), 1) << unreadable.toStdString();

    // The folder is listed, and opens in the file manager.
    click(QStringLiteral("settings.calendar.folder"));
    // Clicking the listed folder hands its path to the desktop to open.
    EXPECT_EQ(desk.openedFolders(), QStringList{account});

    // A folder that does not exist is refused with a word.
    desk.answer(rig->dirs.root() + QStringLiteral("/nowhere"));
    click(QStringLiteral("settings.calendar.addFolder"));
    // A missing path is named in the status, and the store's folder list is left as it was.
    EXPECT_TRUE(text(QStringLiteral("settings.calendar.status")).contains(QStringLiteral("nowhere")));
    EXPECT_EQ(folders.accountFolders(), QStringList{account});
}

// "/gone" is never created, so with access denied the open button skips it and opens the second
// folder, which exists.
TEST_F(CalendarSectionTest, RefusedAccessOpensTheAccountFolder)
{
    rig->calendars.setAuthorization(CalendarAccess::Denied);
    const QString account = rig->dirs.root() + QStringLiteral("/locked");
    ASSERT_TRUE(QDir().mkpath(account));
    rig->calendars.addAccountFolder(QStringLiteral("/gone"));
    rig->calendars.addAccountFolder(account);
    build();
    click(QStringLiteral("settings.calendar.openSettings"));
    EXPECT_EQ(desk.openedFolders(), QStringList{account}) << "the first folder that exists";
}

// An empty visible list means every calendar shows. Hiding one stores all the others by id, and
// showing it again, with none hidden, goes back to the empty list.
TEST_F(CalendarSectionTest, ShownCalendarsSwitchOffOneAtATimeAndBackToAll)
{
    build();
    EXPECT_TRUE(find<ToggleRow>(QStringLiteral("settings.calendar.shown.plans"))->isOn()) << "all shown at first";

    flip(QStringLiteral("settings.calendar.shown.plans"));
    // Every other calendar, group by group ("Work" before "その他").
    EXPECT_EQ(settings().visibleCalendarIDs(), (QStringList{QStringLiteral("holidays"), QStringLiteral("rounds")}));
    EXPECT_FALSE(find<ToggleRow>(QStringLiteral("settings.calendar.shown.plans"))->isOn());
    EXPECT_EQ(settings().visibleCalendarNames(), (QStringList{QStringLiteral("Holidays"), QStringLiteral("Rounds")}));

    flip(QStringLiteral("settings.calendar.shown.plans"));
    EXPECT_TRUE(settings().visibleCalendarIDs().isEmpty());
    EXPECT_TRUE(find<ToggleRow>(QStringLiteral("settings.calendar.shown.plans"))->isOn());
}

// Hidden one by one, the last calendar shown keeps its switch on and out of
// reach: were it hidden too, the empty list would show every calendar again.
TEST_F(CalendarSectionTest, TheLastCalendarShownCannotBeSwitchedOff)
{
    // With Plans hidden, two remain and Rounds' switch is live. Hiding Holidays leaves Rounds
    // alone, and its switch is disabled.
    build();
    flip(QStringLiteral("settings.calendar.shown.plans"));
    ToggleRow *rounds = find<ToggleRow>(QStringLiteral("settings.calendar.shown.rounds"));
    EXPECT_TRUE(rounds->toggle()->isEnabled()) << "two are shown";
    flip(QStringLiteral("settings.calendar.shown.holidays"));
    EXPECT_EQ(settings().visibleCalendarIDs(), QStringList{QStringLiteral("rounds")});
    EXPECT_FALSE(rounds->toggle()->isEnabled());

    // The flip on the disabled switch must change nothing; processEvents lets any queued update
    // land before the checks.
    flip(QStringLiteral("settings.calendar.shown.rounds"));
    QCoreApplication::processEvents();
    EXPECT_EQ(settings().visibleCalendarIDs(), QStringList{QStringLiteral("rounds")});
    EXPECT_TRUE(rounds->isOn());
    EXPECT_EQ(settings().visibleCalendarNames(), QStringList{QStringLiteral("Rounds")});

    // The model refuses it too, and the switch stays on.
    model->settingsPage().toggleCalendar(QStringLiteral("rounds"));
    QCoreApplication::processEvents();
    EXPECT_EQ(settings().visibleCalendarIDs(), QStringList{QStringLiteral("rounds")});
    EXPECT_TRUE(rounds->isOn());

    // With a second calendar shown again, the last-one lock lifts.
    flip(QStringLiteral("settings.calendar.shown.plans"));
    EXPECT_TRUE(rounds->toggle()->isEnabled()) << "two are shown again";
}

// Only writable calendars are offered, so read-only Holidays is absent. Labels read
// Title（account）, and a calendar without an account goes under その他. The first option clears both
// the stored identifier and the name.
TEST_F(CalendarSectionTest, PlanPickerOffersWritableCalendarsAndStoresTheChoice)
{
    build();
    EXPECT_EQ(optionTexts(QStringLiteral("settings.calendar.planPicker")),
              (QStringList{QStringLiteral("書き出さない"), QStringLiteral("Plans（Work）"),
                           QStringLiteral("Rounds（その他）")}));
    choose(QStringLiteral("settings.calendar.planPicker"), QStringLiteral("Plans（Work）"));
    EXPECT_EQ(settings().planCalendarIdentifier(), QStringLiteral("plans"));
    EXPECT_EQ(settings().planCalendarName(), QStringLiteral("Plans"));
    choose(QStringLiteral("settings.calendar.planPicker"), QStringLiteral("書き出さない"));
    EXPECT_EQ(settings().planCalendarIdentifier(), std::nullopt);
    EXPECT_EQ(settings().planCalendarName(), QString());
}

// The default option names the store's default calendar (Rounds here), and Rounds is listed a
// second time under its own name.
TEST_F(CalendarSectionTest, RecordPickerTurnsWritingOnAndOffAndKeepsTheCalendar)
{
    build();
    EXPECT_EQ(optionTexts(QStringLiteral("settings.calendar.recordPicker")),
              (QStringList{QStringLiteral("書き出さない"), QStringLiteral("既定のカレンダー（Rounds）"),
                           QStringLiteral("Plans（Work）"), QStringLiteral("Rounds（その他）")}))
        << "the default, then every calendar, the default one too";
    // Writing is off at first, so the not-writing note shows and the breaks switch is hidden.
    EXPECT_TRUE(shows(QStringLiteral("settings.calendar.notWriting")));
    EXPECT_FALSE(shows(QStringLiteral("settings.calendar.recordBreaks")));

    choose(QStringLiteral("settings.calendar.recordPicker"), QStringLiteral("Plans（Work）"));
    EXPECT_TRUE(settings().calendarEnabled());
    EXPECT_EQ(settings().calendarIdentifier(), QStringLiteral("plans"));
    EXPECT_EQ(settings().recordCalendarName(), QStringLiteral("Plans"));
    EXPECT_EQ(text(QStringLiteral("settings.calendar.writeBackNote")),
              QStringLiteral("坐った記録は「Plans」へ書きます。"));
    EXPECT_FALSE(shows(QStringLiteral("settings.calendar.notWriting")));

    // Turning writing off only clears the enabled flag; the chosen calendar survives for the next
    // turn on.
    choose(QStringLiteral("settings.calendar.recordPicker"), QStringLiteral("書き出さない"));
    EXPECT_FALSE(settings().calendarEnabled());
    EXPECT_EQ(settings().calendarIdentifier(), QStringLiteral("plans")) << "kept for later";

    // The default calendar by its own name is the choice to keep to it.
    choose(QStringLiteral("settings.calendar.recordPicker"), QStringLiteral("Rounds（その他）"));
    EXPECT_EQ(settings().calendarIdentifier(), QStringLiteral("rounds"));
    EXPECT_EQ(text(QStringLiteral("settings.calendar.writeBackNote")),
              QStringLiteral("坐った記録は「Rounds」へ書きます。"));

    // The default option stores no identifier, which is what makes it follow whatever calendar is
    // the default; the note then says so and suggests choosing again.
    choose(QStringLiteral("settings.calendar.recordPicker"), QStringLiteral("既定のカレンダー（Rounds）"));
    EXPECT_TRUE(settings().calendarEnabled());
    EXPECT_EQ(settings().calendarIdentifier(), std::nullopt);
    EXPECT_EQ(text(QStringLiteral("settings.calendar.writeBackNote")),
              QStringLiteral(
                  "坐った記録は、既定の「Rounds」へ書きます。ふだん見ている暦と違うなら、上で選び直してください。"));
}

// Writing finished rounds needs access: each turn to on asks for it (a
// prompt only while access is not held), a turn to off asks nothing.
TEST_F(CalendarSectionTest, TurningWritingOnAsksForAccess)
{
    // requestCount counts access prompts. The fake answers the first with FullAccess, and turning
    // writing off asks nothing. Putting access back to NotDetermined makes the next turn on prompt
    // again, for 2.
    rig->calendars.setAuthorization(CalendarAccess::NotDetermined);
    build();
    settings().setCalendarEnabled(true);
    EXPECT_EQ(rig->calendars.requestCount(), 1);
    EXPECT_EQ(rig->collaborators->calendarService().authorization(), CalendarAccess::FullAccess);
    settings().setCalendarEnabled(false);
    EXPECT_EQ(rig->calendars.requestCount(), 1);
    EXPECT_TRUE(shows(QStringLiteral("settings.calendar.notWriting")));
    rig->calendars.setAuthorization(CalendarAccess::NotDetermined);
    settings().setCalendarEnabled(true);
    EXPECT_EQ(rig->calendars.requestCount(), 2);

    // Without the window nothing asks.
    view.reset();
    settings().setCalendarEnabled(false);
    rig->calendars.setAuthorization(CalendarAccess::NotDetermined);
    settings().setCalendarEnabled(true);
    EXPECT_EQ(rig->calendars.requestCount(), 2);
}

TEST_F(CalendarSectionTest, BreaksAndTitlesSwitchesAndTheCaptionThatFollows)
{
    // Writing is on before build(), so the breaks switch shows; it is hidden while not writing.
    settings().setCalendarEnabled(true);
    build();
    flip(QStringLiteral("settings.calendar.recordBreaks"));
    EXPECT_TRUE(settings().recordBreaks());

    // The shown caption is compared with CalendarChoices::titleCaption(true), so the view must
    // take its wording from there.
    EXPECT_EQ(text(QStringLiteral("settings.calendar.titleCaption")), CalendarChoices::titleCaption(true));
    flip(QStringLiteral("settings.calendar.showsTitle"));
    EXPECT_FALSE(settings().calendarShowsTitle());
    EXPECT_EQ(text(QStringLiteral("settings.calendar.titleCaption")),
              QStringLiteral("「◯ 味わう」とだけ書きます。何をしていたかは残りません。"));
}

// Holidays is read-only, so no record option matches it and the picker has no selection. The
// stored id is left untouched, while the note falls back to the default calendar.
TEST_F(CalendarSectionTest, AStoredCalendarThatNoLongerTakesWritesFallsBackInTheNote)
{
    settings().setCalendarEnabled(true);
    settings().setCalendarIdentifier(QStringLiteral("holidays")); // read-only
    build();
    auto *picker = find<PickerRow>(QStringLiteral("settings.calendar.recordPicker"));
    EXPECT_EQ(picker->selection(), std::nullopt) << "no option matches";
    EXPECT_EQ(settings().calendarIdentifier(), QStringLiteral("holidays")) << "stays stored";
    EXPECT_TRUE(text(QStringLiteral("settings.calendar.writeBackNote")).contains(QStringLiteral("既定の「Rounds」")));
}

TEST_F(CalendarSectionTest, WithoutCalendarsOnlyTheFixedOptionsRemain)
{
    // An empty store leaves only the fixed options, and the default option then carries no
    // calendar name.
    auto empty = std::make_unique<FakeCalendarStore>();
    rig->calendarsOverride = empty.get();
    build();
    EXPECT_EQ(optionTexts(QStringLiteral("settings.calendar.planPicker")), QStringList{QStringLiteral("書き出さない")});
    EXPECT_EQ(optionTexts(QStringLiteral("settings.calendar.recordPicker")),
              (QStringList{QStringLiteral("書き出さない"), QStringLiteral("既定のカレンダー")}));
    EXPECT_TRUE(shows(QStringLiteral("settings.calendar.notWriting")));
    // The override points into `empty`, which dies when the test returns, so the view and the rig
    // are dropped first while it still lives.
    view.reset();
    rig.reset();
}

// The create link goes to the desktop as exactly one https URL; only its scheme and path are
// checked.
TEST_F(CalendarSectionTest, TheCreateLinkOpensTheWebCalendar)
{
    build();
    click(QStringLiteral("settings.calendar.create"));
    ASSERT_EQ(desk.openedUrls().size(), 1);
    EXPECT_EQ(desk.openedUrls().first().path(), QStringLiteral("/calendar/r/settings/createcalendar"));
    EXPECT_EQ(desk.openedUrls().first().scheme(), QStringLiteral("https"));
}
