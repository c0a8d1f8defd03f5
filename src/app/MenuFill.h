#pragma once

#include "app/MenuEntry.h"

#include <QList>

class QMenu;

// Turns described menu entries into the menu's actions (object name from
// the entry's id). The checked entry of a choice carries a check mark as its
// icon.
namespace MenuFill {

// Replaces what the menu held with actions made anew.
void fill(QMenu *menu, const QList<MenuEntry> &entries);

// Brings the menu in line with the entries while keeping, from one call to
// the next, the action of each entry id: its title, shortcut, enabled and
// checked states and its work are updated in place, a new entry's action is
// added at its place, and an action whose entry is gone is hidden, to show
// again when the entry comes back. A menu that a desktop shows for the
// program (the tray's, over D-Bus) knows each item by an id of its own,
// which a new action would change under it. A divider is known by the
// entry after it.
void sync(QMenu *menu, const QList<MenuEntry> &entries);

} // namespace MenuFill
