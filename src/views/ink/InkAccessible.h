#pragma once

#include <QAccessible>

class QAbstractButton;
class QWidget;

// What assistive technology (a screen reader over AT-SPI) is told about the
// program's painted widgets, which Qt would otherwise present as nameless
// fillers:
// - texts (TextBlock, ElidedLabel, ClockDigits and any widget
//   given a text role) are static text, read by their text; titles of pages
//   and sections are headings;
// - the clock's text is there to be read when asked for, and changes
//   without events, so a reader is not told every second;
// - painted buttons (InkButton) say whether they toggle, and one of a group
//   of choices says it is a radio button;
// - a drop-down is named by its label (its accessible name) and carries its
//   chosen entry as its value (Qt on Linux names it by the entry).
// install() adds the factory once, before the first window; the program's
// main and the widget tests' environment call it.
class InkAccessible
{
public:
    static void install();

    // The dynamic property that gives a widget its role (a QAccessible::Role
    // as int); read each time the role is asked for.
    static constexpr const char *kRole = "inkAccessibleRole";
    // The dynamic property that says a tab is the selected one (bool).
    static constexpr const char *kSelected = "inkAccessibleSelected";

    // Any other role (a page's tab).
    static void setRole(QWidget *widget, QAccessible::Role role);
    // Whether one of a set of tabs is the one shown; a reader is told when
    // it changes.
    static void setSelected(QWidget *tab, bool selected);
    // A page or section title.
    static void setHeading(QWidget *text);
    // A text read as it is (a widget that is no TextBlock or ElidedLabel,
    // named by its accessible name).
    static void setStaticText(QWidget *text);
    // One choice of a group of which one is chosen (a checkable button).
    static void setRadio(QAbstractButton *button);
    // The widget holding a group of choices, named by the choice's label.
    static void setGroup(QWidget *group, const QString &name);
};
