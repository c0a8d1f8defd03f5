#pragma once

#include "app/AppDelegate.h"
#include "app/QuillmereApp.h"
#include "model/ModelRig.h"
#include "platform/fakes/FakeDesktop.h"
#include "views/ViewTest.h"

#include <QApplication>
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
        context.model = model;
        context.desktop = &desk;
        shell = std::make_unique<QuillmereApp>(context);
        QApplication::setQuitOnLastWindowClosed(AppDelegate::quitsAfterLastWindow(tray));
        shell->showTray();
        shell->openWindow(QStringLiteral("timer"));
    }
    void TearDown() override
    {
        shell.reset();
        rig.model.reset();
        QApplication::setQuitOnLastWindowClosed(quitOnLastWindowBefore);
        ViewTest::TearDown();
    }
};
