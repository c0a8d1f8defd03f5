/*
 * Answers part of the AT-SPI calls for Qt's accessibility objects by putting a Supplement in front
 * of the bridge's virtual object on the "a11y" D-Bus connection, and sends signals the bridge does
 * not send. Once accessibility turns on, the Activation observer schedules putInPlace, which takes
 * the bridge's registration at the tree path and registers the supplement there, with the bridge
 * kept as the fallback. Each incoming message is first offered to answer(), and anything it
 * declines goes on to the bridge. Object paths map to QAccessible unique ids through pathOf and
 * objectAt. The AtSpiSupplement helpers serve both the bus answers and callers elsewhere in the
 * program.
 */
#include "platform/access/AtSpiSupplement.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QPointer>
#include <QTimer>

namespace {

// The bus names of what the bridge stands at and of what it answers.
const QString kBus = QStringLiteral("a11y");
// Every object path is this prefix, a slash and the QAccessible unique id; only an object with the
// Application role takes the root path below.
const QString kTree = QStringLiteral("/org/a11y/atspi/accessible");
const QString kRoot = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kSelection = QStringLiteral("org.a11y.atspi.Selection");
const QString kValue = QStringLiteral("org.a11y.atspi.Value");
const QString kAction = QStringLiteral("org.a11y.atspi.Action");
// Object name of the AddedAction child, by which addedActionOf and addAction find it among the
// object's direct children.
const QString kAddedAction = QStringLiteral("atspiAddedAction");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// An object on the bus as AT-SPI names one: the connection and the path.
struct SpiReference
{
    QString service;
    QDBusObjectPath path;
};

// An action as AT-SPI lists one: its name, description and key.
struct SpiAction
{
    QString name;
    QString description;
    QString keyBinding;
};

// An action added to an object, kept as the object's child.
class AddedAction : public QObject
{
public:
    // Parented to the object, so the action is deleted with it; the fixed object name lets a
    // direct-child lookup find it again.
    AddedAction(QObject *object, const QString &name, std::function<void()> run)
        : QObject(object)
        , name(name)
        , run(std::move(run))
    {
        setObjectName(kAddedAction);
    }
    QString name;
    std::function<void()> run;
};

// Null when the interface is null, has no QObject, or has no direct child by that name; the
// dynamic_cast also rejects a child of that name that is not an AddedAction.
AddedAction *addedActionOf(QAccessibleInterface *object)
{
    QObject *o = object ? object->object() : nullptr;
    return o ? dynamic_cast<AddedAction *>(o->findChild<QObject *>(kAddedAction, Qt::FindDirectChildrenOnly)) : nullptr;
}

} // namespace

Q_DECLARE_METATYPE(SpiReference)
Q_DECLARE_METATYPE(SpiAction)
using SpiActions = QList<SpiAction>;
using SpiAttributes = QMap<QString, QString>;

namespace {

// A reference goes out as a structure of the service string then the object path; operator>> below
// reads the same order back.
QDBusArgument &operator<<(QDBusArgument &argument, const SpiReference &reference)
{
    argument.beginStructure();
    argument << reference.service << reference.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, SpiReference &reference)
{
    argument.beginStructure();
    argument >> reference.service >> reference.path;
    argument.endStructure();
    return argument;
}

// An action goes out as a structure of three strings in name, description, key binding order.
QDBusArgument &operator<<(QDBusArgument &argument, const SpiAction &action)
{
    argument.beginStructure();
    argument << action.name << action.description << action.keyBinding;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, SpiAction &action)
{
    argument.beginStructure();
    argument >> action.name >> action.description >> action.keyBinding;
    argument.endStructure();
    return argument;
}

// A null or invalid object gets a fixed null path and an Application-role object the root path;
// any other gets the tree prefix plus its unique id, e.g. id 42 gives ".../accessible/42".
QString pathOf(QAccessibleInterface *object)
{
    if (!object || !object->isValid())
        return QStringLiteral("/org/a11y/atspi/null");
    if (object->role() == QAccessible::Application)
        return kRoot;
    return kTree + QLatin1Char('/') + QString::number(QAccessible::uniqueId(object));
}

// Inverse of pathOf for ordinary objects: the root path and paths outside the tree give null, so
// the bridge keeps answering them; a suffix such as "abc" that fails toUInt, an unknown id or an
// invalid interface also gives null.
QAccessibleInterface *objectAt(const QString &path)
{
    if (!path.startsWith(kTree + QLatin1Char('/')) || path == kRoot)
        return nullptr;
    bool ok = false;
    const QAccessible::Id id = path.mid(kTree.size() + 1).toUInt(&ok);
    QAccessibleInterface *object = ok ? QAccessible::accessibleInterface(id) : nullptr;
    return object && object->isValid() ? object : nullptr;
}

// The connection's unique name goes with the path so a reader can call the object back on this
// same connection.
QVariant referenceTo(const QDBusConnection &bus, const QString &path)
{
    return QVariant::fromValue(SpiReference{bus.baseService(), QDBusObjectPath(path)});
}

// The interfaces the bridge lists for an object (its own rule), and the
// Selection interface where the object offers it.
QStringList interfacesOf(QAccessibleInterface *object)
{
    // Accessible comes first; Component goes to anything with an on-screen rectangle, any widget,
    // and item-like roles even when their rectangle is empty.
    QStringList names{kAccessible};
    const QAccessible::Role role = object->role();
    if (!object->rect().isEmpty() || (object->object() && object->object()->isWidgetType())
        || role == QAccessible::ListItem || role == QAccessible::Cell || role == QAccessible::TreeItem
        || role == QAccessible::Row)
        names << QStringLiteral("org.a11y.atspi.Component");
    if (object->actionInterface() || object->valueInterface())
        names << QStringLiteral("org.a11y.atspi.Action");
    if (object->textInterface())
        names << QStringLiteral("org.a11y.atspi.Text");
    if (object->editableTextInterface())
        names << QStringLiteral("org.a11y.atspi.EditableText");
    // A drop-down offering a selection gets Value even without a value interface, since answer()
    // serves its Value properties from choiceOf.
    if (object->valueInterface() || AtSpiSupplement::offersSelection(object))
        names << kValue;
    if (object->tableInterface())
        names << QStringLiteral("org.a11y.atspi.Table");
    if (object->tableCellInterface())
        names << QStringLiteral("org.a11y.atspi.TableCell");
    // Selection is added without a check because answer() calls this only for objects that offer a
    // selection.
    names << kSelection;
    return names;
}

// Stands at the bridge's place on the bus: answers what the bridge leaves
// out and hands every other call to the bridge.
class Supplement : public QDBusVirtualObject
{
public:
    // The supplement is the bridge's child, so it is destroyed with the bridge; m_bridge is a
    // QPointer and reads null after that.
    explicit Supplement(QDBusVirtualObject *bridge)
        : QDBusVirtualObject(bridge)
        , m_bridge(bridge)
    {
    }

    // Introspection is left wholly to the bridge, giving an empty string once the bridge is gone.
    QString introspect(const QString &path) const override { return m_bridge ? m_bridge->introspect(path) : QString(); }

    // A message that answer() does not take falls through to the bridge; with no bridge left it is
    // reported as not handled.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (answer(message, connection))
            return true;
        return m_bridge && m_bridge->handleMessage(message, connection);
    }

private:
    // The result is whether the send succeeded, which callers return as their handled flag.
    static bool reply(const QDBusConnection &connection, const QDBusMessage &message, const QVariant &value)
    {
        return connection.send(message.createReply(value));
    }

    // Serves Action for objects with an added action, through actionNames, so the added one sits
    // at index 0 before the object's own. The first argument is the action index; a missing
    // argument gives -1, and any index outside the list gives an empty name. Unknown members
    // return false and go to the bridge.
    static bool answerAction(QAccessibleInterface *object, const QDBusMessage &message,
                             const QDBusConnection &connection)
    {
        const QString member = message.member();
        const QStringList names = AtSpiSupplement::actionNames(object);
        const int index = message.arguments().isEmpty() ? -1 : message.arguments().at(0).toInt();
        const QString name = index >= 0 && index < names.size() ? names.at(index) : QString();
        // Example: an added "Add" plus own {"Press"} gives two actions, and GetName(1) answers
        // "Press".
        if (member == QLatin1String("GetNActions"))
            return reply(connection, message, int(names.size()));
        if (member == QLatin1String("GetActions")) {
            SpiActions actions;
            for (const QString &n : names)
                actions << SpiAction{n, QString(), QString()};
            return reply(connection, message, QVariant::fromValue(actions));
        }
        if (member == QLatin1String("GetName") || member == QLatin1String("GetLocalizedName"))
            return reply(connection, message, name);
        if (member == QLatin1String("GetDescription") || member == QLatin1String("GetKeyBinding"))
            return reply(connection, message, QString());
        // doAction maps the index back past the added action, and its bool is the reply.
        if (member == QLatin1String("DoAction"))
            return reply(connection, message, AtSpiSupplement::doAction(object, index));
        return false;
    }

    // A drop-down's value: the chosen entry, by its place among the entries
    // and by its text (what a reader says for it).
    static bool answerValue(QAccessibleInterface *object, const QString &property, const QDBusMessage &message,
                            const QDBusConnection &connection)
    {
        // Example: three entries with the second chosen give CurrentValue 1, MinimumValue 0 and
        // MaximumValue 2; offersSelection ensures at least one entry, so the maximum is never
        // below 0.
        const AtSpiSupplement::Choice choice = AtSpiSupplement::choiceOf(object);
        QVariant value;
        if (property == QLatin1String("Text"))
            value = choice.text;
        else if (property == QLatin1String("CurrentValue"))
            value = double(choice.index);
        else if (property == QLatin1String("MinimumValue"))
            value = 0.0;
        else if (property == QLatin1String("MaximumValue"))
            value = double(choice.count - 1);
        else if (property == QLatin1String("MinimumIncrement"))
            value = 1.0;
        else
            return false;
        // Properties.Get replies with a variant, hence the QDBusVariant wrap; an unknown property
        // name returned false above and goes to the bridge.
        return reply(connection, message, QVariant::fromValue(QDBusVariant(value)));
    }

    // Decides for each message whether the supplement answers, and false leaves it to the bridge;
    // only paths naming a live ordinary object are considered.
    static bool answer(const QDBusMessage &message, const QDBusConnection &connection)
    {
        QAccessibleInterface *object = objectAt(message.path());
        if (!object)
            return false;
        const QString member = message.member();
        const QVariantList args = message.arguments();
        if (message.interface() == kAccessible) {
            // Only a heading with a level has attributes here; an empty set returns false so the
            // bridge's own answer goes out.
            if (member == QLatin1String("GetAttributes")) {
                const SpiAttributes attributes = AtSpiSupplement::attributes(object);
                return !attributes.isEmpty() && reply(connection, message, QVariant::fromValue(attributes));
            }
            // Only drop-downs that offer a selection get this fuller interface list; for all other
            // objects the bridge's list stands.
            if (member == QLatin1String("GetInterfaces") && AtSpiSupplement::offersSelection(object))
                return reply(connection, message, interfacesOf(object));
            return false;
        }
        if (message.interface() == kProperties) {
            // Get carries the interface name then the property name; Set, GetAll and calls with
            // fewer arguments go to the bridge.
            if (member != QLatin1String("Get") || args.size() < 2)
                return false;
            // For an object with an added action, a Get on the Action interface answers the action
            // count, the added one included.
            if (args.at(0).toString() == kAction && addedActionOf(object)) {
                const int count = int(AtSpiSupplement::actionNames(object).size());
                return reply(connection, message, QVariant::fromValue(QDBusVariant(count)));
            }
            if (args.at(0).toString() == kValue && AtSpiSupplement::offersSelection(object))
                return answerValue(object, args.at(1).toString(), message, connection);
            // A Get on Selection answers the number of selected children; other interfaces'
            // properties go to the bridge.
            if (args.at(0).toString() != kSelection || !AtSpiSupplement::offersSelection(object))
                return false;
            const int count = int(AtSpiSupplement::selectedChildren(object).size());
            return reply(connection, message, QVariant::fromValue(QDBusVariant(count)));
        }
        // Action calls reach answerAction only when an action was added; otherwise the bridge
        // serves Action alone.
        if (message.interface() == kAction && addedActionOf(object))
            return answerAction(object, message, connection);
        if (message.interface() != kSelection || !AtSpiSupplement::offersSelection(object))
            return false;
        // Methods that take a child index read it from the first argument, or use -1 when there is
        // none.
        const int index = args.isEmpty() ? -1 : args.at(0).toInt();
        if (member == QLatin1String("GetSelectedChild")) {
            const QList<QAccessibleInterface *> chosen = AtSpiSupplement::selectedChildren(object);
            // An index past the selected list gives a null child, which pathOf turns into the null
            // path reference.
            QAccessibleInterface *child = index >= 0 && index < chosen.size() ? chosen.at(index) : nullptr;
            return reply(connection, message, referenceTo(connection, pathOf(child)));
        }
        if (member == QLatin1String("IsChildSelected")) {
            // This index counts all children, not only the selected ones.
            QAccessibleInterface *child = object->child(index);
            return reply(connection, message, bool(child && child->state().selected));
        }
        if (member == QLatin1String("SelectChild"))
            return reply(connection, message, AtSpiSupplement::selectChild(object, index));
        if (member == QLatin1String("GetNSelectedChildren"))
            return reply(connection, message, int(AtSpiSupplement::selectedChildren(object).size()));
        // One entry is always chosen: none can be taken away, nor all chosen.
        return reply(connection, message, false);
    }

    QPointer<QDBusVirtualObject> m_bridge;
};

// The currently registered supplement; the QPointer clears itself when the supplement is destroyed
// along with its bridge, and putInPlace may then place a new one.
QPointer<Supplement> &inPlace()
{
    static QPointer<Supplement> supplement;
    return supplement;
}

// Puts the supplement at the bridge's place, once the bridge stands there.
void putInPlace()
{
    // Looks up the connection by name; if it is not connected yet, nothing is done.
    QDBusConnection bus(kBus);
    if (!bus.isConnected())
        return;
    QObject *registered = bus.objectRegisteredAt(kTree);
    // With nothing registered yet, or the supplement already there, a further call changes
    // nothing.
    if (!registered || registered == inPlace().data())
        return;
    auto *bridge = qobject_cast<QDBusVirtualObject *>(registered);
    if (!bridge)
        return;
    // The custom types must be registered before any reply marshals them.
    qDBusRegisterMetaType<SpiReference>();
    qDBusRegisterMetaType<SpiAttributes>();
    qDBusRegisterMetaType<SpiAction>();
    qDBusRegisterMetaType<SpiActions>();
    // The bridge's registration is removed so the supplement can take the tree path; SubPath lets
    // it receive calls for every object path under the tree.
    bus.unregisterObject(kTree, QDBusConnection::UnregisterNode);
    auto *supplement = new Supplement(bridge);
    if (bus.registerVirtualObject(kTree, supplement, QDBusConnection::SubPath)) {
        inPlace() = supplement;
    } else {
        // If the supplement cannot register, the bridge is registered again so readers still get
        // answers.
        delete supplement;
        bus.registerVirtualObject(kTree, bridge, QDBusConnection::SubPath);
    }
}

class Activation : public QAccessible::ActivationObserver
{
public:
    void accessibilityActiveChanged(bool active) override
    {
        // The bridge is switched on first and stands on the bus right after:
        // take its place once this turn of the event loop is over.
        if (active && QCoreApplication::instance())
            QTimer::singleShot(0, QCoreApplication::instance(), putInPlace);
    }
};

} // namespace

// Its body runs only once: the static observer is created on the first call and kept for the
// program's life. When accessibility is already on, no activation change will arrive, so the
// observer is called directly.
void AtSpiSupplement::install()
{
    static Activation *observer = nullptr;
    if (observer)
        return;
    observer = new Activation;
    QAccessible::installActivationObserver(observer);
    if (QAccessible::isActive())
        observer->accessibilityActiveChanged(true);
}

bool AtSpiSupplement::isInPlace()
{
    return !inPlace().isNull();
}

// Nothing is sent until the supplement is in place, for a null or invalid object, or without a
// connected bus.
void AtSpiSupplement::stateChanged(QAccessibleInterface *object, const QString &state, bool on)
{
    if (!isInPlace() || !object || !object->isValid())
        return;
    QDBusConnection bus(kBus);
    if (!bus.isConnected())
        return;
    const QString path = pathOf(object);
    QDBusMessage signal =
        QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("StateChanged"));
    // Arguments: the state name, 1 or 0 for on or off, 0, the object's own reference as a variant,
    // and the application root's reference.
    signal.setArguments(
        {state, int(on), 0, QVariant::fromValue(QDBusVariant(referenceTo(bus, path))), referenceTo(bus, kRoot)});
    bus.send(signal);
}

// Returns false for any text kind other than Name or Description, and when the supplement is not
// in place or the bus is not connected; otherwise the send result.
bool AtSpiSupplement::textChanged(QAccessibleInterface *object, QAccessible::Text which)
{
    if (!isInPlace() || !object || !object->isValid()
        || (which != QAccessible::Name && which != QAccessible::Description))
        return false;
    QDBusConnection bus(kBus);
    if (!bus.isConnected())
        return false;
    const QString path = pathOf(object);
    QDBusMessage signal = QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"),
                                                     QStringLiteral("PropertyChange"));
    const QString property =
        which == QAccessible::Name ? QStringLiteral("accessible-name") : QStringLiteral("accessible-description");
    // The new text itself goes in the variant slot, so a reader receives a string it can speak.
    signal.setArguments(
        {property, 0, 0, QVariant::fromValue(QDBusVariant(object->text(which))), referenceTo(bus, kRoot)});
    return bus.send(signal);
}

// Sends Window Activate or Deactivate with the frame's name as data, then the active state change,
// in that order.
void AtSpiSupplement::windowActivated(QAccessibleInterface *frame, bool active)
{
    if (!isInPlace() || !frame || !frame->isValid())
        return;
    QDBusConnection bus(kBus);
    if (!bus.isConnected())
        return;
    const QString path = pathOf(frame);
    QDBusMessage signal =
        QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Window"),
                                   active ? QStringLiteral("Activate") : QStringLiteral("Deactivate"));
    signal.setArguments(
        {QString(), 0, 0, QVariant::fromValue(QDBusVariant(frame->text(QAccessible::Name))), referenceTo(bus, kRoot)});
    bus.send(signal);
    stateChanged(frame, QStringLiteral("active"), active);
}

void AtSpiSupplement::expandedChanged(QAccessibleInterface *object, bool expanded)
{
    // The two states always flip opposite ways: expanding turns collapsed off and expanded on.
    stateChanged(object, QStringLiteral("collapsed"), !expanded);
    stateChanged(object, QStringLiteral("expanded"), expanded);
}

// Example: a heading whose atspiLevel property is 2 gives {"level": "2"}; a missing, non-numeric
// or non-positive level, a non-heading, or an interface without a QObject gives an empty map.
QMap<QString, QString> AtSpiSupplement::attributes(QAccessibleInterface *object)
{
    QMap<QString, QString> found;
    if (!object || !object->object() || object->role() != QAccessible::Heading)
        return found;
    const QVariant level = object->object()->property(kLevel);
    if (level.isValid() && level.toInt() > 0)
        found.insert(QStringLiteral("level"), QString::number(level.toInt()));
    return found;
}

bool AtSpiSupplement::offersSelection(QAccessibleInterface *object)
{
    // Requiring at least one child keeps choiceOf's count at 1 or more.
    return object && object->role() == QAccessible::ComboBox && object->childCount() > 0;
}

QList<QAccessibleInterface *> AtSpiSupplement::selectedChildren(QAccessibleInterface *object)
{
    QList<QAccessibleInterface *> chosen;
    if (!offersSelection(object))
        return chosen;
    // Every child in the selected state is collected in child order, and null children are
    // skipped.
    for (int i = 0; i < object->childCount(); ++i) {
        QAccessibleInterface *child = object->child(i);
        if (child && child->state().selected)
            chosen << child;
    }
    return chosen;
}

AtSpiSupplement::Choice AtSpiSupplement::choiceOf(QAccessibleInterface *object)
{
    Choice choice;
    if (!offersSelection(object))
        return choice;
    choice.count = object->childCount();
    // Stops at the first selected entry, so with several selected only the lowest index counts;
    // none selected leaves index -1 and empty text.
    for (int i = 0; i < choice.count; ++i) {
        QAccessibleInterface *child = object->child(i);
        if (child && child->state().selected) {
            choice.index = i;
            choice.text = child->text(QAccessible::Name);
            break;
        }
    }
    return choice;
}

bool AtSpiSupplement::selectChild(QAccessibleInterface *object, int index)
{
    if (!offersSelection(object))
        return false;
    QAccessibleInterface *child = object->child(index);
    QAccessibleActionInterface *action = child ? child->actionInterface() : nullptr;
    // A missing child, or one without the standard press action, gives false.
    if (!action || !action->actionNames().contains(QAccessibleActionInterface::pressAction()))
        return false;
    // Reports success as soon as the press is requested; its effect is not checked.
    action->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

void AtSpiSupplement::addAction(QObject *object, const QString &name, std::function<void()> run)
{
    // Removes an earlier added action first, so each object carries at most one; deleting a null
    // pointer does nothing when there is none.
    delete object->findChild<QObject *>(kAddedAction, Qt::FindDirectChildrenOnly);
    new AddedAction(object, name, std::move(run));
}

// Example: an added "Add" and own names {"SetFocus"} give {"Add", "SetFocus"}; doAction counts
// indices over this same list.
QStringList AtSpiSupplement::actionNames(QAccessibleInterface *object)
{
    QStringList names;
    if (AddedAction *added = addedActionOf(object))
        names << added->name;
    if (QAccessibleActionInterface *own = object ? object->actionInterface() : nullptr)
        names << own->actionNames();
    return names;
}

bool AtSpiSupplement::doAction(QAccessibleInterface *object, int index)
{
    AddedAction *added = addedActionOf(object);
    // Index 0 means the added action whenever one exists.
    if (added && index == 0) {
        const std::function<void()> run = added->run; // the action may remove it
        run();
        return true;
    }
    QAccessibleActionInterface *own = object ? object->actionInterface() : nullptr;
    // Shifts the index past the added action: with one added, index 2 runs own action 1; a
    // negative or too-large result gives false.
    const int at = index - (added ? 1 : 0);
    if (!own || at < 0 || at >= own->actionNames().size())
        return false;
    own->doAction(own->actionNames().at(at));
    return true;
}
