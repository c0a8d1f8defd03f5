#pragma once

#include "views/ink/Sight.h"

#include <QPoint>

class QWidget;

// What a press at a place of the screen meets, or a key on the focused
// widget, reduced to what it does: the control it acts on (a button, a
// painted pressable, a field, a menu entry) by its kind, its object name,
// its text, its accessible name and its accessible description (a choice
// that acts on something shown elsewhere names it there: the sweep's Keep
// and Set down name the task). A control built again the same is the same
// thing; one that says something else is another.
namespace ControlMeaning {

struct Stood
{
    Sight::Thing thing = 0;
    // The control, where it can change what it does in place (a button, a
    // pressable, a menu): what it does is looked at again when it paints.
    const QWidget *repaints = nullptr;
};

// What a press at `global` meets in `top`: a window, or the open popup,
// which takes every press (one outside it closes it). Where a panel is
// opening (Reveal), what it opens onto.
Stood at(const QWidget *top, const QPoint &global);
// What Space or Return meets on `focus`.
Stood of(const QWidget *focus);

} // namespace ControlMeaning
