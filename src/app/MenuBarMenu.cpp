/*
 * Builds the tray menu's entries and tooltip from a single reading of the run model. entries()
 * calls run.now() once and branches on whether a mode is set: with one, it emits a focusable
 * status label and the four run controls; without one, it emits a heading and one begin action per
 * mode. Both branches end with the three window openers and Quit. The run controls capture `run`
 * by reference, so the model must outlive the returned list, while `shell` is copied into each
 * closure.
 */
#include "app/MenuBarMenu.h"

#include "core/L.h"
#include "model/ClockText.h"
#include "model/RunModel.h"

namespace MenuBarMenu {

namespace {

// Separates the mode title, the phase title and the clock in statusLine().
const QChar kIdeographicSpace(0x3000);

// Copies both `shell` and `window` into the closure, so it stays usable after the caller's
// ShellActions is gone. The activation token is always empty here, and the closure does nothing
// when openWindow is unset.
std::function<void()> opening(const ShellActions &shell, const QString &window)
{
    return [shell, window] {
        if (shell.openWindow)
            shell.openWindow(window, QString());
    };
}

} // namespace

QString statusLine(const RunModel &run)
{
    const RunModel::Now now = run.now();
    // With no mode there is no round to describe, so the status text is empty.
    if (!now.mode)
        return {};
    // Joins three parts with U+3000, for example mode title + U+3000 + phase title + U+3000 + the
    // full clock of `now.remaining`.
    return ModeInfo::title(*now.mode) + kIdeographicSpace + phaseTitle(now.phase) + kIdeographicSpace
           + ClockText::full(now.remaining);
}

QString toolTip(const RunModel &run)
{
    return run.trayTitle();
}

QList<MenuEntry> entries(RunModel &run, const ShellActions &shell)
{
    QList<MenuEntry> out;
    // One snapshot serves the whole menu, so the status text and the start/pause label agree. They
    // go stale until the shell rebuilds the list.
    const RunModel::Now now = run.now();
    if (now.mode) {
        // The status line does nothing, but the arrows stop on it, so that
        // a reader reads the time left (a disabled entry is passed over).
        MenuEntry status = MenuEntry::label(QStringLiteral("tray.status"), statusLine(run));
        // label() sets `enabled` to false, and MenuFill enables a label only when this flag is
        // true.
        status.enabled = true;
        out << status;
        // Only the running state gets the stop label; every other state, paused included, offers
        // the start label.
        MenuEntry startPause = MenuEntry::action(QStringLiteral("tray.startPause"),
                                                 now.state == RunState::running ? L(QStringLiteral("とめる"))
                                                                                : L(QStringLiteral("はじめる")),
                                                 [&run] { run.startOrPause(); });
        startPause.shortcut = QKeySequence(Qt::CTRL | Qt::Key_Return);
        out << startPause
            << MenuEntry::action(QStringLiteral("tray.next"), L(QStringLiteral("次へ")), [&run] { run.next(); })
            << MenuEntry::action(QStringLiteral("tray.reset"), L(QStringLiteral("戻す")), [&run] { run.reset(); })
            << MenuEntry::action(QStringLiteral("tray.chooseAgain"), L(QStringLiteral("選び直す")),
                                 [&run] { run.stop(); });
    } else {
        out << MenuEntry::label(QStringLiteral("tray.heading"), L(QStringLiteral("どう進めますか")));
        // One opener closure is shared by all the begin actions.
        const std::function<void()> showTimer = opening(shell, QStringLiteral("timer"));
        // Each action copies its own `mode` but shares `run` by reference.
        for (const Mode mode : allModes())
            out << MenuEntry::action(QStringLiteral("tray.begin.") + rawValue(mode), ModeInfo::title(mode),
                                     [&run, mode, showTimer] {
                                         // The round just begun is what the window opens on.
                                         run.beginAtOnce(mode);
                                         // Runs after beginAtOnce, so the window is brought
                                         // forward with the new round already in the model.
                                         showTimer();
                                     });
    }

    // This tail is the same in both branches: divider, window openers, divider, Quit.
    out << MenuEntry::divider()
        << MenuEntry::action(QStringLiteral("tray.openTimer"), L(QStringLiteral("タイマーを開く")),
                             opening(shell, QStringLiteral("timer")))
        << MenuEntry::action(QStringLiteral("tray.openHistory"), L(QStringLiteral("記録を開く")),
                             opening(shell, QStringLiteral("history")))
        << MenuEntry::action(QStringLiteral("tray.openGlossary"), L(QStringLiteral("言葉のしおりを開く")),
                             opening(shell, QStringLiteral("glossary")))
        << MenuEntry::divider();
    // Captures `shell` by copy and does nothing if `quit` is unset.
    MenuEntry quit = MenuEntry::action(QStringLiteral("tray.quit"), L(QStringLiteral("終了")), [shell] {
        if (shell.quit)
            shell.quit();
    });
    quit.shortcut = QKeySequence(Qt::CTRL | Qt::Key_Q);
    out << quit;
    return out;
}

} // namespace MenuBarMenu
