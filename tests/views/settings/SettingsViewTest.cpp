/*
 * Checks the settings window built by SettingsFixture: its sections stand in the order of
 * SettingsView::entries() inside a fixed frame that scrolls, every enabled control has a name and
 * a Tab stop, and each section with a header is an accessible group named by that header. The
 * Pictures test then builds SettingsView windows for each look, text scale and language, and saves
 * grabs of the whole form, each section, the offering alert and the opening window into kFolder.
 * Rig settings must be made before rig->build() or build(), because the model and page are read
 * from them.
 */
#include "views/settings/SettingsFixture.h"

#include "core/AppSettings.h"
#include "sound/AmbienceLibrary.h"
#include "support/ScopedAddresses.h"
#include "views/ink/StillPicture.h"
#include "views/ink/ThemeBinding.h"
#include "views/settings/FuseAlert.h"
#include "views/settings/SettingsSection.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

// Pictures are written under the build directory given by QUILLMERE_BUILD_DIR, so each build tree
// keeps its own set.
const QString kFolder = QStringLiteral(QUILLMERE_BUILD_DIR "/snapshots/settings");

struct SettingsViewTest : SettingsFixture
{
};

} // namespace

TEST_F(SettingsViewTest, TheSectionsStandInTheFormsOrderInAFixedFrameThatScrolls)
{
    ScopedAddresses addresses; // the feedback row shows only with an address
    build();
    // The window keeps the fixed kWidth by kHeight size even though its content is taller.
    EXPECT_EQ(view->size(), QSize(SettingsView::kWidth, SettingsView::kHeight));
    QStringList names;
    // Starting at -1 lets a first section at y 0 pass the strictly-greater check.
    int lastTop = -1;
    for (SettingsSection *section : view->sections()) {
        names << section->objectName();
        EXPECT_GT(section->y(), lastTop) << "top to bottom in order";
        lastTop = section->y();
    }
    QStringList expected;
    // The expected names come from SettingsView::entries() with the "settings." prefix, so a new
    // entry is expected without a separate list here.
    for (const SettingsView::Entry &entry : SettingsView::entries())
        expected << QStringLiteral("settings.") + entry.name;
    EXPECT_EQ(names, expected) << "every section is present";
    // The count is pinned as well. It holds with ScopedAddresses in place, which brings in the
    // feedback row, so adding or removing an entry means changing this number.
    EXPECT_EQ(names.size(), 16);
    EXPECT_EQ(view->section(QStringLiteral("calendar"))->header(), QStringLiteral("カレンダー"));
    // Longer than the frame: it scrolls rather than grows.
    auto *scroll = find<QScrollArea>(QStringLiteral("settings.scroll"));
    // The scroll area's inner widget is taller than the frame and the bar has a range above zero,
    // so the content is scrolled and not squeezed.
    EXPECT_GT(scroll->widget()->height(), SettingsView::kHeight);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
}

TEST_F(SettingsViewTest, EveryControlHasItsNameAndIsReachedByTab)
{
    // With the calendar switched on and drive as the sync place, the rows that depend on those
    // settings are built and join the controls counted below.
    rig->settings.setCalendarEnabled(true);
    rig->settings.setSyncPlace(SyncPlace::drive);
    build();
    QSet<QWidget *> controls;
    for (QWidget *w : view->findChildren<QWidget *>()) {
        // Only buttons and combo boxes count as controls; hidden or disabled ones are skipped.
        const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w);
        if (!control || !w->isVisibleTo(view.get()) || !w->isEnabled())
            continue;
        EXPECT_FALSE(w->accessibleName().isEmpty() && static_cast<QAbstractButton *>(w)->text().isEmpty())
            << w->objectName().toStdString();
        // Of a radio group only the chosen button is a Tab stop; the arrows
        // reach the others.
        auto *button = qobject_cast<QAbstractButton *>(w);
        // An unchecked radio button without Tab focus is allowed, but it must still take click
        // focus. It is left out of the Tab chain walk because it is never a Tab stop.
        if (button && !button->isChecked()
            && QAccessible::queryAccessibleInterface(w)->role() == QAccessible::RadioButton
            && !(w->focusPolicy() & Qt::TabFocus)) {
            EXPECT_TRUE(w->focusPolicy() & Qt::ClickFocus) << w->objectName().toStdString();
            continue;
        }
        EXPECT_TRUE(w->focusPolicy() & Qt::TabFocus) << w->objectName().toStdString();
        controls.insert(w);
    }
    // At least 12 stops are required, so an empty or collapsed form cannot pass the checks
    // trivially.
    EXPECT_GE(controls.size(), 12);
    // Walking the tab chain meets each of them.
    QSet<QWidget *> reached;
    QWidget *w = view.get();
    // Qt's focus chain is circular, so 400 steps from the view pass every widget in it as long as
    // there are fewer than 400 of them.
    for (int i = 0; i < 400; ++i) {
        w = w->nextInFocusChain();
        if (controls.contains(w))
            reached.insert(w);
    }
    // The sizes match only if every collected control was met somewhere in the walk.
    EXPECT_EQ(reached.size(), controls.size());
}

// A reader names the section the keyboard enters by the group around the
// control: every section with a header is a group named by it, and each
// Tab stop inside it lies within that group; sections without a header
// are no named group.
TEST_F(SettingsViewTest, TabIntoASectionMeetsTheGroupNamedByItsHeader)
{
    build();
    // The window is activated so that setFocus and the Tab key clicks below act on a focused
    // window.
    view->activateWindow();
    QSet<QString> unnamed;
    for (SettingsSection *section : view->sections()) {
        QAccessibleInterface *group = QAccessible::queryAccessibleInterface(section);
        SCOPED_TRACE(section->objectName().toStdString());
        // A headerless section must not claim the Grouping role, because a group without a name
        // would be read out as empty.
        if (section->header().isEmpty()) {
            EXPECT_NE(group->role(), QAccessible::Grouping);
            unnamed << section->objectName();
            continue;
        }
        EXPECT_EQ(group->role(), QAccessible::Grouping);
        EXPECT_EQ(group->text(QAccessible::Name), section->header());
    }
    // (The feedback row shows only with an address to write to.)
    EXPECT_EQ(unnamed, QSet<QString>({QStringLiteral("settings.offering"), QStringLiteral("settings.version")}));

    // With real Tab keys: the outermost group around each stop.
    auto outermostGroup = [&](QWidget *w) {
        // Walks accessibility parents from the widget up to the view, overwriting the name at each
        // Grouping. The last one kept is therefore the outermost group below the view.
        QString name;
        for (QAccessibleInterface *up = QAccessible::queryAccessibleInterface(w); up; up = up->parent()) {
            // Stopping at the view keeps any groups above the settings window out of the answer.
            if (up->object() == view.get())
                break;
            if (up->role() == QAccessible::Grouping)
                name = up->text(QAccessible::Name);
        }
        return name;
    };
    QSet<QString> entered;
    // Tabbing starts from whatever already has focus in the view, or from the view itself when
    // nothing does.
    QWidget *first = view->focusWidget() ? view->focusWidget() : view.get();
    first->setFocus(Qt::TabFocusReason);
    // Each of the 120 steps finds the nearest SettingsSection above the focused widget, then
    // presses Tab on that widget to move on.
    for (int i = 0; i < 120; ++i) {
        QWidget *at = QApplication::focusWidget();
        ASSERT_NE(at, nullptr);
        const auto *section = [&]() -> SettingsSection * {
            for (QWidget *up = at; up; up = up->parentWidget())
                if (auto *s = qobject_cast<SettingsSection *>(up))
                    return s;
            return nullptr;
        }();
        // Stops in headerless sections, or outside any section, are passed over without a check.
        if (section && !section->header().isEmpty()) {
            EXPECT_EQ(outermostGroup(at), section->header()) << at->objectName().toStdString();
            entered << section->header();
        }
        QTest::keyClick(at, Qt::Key_Tab);
    }
    // At minimum these three headers must have been entered by Tab.
    for (const QString &header : {QStringLiteral("見た目"), QStringLiteral("音"), QStringLiteral("カレンダー")})
        EXPECT_TRUE(entered.contains(header)) << header.toStdString();
}

// Still pictures of each section and of the window, in Japanese and
// English, light and dark, at text scale 1.0 and 1.6, written to
// <build>/snapshots/settings for looking at.
TEST_F(SettingsViewTest, Pictures)
{
    // Connects the Google account and adds a writable calendar, so the calendar section has an
    // account and a plan calendar to show.
    ModelRigs::Rig::connectGoogle();
    CalendarInfo plans;
    plans.id = QStringLiteral("plans");
    plans.title = QStringLiteral("Ondrevel_予定");
    plans.accountTitle = QStringLiteral("me@example.org");
    plans.writable = true;
    rig->calendars.addCalendar(plans);
    rig->settings.setSyncPlace(SyncPlace::drive);
    // A fixed last-sync time makes the sync line read the same on every run.
    rig->settings.setLastSyncedAt(QDateTime(QDate(2025, 3, 4), QTime(21, 40)));
    rig->settings.setCalendarEnabled(true);
    rig->settings.setPlanCalendarIdentifier(QStringLiteral("plans"));
    // The rows that come with a setting are shown: the hours of the day
    // prompts and the user's sounds of the custom scene, one of them chosen.
    rig->settings.setDayPrompts(true);
    rig->settings.setAmbienceScene(QStringLiteral("custom"));
    // Two files with the "RIFF" bytes are added to the library, one with a non-Latin name and one
    // with a long name, so the custom scene's list has rows in both scripts.
    for (const QString &name : {QStringLiteral("般若心経.wav"), QStringLiteral("morning rain in the garden.flac")}) {
        const QString path = rig->dirs.root() + QLatin1Char('/') + name;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("RIFF");
        file.close();
        ASSERT_TRUE(AmbienceLibrary::add(path));
    }
    rig->settings.setCustomSoundName(QStringLiteral("般若心経"));
    // The model is built only here, after every setting above has been made.
    model = &rig->build();

    using A = Kiv::Appearance;
    // Two looks by two scales by two languages gives 8 settings. Each one is applied for its loop
    // body by the StillPicture::Applied guard.
    for (A appearance : {A::light, A::dark})
        for (double scale : {1.0, 1.6})
            for (bool japanese : {true, false}) {
                const StillPicture::Setting setting{appearance, scale, japanese, 1.0};
                StillPicture::Applied applied(setting);
                for (CalendarAccess access :
                     {CalendarAccess::FullAccess, CalendarAccess::NotDetermined, CalendarAccess::Denied}) {
                    // The authorization must be refreshed in the calendar service as well, or the
                    // view would still see the previous state.
                    rig->calendars.setAuthorization(access);
                    rig->collaborators->calendarService().refreshAuthorization();
                    ViewContext context;
                    context.desktop = &desk;
                    context.snapshot = true;
                    SettingsView still(model->settingsPage(), context);
                    ThemeBinding::applyTo(&still);
                    still.adjustSize();
                    still.show();
                    QCoreApplication::processEvents();
                    // The window is sized to the content's height for kWidth, falling back to the
                    // size hint when heightForWidth returns 0 or less.
                    still.resize(SettingsView::kWidth, still.heightForWidth(SettingsView::kWidth) > 0
                                                           ? still.heightForWidth(SettingsView::kWidth)
                                                           : still.sizeHint().height());
                    QCoreApplication::processEvents();
                    // Only full access gets the whole form. The other two states only picture the
                    // calendar section, as the skip below does.
                    if (access == CalendarAccess::FullAccess) {
                        ASSERT_TRUE(StillPicture::save(StillPicture::grab(&still, setting.devicePixelRatio), kFolder,
                                                       QStringLiteral("form-") + setting.tag()));
                    }
                    for (SettingsSection *section : still.sections()) {
                        // Takes the part after the first dot: "settings.calendar" becomes
                        // "calendar".
                        const QString name = section->objectName().section(QLatin1Char('.'), 1);
                        if (name != QStringLiteral("calendar") && access != CalendarAccess::FullAccess)
                            continue;
                        // Under Denied the calendar picture is named "calendar-refused-" plus the
                        // tag, and under NotDetermined "calendar-notyet-" plus the tag. Under full
                        // access there is no suffix.
                        const QString suffix =
                            name == QStringLiteral("calendar") && access != CalendarAccess::FullAccess
                                ? (access == CalendarAccess::Denied ? QStringLiteral("-refused")
                                                                    : QStringLiteral("-notyet"))
                                : QString();
                        const QImage image = StillPicture::grab(section, setting.devicePixelRatio);
                        // A height over 40 pixels rules out a section grabbed while still
                        // collapsed.
                        EXPECT_GT(image.height(), 40);
                        ASSERT_TRUE(
                            StillPicture::save(image, kFolder, name + suffix + QLatin1Char('-') + setting.tag()));
                    }
                }
                // The offering alert.
                {
                    FuseAlert alert;
                    ThemeBinding::applyTo(&alert);
                    alert.show();
                    QCoreApplication::processEvents();
                    ASSERT_TRUE(StillPicture::save(StillPicture::grab(&alert, setting.devicePixelRatio), kFolder,
                                                   QStringLiteral("offering-alert-") + setting.tag()));
                }
                // The window as it opens.
                rig->calendars.setAuthorization(CalendarAccess::FullAccess);
                rig->collaborators->calendarService().refreshAuthorization();
                ViewContext context;
                context.desktop = &desk;
                SettingsView window(model->settingsPage(), context);
                ThemeBinding::applyTo(&window);
                window.show();
                QCoreApplication::processEvents();
                ASSERT_TRUE(StillPicture::save(StillPicture::grab(&window, 1.0), kFolder,
                                               QStringLiteral("window-") + setting.tag()));
            }
}
