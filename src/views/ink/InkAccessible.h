#pragma once

#include <QAccessible>

class QAbstractButton;
class QAbstractItemView;
class QWidget;

// What assistive technology (a screen reader over AT-SPI) is told about the
// program's painted widgets, which Qt would otherwise present as nameless
// fillers:
// - texts (TextBlock, ClockDigits and any widget given a text role) are
//   static text, read by their text; titles of pages and sections are
//   headings;
// - the clock's text is there to be read when asked for, and changes
//   without events, so a reader is not told every second;
// - painted buttons (InkButton) say whether they toggle, and one of a group
//   of choices says it is a radio button;
// - a drop-down tells its chosen entry (ComboAccessible), labelled by the
//   text beside it;
// - a painted widget that acts as a button (Pressable) is a button, and one
//   that folds something open says whether it is open;
// - a text made of pieces (a list item's bullet and line) is one text.
// install() adds the factory once, before the first window; the program's
// main and the widget tests' environment call it. Qt keeps the interface it
// made for a widget (for each class the widget has been), and naming a
// widget makes it: give a role before the accessible name.
class InkAccessible
{
public:
    static void install();

    // The dynamic property that gives a widget its role (a QAccessible::Role
    // as int); read each time the role is asked for.
    static constexpr const char *kRole = "inkAccessibleRole";
    // The dynamic property that says a tab is the selected one (bool).
    static constexpr const char *kSelected = "inkAccessibleSelected";
    // The dynamic property that says a fold is open (bool; none: no fold).
    static constexpr const char *kExpanded = "inkAccessibleExpanded";
    // The dynamic property that holds the text labelling a control.
    static constexpr const char *kLabel = "inkAccessibleLabel";

    // Any other role (a page's tab).
    static void setRole(QWidget *widget, QAccessible::Role role);
    // Whether one of a set of tabs is the one shown; a reader is told when
    // it changes.
    static void setSelected(QWidget *tab, bool selected);
    // Whether what the widget folds open (a glossary entry's origin, a
    // word's meaning) is open; a reader is told when it changes.
    static void setExpanded(QWidget *fold, bool expanded);
    // The fold's expandable and expanded states, for an interface that shows them.
    static void addFoldState(const QWidget *widget, QAccessible::State &state);
    // The text beside a control that says what it is (a drop-down's label):
    // the control's labelled-by relation. It must be the control's sibling.
    static void setLabel(QWidget *control, QWidget *label);
    static QWidget *labelOf(const QWidget *control);
    // A page's title (level 1), a section's (2) or a group's within a
    // section (3); a reader says the level and moves by it.
    static void setHeading(QWidget *text, int level);
    // A text read as it is (a widget that is no TextBlock, named by its
    // accessible name).
    static void setStaticText(QWidget *text);
    // One choice of a group of which one is chosen (a checkable button).
    static void setRadio(QAbstractButton *button);
    // The widget holding a group of choices, named by the choice's label.
    static void setGroup(QWidget *group, const QString &name);
    // Says what a control now shows when it changed under the user's hands
    // (it holds the focus) and a reader listens: its new name or entry,
    // through the window's announcer, once. Qt 6.4's bridge tells a renamed
    // control in a form Orca cannot speak, so a new name alone is silent;
    // where AtSpiSupplement tells the new name in its place, nothing more is
    // said.
    static void tellFocused(QWidget *control, const QString &text);
    // What a reader finds in a part of a page, as its tree presents it:
    // the texts and headings shown in it, in reading order, and the names
    // of the controls in it (its choices). A page that comes up in place of
    // another under the same keyboard says these (the sweep's pages).
    static QStringList textsIn(QWidget *part);
    static QStringList controlsIn(QWidget *part);
    // Tells a reader the item the keyboard is on in a list that has just
    // taken the focus, once the list's own focus has been told (Qt tells
    // the list alone, after its focus-in event): a reader hears the row,
    // not "List with 5 items".
    static void tellCurrentItem(QAbstractItemView *view);
    // A name or description as a reader says it (spokenForm): what every
    // interface here answers for those two, so no control is heard in a
    // script the interface's language cannot read. Other texts as they are.
    static QString said(QAccessible::Text which, const QString &text);
    // Whether a reader is told the new name or description of the control
    // it is at, and says it (AtSpiSupplement stands beside Qt's bridge).
    static bool readerHearsNewDescriptions();
};
