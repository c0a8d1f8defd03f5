#pragma once

#include "app/MenuEntry.h"

#include <QList>

class AppSettings;
class RunModel;

// The timer's menu commands, reachable from every window: a start in each
// mode, then start or pause, next, reset and choose again for the run under
// way, and the always-on-top switch. Titles and enabled states follow the
// run's mode and state and the "alwaysOnTop" setting: the shell applies
// entries(run, settings) again whenever RunModel::changed or
// AppSettings::alwaysOnTopChanged is emitted (ids and order never change).
namespace TimerCommands {

// Fourteen entries, top to bottom:
//   commands.begin.<mode> × 6 (open … rounds), "Begin {mode}", always enabled,
//     each showing the timer tab;
//   divider;
//   commands.startPause  Ctrl+Return  "Pause" while running, else "Begin";
//   commands.next        Ctrl+Right;
//   commands.reset       Ctrl+R;
//   commands.chooseAgain (the four enabled only while the engine has a mode);
//   divider;
//   commands.alwaysOnTop Ctrl+Shift+T, titled by the setting, enabled
//     unless the desktop cannot keep a window on top (canKeepOnTop false:
//     its tooltip then says so);
//   divider.
QList<MenuEntry> entries(RunModel &run, AppSettings &settings, bool canKeepOnTop = true);

// Why the desktop cannot keep a window on top, in the interface language.
QString cannotKeepOnTop();

} // namespace TimerCommands
