#include "app/AppDelegate.h"
#include "app/AppIcon.h"
#include "app/PaperWindow.h"
#include "app/CommandLine.h"
#include "app/ProgramEnd.h"
#include "app/QuillmereApp.h"
#include "core/L.h"
#include "model/AppModel.h"
#include "model/UnsavedChanges.h"
#include "platform/desktop/KWinActivation.h"
#include "platform/desktop/KWinPlacement.h"
#include "platform/desktop/KeepAbove.h"
#include "platform/desktop/PortalAppearance.h"
#include "platform/desktop/SingleInstance.h"
#include "platform/desktop/StartEnvironment.h"
#include "platform/desktop/StartHeap.h"
#include "platform/desktop/ToolkitTexts.h"
#include "platform/desktop/WindowActivation.h"
#include "platform/desktop/XSendBuffer.h"
#include "platform/notify/FreedesktopNotificationCenter.h"
#include "platform/time/SystemClockJumps.h"
#include "sound/Chime.h"
#include "sources/NoticeRoute.h"
#include "sources/Notifier.h"
#include "views/ink/AfterFirstPaint.h"
#include "views/ink/InkAccessible.h"
#include "views/ink/InkStyle.h"
#include "views/ink/ThemeBinding.h"

#include <QApplication>
#include <QDBusConnection>
#include <QFileInfo>
#include <QPointer>
#include <QSystemTrayIcon>
#include <cstdio>

int main(int argc, char **argv)
{
    // --help and --version answer before a display is opened or a running
    // copy is asked; any other argument Qt does not take exits with status 2.
    if (const auto answer = CommandLine::early(CommandLine::arguments(argc, argv)))
        return CommandLine::print(*answer);
    // The launcher's leave to take the focus (Wayland): used once the main
    // window is on screen, or handed to the copy already running; no program
    // opened from here inherits it.
    const QString activationToken = qEnvironmentVariable(WindowActivation::kTokenVariable);
    qunsetenv(WindowActivation::kTokenVariable);
    // The heap the first window needs, mapped at once (see StartHeap.h).
    StartHeap::reserve();
    // The platform plugin and the X connection as suit the session, for Qt
    // to read as the application is made; then the user's own values again,
    // for the programs opened from here.
    StartEnvironment::prepare(argc, argv);
    QApplication app(argc, argv);
    StartEnvironment::restore();
    XSendBuffer::widenForDisplay();
    if (const auto answer = CommandLine::check(QApplication::arguments()))
        return CommandLine::print(*answer);
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLMERE_VERSION));
    // The windows belong to the installed desktop entry (quillmere.desktop).
    QGuiApplication::setDesktopFileName(QStringLiteral("quillmere"));
    // Qt's own texts (a field's edit menu, a file panel, a dialog's standard
    // buttons) in the interface language.
    ToolkitTexts::install(Lang::isJapanese());
    // The toolkit's own controls (scroll bars, menus, drop-downs, fields)
    // drawn from the theme, and its default font the theme's.
    InkStyle::install();
    // What a screen reader is told of the painted widgets.
    InkAccessible::install();

    // One running copy per data folder: a second launch brings the first
    // copy's main window forward and leaves (or says why it could not).
    SingleInstance instance;
    if (!instance.start(activationToken)) {
        if (instance.lastError().isEmpty())
            return 0;
        fprintf(stderr, "quillmere: %s\n", qPrintable(instance.lastError()));
        return 1;
    }

    // With no audio device, a bell falls back to the desktop's beep.
    Chime::setFallbackSound([] { QApplication::beep(); });

    // Notices through the desktop's notification service; taps come back
    // through the notice route.
    FreedesktopNotificationCenter notifications;
    AppDelegate::launch(notifications, Notifier::shared(), NoticeRoute::shared());

    // Light or dark as the desktop says, live.
    PortalAppearance appearance;
    ThemeBinding theme(&appearance);

    // The day turns at midnight, and when waking from sleep, a set clock or a
    // new time zone shows that it has.
    SystemClockJumps clockJumps;

    // The collaborators, each its own or the shared one, and the one
    // coordinator over them.
    AppModel::Parts parts;
    parts.version = QStringLiteral(QUILLMERE_VERSION);
    // The calendar folders are first read on a worker: the window does not
    // wait for them, and their events and reminders follow when read.
    parts.readCalendarsInBackground = true;
    parts.clockJumps = &clockJumps;
    // A phase that ran its course asks for the user's attention to the main
    // window (made below, once the model is).
    QPointer<QuillmereApp> attentionTo;
    parts.requestAttention = [&attentionTo] {
        if (attentionTo)
            attentionTo->askForAttention();
    };
    AppCollaborators collaborators(parts);
    AppModel model(collaborators);

    // Keeping the main window on top, as this desktop allows.
    KeepAbove *keepAbove = KeepAbove::forThisDesktop(&app);
    // Under KDE on Wayland, a click that came without the desktop's leave
    // to take the focus still brings the window forward, through KWin.
    KWinActivation::installForThisDesktop(&app);

    ViewContext context;
    context.settings = &collaborators.settings();
    QuillmereApp shell(model, context, keepAbove);
    // Under KDE on Wayland, the other windows open beside the main window
    // through KWin, as elsewhere the program places them itself.
    shell.setPlacementWay(KWinPlacement::forThisDesktop(&app));
    attentionTo = &shell;
    // Another launch, or a click on one of the program's notices, brings the
    // main window forward, with the desktop's leave to take the focus.
    QObject::connect(&instance, &SingleInstance::activationRequested, &shell, &QuillmereApp::activateMain);
    QObject::connect(
        &notifications, &NotificationCenter::tapped, &shell,
        [&shell](const QString &, const QVariantMap &, const QString &token) { shell.activateMain(token); });
    shell.activateMain(activationToken);
    // What the first picture does not need follows it: the desktop's later
    // changes of light and dark, the icon, drawn at each size the windows
    // offer the desktop, the tray (following the portal and asking the
    // desktop for a tray each take a round trip) and the time zone service
    // (connecting to the system bus takes another); without a tray, closing
    // the last window quits.
    AfterFirstPaint::run(shell.mainWindow(), [&app, &shell, &appearance, &clockJumps] {
        appearance.follow();
        clockJumps.followZone(QDBusConnection::systemBus());
        QApplication::setWindowIcon(AppIcon::icon());
        AppDelegate::trayKnown(app, QSystemTrayIcon::isSystemTrayAvailable());
        shell.showTray();
    });
    // However the program is asked to end (Quit, the last window, a signal,
    // the end of the session), a round under way is recorded and saved first,
    // and what the data folder still refuses is kept aside for the next start.
    ProgramEnd end(app, [&model, &unsaved = collaborators.unsaved()](bool atExit) {
        model.endForQuit(atExit ? AppModel::Ending::quietly : AppModel::Ending::withScreens);
        if (!unsaved.waiting())
            return;
        const UnsavedChanges::KeptAside aside = unsaved.keepAside();
        for (const QString &path : aside.kept)
            fprintf(stderr, "quillmere: %s\n",
                    qPrintable(L("{0} を保存できなかったため、{1} に残しました。次に起動したときに取り込みます。",
                                 QFileInfo(path).fileName(), path)));
        for (const QString &name : aside.failed)
            fprintf(stderr, "quillmere: %s\n",
                    qPrintable(L("{0} を保存できず、{1} に残すこともできませんでした。変更は失われます。", name,
                                 aside.folder)));
    });
    return app.exec();
}
