#include "views/ink/InkAccessible.h"

#include "views/ink/ElidedLabel.h"
#include "views/ink/InkButton.h"
#include "views/ink/LiveDescription.h"
#include "views/ink/PopoverAccessible.h"
#include "views/ink/TextBlock.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QVariant>

namespace {

std::optional<QAccessible::Role> givenRole(const QObject *object)
{
    const QVariant role = object->property(InkAccessible::kRole);
    if (!role.isValid())
        return std::nullopt;
    return QAccessible::Role(role.toInt());
}

// A read-only text: the whole text is one run, no caret, no selection.
class ReadOnlyText : public QAccessibleTextInterface
{
public:
    virtual QString wholeText() const = 0;

    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    QString text(int startOffset, int endOffset) const override
    {
        const QString all = wholeText();
        startOffset = std::clamp(startOffset, 0, int(all.size()));
        endOffset = endOffset < 0 ? int(all.size()) : std::clamp(endOffset, startOffset, int(all.size()));
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(wholeText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }
};

// A painted text: static text or a heading, named by its text.
class TextAccessible : public QAccessibleWidget, public ReadOnlyText
{
public:
    explicit TextAccessible(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::StaticText)
    {
    }

    QAccessible::Role role() const override { return givenRole(object()).value_or(QAccessible::StaticText); }

    QString wholeText() const override
    {
        const QWidget *w = widget();
        if (!w->accessibleName().isEmpty())
            return w->accessibleName();
        if (const auto *block = qobject_cast<const TextBlock *>(w))
            return block->text();
        if (const auto *label = qobject_cast<const ElidedLabel *>(w))
            return label->text();
        // A widget that keeps its text in a "text" property (the clock).
        return w->property("text").toString();
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return wholeText();
        return QAccessibleWidget::text(t);
    }
    using ReadOnlyText::text;

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.focusable = widget()->focusPolicy() != Qt::NoFocus;
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
};

// A painted button: pressed by its action; a checkable one is a check box
// (a switch) or, given the role, a radio button.
class ButtonAccessible : public QAccessibleWidget
{
public:
    explicit ButtonAccessible(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Button)
    {
    }

    QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget()); }

    QAccessible::Role role() const override
    {
        if (const auto given = givenRole(object()))
            return *given;
        return button()->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QString name = widget()->accessibleName();
            return name.isEmpty() ? button()->text() : name;
        }
        if (t == QAccessible::Description)
            if (const std::optional<QString> live = LiveDescription::of(widget()))
                return *live;
        return QAccessibleWidget::text(t);
    }

    // A button is one element: the texts painted or laid in it make its
    // name and description; only controls inside it (a field, another
    // button) stand as its children.
    QList<QWidget *> controls() const
    {
        QList<QWidget *> found;
        for (QObject *child : widget()->children()) {
            auto *w = qobject_cast<QWidget *>(child);
            if (w && !w->isWindow() && !w->isHidden() && w->focusPolicy() != Qt::NoFocus)
                found << w;
        }
        return found;
    }
    int childCount() const override { return int(controls().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> found = controls();
        if (index < 0 || index >= found.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(found.at(index));
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(controls().indexOf(qobject_cast<QWidget *>(child->object()))) : -1;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (button()->isCheckable()) {
            s.checkable = true;
            s.checked = button()->isChecked();
        }
        s.pressed = button()->isDown();
        const QVariant selected = widget()->property(InkAccessible::kSelected);
        if (selected.isValid()) {
            s.selectable = true;
            s.selected = selected.toBool();
        }
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled())
            names << (button()->isCheckable() && role() != QAccessible::RadioButton ? toggleAction() : pressAction());
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        if (!widget()->isEnabled())
            return;
        if (actionName == pressAction() || actionName == toggleAction())
            button()->click();
        else
            QAccessibleWidget::doAction(actionName);
    }
};

// A drop-down named by its label, its chosen entry as its value.
class ComboAccessible : public QAccessibleWidget
{
public:
    explicit ComboAccessible(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::ComboBox)
    {
    }

    QComboBox *combo() const { return static_cast<QComboBox *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: {
            const QString name = widget()->accessibleName();
            return name.isEmpty() ? combo()->currentText() : name;
        }
        case QAccessible::Value:
            return combo()->currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = combo()->view() && combo()->view()->isVisible();
        return s;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        if (actionName == showMenuAction() || actionName == pressAction())
            combo()->showPopup();
        else
            QAccessibleWidget::doAction(actionName);
    }
};

QAccessibleInterface *inkFactory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == QLatin1String("InkButton"))
        return new ButtonAccessible(widget);
    if (className == QLatin1String("QComboBox"))
        return new ComboAccessible(widget);
    const std::optional<QAccessible::Role> given = givenRole(object);
    if (given == QAccessible::StaticText || given == QAccessible::Heading || className == QLatin1String("TextBlock")
        || className == QLatin1String("ElidedLabel") || className == QLatin1String("ClockDigits"))
        return new TextAccessible(widget);
    // Any other role given to a plain widget: a group of choices, a
    // notification.
    if (given)
        return new QAccessibleWidget(widget, *given);
    return nullptr;
}

} // namespace

void InkAccessible::install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(inkFactory);
    PopoverAccessible::install();
}

void InkAccessible::setRole(QWidget *widget, QAccessible::Role role)
{
    widget->setProperty(kRole, int(role));
}

void InkAccessible::setSelected(QWidget *tab, bool selected)
{
    const QVariant was = tab->property(kSelected);
    if (was.isValid() && was.toBool() == selected)
        return;
    tab->setProperty(kSelected, selected);
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(tab, changed);
    QAccessible::updateAccessibility(&event);
}

void InkAccessible::setHeading(QWidget *text)
{
    text->setProperty(kRole, int(QAccessible::Heading));
}

void InkAccessible::setStaticText(QWidget *text)
{
    text->setProperty(kRole, int(QAccessible::StaticText));
}

void InkAccessible::setGroup(QWidget *group, const QString &name)
{
    group->setProperty(kRole, int(QAccessible::Grouping));
    group->setAccessibleName(name);
}

void InkAccessible::setRadio(QAbstractButton *button)
{
    button->setProperty(kRole, int(QAccessible::RadioButton));
}
