#include "views/timer/BackButton.h"

#include "core/L.h"

BackButton::BackButton(QWidget *parent)
    : InkButton(QString(),
                InkLook::icon(Symbol::chevronLeft, 11 * Kiv::scale(), {Kiv::Colour::inkSoft}, {Kiv::Colour::ink},
                              QSizeF(24, 24), SymbolWeight::light),
                parent)
{
    setObjectName(QStringLiteral("timer.backButton"));
    setToolTip(L(QStringLiteral("選び直す")));
    // In English the reset beside the clock is "Back" too: to a screen reader
    // this one is what it does, "Choose again", and "Back" its description.
    setAccessibleName(L(QStringLiteral("選び直す")));
    setAccessibleDescription(L(QStringLiteral("戻る")));
}
