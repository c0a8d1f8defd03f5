#include "views/timer/QuietButton.h"

#include "views/ink/ClickGuard.h"

QuietButton::QuietButton(const QString &title, QWidget *parent)
    : InkButton(parent)
{
    // Back and Next end the phase or take the run back.
    ClickGuard::guard(this, GuardMoment::Stakes::startsOrEnds);
    InkLook look = InkLook::plain(Kiv::font(12, Kiv::Design::serif), {Kiv::Colour::inkSoft}, {Kiv::Colour::ink});
    look.fixedSize = QSizeF(56, 28);
    setText(title);
    setLook(look);
}
