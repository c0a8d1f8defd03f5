#include "support/AtSpiBus.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QTest>

namespace {

const QString kProgram = QStringLiteral("a11y");       // the name the program's bridge connects under
const QString kReader = QStringLiteral("a11y.reader"); // the reader's own connection
const QString kTree = QStringLiteral("/org/a11y/atspi/accessible");

// Stands where Qt's bridge stands: answers every call with an error and
// counts them.
class BridgeStandIn : public QDBusVirtualObject
{
public:
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        ++calls;
        connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.NotSupported"),
                                                 QStringLiteral("the bridge")));
        return true;
    }
    int calls = 0;
};

QString referencePath(const QVariant &value)
{
    const auto argument = value.value<QDBusArgument>();
    QString service;
    QDBusObjectPath path;
    argument.beginStructure();
    argument >> service >> path;
    argument.endStructure();
    return path.path();
}

} // namespace

AtSpiBus::AtSpiBus()
{
    if (!m_bus.isUp())
        return;
    QDBusConnection program = m_bus.connect(kProgram);
    auto *bridge = new BridgeStandIn;
    m_bridge = bridge;
    program.registerVirtualObject(kTree, bridge, QDBusConnection::SubPath);
    QDBusConnection reader = m_bus.connect(kReader);
    reader.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("StateChanged"),
                   this, SLOT(caught(QDBusMessage)));
    reader.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                   QStringLiteral("PropertyChange"), this, SLOT(caughtText(QDBusMessage)));
    for (const char *member : {"Activate", "Deactivate"})
        reader.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Window"), QString::fromLatin1(member),
                       this, SLOT(caughtWindow(QDBusMessage)));
}

AtSpiBus::~AtSpiBus()
{
    QDBusConnection(kProgram).unregisterObject(kTree, QDBusConnection::UnregisterTree);
    delete m_bridge; // and whatever stood in front of it
}

bool AtSpiBus::isUp() const
{
    return m_bus.isUp() && QDBusConnection(kProgram).isConnected();
}

int AtSpiBus::bridgeCalls() const
{
    return m_bridge ? static_cast<BridgeStandIn *>(m_bridge)->calls : 0;
}

QString AtSpiBus::pathOf(QAccessibleInterface *object)
{
    return kTree + QLatin1Char('/') + QString::number(QAccessible::uniqueId(object));
}

QDBusMessage AtSpiBus::call(QAccessibleInterface *object, const QString &interface, const QString &member,
                            const QVariantList &args)
{
    QDBusConnection reader(kReader);
    QDBusMessage message =
        QDBusMessage::createMethodCall(QDBusConnection(kProgram).baseService(), pathOf(object), interface, member);
    message.setArguments(args);
    // The program answers on this thread: wait with its events running.
    return reader.call(message, QDBus::BlockWithGui, 5000);
}

QMap<QString, QString> AtSpiBus::attributes(QAccessibleInterface *object)
{
    const QDBusMessage answer =
        call(object, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetAttributes"));
    QMap<QString, QString> found;
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
        return found;
    const auto argument = answer.arguments().at(0).value<QDBusArgument>();
    argument >> found;
    return found;
}

QStringList AtSpiBus::interfaces(QAccessibleInterface *object)
{
    const QDBusMessage answer =
        call(object, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetInterfaces"));
    return answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty()
               ? answer.arguments().at(0).toStringList()
               : QStringList();
}

int AtSpiBus::selectedCount(QAccessibleInterface *object)
{
    const QDBusMessage answer = call(object, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                     {QStringLiteral("org.a11y.atspi.Selection"), QStringLiteral("NSelectedChildren")});
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
        return -1;
    return answer.arguments().at(0).value<QDBusVariant>().variant().toInt();
}

QVariant AtSpiBus::value(QAccessibleInterface *object, const QString &property)
{
    const QDBusMessage answer = call(object, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                     {QStringLiteral("org.a11y.atspi.Value"), property});
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
        return {};
    return answer.arguments().at(0).value<QDBusVariant>().variant();
}

QString AtSpiBus::selectedChild(QAccessibleInterface *object, int index)
{
    const QDBusMessage answer =
        call(object, QStringLiteral("org.a11y.atspi.Selection"), QStringLiteral("GetSelectedChild"), {index});
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
        return {};
    return referencePath(answer.arguments().at(0));
}

bool AtSpiBus::selectChild(QAccessibleInterface *object, int index)
{
    const QDBusMessage answer =
        call(object, QStringLiteral("org.a11y.atspi.Selection"), QStringLiteral("SelectChild"), {index});
    return answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty()
           && answer.arguments().at(0).toBool();
}

QStringList AtSpiBus::actionNames(QAccessibleInterface *object)
{
    const QDBusMessage answer = call(object, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("GetActions"));
    QStringList names;
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
        return names;
    const auto argument = answer.arguments().at(0).value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QString name, description, key;
        argument.beginStructure();
        argument >> name >> description >> key;
        argument.endStructure();
        names << name;
    }
    argument.endArray();
    return names;
}

bool AtSpiBus::doAction(QAccessibleInterface *object, int index)
{
    const QDBusMessage answer =
        call(object, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("DoAction"), {index});
    return answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty()
           && answer.arguments().at(0).toBool();
}

void AtSpiBus::caught(const QDBusMessage &message)
{
    const QVariantList args = message.arguments();
    if (args.size() < 2)
        return;
    m_states.append({message.path(), args.at(0).toString(), args.at(1).toInt()});
}

void AtSpiBus::caughtWindow(const QDBusMessage &message)
{
    m_states.append({message.path(), QStringLiteral("window:") + message.member(), 1});
}

void AtSpiBus::caughtText(const QDBusMessage &message)
{
    const QVariantList args = message.arguments();
    if (args.size() < 4)
        return;
    m_texts.append({message.path(), args.at(0).toString(), args.at(3).value<QDBusVariant>().variant()});
}
