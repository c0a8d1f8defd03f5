/*
 * Builds the timer's menu entries from a snapshot of the run and the settings. Each action
 * captures the run or settings by reference, so both must outlive the returned list.
 */
#include "app/TimerCommands.h"

#include "core/AppSettings.h"
#include "core/L.h"
#include "model/RunModel.h"

namespace TimerCommands {

QString cannotKeepOnTop()
{
    return L(QStringLiteral("このデスクトップでは、窓を最前面に留めておけません"));
}

QList<MenuEntry> entries(RunModel &run, AppSettings &settings, bool canKeepOnTop)
{
    QList<MenuEntry> out;

    // Ids come from each mode's raw value; choosing one begins that mode at once.
    for (const Mode mode : allModes())
        out << MenuEntry::action(QStringLiteral("commands.begin.") + rawValue(mode),
                                 L(QStringLiteral("{0}ではじめる"), ModeInfo::title(mode)),
                                 [&run, mode] { run.beginAtOnce(mode); });
    out << MenuEntry::divider();

    // Read once: titles and enabled states are fixed when the list is built, so a later state
    // change needs a new list.
    const RunModel::Now now = run.now();
    const bool hasMode = now.mode.has_value();
    MenuEntry startPause =
        MenuEntry::action(QStringLiteral("commands.startPause"),
                          now.state == RunState::running ? L(QStringLiteral("とめる")) : L(QStringLiteral("はじめる")),
                          [&run] { run.startOrPause(); });
    startPause.shortcut = QKeySequence(Qt::CTRL | Qt::Key_Return);
    MenuEntry next =
        MenuEntry::action(QStringLiteral("commands.next"), L(QStringLiteral("次へ")), [&run] { run.next(); });
    next.shortcut = QKeySequence(Qt::CTRL | Qt::Key_Right);
    MenuEntry reset =
        MenuEntry::action(QStringLiteral("commands.reset"), L(QStringLiteral("戻す")), [&run] { run.reset(); });
    reset.shortcut = QKeySequence(Qt::CTRL | Qt::Key_R);
    MenuEntry chooseAgain = MenuEntry::action(QStringLiteral("commands.chooseAgain"), L(QStringLiteral("選び直す")),
                                              [&run] { run.stop(); });
    // Each of the four is disabled until the run has a mode, then copied into the list.
    for (MenuEntry *e : {&startPause, &next, &reset, &chooseAgain}) {
        e->enabled = hasMode;
        out << *e;
    }
    out << MenuEntry::divider();

    // Where the desktop has no way, the preference stays as it is, and the
    // entry says what the window is: not kept on top.
    MenuEntry onTop = MenuEntry::action(QStringLiteral("commands.alwaysOnTop"),
                                        settings.alwaysOnTop() && canKeepOnTop ? L(QStringLiteral("最前面の固定を外す"))
                                                                               : L(QStringLiteral("常に最前面に表示")),
                                        [&settings] { settings.setAlwaysOnTop(!settings.alwaysOnTop()); });
    onTop.shortcut = QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T);
    // The label follows the setting only while the desktop can keep a window on top; otherwise it
    // always offers to keep it on top, and the entry is disabled.
    onTop.enabled = canKeepOnTop;
    if (!canKeepOnTop)
        onTop.toolTip = cannotKeepOnTop();
    out << onTop << MenuEntry::divider();
    return out;
}

} // namespace TimerCommands
