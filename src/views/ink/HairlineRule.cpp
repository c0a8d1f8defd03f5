/*
 * A one-pixel divider that fills its width with the hairline colour at its opacity, its height
 * fixed and its width growing.
 */
#include "views/ink/HairlineRule.h"

#include "core/Kiv.h"

#include <QPainter>

HairlineRule::HairlineRule(QWidget *parent)
    : HairlineRule(1.0, parent)
{
}

HairlineRule::HairlineRule(double opacity, QWidget *parent)
    : QWidget(parent)
    , m_opacity(opacity)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void HairlineRule::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Kiv::hairline(m_opacity));
}
