// The tray item's interface put over the one Qt gives its item, on the
// test's own bus: a host still reads Qt's names and menu and still reaches
// Qt with its clicks, and now also reads the icon's pictures, the tooltip
// and the label beside the icon, and hands over the activation token of its
// click (as Plasma's tray does before Activate).
#include "platform/desktop/TrayItemAdaptor.h"
#include "support/PrivateBus.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kPath = QStringLiteral("/StatusNotifierItem");
const QString kInterface = QStringLiteral("org.kde.StatusNotifierItem");

// What Qt's interface of the item answers, and the clicks it gets.
class QtStandIn : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)
public:
    explicit QtStandIn(QObject *item)
        : QDBusAbstractAdaptor(item)
    {
    }
    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return QStringLiteral("Quillmere"); }
    QString status() const { return QStringLiteral("Active"); }
    QDBusObjectPath menu() const { return QDBusObjectPath(QStringLiteral("/MenuBar")); }
    QStringList clicks;

public slots:
    void Activate(int x, int y) { clicks << QStringLiteral("Activate %1 %2").arg(x).arg(y); }
    void ContextMenu(int x, int y) { clicks << QStringLiteral("ContextMenu %1 %2").arg(x).arg(y); }

signals:
    void NewStatus(const QString &status);
};

struct TrayItemAdaptorTest : ::testing::Test
{
    PrivateBus bus;
    QObject item;
    QtStandIn *qt = new QtStandIn(&item);
    QDBusConnection program = bus.connect(QStringLiteral("program"));
    QDBusConnection host = bus.connect(QStringLiteral("host"));

    QDBusMessage call(const QString &interface, const QString &method, const QVariantList &arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(program.baseService(), kPath, interface, method);
        message.setArguments(arguments);
        return host.call(message, QDBus::BlockWithGui);
    }
    QVariant property(const QString &name)
    {
        const QDBusMessage reply =
            call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"), {kInterface, name});
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }
};

TEST_F(TrayItemAdaptorTest, AHostReadsQtsItemWithTheLabelAndHandsOverItsToken)
{
    ASSERT_TRUE(bus.isUp());
    auto *adaptor = new TrayItemAdaptor(&item, qt);
    ASSERT_TRUE(program.registerObject(kPath, &item));

    // Qt's names and menu, read through the new interface.
    EXPECT_EQ(property(QStringLiteral("Id")).toString(), QStringLiteral("Quillmere"));
    EXPECT_EQ(property(QStringLiteral("Status")).toString(), QStringLiteral("Active"));
    EXPECT_EQ(property(QStringLiteral("Menu")).value<QDBusObjectPath>().path(), QStringLiteral("/MenuBar"));
    const QDBusMessage all =
        call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"), {kInterface});
    QVariantMap properties;
    all.arguments().value(0).value<QDBusArgument>() >> properties;
    for (const char *name : {"Category", "Id", "Status", "Menu", "IconPixmap", "ToolTip", "XAyatanaLabel"})
        EXPECT_TRUE(properties.contains(QLatin1String(name))) << name;

    // The label and tooltip, told as they change.
    QSignalSpy labels(adaptor, &TrayItemAdaptor::XAyatanaNewLabel);
    adaptor->setLabel(QStringLiteral("◯ 24:59"), QStringLiteral("◯ 00:00:00 ⏸"));
    adaptor->setLabel(QStringLiteral("◯ 24:59"), QStringLiteral("◯ 00:00:00 ⏸"));
    EXPECT_EQ(labels.size(), 1);
    EXPECT_EQ(property(QStringLiteral("XAyatanaLabel")).toString(), QStringLiteral("◯ 24:59"));
    adaptor->setToolTip(QStringLiteral("◯ 24:59"));
    TrayToolTip toolTip;
    property(QStringLiteral("ToolTip")).value<QDBusArgument>() >> toolTip;
    EXPECT_EQ(toolTip.title, QStringLiteral("◯ 24:59"));

    // The icon's pictures: ARGB in network byte order, one per side.
    QPixmap red(64, 64);
    red.fill(QColor(255, 0, 0, 255));
    adaptor->setIcon(QIcon(red), {16, 22});
    TrayImages images;
    property(QStringLiteral("IconPixmap")).value<QDBusArgument>() >> images;
    ASSERT_EQ(images.size(), 2);
    EXPECT_EQ(images[0].width, 16);
    EXPECT_EQ(images[1].width, 22);
    EXPECT_EQ(images[0].argb.left(4), QByteArray::fromHex("ffff0000"));

    // A click: the token first, then Activate, which reaches Qt's item.
    call(kInterface, QStringLiteral("ProvideXdgActivationToken"), {QStringLiteral("kwin-8")});
    call(kInterface, QStringLiteral("Activate"), {12, 34});
    call(kInterface, QStringLiteral("ContextMenu"), {1, 2});
    EXPECT_EQ(qt->clicks, (QStringList{QStringLiteral("Activate 12 34"), QStringLiteral("ContextMenu 1 2")}));
    EXPECT_EQ(adaptor->takeActivationToken(), QStringLiteral("kwin-8"));
    EXPECT_EQ(adaptor->takeActivationToken(), QString()) << "a token serves one click";
}

} // namespace

#include "TrayItemAdaptorTest.moc"
