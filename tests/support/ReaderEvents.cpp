/*
 * Keeps every accessibility event the program lets through to a reader's bridge in one static
 * list. The constructor clears the list, installs the thinning with keep() as its listener and
 * switches the platform's accessibility on through Qt's private platform layer. The destructor
 * undoes these steps in reverse and clears the list again, so no events carry over from one object
 * to the next.
 */
#include "ReaderEvents.h"

#include "views/ink/ReaderEventThinning.h"

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace {

QList<ReaderEvents::Event> &heard()
{
    // This is a function-local static, so the free listener keep() can reach it without an object,
    // and every ReaderEvents shares it.
    static QList<ReaderEvents::Event> list;
    return list;
}

void keep(QAccessibleEvent *event)
{
    // The changed states and the value are filled only for the two kinds of event that carry them;
    // other events leave them empty.
    ReaderEvents::Event e{event->type(), event->object(), event->child(), {}, {}};
    if (event->type() == QAccessible::StateChanged)
        e.changed = static_cast<QAccessibleStateChangeEvent *>(event)->changedStates();
    if (event->type() == QAccessible::ValueChanged)
        e.value = static_cast<QAccessibleValueChangeEvent *>(event)->value();
    heard().append(e);
}

// Turns the platform's accessibility on or off, as a reader's bridge does.
bool switchOn(bool on)
{
    QPlatformIntegration *integration = QGuiApplicationPrivate::platformIntegration();
    QPlatformAccessibility *platform = integration ? integration->accessibility() : nullptr;
    if (!platform)
        return false;
    platform->setActive(on);
    // Returns true only when Qt then reports the state that was asked for; it is false when the
    // platform has no accessibility.
    return QAccessible::isActive() == on;
}

} // namespace

ReaderEvents::ReaderEvents()
{
    heard().clear();
    // What the program lets through to a reader's bridge is heard here.
    ReaderEventThinning::install();
    ReaderEventThinning::setListener(keep);
    switchOn(true);
}

ReaderEvents::~ReaderEvents()
{
    switchOn(false);
    ReaderEventThinning::setListener(nullptr);
    heard().clear();
}

bool ReaderEvents::available()
{
    return QAccessible::isActive();
}

const QList<ReaderEvents::Event> &ReaderEvents::events() const
{
    return heard();
}

void ReaderEvents::clear()
{
    heard().clear();
}

QList<ReaderEvents::Event> ReaderEvents::of(const QObject *object, QAccessible::Event type) const
{
    QList<Event> found;
    for (const Event &e : heard())
        if (e.object == object && e.type == type)
            found << e;
    return found;
}

int ReaderEvents::stateChanges(const QObject *object, bool (*which)(const QAccessible::State &)) const
{
    int n = 0;
    // Each state change of the object counts once when `which` accepts its changed states, however
    // many states it names.
    for (const Event &e : of(object, QAccessible::StateChanged))
        n += which(e.changed) ? 1 : 0;
    return n;
}
