#pragma once

#include "views/ink/ReadOnlyText.h"

#include <QAccessibleWidget>
#include <QHash>

class QComboBox;

// A drop-down as a screen reader on Linux expects one (and as the
// toolkits' own drop-downs show themselves there): its name, its value and
// its text are the chosen entry; the label beside it is its labelled-by
// relation (InkAccessible::setLabel); its entries are its children, list
// items of which the chosen one is selected and each is chosen by its press
// action, as a click on it in the open list would. A reader says the
// label, then the entry ("While sitting, Incense, combo box"), and the new
// entry when it changes (the drop-down tells its value change). With no
// entry chosen it is named by its label.
class ComboAccessible : public QAccessibleWidget, public ReadOnlyText
{
public:
    // Set on a drop-down for the turn of the event loop in which its open
    // list closed (ReaderEventThinning tells no change of entry then).
    static constexpr const char *kChosenInList = "comboChosenInList";

    explicit ComboAccessible(QWidget *widget);
    ~ComboAccessible() override;

    QComboBox *combo() const;

    QString text(QAccessible::Text t) const override;
    using ReadOnlyText::text;
    QString wholeText() const override;
    QAccessible::State state() const override;
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match = QAccessible::AllRelations) const override;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    void *interface_cast(QAccessible::InterfaceType type) override;

private:
    // The entries' interfaces by row, made when first asked for and kept
    // (registered with QAccessible) until the drop-down goes.
    mutable QHash<int, QAccessible::Id> m_entries;
};
