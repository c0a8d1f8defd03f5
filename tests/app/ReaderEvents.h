#pragma once

#include <QAccessible>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

// What a screen reader's bridge would be sent: while one lives,
// accessibility is on (as when a reader listens, so Qt sends every event)
// and each event the program sends is recorded here instead.
class ReaderEvents
{
public:
    struct Event
    {
        QAccessible::Event type;
        QPointer<QObject> object;
    };

    ReaderEvents()
    {
        s_current = this;
        QAccessible::installUpdateHandler(&ReaderEvents::record);
        if (QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility())
            platform->setActive(true);
    }
    ~ReaderEvents()
    {
        if (QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility())
            platform->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
        s_current = nullptr;
    }
    ReaderEvents(const ReaderEvents &) = delete;
    ReaderEvents &operator=(const ReaderEvents &) = delete;

    QList<Event> events;

    bool heard(QAccessible::Event type, const QObject *object) const
    {
        for (const Event &e : events)
            if (e.type == type && e.object == object)
                return true;
        return false;
    }

private:
    static void record(QAccessibleEvent *event)
    {
        if (s_current)
            s_current->events.append({event->type(), event->object()});
    }
    static inline ReaderEvents *s_current = nullptr;
};
