#include "ReaderEvents.h"

#include <dlfcn.h>

namespace {

QList<ReaderEvents::Event> &heard()
{
    static QList<ReaderEvents::Event> list;
    return list;
}

QAccessible::UpdateHandler previous = nullptr;

void keep(QAccessibleEvent *event)
{
    ReaderEvents::Event e{event->type(), event->object(), event->child(), {}, {}};
    if (event->type() == QAccessible::StateChanged)
        e.changed = static_cast<QAccessibleStateChangeEvent *>(event)->changedStates();
    if (event->type() == QAccessible::ValueChanged)
        e.value = static_cast<QAccessibleValueChangeEvent *>(event)->value();
    heard().append(e);
}

// QPlatformAccessibility::setActive on the platform's accessibility
// (QPlatformIntegration::accessibility(), which the offscreen platform
// takes from the base class). Member functions called through their
// symbols: the object is the first argument.
bool switchOn(bool on)
{
    auto *integration = static_cast<void **>(dlsym(RTLD_DEFAULT, "_ZN22QGuiApplicationPrivate20platform_integrationE"));
    auto accessibility =
        reinterpret_cast<void *(*)(const void *)>(dlsym(RTLD_DEFAULT, "_ZNK20QPlatformIntegration13accessibilityEv"));
    auto setActive =
        reinterpret_cast<void (*)(void *, bool)>(dlsym(RTLD_DEFAULT, "_ZN22QPlatformAccessibility9setActiveEb"));
    if (!integration || !*integration || !accessibility || !setActive)
        return false;
    void *platform = accessibility(*integration);
    if (!platform)
        return false;
    setActive(platform, on);
    return QAccessible::isActive() == on;
}

} // namespace

ReaderEvents::ReaderEvents()
{
    heard().clear();
    previous = QAccessible::installUpdateHandler(keep);
    switchOn(true);
}

ReaderEvents::~ReaderEvents()
{
    switchOn(false);
    QAccessible::installUpdateHandler(previous);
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
    for (const Event &e : of(object, QAccessible::StateChanged))
        n += which(e.changed) ? 1 : 0;
    return n;
}
