#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>

// A picture of the item as StatusNotifierItem carries it: ARGB32 pixels in
// network byte order.
struct TrayImage
{
    int width = 0;
    int height = 0;
    QByteArray argb;
};
using TrayImages = QList<TrayImage>;

// The item's tooltip: an icon (by name or pictures), a title and a text.
struct TrayToolTip
{
    QString iconName;
    TrayImages images;
    QString title;
    QString text;
};

Q_DECLARE_METATYPE(TrayImage)
Q_DECLARE_METATYPE(TrayToolTip)

QDBusArgument &operator<<(QDBusArgument &argument, const TrayImage &image);
const QDBusArgument &operator>>(const QDBusArgument &argument, TrayImage &image);
QDBusArgument &operator<<(QDBusArgument &argument, const TrayToolTip &toolTip);
const QDBusArgument &operator>>(const QDBusArgument &argument, TrayToolTip &toolTip);

// The program's tray item as the desktop's tray host reads it over D-Bus
// (org.kde.StatusNotifierItem), put in place of the interface that Qt's tray
// icon gives its item. Its names, status and menu are read from Qt's, every
// click is handed to it (so QSystemTrayIcon works as before), and the icon
// and tooltip are the ones set here; added is what Qt's leaves out:
//  - ProvideXdgActivationToken(token): a host on Wayland (Plasma's) hands
//    the item the activation token of the user's click just before
//    Activate, and only with it may the program take the focus;
//  - XAyatanaLabel and XAyatanaNewLabel: text beside the icon, which hosts
//    that show text there (GNOME's AppIndicator extension) show.
// QtDBus serves one adaptor per interface of an object: one made for the
// same interface later replaces the earlier one.
class TrayItemAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_CLASSINFO("D-Bus Introspection", ""
                                       "  <interface name=\"org.kde.StatusNotifierItem\">\n"
                                       "    <property access=\"read\" type=\"s\" name=\"Category\"/>\n"
                                       "    <property access=\"read\" type=\"s\" name=\"Id\"/>\n"
                                       "    <property access=\"read\" type=\"s\" name=\"Title\"/>\n"
                                       "    <property access=\"read\" type=\"s\" name=\"Status\"/>\n"
                                       "    <property access=\"read\" type=\"i\" name=\"WindowId\"/>\n"
                                       "    <property access=\"read\" type=\"o\" name=\"Menu\"/>\n"
                                       "    <property access=\"read\" type=\"b\" name=\"ItemIsMenu\"/>\n"
                                       "    <property access=\"read\" type=\"s\" name=\"IconName\"/>\n"
                                       "    <property access=\"read\" type=\"a(iiay)\" name=\"IconPixmap\"/>\n"
                                       "    <property access=\"read\" type=\"s\" name=\"OverlayIconName\"/>\n"
                                       "    <property access=\"read\" type=\"a(iiay)\" name=\"OverlayIconPixmap\"/>\n"
                                       "    <property access=\"read\" type=\"s\" name=\"AttentionIconName\"/>\n"
                                       "    <property access=\"read\" type=\"a(iiay)\" name=\"AttentionIconPixmap\"/>\n"
                                       "    <property access=\"read\" type=\"s\" name=\"AttentionMovieName\"/>\n"
                                       "    <property access=\"read\" type=\"(sa(iiay)ss)\" name=\"ToolTip\"/>\n"
                                       "    <property access=\"read\" type=\"s\" name=\"XAyatanaLabel\"/>\n"
                                       "    <property access=\"read\" type=\"s\" name=\"XAyatanaLabelGuide\"/>\n"
                                       "    <method name=\"ContextMenu\">\n"
                                       "      <arg direction=\"in\" type=\"i\" name=\"x\"/>\n"
                                       "      <arg direction=\"in\" type=\"i\" name=\"y\"/>\n"
                                       "    </method>\n"
                                       "    <method name=\"Activate\">\n"
                                       "      <arg direction=\"in\" type=\"i\" name=\"x\"/>\n"
                                       "      <arg direction=\"in\" type=\"i\" name=\"y\"/>\n"
                                       "    </method>\n"
                                       "    <method name=\"SecondaryActivate\">\n"
                                       "      <arg direction=\"in\" type=\"i\" name=\"x\"/>\n"
                                       "      <arg direction=\"in\" type=\"i\" name=\"y\"/>\n"
                                       "    </method>\n"
                                       "    <method name=\"Scroll\">\n"
                                       "      <arg direction=\"in\" type=\"i\" name=\"delta\"/>\n"
                                       "      <arg direction=\"in\" type=\"s\" name=\"orientation\"/>\n"
                                       "    </method>\n"
                                       "    <method name=\"ProvideXdgActivationToken\">\n"
                                       "      <arg direction=\"in\" type=\"s\" name=\"token\"/>\n"
                                       "    </method>\n"
                                       "    <signal name=\"NewTitle\"/>\n"
                                       "    <signal name=\"NewIcon\"/>\n"
                                       "    <signal name=\"NewAttentionIcon\"/>\n"
                                       "    <signal name=\"NewOverlayIcon\"/>\n"
                                       "    <signal name=\"NewMenu\"/>\n"
                                       "    <signal name=\"NewToolTip\"/>\n"
                                       "    <signal name=\"NewStatus\">\n"
                                       "      <arg type=\"s\" name=\"status\"/>\n"
                                       "    </signal>\n"
                                       "    <signal name=\"XAyatanaNewLabel\">\n"
                                       "      <arg type=\"s\" name=\"label\"/>\n"
                                       "      <arg type=\"s\" name=\"guide\"/>\n"
                                       "    </signal>\n"
                                       "  </interface>\n")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(TrayImages IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ noName)
    Q_PROPERTY(TrayImages OverlayIconPixmap READ noImages)
    Q_PROPERTY(QString AttentionIconName READ noName)
    Q_PROPERTY(TrayImages AttentionIconPixmap READ noImages)
    Q_PROPERTY(QString AttentionMovieName READ noName)
    Q_PROPERTY(TrayToolTip ToolTip READ toolTip)
    Q_PROPERTY(QString XAyatanaLabel READ label)
    Q_PROPERTY(QString XAyatanaLabelGuide READ labelGuide)
public:
    // Over the item object `item`, whose interface of the same name
    // `original` (Qt's) answers everything this one does not add.
    TrayItemAdaptor(QObject *item, QObject *original);

    // Puts one in place over the item that Qt registered on the session
    // bus for the program's tray icon; null when Qt's tray is not the
    // D-Bus one (an X11 tray) or its item cannot be found.
    static TrayItemAdaptor *installOverQtItem();

    // The text beside the icon; `guide`: a text as wide as it will get.
    void setLabel(const QString &label, const QString &guide);
    // The token the host handed for its latest click, once; empty without.
    QString takeActivationToken();

    // The icon, drawn at the sizes trays show (the host reads the pictures).
    void setIcon(const QIcon &icon, const QList<int> &sides);
    void setToolTip(const QString &title);

    // The pictures of an icon at each side, as the item carries them.
    static TrayImages imagesOf(const QIcon &icon, const QList<int> &sides);

    QString category() const { return fromQt("Category").toString(); }
    QString id() const { return fromQt("Id").toString(); }
    QString title() const { return fromQt("Title").toString(); }
    QString status() const { return fromQt("Status").toString(); }
    int windowId() const { return 0; }
    QDBusObjectPath menu() const { return fromQt("Menu").value<QDBusObjectPath>(); }
    bool itemIsMenu() const { return fromQt("ItemIsMenu").toBool(); }
    QString iconName() const { return fromQt("IconName").toString(); }
    TrayImages iconPixmap() const { return imagesOf(m_icon, m_sides); }
    TrayToolTip toolTip() const { return TrayToolTip{QString(), {}, m_toolTip, QString()}; }
    QString noName() const { return {}; }
    TrayImages noImages() const { return {}; }
    QString label() const { return m_label; }
    QString labelGuide() const { return m_guide; }

    // The slots and signals below carry the interface's own member names,
    // which is how Qt's adaptor finds them.
    // NOLINTBEGIN(readability-identifier-naming)
public slots:
    void Activate(int x, int y);
    void ContextMenu(int x, int y);
    void SecondaryActivate(int x, int y);
    void Scroll(int delta, const QString &orientation);
    void ProvideXdgActivationToken(const QString &token);

signals:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewMenu();
    void NewToolTip();
    void NewStatus(const QString &status);
    void XAyatanaNewLabel(const QString &label, const QString &guide);
    // NOLINTEND(readability-identifier-naming)

private:
    QVariant fromQt(const char *name) const;

    QPointer<QObject> m_original;
    QIcon m_icon;
    QList<int> m_sides;
    QString m_toolTip;
    QString m_label;
    QString m_guide;
    QString m_token;
};
