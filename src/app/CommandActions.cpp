/*
 * Turns TimerCommands' entries into QActions made once, in entry order, followed by a Quit action.
 * Each action's trigger looks its entry up by id in a newly computed list. refresh rewrites
 * titles, enabled states and tooltips whenever the run changes, the always-on-top setting changes
 * or the desktop's keep-above availability changes. Actions are matched to entries by object name
 * only, and action() returns the first action with a given name.
 */
#include "app/CommandActions.h"

#include "app/TimerCommands.h"
#include "core/AppSettings.h"
#include "core/L.h"
#include "model/RunModel.h"
#include "platform/desktop/KeepAbove.h"

#include <QAction>
#include <QWidget>

CommandActions::CommandActions(RunModel &run, AppSettings &settings, std::function<void()> quit, KeepAbove *keepAbove,
                               QObject *parent)
    : QObject(parent)
    , m_run(run)
    , m_settings(settings)
    , m_keepAbove(keepAbove)
{
    // The set of actions is fixed here: an entry that first appears in a later computation gets no
    // action, and refresh passes over it.
    for (const MenuEntry &entry : entries()) {
        auto *action = new QAction(this);
        if (entry.kind == MenuEntry::Kind::divider) {
            action->setSeparator(true);
        } else {
            action->setObjectName(entry.id);
            action->setShortcut(entry.shortcut);
            // The entries are worked out afresh on each use, so the action
            // always does what its current title says.
            connect(action, &QAction::triggered, this, [this, id = entry.id] {
                const QList<MenuEntry> now = entries();
                // An entry that has since vanished, is disabled or has no trigger leaves the
                // action doing nothing.
                if (const MenuEntry *e = MenuEntry::find(now, id); e && e->enabled && e->trigger)
                    e->trigger();
            });
        }
        m_actions << action;
    }

    auto *quitAction = new QAction(L(QStringLiteral("終了")), this);
    quitAction->setObjectName(QStringLiteral("commands.quit"));
    quitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Quit runs the callback given at construction; an empty callback leaves the action inert.
    connect(quitAction, &QAction::triggered, this, [quit = std::move(quit)] {
        if (quit)
            quit();
    });
    m_actions << quitAction;

    // Called once before the signals are connected so that titles and enabled states are right
    // from the start.
    refresh();
    connect(&run, &RunModel::changed, this, &CommandActions::refresh);
    connect(&settings, &AppSettings::alwaysOnTopChanged, this, &CommandActions::refresh);
    if (m_keepAbove)
        connect(m_keepAbove, &KeepAbove::availabilityChanged, this, &CommandActions::refresh);
}

QList<MenuEntry> CommandActions::entries() const
{
    // With no KeepAbove the desktop counts as able to keep a window on top.
    return TimerCommands::entries(m_run, m_settings, !m_keepAbove || m_keepAbove->isAvailable());
}

void CommandActions::attach(QWidget *window)
{
    window->addActions(m_actions);
    window->setContextMenuPolicy(Qt::ActionsContextMenu);
}

QAction *CommandActions::action(const QString &id) const
{
    for (QAction *action : m_actions)
        if (action->objectName() == id)
            return action;
    return nullptr;
}

void CommandActions::refresh()
{
    for (const MenuEntry &entry : entries()) {
        // Dividers carry no id or title to update.
        if (entry.kind == MenuEntry::Kind::divider)
            continue;
        if (QAction *a = action(entry.id)) {
            a->setText(entry.text);
            a->setEnabled(entry.enabled);
            // Shown over the entry in the window's menu; none for most.
            a->setToolTip(entry.toolTip);
        }
    }
}
