#include "app/MenuFill.h"

#include "views/ink/InkStyle.h"
#include "views/ink/SymbolPainter.h"

#include <QHash>
#include <QMenu>
#include <QSet>

namespace {

// The entry an action was made for, and its work of the moment.
constexpr const char *kKey = "menuEntryKey";
constexpr const char *kWork = "menuEntryWork";

using Work = std::function<void()>;

QAction *make(QMenu *menu, const MenuEntry &entry)
{
    auto *action = new QAction(menu);
    switch (entry.kind) {
    case MenuEntry::Kind::divider:
        action->setSeparator(true);
        break;
    case MenuEntry::Kind::section:
        action->setSeparator(true);
        action->setObjectName(entry.id);
        break;
    case MenuEntry::Kind::label:
        action->setObjectName(entry.id);
        // Drawn as plain text in soft ink, not as a greyed-out command.
        action->setProperty(InkStyle::kMenuLabel, true);
        break;
    case MenuEntry::Kind::action:
        action->setObjectName(entry.id);
        QObject::connect(action, &QAction::triggered, menu, [action] {
            if (const Work work = action->property(kWork).value<Work>())
                work();
        });
        break;
    }
    return action;
}

void update(QAction *action, const MenuEntry &entry)
{
    if (entry.kind == MenuEntry::Kind::divider)
        return;
    action->setText(entry.text);
    if (entry.kind != MenuEntry::Kind::action) {
        // A label the arrows may stop on (the tray's status line) is
        // enabled; choosing it does nothing.
        action->setEnabled(entry.kind == MenuEntry::Kind::label && entry.enabled);
        return;
    }
    action->setShortcut(entry.shortcut);
    action->setEnabled(entry.enabled);
    action->setToolTip(entry.toolTip);
    action->setProperty(kWork, QVariant::fromValue(entry.trigger));
    // A choice among several shows a check beside the chosen title and
    // nothing beside the others (no empty boxes).
    if (entry.checkable && entry.checked) {
        if (action->icon().isNull())
            action->setIcon(SymbolPainter::icon(Symbol::checkmark, {Kiv::Colour::ink}));
        action->setIconVisibleInMenu(true);
    } else if (!action->icon().isNull()) {
        action->setIcon(QIcon());
    }
}

// Dividers are known by the entry that follows them.
QStringList keysOf(const QList<MenuEntry> &entries)
{
    QStringList keys(entries.size());
    QString next = QStringLiteral("end");
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        if (entries[i].kind == MenuEntry::Kind::divider) {
            keys[i] = QStringLiteral("divider before ") + next;
        } else {
            keys[i] = entries[i].id;
            next = entries[i].id;
        }
    }
    return keys;
}

} // namespace

namespace MenuFill {

void fill(QMenu *menu, const QList<MenuEntry> &entries)
{
    menu->clear();
    sync(menu, entries);
}

void sync(QMenu *menu, const QList<MenuEntry> &entries)
{
    const QStringList keys = keysOf(entries);
    QHash<QString, QAction *> held;
    for (QAction *action : menu->actions())
        held.insert(action->property(kKey).toString(), action);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QAction *action = held.value(keys[i]);
        if (!action) {
            action = make(menu, entries[i]);
            action->setProperty(kKey, keys[i]);
            // Before the next entry's action that the menu holds already.
            QAction *before = nullptr;
            for (qsizetype j = i + 1; j < entries.size() && !before; ++j)
                before = held.value(keys[j]);
            update(action, entries[i]);
            menu->insertAction(before, action);
            held.insert(keys[i], action);
        } else {
            update(action, entries[i]);
        }
        action->setVisible(true);
    }
    const QSet<QString> wanted(keys.begin(), keys.end());
    for (QAction *action : menu->actions())
        if (!wanted.contains(action->property(kKey).toString()))
            action->setVisible(false);
}

} // namespace MenuFill
