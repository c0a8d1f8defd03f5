/*
 * Draws a pill-shaped button holding a task's title on one line, where the title may be shortened
 * to fit. The minimum width leaves room for a few letters, and a click counts only within the
 * rounded capsule.
 */
#include "views/timer/DwellButton.h"
#include "views/ink/LayoutRole.h"

#include <QPainterPath>
#include <algorithm>

DwellButton::DwellButton(const QString &label, QWidget *parent)
    : InkButton(label, look(), parent)
{
    setObjectName(QStringLiteral("timer.dwellButton"));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    LayoutRole::setMayElide(this); // a task's title, on one line
}

InkLook DwellButton::look()
{
    InkLook look =
        InkLook::capsule(Kiv::font(13, Kiv::Design::serif), {Kiv::Colour::ink}, {Kiv::Colour::ink}, Tone::clear(),
                         {Kiv::Colour::ink, 0.05}, {Kiv::Colour::hairline}, {Kiv::Colour::hairline});
    look.padding = QMarginsF(18, 8, 18, 8);
    // No hover animation: the hover colour shows at once.
    look.hoverMs = 0;
    return look;
}

QSize DwellButton::minimumSizeHint() const
{
    const QSize natural = sizeHint();
    // Room for the padding, the rounded ends and a few letters.
    return {std::min(natural.width(), 36 + natural.height()), natural.height()};
}

bool DwellButton::hitButton(const QPoint &pos) const
{
    QPainterPath capsule;
    const double radius = height() / 2.0;
    capsule.addRoundedRect(QRectF(rect()), radius, radius);
    // Tests the pixel's centre against the capsule, so clicks in the corners outside the rounded
    // ends do not press the button.
    return capsule.contains(QPointF(pos) + QPointF(0.5, 0.5));
}
