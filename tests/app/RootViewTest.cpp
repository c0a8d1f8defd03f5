// The main window's root view over a headless model: the intro gate, the
// page for each state, the tabs by pointer and keyboard with their mark,
// the gloss under them, the pin and the window's level, the footer's
// buttons, the notice and the version news, and the rebuild on a new text
// scale.
#include "app/CommandActions.h"
#include "app/FooterBar.h"
#include "app/NoticePill.h"
#include "app/PinButton.h"
#include "app/QuillmereApp.h"
#include "app/RootPage.h"
#include "app/RootView.h"
#include "app/RootWorkspace.h"
#include "views/reading/GlossaryView.h"
#include "views/ink/SheetDialog.h"
#include "app/TabMeaning.h"
#include "app/TopTabs.h"
#include "app/TrayController.h"
#include "app/PaperWindow.h"
#include "app/WindowPlacement.h"
#include "platform/desktop/PlacementWay.h"
#include "core/AppSettings.h"
#include "core/PomodoroEngine.h"
#include "model/ModelRig.h"
#include "platform/desktop/X11KeepAbove.h"
#include "platform/fakes/FakeDesktop.h"
#include "platform/fakes/FakeXWindowStates.h"
#include "stores/SessionStore.h"
#include "support/FakeHttpServer.h"
#include "views/ManualMotion.h"
#include "views/ViewTest.h"
#include "views/ink/Crossfade.h"
#include "views/ink/InkButton.h"
#include "views/ink/Reveal.h"
#include "views/ink/TextBlock.h"
#include "views/reading/IntroView.h"
#include "model/RunModel.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QTimer>
#include <QMenu>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <memory>
#include <utility>

namespace {

using ModelRigs::at;

struct RootViewTest : ViewTest
{
    std::unique_ptr<ModelRigs::Rig> rig = std::make_unique<ModelRigs::Rig>();
    FakeDesktop desk;
    // The window manager of an X11 desktop, as the pin asks it.
    FakeXWindowStates *xStates = new FakeXWindowStates;
    X11KeepAbove keepAbove{std::unique_ptr<XWindowStates>(xStates)};
    AppModel *model = nullptr;
    std::unique_ptr<RootView> view;
    QStringList opened; // windows asked for, in order; "settings" for the settings

    void TearDown() override
    {
        view.reset();
        rig.reset();
        ViewTest::TearDown();
    }

    RootView &build(bool seenIntro = true, bool snapshot = false)
    {
        if (!model) {
            rig->settings.setHasSeenIntro(seenIntro);
            model = &rig->build();
        }
        ViewContext context;
        context.settings = &rig->collaborators->settings();
        context.desktop = &desk;
        context.snapshot = snapshot;
        WindowActions actions;
        actions.openWindow = [this](const QString &id) { opened << id; };
        actions.openSettings = [this] { opened << QStringLiteral("settings"); };
        actions.keepAbove = &keepAbove;
        view = std::make_unique<RootView>(*model, context, actions);
        view->resize(RootView::kIdealSize);
        view->show();
        settle();
        return *view;
    }
    // The whole program's windows over the rig's model, past the introduction.
    std::unique_ptr<QuillmereApp> makeApp()
    {
        rig->settings.setHasSeenIntro(true);
        model = &rig->build();
        ViewContext context;
        context.settings = &rig->collaborators->settings();
        context.desktop = &desk;
        return std::make_unique<QuillmereApp>(*model, context, &keepAbove);
    }
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    template<class T = QWidget>
    T *find(const QString &name) const
    {
        return view->findChild<T *>(name);
    }
    bool shows(const QString &name) const
    {
        QWidget *w = find(name);
        return w && w->isVisibleTo(view.get());
    }
    void click(const QString &name)
    {
        settle();
        auto *button = find<QAbstractButton>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        ASSERT_TRUE(button->isVisibleTo(view.get())) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        settle();
    }
    // The object name of the page on show.
    QString page() const
    {
        // The page shown, named by its place (the real screens carry names of their own).
        return view->workspace() && view->workspace()->page() ? RootPage::objectName(view->workspace()->pageKind())
                                                              : QString();
    }
};

TEST_F(RootViewTest, TheIntroductionStandsAloneUntilItIsSeen)
{
    build(false);
    ASSERT_NE(view->intro(), nullptr);
    EXPECT_EQ(view->workspace(), nullptr);
    EXPECT_EQ(find(QStringLiteral("root.tabs")), nullptr);

    // Skipping it stores the flag and brings the working interface.
    click(QStringLiteral("intro.skip"));
    EXPECT_TRUE(rig->settings.hasSeenIntro());
    EXPECT_EQ(view->intro(), nullptr);
    ASSERT_NE(view->workspace(), nullptr);
    EXPECT_TRUE(shows(QStringLiteral("root.tabs")));

    // The settings' "once more" brings it back at once.
    rig->settings.setHasSeenIntro(false);
    settle();
    EXPECT_NE(view->intro(), nullptr);
    EXPECT_EQ(view->workspace(), nullptr);
}

TEST_F(RootViewTest, StillPicturesShowTheWorkingInterfaceAndAskNoFeed)
{
    FakeHttpServer server;
    server.answer("GET", QStringLiteral("/latest.json"), 200, R"({"version":"9.0","url":"https://example.org"})");
    rig->updateFeed.updateHost = server.url();
    build(false, true);
    EXPECT_EQ(view->intro(), nullptr);
    ASSERT_NE(view->workspace(), nullptr);
    QTest::qWait(50);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(model->newVersion());
}

TEST_F(RootViewTest, TheWorkingInterfaceAsksTheFeedOnceAndShowsTheNews)
{
    FakeHttpServer server;
    server.answer("GET", QStringLiteral("/latest.json"), 200,
                  R"({"version":"9.0","url":"https://example.org/get","note":"Softer bells"})");
    rig->updateFeed.updateHost = server.url();
    build();
    ASSERT_TRUE(spinUntil([&] { return model->newVersion().has_value(); }));
    settle();
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(shows(QStringLiteral("root.version")));
    EXPECT_EQ(find<TextBlock>(QStringLiteral("root.version.title"))->text(), L("新しい版があります（{0}）", "9.0"));
    EXPECT_EQ(find<TextBlock>(QStringLiteral("root.version.note"))->text(), QStringLiteral("Softer bells"));

    click(QStringLiteral("root.version.get"));
    EXPECT_EQ(desk.openedUrls(), (QList<QUrl>{QUrl(QStringLiteral("https://example.org/get"))}));
    click(QStringLiteral("root.version.close"));
    EXPECT_FALSE(model->newVersion());
    EXPECT_FALSE(shows(QStringLiteral("root.version")));
}

TEST_F(RootViewTest, NewsWithAnAddressOtherThanTheWebOffersNoLink)
{
    build();
    model->setNewVersion(
        NewVersion::Found{QStringLiteral("2.0"), QUrl(QStringLiteral("file:///etc/passwd")), std::nullopt});
    settle();
    EXPECT_TRUE(shows(QStringLiteral("root.version")));
    EXPECT_FALSE(shows(QStringLiteral("root.version.get")));
    EXPECT_FALSE(shows(QStringLiteral("root.version.note")));
    EXPECT_TRUE(desk.openedUrls().isEmpty());
}

TEST_F(RootViewTest, EachStateShowsItsPage)
{
    build();
    EXPECT_EQ(page(), QStringLiteral("page.modeSelection"));

    // A preparation on the timer tab, then the running round.
    rig->settings.setPrepares(true);
    model->run().begin(Mode::quick);
    settle();
    ASSERT_TRUE(model->run().preparing());
    EXPECT_EQ(page(), QStringLiteral("page.preparation"));
    // Another tab keeps its page while the preparation goes on.
    click(TopTabs::labelName(RootTab::day));
    EXPECT_EQ(page(), QStringLiteral("page.day"));
    click(TopTabs::labelName(RootTab::pomodoro));
    EXPECT_EQ(page(), QStringLiteral("page.preparation"));
    model->run().skipPreparation();
    settle();
    ASSERT_TRUE(rig->engine().mode());
    EXPECT_EQ(page(), QStringLiteral("page.timer"));

    click(TopTabs::labelName(RootTab::tasks));
    EXPECT_EQ(page(), QStringLiteral("page.tasks"));
    model->sweep().setSweeping(Sweeping{Sweeping::Step::opening(), {}});
    settle();
    EXPECT_EQ(page(), QStringLiteral("page.sweep"));
    click(TopTabs::labelName(RootTab::daily));
    EXPECT_EQ(page(), QStringLiteral("page.daily"));
}

TEST_F(RootViewTest, TabsFollowThePointerAndTheKeyboard)
{
    build();
    auto *tabs = find<TopTabs>(QStringLiteral("root.tabs"));
    ASSERT_NE(tabs, nullptr);
    click(TopTabs::labelName(RootTab::day));
    EXPECT_EQ(model->tab(), RootTab::day);
    EXPECT_EQ(tabs->selection(), RootTab::day);
    // Clicking the selected tab changes nothing.
    QWidget *before = view->workspace()->page();
    click(TopTabs::labelName(RootTab::day));
    EXPECT_EQ(model->tab(), RootTab::day);
    EXPECT_EQ(view->workspace()->page(), before);

    // Tab moves to the next tab label, Space chooses it.
    auto *day = find<QAbstractButton>(TopTabs::labelName(RootTab::day));
    view->activateWindow();
    day->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), find(TopTabs::labelName(RootTab::tasks)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    settle();
    EXPECT_EQ(model->tab(), RootTab::tasks);
    EXPECT_EQ(page(), QStringLiteral("page.tasks"));

    // A change of the model's tab from elsewhere (a menu) moves the row.
    model->setTab(RootTab::daily);
    settle();
    EXPECT_EQ(tabs->selection(), RootTab::daily);
}

TEST_F(RootViewTest, TheTaskTabIsMarkedOnAnUnsweptSweepDay)
{
    rig->clock.setNow(at(9, 9)); // the 9th: a sweep day
    rig->settings.setHasSeenIntro(true);
    model = &rig->build();
    rig->addTask(QStringLiteral("Mend the gate"));
    build();
    auto *tabs = find<TopTabs>(QStringLiteral("root.tabs"));
    ASSERT_TRUE(model->sweep().needsSweep());
    EXPECT_EQ(tabs->marked(), std::optional(RootTab::tasks));
    EXPECT_EQ(find(TopTabs::labelName(RootTab::tasks))->toolTip(), L("今日は四九日（しくにち）。作務を払う日です。"));
    EXPECT_EQ(find(TopTabs::labelName(RootTab::day))->toolTip(), L(hintKey(RootTab::day)));

    // The task list's invitation begins the sweep, whose page takes the tab's place.
    click(TopTabs::labelName(RootTab::tasks));
    click(QStringLiteral("tasks.sweepInvitation"));
    EXPECT_TRUE(model->sweep().sweeping().has_value());
    EXPECT_EQ(page(), RootPage::objectName(RootPage::Kind::sweep));
}

TEST_F(RootViewTest, TheGlossFoldsOpenClosesOnANewTabAndLeadsToTheGlossary)
{
    build();
    auto *meaning = find<TabMeaning>(QStringLiteral("root.meaning"));
    ASSERT_NE(meaning, nullptr);
    EXPECT_EQ(find(QStringLiteral("root.meaning.hint"))->accessibleName(), L("{0}の意味", L("只管")));
    EXPECT_FALSE(shows(QStringLiteral("root.meaning.fold")));
    click(QStringLiteral("root.meaning.hint"));
    EXPECT_TRUE(shows(QStringLiteral("root.meaning.fold")));
    EXPECT_EQ(find<TextBlock>(QStringLiteral("root.meaning.text"))->text(),
              *TabMeaning::meaning(RootTab::pomodoro, false));

    click(TopTabs::labelName(RootTab::day));
    EXPECT_FALSE(meaning->isOpen());
    EXPECT_FALSE(shows(QStringLiteral("root.meaning.fold")));

    click(QStringLiteral("root.meaning.hint"));
    click(QStringLiteral("root.meaning.more"));
    EXPECT_FALSE(meaning->isOpen());
    // The glossary's own window, as from the footer; no sheet over the page.
    EXPECT_EQ(opened, QStringList{QStringLiteral("glossary")});
    EXPECT_TRUE(view->findChildren<QDialog *>().isEmpty());
}

// The pin keeps the window above the others by asking the window manager
// on the live window: the same native window throughout (a new one would
// blink black and lose the focus and the caret), the focus where it was.
TEST_F(RootViewTest, ThePinFlipsThePreferenceAndTheWindowsLevel)
{
    build();
    const WId native = view->winId();
    auto *pin = find<PinButton>(QStringLiteral("root.pin"));
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->accessibleName(), L("手前に留める"));
    EXPECT_EQ(pin->toolTip(), L("常に最前面に表示"));
    EXPECT_EQ(pin->tilt(), 30);

    // A press in the square's corner, outside the disc, does nothing.
    QTest::mouseClick(pin, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_FALSE(rig->settings.alwaysOnTop());

    click(QStringLiteral("root.pin"));
    EXPECT_TRUE(rig->settings.alwaysOnTop());
    EXPECT_EQ(xStates->requests(), (QList<FakeXWindowStates::Request>{{quint32(native), true, true}}));
    EXPECT_EQ(view->winId(), native);
    EXPECT_FALSE(view->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(pin->accessibleName(), L("手前に留めるのをやめる"));
    EXPECT_EQ(pin->toolTip(), L("最前面の固定を外す"));
    EXPECT_EQ(pin->tilt(), 0);

    // The menu command's way: the preference alone. The focus stays.
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    rig->settings.setAlwaysOnTop(false);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), focus);
    EXPECT_FALSE(xStates->isAbove(quint32(native)));
    EXPECT_EQ(xStates->requests().size(), 2);
    EXPECT_EQ(view->winId(), native);
    EXPECT_FALSE(pin->isPinned());

    // With motion, the pin leans over 0.15 s while its old colours fade
    // into the new ones, and then nothing moves.
    ManualMotion motion;
    rig->settings.setAlwaysOnTop(true);
    EXPECT_TRUE(pin->crossfade()->isRunning());
    ManualMotion::advance(64);
    EXPECT_GT(pin->tilt(), 0);
    EXPECT_LT(pin->tilt(), 30);
    EXPECT_TRUE(ManualMotion::lastsFor(150 - 64));
    EXPECT_EQ(pin->tilt(), 0);
    EXPECT_FALSE(pin->crossfade()->isRunning());
}

// The gloss's fold opens and closes over 0.18 s, growing from nothing and
// pushing the page down; a new tab dissolves the old gloss into the new
// one and closes the fold over 0.2 s; the tab row's colours move over
// 0.22 s. Each motion then stops, and nothing moves after it.
TEST_F(RootViewTest, TheGlossAndTheTabsMoveForTheirTimeAndThenStop)
{
    build();
    // The keyboard away from the round's title field first (its underline
    // fades as it loses it).
    find(QStringLiteral("root.meaning.hint"))->setFocus();
    settle();
    ManualMotion motion;
    auto *meaning = find<TabMeaning>(QStringLiteral("root.meaning"));
    Reveal *fold = meaning->foldBox();
    const int closedBottom = meaning->geometry().bottom();

    click(QStringLiteral("root.meaning.hint"));
    ManualMotion::advance(90);
    settle();
    const int natural = fold->naturalHeight(fold->width());
    EXPECT_GT(fold->height(), 0);
    EXPECT_LT(fold->height(), natural);
    EXPECT_GT(fold->opacity(), 0);
    EXPECT_LT(fold->opacity(), 1);
    EXPECT_TRUE(ManualMotion::lastsFor(180 - 90));
    settle();
    EXPECT_EQ(fold->height(), natural);
    EXPECT_GT(meaning->geometry().bottom(), closedBottom) << "the page below moved down";

    click(QStringLiteral("root.meaning.hint"));
    EXPECT_TRUE(ManualMotion::lastsFor(180)) << "closing";
    settle();
    EXPECT_FALSE(shows(QStringLiteral("root.meaning.fold")));

    click(QStringLiteral("root.meaning.hint"));
    ManualMotion::advance(500);
    click(TopTabs::labelName(RootTab::day));
    EXPECT_TRUE(meaning->crossfade()->isRunning()) << "the old gloss over the new";
    EXPECT_TRUE(fold->isMoving());
    ManualMotion::advance(200 - 16);
    EXPECT_TRUE(meaning->crossfade()->isRunning());
    EXPECT_TRUE(fold->isMoving());
    ManualMotion::advance(32);
    EXPECT_FALSE(meaning->crossfade()->isRunning());
    EXPECT_FALSE(fold->isMoving());
    EXPECT_TRUE(ManualMotion::lastsFor(220 - 216)) << "the tab row's colours";
    settle();
    EXPECT_FALSE(shows(QStringLiteral("root.meaning.fold")));
}

// The line of today's mind fades out over 0.25 s when a run is set up on
// the timer tab, and back in on another tab.
TEST_F(RootViewTest, TodaysMindFadesOutAndInOverAQuarterOfASecond)
{
    build();
    auto *footer = find<FooterBar>(QStringLiteral("root.footer"));
    ManualMotion motion;
    rig->collaborators->engine().begin(Mode::quick);
    settle();
    ManualMotion::advance(125);
    EXPECT_GT(footer->sanshinOpacity(), 0);
    EXPECT_LT(footer->sanshinOpacity(), 1);
    EXPECT_TRUE(shows(QStringLiteral("footer.sanshin"))) << "still there while it fades";
    ManualMotion::advance(125 + 16);
    settle();
    EXPECT_FALSE(shows(QStringLiteral("footer.sanshin")));
    ManualMotion::advance(2000); // whatever else the run set going

    click(TopTabs::labelName(RootTab::day));
    EXPECT_TRUE(shows(QStringLiteral("footer.sanshin")));
    EXPECT_LT(footer->sanshinOpacity(), 0.2);
    ManualMotion::advance(250 - 32);
    EXPECT_LT(footer->sanshinOpacity(), 1);
    ManualMotion::advance(48);
    EXPECT_EQ(footer->sanshinOpacity(), 1);
}

TEST_F(RootViewTest, APinnedWindowFloatsFromTheStart)
{
    // Marked before the window is first mapped, so that the window manager
    // maps it above the others.
    rig->settings.setAlwaysOnTop(true);
    build();
    settle();
    EXPECT_EQ(xStates->requests(), (QList<FakeXWindowStates::Request>{{quint32(view->winId()), true, false}}));
}

// Where the desktop gives no way (most Wayland compositors), the pin and
// the menu command are unavailable and say why; the preference is left as
// it is, and the window is not touched.
TEST_F(RootViewTest, WithoutAWayThePinIsUnavailableAndSaysWhy)
{
    KeepAbove none;
    for (const bool japanese : {true, false}) {
        SCOPED_TRACE(japanese);
        Lang::setForTesting(japanese);
        rig = std::make_unique<ModelRigs::Rig>();
        model = nullptr;
        rig->settings.setAlwaysOnTop(true);
        rig->settings.setHasSeenIntro(true);
        model = &rig->build();
        ViewContext context;
        context.settings = &rig->collaborators->settings();
        context.desktop = &desk;
        QuillmereApp app(*model, context, &none);
        app.openWindow(QStringLiteral("timer"));
        settle();
        const QString why = japanese ? QStringLiteral("このデスクトップでは、窓を最前面に留めておけません")
                                     : QStringLiteral("This desktop does not let a window stay on top");
        auto *pin = app.mainWindow()->findChild<PinButton *>(QStringLiteral("root.pin"));
        ASSERT_NE(pin, nullptr);
        EXPECT_FALSE(pin->isEnabled());
        EXPECT_EQ(pin->toolTip(), why);
        // It shows, and says, what the window is: not kept on top, though
        // the wish is kept for a desktop that can.
        EXPECT_FALSE(pin->isPinned());
        EXPECT_EQ(pin->tilt(), 30);
        EXPECT_EQ(pin->accessibleName(),
                  japanese ? QStringLiteral("手前に留める") : QStringLiteral("Pin to the front"));
        EXPECT_EQ(pin->accessibleDescription(), why);
        QAction *command = app.commands()->action(QStringLiteral("commands.alwaysOnTop"));
        ASSERT_NE(command, nullptr);
        EXPECT_FALSE(command->isEnabled());
        EXPECT_EQ(command->toolTip(), why);
        EXPECT_EQ(command->text(), L(QStringLiteral("常に最前面に表示")));

        QTest::mouseClick(pin, Qt::LeftButton, {}, pin->rect().center());
        QTest::keyClick(app.mainWindow(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
        command->trigger();
        settle();
        EXPECT_TRUE(rig->settings.alwaysOnTop());
        EXPECT_TRUE(xStates->requests().isEmpty());
    }
}

TEST_F(RootViewTest, TheFootersButtonsAndTodaysMind)
{
    build();
    EXPECT_TRUE(shows(QStringLiteral("footer.sanshin")));
    struct Button
    {
        const char *name;
        QString label;
        QString opens;
    } buttons[] = {
        {"footer.glossary", L("言葉のしおり"), QStringLiteral("glossary")},
        {"footer.history", L("記録"), QStringLiteral("history")},
        {"footer.settings", L("設定"), QStringLiteral("settings")},
    };
    for (const Button &b : buttons) {
        opened.clear();
        const QString name = QString::fromUtf8(b.name);
        EXPECT_EQ(find(name)->accessibleName(), b.label);
        EXPECT_EQ(find(name)->toolTip(), b.label);
        click(name);
        EXPECT_EQ(opened, QStringList{b.opens}) << b.name;
    }

    // The how-to sheet: once, however often asked; its calendar hint closes
    // it and opens the settings.
    EXPECT_EQ(find(QStringLiteral("footer.howTo"))->accessibleName(), L("使い方"));
    click(QStringLiteral("footer.howTo"));
    FooterBar *footer = view->workspace()->footer();
    SheetDialog *sheet = footer->howToSheet();
    ASSERT_NE(sheet, nullptr);
    click(QStringLiteral("footer.howTo"));
    EXPECT_EQ(footer->howToSheet(), sheet);
    opened.clear();
    footer->closeHowTo();
    settle();
    EXPECT_EQ(footer->howToSheet(), nullptr);

    // The line of today's mind hides on the timer tab while a run is set up.
    rig->collaborators->engine().begin(Mode::quick);
    settle();
    EXPECT_FALSE(shows(QStringLiteral("footer.sanshin")));
    click(TopTabs::labelName(RootTab::day));
    EXPECT_TRUE(shows(QStringLiteral("footer.sanshin")));
}

TEST_F(RootViewTest, TheNoticeShowsAndClearsItself)
{
    build();
    EXPECT_FALSE(shows(QStringLiteral("root.notice")));
    model->showNotice(QStringLiteral("Saved."));
    settle();
    ASSERT_TRUE(shows(QStringLiteral("root.notice")));
    QWidget *pill = find(QStringLiteral("root.notice"));
    EXPECT_EQ(pill->accessibleName(), QStringLiteral("Saved."));
    // It floats near the bottom of the window (above the controls it would
    // cover there) and lets clicks through.
    EXPECT_LE(pill->geometry().bottom() + 1, view->height() - 44);
    EXPECT_GE(pill->geometry().bottom() + 1, view->height() / 2);
    EXPECT_TRUE(pill->testAttribute(Qt::WA_TransparentForMouseEvents));
    rig->clock.advance(AppModel::kNoticeMs + 10);
    settle();
    EXPECT_FALSE(shows(QStringLiteral("root.notice")));
}

// At every text size and in the least window, with today's mind taking
// two lines in the footer at the larger sizes, the notice stands clear
// above the footer: no word of the footer's line lies under the pill.
TEST_F(RootViewTest, TheNoticeStandsClearOfTheFooterHoweverTallItGrows)
{
    bool sawTwoLines = false;
    for (const double scale : {1.0, 1.15, 1.3, 1.5, 1.6})
        for (const QSize size : {RootView::kIdealSize, RootView::kMinimumSize}) {
            SCOPED_TRACE(std::to_string(scale) + " at " + std::to_string(size.width()) + "x"
                         + std::to_string(size.height()));
            Kiv::setScale(scale);
            rig->settings.setTextScale(scale);
            build();
            view->resize(size);
            click(TopTabs::labelName(RootTab::day));
            model->showNotice(QStringLiteral("Could not save the day's notes. They are kept until they are saved."));
            settle();
            ASSERT_TRUE(shows(QStringLiteral("root.notice")));
            auto *line = find<TextBlock>(QStringLiteral("footer.sanshinText"));
            ASSERT_NE(line, nullptr);
            ASSERT_TRUE(line->isVisibleTo(view.get()));
            sawTwoLines = sawTwoLines || line->linesAt(line->width()).size() > 1;
            const QRect pill = find(QStringLiteral("root.notice"))->geometry();
            const QRect footer = view->workspace()->footer()->geometry();
            EXPECT_LE(pill.bottom() + 1, footer.top() - NoticePill::kAboveFooter);
            EXPECT_FALSE(pill.intersects(QRect(line->mapTo(view->workspace(), QPoint(0, 0)), line->size())));
            EXPECT_LE(pill.bottom() + 1, view->height() - NoticePill::kFromBottom);
        }
    EXPECT_TRUE(sawTwoLines) << "the footer's line took two lines at some size";
    rig->settings.setTextScale(1.0);
}

// A history that did not read at start: its line waits behind the
// introduction, shows once the working interface comes, outlasts passing
// notices, and goes only with its cross.
TEST_F(RootViewTest, AFileKeptAsideIsToldAfterTheIntroductionUntilDismissed)
{
    QTemporaryDir other;
    {
        QFile broken(other.path() + QStringLiteral("/sessions.json"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("[{\"id\": ");
    }
    SessionStore history(other.path());
    rig->sessionsOverride = &history;
    build(false);
    ASSERT_NE(view->intro(), nullptr);
    EXPECT_FALSE(shows(QStringLiteral("root.notice")));
    rig->clock.advance(60 * 1000); // however long the introduction is read

    click(QStringLiteral("intro.skip"));
    ASSERT_TRUE(shows(QStringLiteral("root.notice")));
    auto *pill = find<NoticePill>(QStringLiteral("root.notice"));
    EXPECT_TRUE(pill->text().startsWith(QStringLiteral("sessions.json を読めませんでした。")))
        << pill->text().toStdString();
    EXPECT_FALSE(pill->testAttribute(Qt::WA_TransparentForMouseEvents));
    auto *close = find<QAbstractButton>(QStringLiteral("root.notice.close"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->accessibleName(), QStringLiteral("この知らせを閉じる"));
    EXPECT_NE(close->focusPolicy() & Qt::TabFocus, 0) << "reachable by keyboard";
    // The whole pill is inside the window, above its bottom.
    EXPECT_TRUE(view->rect().contains(pill->geometry()));

    rig->clock.advance(AppModel::kNoticeMs * 3);
    settle();
    EXPECT_TRUE(shows(QStringLiteral("root.notice"))) << "time does not clear it";
    model->showNotice(QStringLiteral("Saved."));
    settle();
    EXPECT_EQ(pill->text(), QStringLiteral("Saved."));
    EXPECT_FALSE(shows(QStringLiteral("root.notice.close")));
    rig->clock.advance(AppModel::kNoticeMs + 10);
    settle();
    EXPECT_TRUE(pill->text().startsWith(QStringLiteral("sessions.json"))) << "back after the passing notice";

    click(QStringLiteral("root.notice.close"));
    EXPECT_FALSE(shows(QStringLiteral("root.notice")));
    EXPECT_TRUE(model->keptAside().isEmpty());
    // The model holds on to the history: it goes first.
    view.reset();
    rig.reset();
}

TEST_F(RootViewTest, ANewTextScaleRebuildsTheWorkingInterface)
{
    build();
    click(TopTabs::labelName(RootTab::day));
    click(QStringLiteral("root.meaning.hint"));
    QPointer<RootWorkspace> old = view->workspace();
    const int oldTabsHeight = find(QStringLiteral("root.tabs"))->sizeHint().height();
    rig->settings.setTextScale(1.6);
    settle();
    EXPECT_TRUE(old.isNull());
    ASSERT_NE(view->workspace(), nullptr);
    // The model's state stays; the view's own state starts afresh.
    EXPECT_EQ(page(), QStringLiteral("page.day"));
    EXPECT_FALSE(find<TabMeaning>(QStringLiteral("root.meaning"))->isOpen());
    EXPECT_GT(find(QStringLiteral("root.tabs"))->sizeHint().height(), oldTabsHeight);
    rig->settings.setTextScale(1.0);
}

// At the largest text scale the window still opens at its usual width: no
// page asks for more (a long line is cut short instead).
TEST_F(RootViewTest, AtTheLargestTextScaleNoPageWidensTheWindow)
{
    Kiv::setScale(1.6);
    rig->settings.setTextScale(1.6);
    build();
    for (RootTab tab : allRootTabs()) {
        click(TopTabs::labelName(tab));
        SCOPED_TRACE(page().toStdString());
        EXPECT_LE(view->minimumSizeHint().width(), RootView::kIdealSize.width());
    }
    rig->settings.setTextScale(1.0);
}

// The history, the glossary and the settings are windows of their own:
// transient for none (so the desktop neither minimises, raises nor shows
// them with the main window), opened from the tray without the main window,
// and placed by the program beside the main window where the screen has
// room, else over it on the side with more room, never over another's title
// bar and never past the screen's available area.
TEST_F(RootViewTest, TheOtherWindowsAreTheirOwnAndOpenBesideTheMainWindow)
{
    const auto owned = makeApp();
    QuillmereApp &app = *owned;
    app.showTray();
    app.openWindow(QStringLiteral("timer"));
    PaperWindow *main = app.mainWindow();
    const QRect screen = main->screen()->availableGeometry();
    main->move(screen.topLeft());
    settle();
    auto tray = [&app](const char *id) {
        QAction *action = app.trayController()->menu()->findChild<QAction *>(QString::fromLatin1(id));
        ASSERT_NE(action, nullptr) << id;
        action->trigger();
        settle();
    };

    // Closed, the main window stays closed; minimised, it stays minimised.
    main->close();
    tray("tray.openHistory");
    PaperWindow *history = app.window(QStringLiteral("history"));
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(history->isVisible());
    EXPECT_FALSE(main->isVisible()) << "the history came forward alone";
    app.openWindow(QStringLiteral("timer"));
    main->showMinimized();
    settle();
    tray("tray.openGlossary");
    app.openSettings();
    settle();
    EXPECT_TRUE(main->windowState().testFlag(Qt::WindowMinimized));
    for (const QString &id : {QStringLiteral("history"), QStringLiteral("glossary"), QStringLiteral("settings")}) {
        SCOPED_TRACE(id.toStdString());
        PaperWindow *window = app.window(id);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->parentWidget(), nullptr);
        EXPECT_EQ(window->windowType(), Qt::Window);
        ASSERT_NE(window->windowHandle(), nullptr);
        EXPECT_EQ(window->windowHandle()->transientParent(), nullptr);
        window->close();
    }
    main->showNormal();
    settle();

    // Where they open: the main window as narrow as it goes at the
    // screen's left edge, where all three have room at its right (each a
    // step clear of the one before), then at its usual width in the middle,
    // where none has room at either side. The user has made the history
    // narrower meanwhile.
    history->resize(history->minimumSizeHint().width(), 400);
    for (const bool middle : {false, true}) {
        SCOPED_TRACE(middle ? "in the middle" : "at the left edge");
        main->resize(middle ? RootView::kIdealSize.width() : main->minimumWidth(), main->height());
        main->move(middle ? screen.center().x() - main->frameGeometry().width() / 2 : screen.left(), screen.top());
        settle();
        const QRect mainFrame = main->frameGeometry();
        const int roomRight = screen.right() - mainFrame.right();
        const int roomLeft = mainFrame.left() - screen.left();
        app.openWindow(QStringLiteral("history"));
        app.openWindow(QStringLiteral("glossary"));
        app.openSettings();
        settle();
        // Each opened over the ones before: where it covers one, that one's
        // title bar stays in reach.
        QList<QRect> before{mainFrame};
        const int titleBar = main->geometry().top() - mainFrame.top();
        for (const QString &id : {QStringLiteral("history"), QStringLiteral("glossary"), QStringLiteral("settings")}) {
            SCOPED_TRACE(id.toStdString());
            PaperWindow *window = app.window(id);
            const QRect frame = window->frameGeometry();
            EXPECT_TRUE(screen.contains(frame));
            const bool room = frame.width() <= std::max(roomRight, roomLeft);
            if (id == QLatin1String("history")) {
                EXPECT_EQ(room, !middle);
                if (room)
                    EXPECT_FALSE(frame.intersects(mainFrame)) << "beside it";
                else if (roomRight > roomLeft)
                    EXPECT_EQ(frame.right(), screen.right()) << "over it, as little as the screen allows";
                else
                    EXPECT_EQ(frame.left(), screen.left()) << "over its left, away from its pin and buttons";
            }
            for (const QRect &other : before) {
                const QRect title(other.left(), other.top(), other.width(), titleBar);
                const int reach = title.intersects(frame)
                                      ? std::max({frame.left() - title.left(), title.right() - frame.right(), 0})
                                      : other.width();
                EXPECT_GE(reach, WindowPlacement::kTitleReach) << "a title bar in reach";
            }
            before.append(frame);
        }
        for (const QString &id : {QStringLiteral("history"), QStringLiteral("glossary"), QStringLiteral("settings")})
            app.window(id)->close();
    }
}

// A desktop that places every window itself and tells where through its
// own way (KWin's scripting): it puts each window where it puts windows of
// its title, keeps the frames it has put them at, answers what it is asked
// from them (which window is which by the program's windows), and moves a
// window where it is told to.
class StandInDesktop : public PlacementWay
{
public:
    static constexpr int kTitleBar = 37;
    QRect area;
    // Where it puts a window of the title when it first comes.
    QHash<QString, QRect> puts;
    QList<DesktopWindow> windows;
    QList<QWindow *> asked;
    QList<std::pair<QWindow *, QRect>> placed;

    bool isAvailable() const override { return true; }
    void ask(const QList<QWindow *> &inSight, std::function<void(const DesktopFrames &)> done) override
    {
        asked << inSight.value(0);
        for (QWindow *window : inSight)
            if (std::none_of(windows.begin(), windows.end(),
                             [window](const DesktopWindow &w) { return w.window == window; })) {
                const QRect frame = puts.value(window->title());
                windows << DesktopWindow{
                    window->title(), window, frame, frame.adjusted(0, kTitleBar, 0, 0), area, false};
            }
        DesktopFrames frames;
        frames.windows = windows;
        frames.area = area;
        // Later, as over the bus.
        QTimer::singleShot(0, this, [done = std::move(done), frames] { done(frames); });
    }
    void place(QWindow *window, const QRect &frame) override
    {
        placed.append({window, frame});
        for (DesktopWindow &w : windows)
            if (w.window == window) {
                w.inner.translate(frame.topLeft() - w.frame.topLeft());
                w.inner.setSize(w.inner.size() + frame.size() - w.frame.size());
                w.frame = frame;
            }
    }
};

// KWin (pin on) opens the history and the glossary over the timer, the one
// over the other (as measured: the timer 380×777+610+125, the history
// 460×557+570+235, the glossary 440×597+580+215, under KWin's title bar of
// 37): through KWin's scripting each is moved beside the timer, clear of
// it and of the other, whole on the area, top edges level; one open
// already stays where it is.
TEST_F(RootViewTest, WhereTheDesktopPlacesWindowsTheyAreMovedBesideTheMainWindowThroughIt)
{
    const auto owned = makeApp();
    QuillmereApp &app = *owned;
    StandInDesktop kwin;
    app.setPlacementWay(&kwin);
    app.openWindow(QStringLiteral("timer"));
    settle();
    const QRect timer(610, 125, 380, 777);
    kwin.area = QRect(0, 0, 1600, 1000);
    kwin.puts.insert(QStringLiteral("Quillmere"), timer);

    struct Step
    {
        const char *id;
        QString title;
        QRect where; // where KWin puts it
    };
    const Step steps[] = {
        {"history", L("記録"), QRect(570, 235, 460, 557)},
        {"glossary", L("言葉のしおり"), QRect(580, 215, 440, 597)},
    };
    QList<QRect> before{timer};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.id);
        kwin.puts.insert(step.title, step.where);
        app.openWindow(QString::fromLatin1(step.id));
        QWindow *handle = app.window(QString::fromLatin1(step.id))->windowHandle();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !kwin.placed.isEmpty() && kwin.placed.last().first == handle; }))
            << "not placed";
        EXPECT_EQ(kwin.asked.last(), handle) << "asked once it is on screen";
        const QRect frame = kwin.placed.last().second;
        EXPECT_TRUE(kwin.area.contains(frame)) << frame.x() << "," << frame.y();
        EXPECT_EQ(frame.size(), step.where.size()) << "room enough for it whole";
        for (const QRect &other : before)
            EXPECT_FALSE(other.intersects(frame))
                << "over " << other.x() << "," << other.y() << " at " << frame.x() << "," << frame.y();
        EXPECT_EQ(frame.top(), timer.top()) << "top edges level";
        before << frame;
    }

    // Opened again where it stands: not moved.
    const int placedBefore = int(kwin.placed.size());
    const int askedBefore = int(kwin.asked.size());
    app.openWindow(QStringLiteral("history"));
    settle();
    EXPECT_EQ(kwin.asked.size(), askedBefore);
    EXPECT_EQ(kwin.placed.size(), placedBefore);
}

// The program's windows: each one once, brought forward when asked again.
TEST_F(RootViewTest, EachWindowExistsOnce)
{
    const auto owned = makeApp();
    QuillmereApp &app = *owned;
    app.openWindow(QStringLiteral("timer"));
    PaperWindow *main = app.mainWindow();
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Quillmere"));
    EXPECT_TRUE(main->isVisible());
    EXPECT_GE(main->minimumSize().width(), 340);
    EXPECT_GE(main->minimumSize().height(), 520);

    for (const QString &id : {QStringLiteral("history"), QStringLiteral("glossary")}) {
        EXPECT_EQ(app.window(id), nullptr);
        app.openWindow(id);
        PaperWindow *first = app.window(id);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->isVisible());
        first->close();
        app.openWindow(id);
        EXPECT_EQ(app.window(id), first) << id.toStdString();
        EXPECT_TRUE(first->isVisible());
        EXPECT_FALSE(first->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
    EXPECT_EQ(app.window(QStringLiteral("history"))->windowTitle(), L("記録"));
    EXPECT_EQ(app.window(QStringLiteral("glossary"))->windowTitle(), L("言葉のしおり"));

    // The footer's settings button opens the one settings window.
    settle();
    auto *settings = main->findChild<QAbstractButton *>(QStringLiteral("footer.settings"));
    ASSERT_NE(settings, nullptr);
    QTest::mouseClick(settings, Qt::LeftButton, {}, settings->rect().center());
    QTest::mouseClick(settings, Qt::LeftButton, {}, settings->rect().center());
    ASSERT_NE(app.window(QStringLiteral("settings")), nullptr);
    int count = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        count += w->objectName() == QLatin1String("settings") ? 1 : 0;
    EXPECT_EQ(count, 1);

    // Pinning floats the main window only.
    rig->settings.setAlwaysOnTop(true);
    settle();
    EXPECT_EQ(xStates->requests(), (QList<FakeXWindowStates::Request>{{quint32(main->winId()), true, true}}));
}

// A new text scale reaches every window, not only the main one: an open
// window shows its page built anew at the new size, where it was scrolled
// to and with the focus where it was; a closed one is made anew when it
// opens again.
TEST_F(RootViewTest, ANewTextScaleReachesTheOtherWindows)
{
    const auto owned = makeApp();
    QuillmereApp &app = *owned;
    app.openWindow(QStringLiteral("timer"));
    app.openWindow(QStringLiteral("history"));
    app.openWindow(QStringLiteral("glossary"));
    app.openSettings();
    settle();
    PaperWindow *settings = app.window(QStringLiteral("settings"));
    ASSERT_NE(settings, nullptr);
    QPointer<PaperWindow> glossary = app.window(QStringLiteral("glossary"));
    glossary->close();
    QPointer<QWidget> oldHistory = app.window(QStringLiteral("history"))->content();
    QPointer<QWidget> oldSettings = settings->content();
    auto *oldBar = oldSettings->findChild<QAbstractScrollArea *>()->verticalScrollBar();
    ASSERT_GT(oldBar->maximum(), 0);
    const int oldRange = oldBar->maximum();
    const QString largestName = QStringLiteral("settings.appearance.textSize3");
    auto *largest = oldSettings->findChild<InkButton *>(largestName);
    ASSERT_NE(largest, nullptr);
    // The user has scrolled to the sizes and goes there with the keyboard.
    oldSettings->findChild<QScrollArea *>()->ensureWidgetVisible(largest);
    const double oldShare = double(oldBar->value()) / oldBar->maximum();
    ASSERT_GT(oldShare, 0.05);
    const double oldFont = Kiv::pixelSize(largest->look().font);
    QApplication::setActiveWindow(settings);
    largest->setFocus(Qt::TabFocusReason);

    QTest::keyClick(largest, Qt::Key_Space); // chooses the largest size
    settle();

    ASSERT_GT(rig->settings.textScale(), 1.0);
    EXPECT_TRUE(oldSettings.isNull());
    EXPECT_TRUE(oldHistory.isNull());
    EXPECT_TRUE(glossary.isNull()) << "a closed window goes";
    EXPECT_EQ(app.window(QStringLiteral("glossary")), nullptr);
    ASSERT_EQ(app.window(QStringLiteral("settings")), settings) << "the window stays where it is";
    auto *again = settings->content()->findChild<InkButton *>(largestName);
    ASSERT_NE(again, nullptr);
    EXPECT_NEAR(Kiv::pixelSize(again->look().font), oldFont * rig->settings.textScale(), 0.1);
    EXPECT_EQ(QApplication::focusWidget(), again) << "the focus stays on the choice";
    const QScrollBar *bar = settings->content()->findChild<QAbstractScrollArea *>()->verticalScrollBar();
    EXPECT_GT(bar->maximum(), oldRange) << "the larger text makes a longer page";
    // Laid out anew, the page keeps its place, moved on just enough to
    // keep the chosen size in sight.
    EXPECT_GE(double(bar->value()) / bar->maximum(), oldShare - 0.02) << "as far down as before";
    QWidget *viewport = settings->content()->findChild<QScrollArea *>()->viewport();
    EXPECT_TRUE(viewport->rect().contains(QRect(again->mapTo(viewport, QPoint()), again->size())))
        << "the chosen size is out of sight";

    app.openWindow(QStringLiteral("glossary"));
    ASSERT_NE(app.window(QStringLiteral("glossary")), nullptr);
    EXPECT_TRUE(app.window(QStringLiteral("glossary"))->isVisible());
    rig->settings.setTextScale(1.0);
    settle();
}

// At a larger text the glossary opens as wide as its rows read well, while
// it can be made as narrow as a tile beside the timer.
TEST_F(RootViewTest, TheGlossaryOpensWiderAtALargerText)
{
    const auto owned = makeApp();
    QuillmereApp &app = *owned;
    app.openWindow(QStringLiteral("timer"));
    for (const auto &[scale, width] : {std::pair{1.0, 440}, std::pair{1.3, 494}, std::pair{1.5, 570}}) {
        SCOPED_TRACE(scale);
        rig->settings.setTextScale(scale);
        settle();
        app.openWindow(QStringLiteral("glossary"));
        settle();
        PaperWindow *glossary = app.window(QStringLiteral("glossary"));
        ASSERT_NE(glossary, nullptr);
        EXPECT_EQ(glossary->width(), width);
        EXPECT_LE(glossary->minimumSizeHint().width(), GlossaryView::kLeastWidth);
        glossary->close();
        settle();
    }
}

// A window at the screen's edge that a larger text scale makes larger is
// moved back within the screen instead of growing past its edge, and one
// opened at a larger scale opens within it.
TEST_F(RootViewTest, AWindowGrownByANewTextScaleStaysOnTheScreen)
{
    const auto owned = makeApp();
    QuillmereApp &app = *owned;
    app.openWindow(QStringLiteral("timer"));
    // The page asks for 420 × scale in height: more than the window's 560
    // from 1.5 on.
    struct Case
    {
        double scale;
        bool grows;
    };
    for (const auto &[scale, grows] : {Case{1.25, false}, Case{1.5, true}, Case{1.6, true}}) {
        SCOPED_TRACE(scale);
        app.openWindow(QStringLiteral("glossary"));
        settle();
        PaperWindow *glossary = app.window(QStringLiteral("glossary"));
        ASSERT_NE(glossary, nullptr);
        const QRect screen = glossary->screen()->availableGeometry();
        const QSize before = glossary->frameGeometry().size();
        glossary->move(screen.right() + 1 - before.width(), screen.bottom() + 1 - before.height());
        settle();

        rig->settings.setTextScale(scale);
        settle();
        QRect frame = glossary->frameGeometry();
        EXPECT_GE(frame.width(), before.width());
        if (grows) {
            ASSERT_GT(frame.height(), before.height()) << "the larger page asks for a larger window";
        }
        EXPECT_TRUE(screen.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();

        glossary->close();
        app.openWindow(QStringLiteral("glossary"));
        settle();
        glossary = app.window(QStringLiteral("glossary"));
        frame = glossary->frameGeometry();
        EXPECT_TRUE(screen.contains(frame)) << "opened at the scale: " << frame.x() << "," << frame.y() << " "
                                            << frame.width() << "x" << frame.height();
        glossary->close();
        rig->settings.setTextScale(1.0);
        settle();
    }
}

} // namespace
