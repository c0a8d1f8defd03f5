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
const QString kTree = QStringLiteral("/org/a11y/atspi/accessible");
const QString kRoot = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kSelection = QStringLiteral("org.a11y.atspi.Selection");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// An object on the bus as AT-SPI names one: the connection and the path.
struct SpiReference
{
    QString service;
    QDBusObjectPath path;
};

} // namespace

Q_DECLARE_METATYPE(SpiReference)
using SpiAttributes = QMap<QString, QString>;

namespace {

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

QString pathOf(QAccessibleInterface *object)
{
    if (!object || !object->isValid())
        return QStringLiteral("/org/a11y/atspi/null");
    if (object->role() == QAccessible::Application)
        return kRoot;
    return kTree + QLatin1Char('/') + QString::number(QAccessible::uniqueId(object));
}

QAccessibleInterface *objectAt(const QString &path)
{
    if (!path.startsWith(kTree + QLatin1Char('/')) || path == kRoot)
        return nullptr;
    bool ok = false;
    const QAccessible::Id id = path.mid(kTree.size() + 1).toUInt(&ok);
    QAccessibleInterface *object = ok ? QAccessible::accessibleInterface(id) : nullptr;
    return object && object->isValid() ? object : nullptr;
}

QVariant referenceTo(const QDBusConnection &bus, const QString &path)
{
    return QVariant::fromValue(SpiReference{bus.baseService(), QDBusObjectPath(path)});
}

// The interfaces the bridge lists for an object (its own rule), and the
// Selection interface where the object offers it.
QStringList interfacesOf(QAccessibleInterface *object)
{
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
    if (object->valueInterface())
        names << QStringLiteral("org.a11y.atspi.Value");
    if (object->tableInterface())
        names << QStringLiteral("org.a11y.atspi.Table");
    if (object->tableCellInterface())
        names << QStringLiteral("org.a11y.atspi.TableCell");
    names << kSelection;
    return names;
}

// Stands at the bridge's place on the bus: answers what the bridge leaves
// out and hands every other call to the bridge.
class Supplement : public QDBusVirtualObject
{
public:
    explicit Supplement(QDBusVirtualObject *bridge)
        : QDBusVirtualObject(bridge)
        , m_bridge(bridge)
    {
    }

    QString introspect(const QString &path) const override { return m_bridge ? m_bridge->introspect(path) : QString(); }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (answer(message, connection))
            return true;
        return m_bridge && m_bridge->handleMessage(message, connection);
    }

private:
    static bool reply(const QDBusConnection &connection, const QDBusMessage &message, const QVariant &value)
    {
        return connection.send(message.createReply(value));
    }

    static bool answer(const QDBusMessage &message, const QDBusConnection &connection)
    {
        QAccessibleInterface *object = objectAt(message.path());
        if (!object)
            return false;
        const QString member = message.member();
        const QVariantList args = message.arguments();
        if (message.interface() == kAccessible) {
            if (member == QLatin1String("GetAttributes")) {
                const SpiAttributes attributes = AtSpiSupplement::attributes(object);
                return !attributes.isEmpty() && reply(connection, message, QVariant::fromValue(attributes));
            }
            if (member == QLatin1String("GetInterfaces") && AtSpiSupplement::offersSelection(object))
                return reply(connection, message, interfacesOf(object));
            return false;
        }
        if (message.interface() == kProperties) {
            if (member != QLatin1String("Get") || args.size() < 2 || args.at(0).toString() != kSelection
                || !AtSpiSupplement::offersSelection(object))
                return false;
            const int count = int(AtSpiSupplement::selectedChildren(object).size());
            return reply(connection, message, QVariant::fromValue(QDBusVariant(count)));
        }
        if (message.interface() != kSelection || !AtSpiSupplement::offersSelection(object))
            return false;
        const int index = args.isEmpty() ? -1 : args.at(0).toInt();
        if (member == QLatin1String("GetSelectedChild")) {
            const QList<QAccessibleInterface *> chosen = AtSpiSupplement::selectedChildren(object);
            QAccessibleInterface *child = index >= 0 && index < chosen.size() ? chosen.at(index) : nullptr;
            return reply(connection, message, referenceTo(connection, pathOf(child)));
        }
        if (member == QLatin1String("IsChildSelected")) {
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

QPointer<Supplement> &inPlace()
{
    static QPointer<Supplement> supplement;
    return supplement;
}

// Puts the supplement at the bridge's place, once the bridge stands there.
void putInPlace()
{
    QDBusConnection bus(kBus);
    if (!bus.isConnected())
        return;
    QObject *registered = bus.objectRegisteredAt(kTree);
    if (!registered || registered == inPlace().data())
        return;
    auto *bridge = qobject_cast<QDBusVirtualObject *>(registered);
    if (!bridge)
        return;
    qDBusRegisterMetaType<SpiReference>();
    qDBusRegisterMetaType<SpiAttributes>();
    bus.unregisterObject(kTree, QDBusConnection::UnregisterNode);
    auto *supplement = new Supplement(bridge);
    if (bus.registerVirtualObject(kTree, supplement, QDBusConnection::SubPath)) {
        inPlace() = supplement;
    } else {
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
    signal.setArguments(
        {state, int(on), 0, QVariant::fromValue(QDBusVariant(referenceTo(bus, path))), referenceTo(bus, kRoot)});
    bus.send(signal);
}

void AtSpiSupplement::expandedChanged(QAccessibleInterface *object, bool expanded)
{
    stateChanged(object, QStringLiteral("collapsed"), !expanded);
    stateChanged(object, QStringLiteral("expanded"), expanded);
}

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
    return object && object->role() == QAccessible::ComboBox && object->childCount() > 0;
}

QList<QAccessibleInterface *> AtSpiSupplement::selectedChildren(QAccessibleInterface *object)
{
    QList<QAccessibleInterface *> chosen;
    if (!offersSelection(object))
        return chosen;
    for (int i = 0; i < object->childCount(); ++i) {
        QAccessibleInterface *child = object->child(i);
        if (child && child->state().selected)
            chosen << child;
    }
    return chosen;
}

bool AtSpiSupplement::selectChild(QAccessibleInterface *object, int index)
{
    if (!offersSelection(object))
        return false;
    QAccessibleInterface *child = object->child(index);
    QAccessibleActionInterface *action = child ? child->actionInterface() : nullptr;
    if (!action || !action->actionNames().contains(QAccessibleActionInterface::pressAction()))
        return false;
    action->doAction(QAccessibleActionInterface::pressAction());
    return true;
}
