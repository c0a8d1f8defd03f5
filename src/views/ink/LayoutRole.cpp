/*
 * Each role is kept as a boolean dynamic property on the widget itself, one property name per
 * role; the setter writes it and the getter reads it back. A widget never marked reads false,
 * since a property that was never set converts to false.
 */
#include "views/ink/LayoutRole.h"

#include <QVariant>
#include <QWidget>

namespace {
// Each pair of functions below must use the same property name; a setter and getter with different
// names would never see each other's value.
constexpr const char *kOverlay = "layoutOverlay";
constexpr const char *kFace = "layoutPaintedFace";
constexpr const char *kElide = "layoutMayElide";
constexpr const char *kPrimary = "layoutPrimaryControl";
} // namespace

namespace LayoutRole {

void setOverlay(QWidget *widget, bool overlay)
{
    widget->setProperty(kOverlay, overlay);
}

bool isOverlay(const QWidget *widget)
{
    return widget->property(kOverlay).toBool();
}

void setPaintedFace(QWidget *widget, bool face)
{
    widget->setProperty(kFace, face);
}

bool isPaintedFace(const QWidget *widget)
{
    return widget->property(kFace).toBool();
}

void setMayElide(QWidget *widget, bool mayElide)
{
    widget->setProperty(kElide, mayElide);
}

bool mayElide(const QWidget *widget)
{
    return widget->property(kElide).toBool();
}

void setPrimaryControl(QWidget *widget, bool primary)
{
    widget->setProperty(kPrimary, primary);
}

bool isPrimaryControl(const QWidget *widget)
{
    return widget->property(kPrimary).toBool();
}

} // namespace LayoutRole
