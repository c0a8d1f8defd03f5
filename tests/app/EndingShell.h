#pragma once

#include "app/AppDelegate.h"
#include "app/QuillmereApp.h"
#include "model/ModelRig.h"
#include "platform/fakes/FakeDesktop.h"
#include "views/ViewTest.h"

#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>

// The program's shell over a model rig with its main window open, for tests
// of the ways the program ends: whether the last window closed quits follows
// the tray as the program sets it, and is put back afterwards.
struct EndingShell : ViewTest
{
    ModelRigs::Rig rig;
    FakeDesktop desk;
    AppModel *model = nullptr;
    std::unique_ptr<QuillmereApp> shell;
    bool quitOnLastWindowBefore = QApplication::quitOnLastWindowClosed();

    void build(bool tray)
    {
        model = &rig.build();
        ViewContext context;
        context.settings = &rig.collaborators->settings();
        context.desktop = &desk;
        shell = std::make_unique<QuillmereApp>(*model, context);
        QApplication::setQuitOnLastWindowClosed(AppDelegate::quitsAfterLastWindow(tray));
        shell->showTray();
        shell->openWindow(QStringLiteral("timer"));
    }
    // Runs the event loop with `script` on its first turn; gives whether the
    // program quit (else the guard time ended the loop).
    bool runUntilQuit(const std::function<void()> &script, int guardMs = 10000)
    {
        QTimer::singleShot(0, shell.get(), script);
        QTimer guard;
        guard.setSingleShot(true);
        bool timedOut = false;
        QObject::connect(&guard, &QTimer::timeout, [&] {
            timedOut = true;
            QCoreApplication::exit(1);
        });
        guard.start(guardMs);
        QCoreApplication::exec();
        return !timedOut;
    }
    void TearDown() override
    {
        shell.reset();
        rig.model.reset();
        QApplication::setQuitOnLastWindowClosed(quitOnLastWindowBefore);
        ViewTest::TearDown();
    }
};
