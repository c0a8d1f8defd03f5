#pragma once

#include "app/MenuBarMenu.h"
#include "app/WindowActions.h"
#include "app/WindowPlacement.h"
#include "platform/desktop/PlacementWay.h"
#include "views/ink/ViewContext.h"

#include <QHash>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <optional>

class AppModel;
class CommandActions;
class KeepAbove;
class PaperWindow;
class TrayController;
class QMenu;
class QuitGuard;
class QScreen;
class QSystemTrayIcon;
class RootView;

// The program's windows around the one application model: the main window
// "timer" (the root view), the history window "history", the glossary
// window "glossary", the settings window and the tray item. Each window
// exists once: asking for one that is open brings it forward. The main
// window opens at launch; the others when asked, beside the main window
// (WindowPlacement): placed by the program where it may place windows
// (X11), through the desktop's own way of placing them where it has one
// (KWin's scripting, once on screen), and elsewhere on Wayland, where the
// compositor places every window itself, at the size the program would
// give them beside the main window (where the compositor looks for a free
// place, it finds one) and free to take the tile a tiling compositor
// gives them. The others are windows of their own,
// not the main window's: the desktop neither minimises, raises nor shows
// them with it, and bringing one forward leaves the main window as it is.
class QuillmereApp : public QObject
{
    Q_OBJECT
public:
    // The main window's title, the same in every language.
    static inline const QString kTitle = QStringLiteral("Quillmere");
    static constexpr QSize kHistorySize{460, 520};
    static constexpr QSize kGlossarySize{440, 560};

    // keepAbove: how this desktop keeps the main window on top (null: the
    // pin is a preference alone).
    // The model must outlive the shell; it hands each screen the models it uses.
    QuillmereApp(AppModel &model, const ViewContext &context, KeepAbove *keepAbove = nullptr,
                 QObject *parent = nullptr);
    ~QuillmereApp() override;

    // Opens (or brings forward) the window with this identifier: "timer",
    // "history" or "glossary". Other identifiers do nothing.
    // activationToken: as for activateMain().
    void openWindow(const QString &id, const QString &activationToken = QString());
    void openSettings();
    // Brings the main window forward for a click the desktop saw elsewhere
    // (another launch, a notice, the tray), with the desktop's leave to take
    // the focus when it gave one (see WindowActivation).
    void activateMain(const QString &activationToken = QString());
    // Asks for the user's attention to the main window once, without taking
    // the focus (see WindowActivation); nothing while it is closed or active.
    void askForAttention();
    // The window with this identifier ("timer", "history", "glossary",
    // "settings") once it exists.
    PaperWindow *window(const QString &id) const;
    PaperWindow *mainWindow() const { return m_main; }
    RootView *rootView() const { return m_root; }

    WindowActions windowActions();
    ShellActions shellActions();

    // The timer's commands, on every window.
    CommandActions *commands() const { return m_commands; }
    // The tray item's icon, tooltip and menu (kept even without a tray).
    TrayController *trayController() const { return m_trayController; }
    // What stands between a quit and unsaved changes.
    QuitGuard *quitGuard() const { return m_quitGuard; }
    // The tray item, when the desktop has a tray and showTray() made it.
    QSystemTrayIcon *tray() const;
    void showTray();

    // The desktop's own way of placing windows (null: none); where one is
    // given, the other windows are placed through it once on screen.
    void setPlacementWay(PlacementWay *way) { m_placementWay = way; }
    // Whether the program may place its windows itself: by default as the
    // platform tells (not on Wayland); a test may take a desktop of either
    // kind.
    void setPlacesWindows(bool places) { m_placesWindows = places; }

private:
    // How the other windows come to stand where they do.
    enum class Placing {
        // Placed by the program (X11).
        byProgram,
        // Moved by the desktop when asked, once on screen (PlacementWay).
        throughDesktop,
        // Placed by the desktop, at the size the program gives (Wayland).
        byDesktop,
    };
    Placing placing() const;
    PaperWindow *makeMain();
    // The page of the history, glossary or settings window ("settings").
    QWidget *makePage(const QString &id) const;
    // Builds the open windows' pages anew at the new text scale.
    void rescaleWindows();
    // Moves a window about to open beside the main window (WindowPlacement),
    // or gives it the size it would have there.
    void placeBesideMain(PaperWindow *window);
    // What stands where a window opens, as the desktop last told (the
    // window's own frame around it `around`, its title bar `titleBar` high).
    WindowPlacement::Opening openingAmong(const PaperWindow *window, const DesktopFrames &frames, QSize around,
                                          int titleBar) const;
    // The decorations the desktop drew around the main window, as it told.
    std::optional<QMargins> desktopDecorations(const DesktopFrames &frames) const;
    // The size a window opens at, before any room narrows it.
    QSize wantedSize(const PaperWindow *window) const;
    // The narrowest a window's page may be (its rows wrapped).
    static int leastWidth(const PaperWindow *window);
    // Asks the desktop's way where the windows stand once the window is on
    // screen, then places it beside the main window through the way.
    // `round`: how many times it was placed for this opening already.
    void placeThroughDesktop(PaperWindow *window, int round = 0);
    void placeAmong(PaperWindow *window, const DesktopFrames &frames, int round);
    // How often a window is looked at again after the desktop was asked to
    // move it, and how long after.
    static constexpr int kPlacingRounds = 2;
    static constexpr int kSettling = 300;
    // The most a window's own rectangle may be on the screen, its frame
    // around it.
    QSize roomOn(const QScreen *screen) const;
    // Lowers the least size of the window's page to `room` where it asks
    // for more.
    static void giveWay(PaperWindow *window, const QSize &room);
    // Moves a window that reaches past its screen's edge back within it.
    static void keepOnScreen(QWidget *window);
    // The frame the desktop draws around the program's windows: as it drew
    // the main window's once known, else a title bar of the style's height.
    QMargins decorations() const;
    // Brings a window wholly within its screen's available area, given the
    // desktop's frame around it, when that frame has become known.
    void fitFramed(QWidget *window);
    // Gives a window the frame `frame`, the desktop's frame around it
    // being `decorations`.
    static void setFrame(QWidget *window, const QRect &frame, const QMargins &decorations);
    // Gives a window its own size `size` (a fixed one stays fixed).
    static void sizeTo(QWidget *window, QSize size);
    // Whether the program places its windows itself (not on Wayland).
    bool placesWindows() const { return m_placesWindows; }
    // Sizes and places the main window whole on its screen's available
    // area, given the desktop's decorations around it (guessed until the
    // window is shown, then as the desktop reports them).
    void fitMain(const QMargins &decorations, bool centre);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AppModel &m_model;
    ViewContext m_context;
    KeepAbove *m_keepAbove;
    PaperWindow *m_main = nullptr;
    RootView *m_root = nullptr;
    QPointer<PaperWindow> m_history;
    QPointer<PaperWindow> m_glossary;
    QPointer<PaperWindow> m_settings;
    CommandActions *m_commands = nullptr;
    TrayController *m_trayController = nullptr;
    QuitGuard *m_quitGuard = nullptr;
    // Until the desktop has told the main window's decorations: the main
    // window is fitted again once they are known.
    bool m_mainFitPending = true;
    // The frame around the main window, once the desktop has drawn it.
    std::optional<QMargins> m_decorations;
    // The other windows shown whose frame the desktop has not told yet.
    QList<QPointer<QWidget>> m_fitPending;
    PlacementWay *m_placementWay = nullptr;
    bool m_placesWindows;
    // The other windows shown that the desktop's way places once on screen.
    QList<QPointer<PaperWindow>> m_exposurePending;
    // Where the desktop's way last told the program's windows stand.
    std::optional<DesktopFrames> m_desktopFrames;
    // Where a desktop that places windows itself is taken to have put the
    // other windows: where the program would have.
    QHash<const PaperWindow *, QRect> m_presumed;
};
