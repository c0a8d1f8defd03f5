#include "views/ink/ComboAccessible.h"

#include "core/SpokenText.h"
#include "platform/access/AtSpiSupplement.h"
#include "views/ink/InkAccessible.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QWindow>

namespace {

// One entry of a drop-down: a list item named by its text, selected while
// it is the chosen one. It stands in the drop-down's tree whether or not
// the list is open (then the open list shows the same entries), so it is
// never on screen itself.
class ComboEntry : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    ComboEntry(QComboBox *combo, int row)
        : m_combo(combo)
        , m_row(row)
    {
    }

    bool isValid() const override { return m_combo && m_row < m_combo->count(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_combo ? m_combo->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_combo); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return {};
        return spokenForm(m_combo->itemText(m_row));
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = true;
        s.offscreen = true;
        s.selectable = true;
        s.selected = isValid() && m_combo->currentIndex() == m_row;
        s.disabled = !isValid() || !m_combo->isEnabled();
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }
    QStringList actionNames() const override
    {
        return isValid() && m_combo->isEnabled() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString &actionName) override
    {
        if (actionName != pressAction() || !isValid() || !m_combo->isEnabled())
            return;
        // What a click on the entry in the open list does: the entry is
        // chosen, and the drop-down tells that the user chose it.
        const QPointer<QComboBox> combo = m_combo;
        combo->setCurrentIndex(m_row);
        if (combo)
            emit combo->activated(m_row);
        if (combo)
            emit combo->textActivated(combo->itemText(m_row));
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<QComboBox> m_combo;
    int m_row;
};

// Tells a reader when a drop-down's list opens and closes (its expanded
// state), as Alt+Down and Escape change it: Qt's drop-down sends nothing
// then, and its bridge would drop the change. Made with the drop-down's
// interface, so only while a reader listens.
class PopupWatch : public QObject
{
public:
    explicit PopupWatch(QComboBox *combo)
        : QObject(combo)
        , m_combo(combo)
    {
        setObjectName(QStringLiteral("comboPopupWatch"));
        if (QWidget *popup = combo->view() ? combo->view()->window() : nullptr; popup && popup != combo->window())
            popup->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && m_combo)
            tell(event->type() == QEvent::Show);
        return QObject::eventFilter(watched, event);
    }

private:
    void tell(bool open)
    {
        if (!QAccessible::isActive())
            return;
        QAccessible::State changed;
        changed.expanded = true;
        QAccessibleStateChangeEvent event(m_combo.data(), changed);
        QAccessible::updateAccessibility(&event);
        AtSpiSupplement::expandedChanged(QAccessible::queryAccessibleInterface(m_combo.data()), open);
        if (open) {
            // The list opens on the entry chosen: a reader is told it once
            // the list holds the keyboard (Qt tells only the list, and
            // the entry first at the next arrow).
            QMetaObject::invokeMethod(this, &PopupWatch::tellEntry, Qt::QueuedConnection);
        } else {
            // An entry chosen in the list is heard there and with the
            // drop-down the keyboard comes back to: its change of entry,
            // in this same turn, is not told a third time.
            m_combo->setProperty(ComboAccessible::kChosenInList, true);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_combo)
                        m_combo->setProperty(ComboAccessible::kChosenInList, false);
                },
                Qt::QueuedConnection);
        }
    }

    void tellEntry()
    {
        QAbstractItemView *view = m_combo ? m_combo->view() : nullptr;
        if (!view || !view->isVisible() || !view->currentIndex().isValid())
            return;
        QAccessibleEvent focus(view, QAccessible::Focus);
        focus.setChild(view->currentIndex().row());
        QAccessible::updateAccessibility(&focus);
    }

    QPointer<QComboBox> m_combo;
};

} // namespace

ComboAccessible::ComboAccessible(QWidget *widget)
    : QAccessibleWidget(widget, QAccessible::ComboBox)
{
    auto *box = static_cast<QComboBox *>(widget);
    if (!box->findChild<QObject *>(QStringLiteral("comboPopupWatch"), Qt::FindDirectChildrenOnly))
        new PopupWatch(box);
}

ComboAccessible::~ComboAccessible()
{
    for (const QAccessible::Id id : std::as_const(m_entries))
        QAccessible::deleteAccessibleInterface(id);
}

QComboBox *ComboAccessible::combo() const
{
    return static_cast<QComboBox *>(widget());
}

QString ComboAccessible::wholeText() const
{
    return combo()->currentText();
}

QString ComboAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name: {
        const QString chosen = combo()->currentText();
        return spokenForm(chosen.isEmpty() ? widget()->accessibleName() : chosen);
    }
    case QAccessible::Value:
        return spokenForm(combo()->currentText());
    default:
        return InkAccessible::said(t, QAccessibleWidget::text(t));
    }
}

QAccessible::State ComboAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.expandable = true;
    s.expanded = combo()->view() && combo()->view()->isVisible();
    s.collapsed = !s.expanded;
    return s;
}

QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
ComboAccessible::relations(QAccessible::Relation match) const
{
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> found = QAccessibleWidget::relations(match);
    if (match & QAccessible::Label) {
        if (QWidget *label = InkAccessible::labelOf(widget()))
            found.append({QAccessible::queryAccessibleInterface(label), QAccessible::Label});
    }
    return found;
}

int ComboAccessible::childCount() const
{
    return combo()->count();
}

QAccessibleInterface *ComboAccessible::child(int index) const
{
    if (index < 0 || index >= combo()->count())
        return nullptr;
    auto at = m_entries.constFind(index);
    if (at == m_entries.constEnd())
        at = m_entries.insert(index, QAccessible::registerAccessibleInterface(new ComboEntry(combo(), index)));
    return QAccessible::accessibleInterface(*at);
}

int ComboAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it)
        if (QAccessible::accessibleInterface(it.value()) == child && it.key() < combo()->count())
            return it.key();
    return -1;
}

QAccessibleInterface *ComboAccessible::childAt(int, int) const
{
    return nullptr; // the entries are never on screen
}

QStringList ComboAccessible::actionNames() const
{
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
}

void ComboAccessible::doAction(const QString &actionName)
{
    if (actionName == showMenuAction() || actionName == pressAction())
        combo()->showPopup();
    else
        QAccessibleWidget::doAction(actionName);
}

void *ComboAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}
