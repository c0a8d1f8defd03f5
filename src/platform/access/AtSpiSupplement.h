#pragma once

#include <QAccessible>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>

class QObject;

// What Qt 6.4's AT-SPI bridge leaves out of what a screen reader on Linux
// (Orca) asks for and listens to, added beside the bridge on its own bus
// connection:
// - an object's attributes: a heading's level ("level"), which the bridge
//   answers with an empty set, so a reader says "heading" with no level and
//   cannot move by heading level;
// - the Selection and Value interfaces of a drop-down: a reader asks the
//   selection which entry is chosen when the drop-down tells that its
//   selection changed, and says that entry (without it a changed drop-down
//   is silent); the value is the chosen entry, its text and its place among
//   the entries. A drop-down away from the keyboard's focus tells its
//   change as a new name only (ReaderEventThinning), or a reader would move
//   its own focus to the entry;
// - the state changes the bridge drops: it passes on only checked, enabled,
//   focused and active, so a fold opening (expanded) never reaches a reader;
// - a new name or description in the form a reader takes: the bridge sends
//   the object itself where the text belongs, which Orca cannot speak
//   ("bad content sent to speak()"), so a control renamed under the user's
//   hands was silent;
// - an action the widget's own interface cannot carry (a text field's
//   "Add", which Return does), so that voice control and switch access can
//   do what a key does.
// The bridge keeps answering everything else. Nothing is done while no
// reader listens: install() only registers an observer, and the supplement
// is put in place once the bridge is switched on.
class AtSpiSupplement
{
public:
    static void install();

    // The dynamic property that gives a heading its level (int, 1 upward).
    static constexpr const char *kLevel = "atspiLevel";

    // Tells a reader that a state of the object changed (`state` an AT-SPI
    // state name, such as "expanded"), as the bridge tells its own.
    static void stateChanged(QAccessibleInterface *object, const QString &state, bool on);
    // Tells a reader that the object's name or description (`which`
    // QAccessible::Name or Description) changed, with the new text; false
    // when the supplement is not in place to tell it.
    static bool textChanged(QAccessibleInterface *object, QAccessible::Text which);
    // Tells a reader that a fold or a drop-down's list opened or closed:
    // its collapsed state, then its expanded state (a reader keeps both and
    // reads collapsed first, so both must change).
    static void expandedChanged(QAccessibleInterface *object, bool expanded);
    // Tells a reader that a frame the bridge does not take for a window
    // (a popover, a dialog) became the active one or stopped being so: its
    // window activation and its active state, as the bridge tells a window's.
    static void windowActivated(QAccessibleInterface *frame, bool active);

    // What the supplement answers for an object, read the same way over
    // the bus: its attributes, whether it offers the Selection interface,
    // and its selected children.
    static QMap<QString, QString> attributes(QAccessibleInterface *object);
    static bool offersSelection(QAccessibleInterface *object);
    static QList<QAccessibleInterface *> selectedChildren(QAccessibleInterface *object);
    // A drop-down's chosen entry (index -1 and no text when none is) among
    // its `count` entries: what its Value interface answers.
    struct Choice
    {
        int index = -1;
        int count = 0;
        QString text;
    };
    static Choice choiceOf(QAccessibleInterface *object);
    // Chooses the child at `index` (its press action, as a click on it
    // does); false when it cannot be chosen.
    static bool selectChild(QAccessibleInterface *object, int index);

    // Gives the object an action named `name` that runs `run`, first among
    // its actions; kept while the object lives.
    static void addAction(QObject *object, const QString &name, std::function<void()> run);
    // The object's actions as a reader lists them: those added, then those
    // of its interface.
    static QStringList actionNames(QAccessibleInterface *object);
    static bool doAction(QAccessibleInterface *object, int index);

    // Whether the supplement stands on the bridge's connection now.
    static bool isInPlace();
};
