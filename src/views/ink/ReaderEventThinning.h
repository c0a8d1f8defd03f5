#pragma once

#include <QAccessible>

// Keeps a screen reader from being sent more than it can take. Qt tells a
// reader of every widget as it is named, shown, hidden or changed; a page
// built afresh (a tab chosen, a step of the text size) is hundreds of
// widgets, each named while it is made and shown one by one, and a reader
// (Orca) that falls behind drops what comes next, what the program says
// among it. What no reader can have met is not told:
// - a change (name, description, value, state, text) of a widget never yet
//   shown, or shown in this turn of the event loop: a reader reads it as it
//   stands once its showing is told;
// - the hiding of a widget whose parent is hidden already, and the showing
//   of a widget whose parent shows in the same turn of the event loop: the
//   outermost one is told, once that turn is over.
// - a name or description a widget was given again as it stands;
// - a drop-down's new entry while the user is not at it (the program set
//   it): told as its new name only, not as a changed selection, which
//   would move a reader's own focus to the drop-down's entry.
// The keyboard's focus, alerts and the windows' own events are always told
// at once, as is everything about an announcer (a notification). install()
// puts it before Qt's bridge once (InkAccessible::install does).
class ReaderEventThinning
{
public:
    static void install();

    // Where the events that pass go: Qt's bridge unless a test listens
    // (null: the bridge again).
    static void setListener(QAccessible::UpdateHandler listener);
};
