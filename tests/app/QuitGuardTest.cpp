// Quitting from the interface while the data folder refuses a round: the
// program asks first, by the keys a user presses; "Keep Running" keeps it
// (and its main window), "Quit Anyway" ends it; once the folder takes the
// round again, quitting writes it and asks nothing.
#include "platform/files/SerialWrites.h"
#include "EndingShell.h"
#include "app/AppDelegate.h"
#include "app/PaperWindow.h"
#include "app/ProgramEnd.h"
#include "app/QuillmereApp.h"
#include "app/QuitGuard.h"
#include "core/PomodoroEngine.h"
#include "model/ModelRig.h"
#include "model/UnsavedChanges.h"
#include "platform/files/Preferences.h"
#include "platform/fakes/FakeDesktop.h"
#include "stores/SessionStore.h"
#include "support/ScopedTmpfs.h"
#include "views/ink/InkButton.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

struct QuitGuardTest : EndingShell
{
    void finishARound()
    {
        rig.collaborators->engine().begin(Mode::chore, false, {});
        rig.clock.advance(4 * 60 * 1000);
        rig.collaborators->engine().stop();
        // The round's write (on a worker) ends, refused.
        SerialWrites::waitForAll();
    }

    // Waits for the question (the quit may arrive on a later turn).
    QuitAlert *waitForAlert()
    {
        for (int i = 0; i < 100 && !(shell->quitGuard()->alert() && shell->quitGuard()->alert()->isVisible()); ++i)
            QTest::qWait(20);
        return shell->quitGuard()->alert();
    }

    void pressCtrlQ()
    {
        PaperWindow *window = shell->mainWindow();
        QApplication::setActiveWindow(window);
        QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    }
};

TEST_F(QuitGuardTest, CtrlQAsksWhileTheRoundWaitsAndQuitAnywayEnds)
{
    build(true);
    ScopedTmpfs readOnly(rig.dirs.dataDir(), 64 * 1024, /*readOnly=*/true);
    if (!readOnly.mounted())
        GTEST_SKIP() << readOnly.why().toStdString();
    ProgramEnd end(*QCoreApplication::instance(), [this](bool) { model->endForQuit(); });
    finishARound();
    ASSERT_TRUE(rig.collaborators->unsaved().waiting());

    bool keptRunning = false;
    const bool quit = runUntilQuit([&] {
        pressCtrlQ();
        QuitAlert *alert = waitForAlert();
        ASSERT_NE(alert, nullptr) << "no question before quitting";
        EXPECT_TRUE(alert->isModal() || alert->windowModality() != Qt::NonModal);
        // Escape: keep running.
        QTest::keyClick(alert, Qt::Key_Escape);
        QTest::qWait(50);
        keptRunning = !end.hasFinished() && shell->mainWindow()->isVisible() && !shell->quitGuard()->alert();

        // Asked again; the keyboard goes from "Keep Running" to "Quit Anyway".
        pressCtrlQ();
        alert = waitForAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->focusWidget(), alert->keepRunningButton());
        QTest::keyClick(alert->focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(alert->focusWidget(), alert->quitButton());
        QTest::keyClick(alert->focusWidget(), Qt::Key_Space);
    });
    EXPECT_TRUE(keptRunning);
    EXPECT_TRUE(quit) << "Quit Anyway did not quit";
    EXPECT_TRUE(end.hasFinished());
    EXPECT_EQ(rig.store.allRecords().size(), 1) << "the round is still held for the ending to keep aside";
}

TEST_F(QuitGuardTest, TheLastWindowClosedAsksWithTheWindowBackAndQuitsOnceTheRoundIsWritten)
{
    build(false);
    auto readOnly = std::make_unique<ScopedTmpfs>(rig.dirs.dataDir(), 64 * 1024, /*readOnly=*/true);
    if (!readOnly->mounted())
        GTEST_SKIP() << readOnly->why().toStdString();
    ProgramEnd end(*QCoreApplication::instance(), [this](bool) { model->endForQuit(); });
    finishARound();

    bool keptRunning = false;
    const bool quit = runUntilQuit([&] {
        shell->mainWindow()->close();
        QuitAlert *alert = waitForAlert();
        ASSERT_NE(alert, nullptr) << "no question before quitting";
        EXPECT_TRUE(shell->mainWindow()->isVisible()) << "the question comes with the window back";
        // The user reads the question before answering (a Return at once
        // was on its way before it came).
        rig.clock.advance(1000);
        QTest::keyClick(alert->keepRunningButton(), Qt::Key_Return);
        QTest::qWait(50);
        keptRunning = !end.hasFinished() && shell->mainWindow()->isVisible();

        // The folder takes writes again: closing the window quits, asking nothing.
        readOnly.reset();
        shell->mainWindow()->close();
    });
    EXPECT_TRUE(keptRunning);
    EXPECT_TRUE(quit);
    EXPECT_FALSE(rig.collaborators->unsaved().waiting());
    const QList<SessionRecord> saved = SessionStore(rig.dirs.dataDir()).allRecords();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].phase, Phase::focus);
}

// A setting changed a moment before the quit is written before anything is
// decided (its write does not wait to settle): refused, it is asked about
// like a round; once written, nothing is asked.
TEST_F(QuitGuardTest, ASettingJustChangedIsWrittenBeforeTheQuitAndAskedAboutWhenRefused)
{
    build(true);
    auto readOnly = std::make_unique<ScopedTmpfs>(rig.dirs.configDir(), 64 * 1024, /*readOnly=*/true);
    if (!readOnly->mounted())
        GTEST_SKIP() << readOnly->why().toStdString();
    ProgramEnd end(*QCoreApplication::instance(), [this](bool) { model->endForQuit(); });
    rig.settings.setFocusMinutes(40);
    ASSERT_FALSE(rig.collaborators->unsaved().waiting()) << "not tried yet";

    bool asked = false;
    const bool quit = runUntilQuit([&] {
        pressCtrlQ();
        QuitAlert *alert = waitForAlert();
        ASSERT_NE(alert, nullptr) << "no question before quitting";
        asked = rig.collaborators->unsaved().waitingFiles() == QStringList{QStringLiteral("preferences.json")};
        QTest::keyClick(alert->keepRunningButton(), Qt::Key_Return);
        QTest::qWait(50);

        readOnly.reset();
        rig.settings.setShortBreakMinutes(7);
        pressCtrlQ();
    });
    EXPECT_TRUE(asked);
    EXPECT_TRUE(quit);
    const Preferences written(QStringLiteral("preferences"));
    EXPECT_EQ(written.number(QStringLiteral("focusMinutes")), 40.0);
    EXPECT_EQ(written.number(QStringLiteral("shortBreakMinutes")), 7.0);
}

} // namespace
