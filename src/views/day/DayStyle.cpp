/*
 * Builds the InkLook values for the day page's buttons: plain text, filled capsules and outlined
 * capsules. button() makes an InkButton from a look, names it and gives it the pointing cursor.
 */
#include "views/day/DayStyle.h"

#include "views/ink/InkButton.h"

namespace DayStyle {

InkLook text(double size, Kiv::Colour colour, double opacity, Kiv::Design design)
{
    // Under the pointer the text comes to its full colour: never fainter
    // than at rest, where it would read below 4.5:1 on the paper.
    InkLook look = InkLook::plain(Kiv::font(size, design), Tone{colour, opacity}, Tone{colour, 1.0});
    // A 2 pt padding on every side widens the hit area around the bare text.
    look.padding = QMarginsF(2, 2, 2, 2);
    return look;
}

InkLook filled(double size, Kiv::Colour textColour, Kiv::Colour fill, QMarginsF padding, Kiv::Design design)
{
    // The text tone is the same in both of its states. The fill is given at full opacity and at
    // 0.85, and the last two tones are clear, so no stroke is drawn.
    InkLook look = InkLook::capsule(Kiv::font(size, design), Tone{textColour}, Tone{textColour}, Tone{fill},
                                    Tone{fill, 0.85}, Tone::clear(), Tone::clear());
    look.padding = padding;
    return look;
}

InkLook outlined(double size, Kiv::Colour textColour, Kiv::Colour stroke, double strokeOpacity, QMarginsF padding,
                 Kiv::Design design)
{
    // Unlike filled, the first fill tone is clear and the second is a faint 0.06 wash of the
    // stroke colour. Both stroke tones use the caller's opacity.
    InkLook look = InkLook::capsule(Kiv::font(size, design), Tone{textColour}, Tone{textColour}, Tone::clear(),
                                    Tone{stroke, 0.06}, Tone{stroke, strokeOpacity}, Tone{stroke, strokeOpacity});
    look.padding = padding;
    return look;
}

InkButton *button(const QString &label, const InkLook &look, const QString &objectName, QWidget *parent)
{
    auto *b = new InkButton(label, look, parent);
    b->setObjectName(objectName);
    // Sets the hand cursor on every day-page button built here.
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace DayStyle
