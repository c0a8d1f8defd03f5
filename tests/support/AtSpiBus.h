#pragma once

#include "support/PrivateBus.h"

#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>

class QAccessibleInterface;

// An accessibility bus of the test's own, read as a screen reader reads the
// program over AT-SPI: what the program answers at an object's path and the
// signals it sends there. Qt's own bridge cannot run on the offscreen
// platform, so a stand-in takes its place on the bus (it answers every call
// it is given with an error, as the bridge answers what it lacks); whatever
// the program adds beside the bridge stands in front of it. Make it before
// ReaderEvents, which switches accessibility on.
class AtSpiBus : public QObject
{
    Q_OBJECT
public:
    AtSpiBus();
    ~AtSpiBus() override;

    bool isUp() const;

    struct StateSignal
    {
        QString path;
        QString state;
        int on = 0;
    };

    static QString pathOf(QAccessibleInterface *object);

    // Calls over the bus, as a reader makes them.
    QMap<QString, QString> attributes(QAccessibleInterface *object);
    QStringList interfaces(QAccessibleInterface *object);
    // The Selection interface; -1 (or an empty path) when it is not there.
    int selectedCount(QAccessibleInterface *object);
    QString selectedChild(QAccessibleInterface *object, int index);
    bool selectChild(QAccessibleInterface *object, int index);
    // A property of the Value interface ("Text", "CurrentValue", ...); an
    // invalid variant when it is not there.
    QVariant value(QAccessibleInterface *object, const QString &property);
    // The Action interface: the names listed, and running one.
    QStringList actionNames(QAccessibleInterface *object);
    bool doAction(QAccessibleInterface *object, int index);

    // The state changes sent since the last clear(), and a frame's window
    // activations among them (state "window:Activate" or
    // "window:Deactivate").
    QList<StateSignal> stateSignals() const { return m_states; }
    // The names and descriptions told since the last clear(): the property
    // ("accessible-name") and the text sent with it, which a reader speaks.
    struct TextSignal
    {
        QString path;
        QString property;
        QVariant text;
    };
    QList<TextSignal> textSignals() const { return m_texts; }
    void clear()
    {
        m_states.clear();
        m_texts.clear();
    }
    // How many calls the stand-in for Qt's bridge was handed.
    int bridgeCalls() const;

private slots:
    void caught(const QDBusMessage &message);
    void caughtWindow(const QDBusMessage &message);
    void caughtText(const QDBusMessage &message);

private:
    QDBusMessage call(QAccessibleInterface *object, const QString &interface, const QString &member,
                      const QVariantList &args = {});

    PrivateBus m_bus;
    QDBusVirtualObject *m_bridge = nullptr;
    QList<StateSignal> m_states;
    QList<TextSignal> m_texts;
};
