#include "views/ink/InkAccessible.h"

#include "core/SpokenText.h"
#include "views/ink/Announcer.h"
#include "views/ink/ComboAccessible.h"
#include "views/ink/InkButton.h"
#include "views/ink/Pressable.h"
#include "views/ink/PressableAccessible.h"
#include "views/ink/ReadOnlyText.h"
#include "views/ink/LiveDescription.h"
#include "views/ink/PopoverAccessible.h"
#include "views/ink/ReaderEventThinning.h"
#include "views/ink/TextBlock.h"
#include "platform/access/AtSpiSupplement.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QVariant>
#include <functional>

namespace {

std::optional<QAccessible::Role> givenRole(const QObject *object)
{
    const QVariant role = object->property(InkAccessible::kRole);
    if (!role.isValid())
        return std::nullopt;
    return QAccessible::Role(role.toInt());
}

// The controls laid inside a widget read as one element (a button, a line
// of text): the shown children the keyboard can reach. Only they stand as
// its children; its texts are read in it.
QList<QWidget *> controlsInside(const QWidget *widget)
{
    QList<QWidget *> found;
    for (QObject *child : widget->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (w && !w->isWindow() && !w->isHidden() && w->focusPolicy() != Qt::NoFocus)
            found << w;
    }
    return found;
}

int indexIn(const QWidget *widget, const QAccessibleInterface *child)
{
    return child ? int(controlsInside(widget).indexOf(qobject_cast<QWidget *>(child->object()))) : -1;
}

QAccessibleInterface *controlAt(const QWidget *widget, int index)
{
    const QList<QWidget *> found = controlsInside(widget);
    return index < 0 || index >= found.size() ? nullptr : QAccessible::queryAccessibleInterface(found.at(index));
}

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
            return spokenForm(w->accessibleName());
        if (const auto *block = qobject_cast<const TextBlock *>(w))
            return spokenForm(block->text());
        // A widget that keeps its text in a "text" property (the clock).
        return spokenForm(w->property("text").toString());
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return wholeText();
        return InkAccessible::said(t, QAccessibleWidget::text(t));
    }
    using ReadOnlyText::text;

    // A text is one element: what it is laid out of (a list item's bullet
    // and line) is read in it, not again beside it. A control laid in it (a
    // line's button) stands as its child: a reader finds it where the
    // keyboard goes, and says it.
    int childCount() const override { return int(controlsInside(widget()).size()); }
    QAccessibleInterface *child(int index) const override { return controlAt(widget(), index); }
    int indexOfChild(const QAccessibleInterface *child) const override { return indexIn(widget(), child); }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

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
            return spokenForm(name.isEmpty() ? button()->text() : name);
        }
        if (t == QAccessible::Description) {
            if (const std::optional<QString> live = LiveDescription::of(widget()))
                return spokenForm(*live);
            // A tool tip that only repeats the name (an icon's) is not said
            // after it again.
            const QString description = InkAccessible::said(t, QAccessibleWidget::text(t));
            return text(QAccessible::Name).contains(description) ? QString() : description;
        }
        return InkAccessible::said(t, QAccessibleWidget::text(t));
    }

    // A button is one element: the texts painted or laid in it make its
    // name and description; only controls inside it (a field, another
    // button) stand as its children.
    int childCount() const override { return int(controlsInside(widget()).size()); }
    QAccessibleInterface *child(int index) const override { return controlAt(widget(), index); }
    int indexOfChild(const QAccessibleInterface *child) const override { return indexIn(widget(), child); }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // A button given the check box's role is one before it can be
        // checked too (a task's "Mark done", checked once done).
        if (button()->isCheckable() || givenRole(object()) == QAccessible::CheckBox) {
            s.checkable = true;
            s.checked = button()->isChecked();
        }
        s.pressed = button()->isDown();
        const QVariant selected = widget()->property(InkAccessible::kSelected);
        if (selected.isValid()) {
            s.selectable = true;
            s.selected = selected.toBool();
        }
        InkAccessible::addFoldState(widget(), s);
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

// Any other widget given a role (a group of choices, a notification, a
// page), named and described as a reader says it.
class RoleAccessible : public QAccessibleWidget
{
public:
    RoleAccessible(QWidget *widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    {
    }

    QString text(QAccessible::Text t) const override { return InkAccessible::said(t, QAccessibleWidget::text(t)); }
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
    if (given == QAccessible::StaticText || given == QAccessible::Heading || given == QAccessible::ListItem
        || className == QLatin1String("TextBlock") || className == QLatin1String("ClockDigits"))
        return new TextAccessible(widget);
    if (dynamic_cast<Pressable *>(widget))
        return new PressableAccessible(widget);
    // A painted button of its own kind given a role (a chip of a radio
    // group): still a button that says whether it is chosen.
    if (given && qobject_cast<InkButton *>(widget))
        return new ButtonAccessible(widget);
    // Any other role given to a plain widget: a group of choices, a
    // notification.
    if (given)
        return new RoleAccessible(widget, *given);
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
    AtSpiSupplement::install();
    ReaderEventThinning::install();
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
    // Qt's bridge passes no change of the selected state on: told beside
    // it, so that a reader says the tab chosen with Space.
    AtSpiSupplement::stateChanged(QAccessible::queryAccessibleInterface(tab), QStringLiteral("selected"), selected);
}

void InkAccessible::setExpanded(QWidget *fold, bool expanded)
{
    const QVariant was = fold->property(kExpanded);
    if (was.isValid() && was.toBool() == expanded)
        return;
    fold->setProperty(kExpanded, expanded);
    if (!was.isValid() || !QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.expanded = true;
    QAccessibleStateChangeEvent event(fold, changed);
    QAccessible::updateAccessibility(&event);
    // Qt's bridge passes no change of this state on: tell it beside it.
    AtSpiSupplement::expandedChanged(QAccessible::queryAccessibleInterface(fold), expanded);
}

void InkAccessible::addFoldState(const QWidget *widget, QAccessible::State &state)
{
    const QVariant expanded = widget->property(kExpanded);
    if (!expanded.isValid())
        return;
    state.expandable = true;
    state.expanded = expanded.toBool();
    state.collapsed = !expanded.toBool();
}

void InkAccessible::setLabel(QWidget *control, QWidget *label)
{
    control->setProperty(kLabel, QVariant::fromValue(static_cast<QObject *>(label)));
}

QWidget *InkAccessible::labelOf(const QWidget *control)
{
    auto *label = control->property(kLabel).value<QObject *>();
    // Only a label still beside the control (never one already gone).
    const QWidget *parent = control->parentWidget();
    if (!label || !parent || !parent->children().contains(label))
        return nullptr;
    return static_cast<QWidget *>(label);
}

void InkAccessible::setHeading(QWidget *text, int level)
{
    text->setProperty(kRole, int(QAccessible::Heading));
    text->setProperty(AtSpiSupplement::kLevel, level);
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

void InkAccessible::tellFocused(QWidget *control, const QString &text)
{
    // Where the supplement stands beside the bridge, the new name itself
    // reaches the reader, which says it: said again here it would be heard
    // twice.
    if (!QAccessible::isActive() || !control->hasFocus() || text.isEmpty() || readerHearsNewDescriptions())
        return;
    Announcer::of(control)->announce(text);
}

namespace {

// The shown interfaces under one, in tree order, each with its role.
void shownBelow(QAccessibleInterface *iface, const std::function<bool(QAccessibleInterface *)> &take, int depth)
{
    if (!iface || depth > 40)
        return;
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        if (!child || child->state().invisible)
            continue;
        if (take(child))
            shownBelow(child, take, depth + 1);
    }
}

bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
        return true;
    default:
        return false;
    }
}

} // namespace

QStringList InkAccessible::textsIn(QWidget *part)
{
    QStringList texts;
    shownBelow(
        QAccessible::queryAccessibleInterface(part),
        [&texts](QAccessibleInterface *i) {
            const QAccessible::Role role = i->role();
            if (role == QAccessible::StaticText || role == QAccessible::Heading) {
                if (const QString text = i->text(QAccessible::Name).trimmed(); !text.isEmpty())
                    texts << text;
                return false;
            }
            return !isControl(role);
        },
        0);
    return texts;
}

QStringList InkAccessible::controlsIn(QWidget *part)
{
    QStringList names;
    shownBelow(
        QAccessible::queryAccessibleInterface(part),
        [&names](QAccessibleInterface *i) {
            if (!isControl(i->role()))
                return true;
            if (const QString name = i->text(QAccessible::Name).trimmed(); !name.isEmpty())
                names << name;
            return false;
        },
        0);
    return names;
}

void InkAccessible::tellCurrentItem(QAbstractItemView *view)
{
    if (!QAccessible::isActive())
        return;
    QMetaObject::invokeMethod(
        view,
        [view] {
            if (!view->hasFocus() || !view->currentIndex().isValid())
                return;
            QAccessibleEvent focus(view, QAccessible::Focus);
            focus.setChild(view->currentIndex().row());
            QAccessible::updateAccessibility(&focus);
        },
        Qt::QueuedConnection);
}

QString InkAccessible::said(QAccessible::Text which, const QString &text)
{
    return which == QAccessible::Name || which == QAccessible::Description ? spokenForm(text) : text;
}

bool InkAccessible::readerHearsNewDescriptions()
{
    return QAccessible::isActive() && AtSpiSupplement::isInPlace();
}
