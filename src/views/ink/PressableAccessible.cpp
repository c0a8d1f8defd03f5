/*
 * Presents a Pressable widget to assistive technology: a button unless a role is stored under
 * InkAccessible::kRole, its text passed through InkAccessible::said, its fold state added, and a
 * press action that calls the widget's own press() only while it is enabled.
 */
#include "views/ink/PressableAccessible.h"

#include "views/ink/InkAccessible.h"
#include "views/ink/Pressable.h"

#include <QWidget>

PressableAccessible::PressableAccessible(QWidget *widget)
    : QAccessibleWidget(widget, QAccessible::Button)
{
}

QAccessible::Role PressableAccessible::role() const
{
    const QVariant given = widget()->property(InkAccessible::kRole);
    return given.isValid() ? QAccessible::Role(given.toInt()) : QAccessible::Button;
}

QString PressableAccessible::text(QAccessible::Text t) const
{
    return InkAccessible::said(t, QAccessibleWidget::text(t));
}

QAccessible::State PressableAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    InkAccessible::addFoldState(widget(), s);
    return s;
}

QStringList PressableAccessible::actionNames() const
{
    QStringList names;
    // A disabled widget offers no press action; the base widget's actions are listed after it
    // either way.
    if (widget()->isEnabled())
        names << pressAction();
    return names + QAccessibleWidget::actionNames();
}

void PressableAccessible::doAction(const QString &actionName)
{
    if (actionName != pressAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    if (!widget()->isEnabled())
        return;
    if (auto *pressable = dynamic_cast<Pressable *>(widget()))
        pressable->press();
}
