/*
 * Serves a tray icon's StatusNotifierItem interface over D-Bus from an adaptor set on the object
 * Qt's tray icon registers, beside Qt's own adaptor for that interface. installOverQtItem finds
 * Qt's item, and the constructor relays Qt's title, menu and status signals through this adaptor.
 * setIcon, setToolTip and setLabel store values and emit the matching change signals. imagesOf
 * turns an icon into the big-endian ARGB images the interface carries. Clicks and scrolls are
 * forwarded to Qt's adaptor by method name, and a received activation token is held until
 * takeActivationToken collects it.
 */
#include "platform/desktop/TrayItemAdaptor.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QImage>
#include <QMetaClassInfo>
#include <QPixmap>
#include <QtEndian>

namespace {

constexpr auto kInterface = "org.kde.StatusNotifierItem";

// Qt's adaptor of the interface among the item's children.
QObject *qtAdaptorOf(QObject *item)
{
    for (QObject *child : item->children()) {
        const QMetaObject *meta = child->metaObject();
        const int info = meta->indexOfClassInfo("D-Bus Interface");
        // Qt's adaptor must be a D-Bus adaptor that declares this interface in its class info.
        // Adaptors of this class are excluded, so a second install never finds a previous one.
        if (qobject_cast<QDBusAbstractAdaptor *>(child) && !qobject_cast<TrayItemAdaptor *>(child) && info >= 0
            && qstrcmp(meta->classInfo(info).value(), kInterface) == 0)
            return child;
    }
    return nullptr;
}

} // namespace

// Width, height and then the pixel bytes; operator>> must read the fields in the same order.
QDBusArgument &operator<<(QDBusArgument &argument, const TrayImage &image)
{
    argument.beginStructure();
    argument << image.width << image.height << image.argb;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, TrayImage &image)
{
    argument.beginStructure();
    argument >> image.width >> image.height >> image.argb;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const TrayToolTip &toolTip)
{
    argument.beginStructure();
    argument << toolTip.iconName << toolTip.images << toolTip.title << toolTip.text;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, TrayToolTip &toolTip)
{
    argument.beginStructure();
    argument >> toolTip.iconName >> toolTip.images >> toolTip.title >> toolTip.text;
    argument.endStructure();
    return argument;
}

TrayItemAdaptor::TrayItemAdaptor(QObject *item, QObject *original)
    : QDBusAbstractAdaptor(item)
    , m_original(original)
{
    // The three structs must be registered before any property or signal carrying them is
    // marshalled.
    qDBusRegisterMetaType<TrayImage>();
    qDBusRegisterMetaType<TrayImages>();
    qDBusRegisterMetaType<TrayToolTip>();
    // Qt's item announces its other changes through its own adaptor's
    // signals, which the bus hears through this one now.
    if (original) {
        // Each signal is connected to this adaptor's signal of the same signature, so this class
        // must declare all three.
        const char *const relayed[] = {SIGNAL(NewTitle()), SIGNAL(NewMenu()), SIGNAL(NewStatus(QString))};
        for (const char *signal : relayed)
            connect(original, signal, this, signal);
    }
}

TrayItemAdaptor *TrayItemAdaptor::installOverQtItem()
{
    const QString path = QStringLiteral("/StatusNotifierItem");
    // Qt registers each tray icon on a bus connection of its own, named
    // after the item's service name: the process and a count of the tray
    // icons made so far (asking whether there is a tray makes one too).
    QList<QDBusConnection> connections;
    // Counts 1 to 16 are tried first, then the session bus. The first connected bus whose item
    // carries Qt's adaptor wins, and nullptr means none was found.
    for (int n = 1; n <= 16; ++n)
        connections << QDBusConnection(
            QStringLiteral("org.kde.StatusNotifierItem-%1-%2").arg(QCoreApplication::applicationPid()).arg(n));
    connections << QDBusConnection::sessionBus();
    for (const QDBusConnection &connection : connections) {
        if (!connection.isConnected())
            continue;
        QObject *item = connection.objectRegisteredAt(path);
        QObject *original = item ? qtAdaptorOf(item) : nullptr;
        if (original)
            return new TrayItemAdaptor(item, original);
    }
    return nullptr;
}

void TrayItemAdaptor::setIcon(const QIcon &icon, const QList<int> &sides)
{
    // Unlike the tool tip and the label, the icon is announced even when unchanged.
    m_icon = icon;
    m_sides = sides;
    emit NewIcon();
}

void TrayItemAdaptor::setToolTip(const QString &title)
{
    if (title == m_toolTip)
        return;
    m_toolTip = title;
    emit NewToolTip();
}

TrayImages TrayItemAdaptor::imagesOf(const QIcon &icon, const QList<int> &sides)
{
    TrayImages images;
    if (icon.isNull())
        return images;
    for (const int side : sides) {
        // Each side gets a square pixmap at pixel ratio 1, and sides whose image is null are
        // skipped. A 22-pixel side gives 22 × 22 × 4 = 1936 bytes.
        const QImage image = icon.pixmap(QSize(side, side), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull())
            continue;
        TrayImage out{image.width(), image.height(),
                      QByteArray(int(image.width() * image.height() * 4), Qt::Uninitialized)};
        // Each row's 32-bit pixels are written in big-endian order, so the pixel 0xFF102030
        // becomes the bytes FF 10 20 30.
        for (int y = 0; y < image.height(); ++y)
            qToBigEndian<quint32>(image.constScanLine(y), image.width(),
                                  out.argb.data() + qsizetype(y) * image.width() * 4);
        images << out;
    }
    return images;
}

QVariant TrayItemAdaptor::fromQt(const char *name) const
{
    // With no Qt adaptor this returns an invalid QVariant.
    return m_original ? m_original->property(name) : QVariant();
}

void TrayItemAdaptor::setLabel(const QString &label, const QString &guide)
{
    if (label == m_label && guide == m_guide)
        return;
    m_label = label;
    m_guide = guide;
    emit XAyatanaNewLabel(m_label, m_guide);
}

QString TrayItemAdaptor::takeActivationToken()
{
    // The token is cleared as it is taken, so it is used at most once. The result is empty when no
    // token has arrived since the last take.
    return std::exchange(m_token, QString());
}

void TrayItemAdaptor::Activate(int x, int y)
{
    // Without Qt's adaptor the click is dropped.
    if (m_original)
        QMetaObject::invokeMethod(m_original, "Activate", Q_ARG(int, x), Q_ARG(int, y));
}

void TrayItemAdaptor::ContextMenu(int x, int y)
{
    if (m_original)
        QMetaObject::invokeMethod(m_original, "ContextMenu", Q_ARG(int, x), Q_ARG(int, y));
}

void TrayItemAdaptor::SecondaryActivate(int x, int y)
{
    if (m_original)
        QMetaObject::invokeMethod(m_original, "SecondaryActivate", Q_ARG(int, x), Q_ARG(int, y));
}

void TrayItemAdaptor::Scroll(int delta, const QString &orientation)
{
    if (m_original)
        QMetaObject::invokeMethod(m_original, "Scroll", Q_ARG(int, delta), Q_ARG(QString, orientation));
}

void TrayItemAdaptor::ProvideXdgActivationToken(const QString &token)
{
    // This replaces any earlier token that has not been taken yet.
    m_token = token;
}
