// The shell's rules, without widgets: which page the main window shows for
// the application's state, the intro gate, the tab texts, which links the
// version news opens and when closing the last window quits. Where windows
// open is WindowPlacementTest's.
#include "app/AppDelegate.h"
#include "app/RootPage.h"
#include "app/TopTabs.h"
#include "app/VersionBanner.h"
#include "core/L.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace {

using K = RootPage::Kind;

// One row of the table: the four arguments to RootPage::of in call order, and the page kind
// expected back.
struct PageCase
{
    RootTab tab;
    bool preparing;
    bool hasMode;
    bool sweeping;
    K expected;
};

TEST(RootPageTest, EachStateHasItsPage)
{
    // Only the pomodoro tab depends on the timer flags, with preparing ranked above hasMode; the
    // tasks tab turns into the sweep page when sweeping is set.
    const PageCase cases[] = {
        {RootTab::pomodoro, false, false, false, K::modeSelection},
        {RootTab::pomodoro, false, true, false, K::running},
        // A preparation wins over the engine's mode.
        {RootTab::pomodoro, true, true, false, K::preparation},
        {RootTab::pomodoro, true, false, true, K::preparation},
        // The other tabs keep their page whatever the timer does.
        {RootTab::day, true, true, true, K::day},
        {RootTab::daily, true, true, true, K::daily},
        {RootTab::tasks, true, true, false, K::tasks},
        {RootTab::tasks, false, false, true, K::sweep},
    };
    // The failure message prints the tab's raw value followed by the three flags as bare 0 or 1
    // digits.
    for (const PageCase &c : cases)
        EXPECT_EQ(RootPage::of(c.tab, c.preparing, c.hasMode, c.sweeping), c.expected)
            << rawValue(c.tab).toStdString() << c.preparing << c.hasMode << c.sweeping;
}

TEST(RootPageTest, TheIntroductionShowsOnlyUnseenAndNeverInPictures)
{
    // The intro shows only when both flags are false; either one set hides it.
    EXPECT_TRUE(RootPage::showsIntro(false, false));
    EXPECT_FALSE(RootPage::showsIntro(true, false));
    EXPECT_FALSE(RootPage::showsIntro(false, true));
    EXPECT_FALSE(RootPage::showsIntro(true, true));
}

TEST(TabTextsTest, TitlesHintsAndTheSweepDayTip)
{
    // Forces the language for the text checks: false gives the Latin-script strings below, true
    // the Japanese one; nullopt at the end clears the override so later tests are not bound to it.
    Lang::setForTesting(false);
    EXPECT_EQ(allRootTabs(), (QList<RootTab>{RootTab::pomodoro, RootTab::day, RootTab::tasks, RootTab::daily}));
    QStringList titles;
    for (RootTab tab : allRootTabs())
        titles << L(titleKey(tab));
    EXPECT_EQ(titles, (QStringList{"Shikan", "Dorevadod", "Samu", "Gyōji"}));
    // The title key stays Japanese: it is the glossary's key.
    EXPECT_EQ(titleKey(RootTab::tasks), QStringLiteral("作務"));
    // The second flag swaps the tab's hint for the sweep-day tip, as the tasks case shows.
    EXPECT_EQ(TopTabs::helpFor(RootTab::day, false), QStringLiteral("ichijitsu · vow in the morning, reflect at dusk"));
    EXPECT_EQ(TopTabs::helpFor(RootTab::tasks, true),
              QStringLiteral("Today is Shikunichi — a day to clear your tasks."));
    Lang::setForTesting(true);
    EXPECT_EQ(TopTabs::helpFor(RootTab::pomodoro, false), QStringLiteral("しかん ・ ただ、これひとつ"));
    Lang::setForTesting(std::nullopt);
}

TEST(VersionBannerTest, OnlyWebAddressesAreOpened)
{
    struct Case
    {
        const char *url;
        bool opens;
    } cases[] = {
        {"https://example.org/download", true},
        {"http://example.org/", true},
        {"HTTPS://example.org/", true},
        {"file:///etc/passwd", false},
        {"mailto:someone@example.org", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"", false},
        {"ftp://example.org/file", false},
    };
    // Only http and https with a host are opened, the scheme matched without regard to case; a
    // bare scheme, an empty URL and every other scheme in the table are refused.
    for (const Case &c : cases)
        EXPECT_EQ(VersionBanner::opens(QUrl(QString::fromUtf8(c.url))), c.opens) << c.url;
}

TEST(AppDelegateTest, ClosingTheLastWindowQuitsOnlyWithoutATray)
{
    // The flag is whether a tray exists: with one, closing the last window leaves the app running.
    EXPECT_FALSE(AppDelegate::quitsAfterLastWindow(true));
    EXPECT_TRUE(AppDelegate::quitsAfterLastWindow(false));
}

} // namespace

#include "platform/fakes/FakeNotificationCenter.h"
#include "sources/NoticeRoute.h"
#include "sources/Notifier.h"

#include <QApplication>
#include <QUuid>

namespace {

TEST(AppDelegateTest, LaunchRoutesNoticesAndTheirTaps)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    // The QApplication is shared by every test in the process, so its quit setting is saved here
    // and put back at the end.
    const bool quitBefore = app->quitOnLastWindowClosed();
    FakeNotificationCenter center;
    Notifier notifier;
    NoticeRoute route;
    // launch links the notifier to the given center and the center's taps to the route; the checks
    // below exercise both links.
    AppDelegate::launch(center, notifier, route);
    EXPECT_EQ(notifier.center(), &center);
    // trayKnown applies the quit rule to the app's real setting, and can turn it either way.
    AppDelegate::trayKnown(*app, false);
    EXPECT_TRUE(app->quitOnLastWindowClosed());
    AppDelegate::trayKnown(*app, true);
    EXPECT_FALSE(app->quitOnLastWindowClosed());

    // A tap on a plan notice reaches the route, waiting for its handler.
    NotificationRequest request;
    request.identifier = QStringLiteral("kiv.plan.one");
    const QUuid plan = QUuid::createUuid();
    // The plan id is stored upper-case and without braces, yet the route must read it back as the
    // same QUuid.
    request.userInfo = {{QStringLiteral("planID"), plan.toString(QUuid::WithoutBraces).toUpper()},
                        {QStringLiteral("day"), QStringLiteral("2025-03-05")}};
    center.add(request);
    // tap succeeds for a notice the center holds, after which the route holds the parsed plan as
    // pending.
    ASSERT_TRUE(center.tap(request.identifier));
    ASSERT_TRUE(route.pending());
    EXPECT_EQ(route.pending()->planID, plan);
    app->setQuitOnLastWindowClosed(quitBefore);
}

} // namespace
