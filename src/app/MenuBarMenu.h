#pragma once

#include "app/MenuEntry.h"

#include <QList>
#include <QString>
#include <functional>

class RunModel;

// What the tray item asks of the shell: bringing forward one of the
// program's windows by identifier ("timer", "history", "glossary"), and
// quitting.
struct ShellActions
{
    // Opens the window, or brings it forward (restored where minimised),
    // and only that window: the others stay as they are. activationToken:
    // the tray host's leave to take the focus for the user's click, when
    // it gave one.
    std::function<void(const QString &window, const QString &activationToken)> openWindow;
    std::function<void()> quit;
};

// The tray (menu-bar) item's menu and tooltip. While the engine has a mode
// the menu tells the mode, phase and time and offers the run's controls;
// without one it offers a start in each mode. The windows and Quit follow in
// both cases. The entries change with the run: the shell builds the menu
// anew from entries() when the run's mode, phase or state changes
// (RunModel::changed), or when the menu is about to show.
namespace MenuBarMenu {

// With a mode:
//   tray.status (label) "{mode}　{phase}　{clock}", the clock always in full;
//   tray.startPause Ctrl+Return, tray.next, tray.reset, tray.chooseAgain.
// Without one:
//   tray.heading (label) "How will you go?";
//   tray.begin.<mode> × 6, each beginning the mode at once, then bringing
//   the program forward on the timer window, showing the timer tab.
// Then: divider; tray.openTimer, tray.openHistory, tray.openGlossary (each
// bringing its window forward); divider; tray.quit Ctrl+Q.
QList<MenuEntry> entries(RunModel &run, const ShellActions &shell);

// The status line of a run under way.
QString statusLine(const RunModel &run);

// The tray icon's tooltip: exactly the run's tray title.
QString toolTip(const RunModel &run);

} // namespace MenuBarMenu
