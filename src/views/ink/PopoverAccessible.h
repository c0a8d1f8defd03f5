#pragma once

// What assistive technology (a screen reader over AT-SPI) is told about
// popovers: each is a dialog named by its title (the first text in it),
// and while it is open it stands among the application's windows, where a
// reader walking the tree finds it, as does an open menu (the tray's). Qt leaves popup windows out of the
// application's children and presents a popover as a nameless filler
// under the control that opened it. A sheet (SheetDialog) up is a dialog
// among them too, though drawn inside its window, and the shade behind it
// holds nothing. A popover or sheet up is the active frame (ActiveFrame),
// the window under it not.
// install() adds the factory once, before the first window (InkAccessible's
// install() calls it).
class PopoverAccessible
{
public:
    static void install();
};
