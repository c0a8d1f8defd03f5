#pragma once

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QVariant>

// What the program tells a screen reader, heard in a widget test. Qt sends
// accessibility events only while its platform's accessibility is on, which
// a reader's bridge (AT-SPI) turns on when a reader asks; the offscreen
// platform has no bridge, so it is turned on here the way a bridge does it,
// and every event the program lets through to a bridge
// (ReaderEventThinning) is kept (one listener at a time). Qt offers no public
// switch for this: it is reached through its platform layer (Qt's private
// headers), and available() says whether the platform has accessibility.
class ReaderEvents
{
public:
    struct Event
    {
        QAccessible::Event type;
        QPointer<QObject> object;
        int child = -1;
        QAccessible::State changed; // the states a state change names
        QVariant value;             // a value change's new value
    };

    ReaderEvents();
    ~ReaderEvents();
    ReaderEvents(const ReaderEvents &) = delete;
    ReaderEvents &operator=(const ReaderEvents &) = delete;

    static bool available();

    const QList<Event> &events() const;
    void clear();
    // The events of one kind that an object sent.
    QList<Event> of(const QObject *object, QAccessible::Event type) const;
    // How many state changes of an object named the state `which` tests.
    int stateChanges(const QObject *object, bool (*which)(const QAccessible::State &)) const;
};
