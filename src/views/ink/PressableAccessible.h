#pragma once

#include <QAccessibleWidget>

// The accessible interface of a Pressable widget: a button (or the role
// given with InkAccessible::setRole), named and described by its accessible
// name and description, pressed by its press action while it is enabled;
// one that folds something open says whether it is open
// (InkAccessible::setExpanded).
class PressableAccessible : public QAccessibleWidget
{
public:
    explicit PressableAccessible(QWidget *widget);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
};
