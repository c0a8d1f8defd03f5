#include "platform/desktop/StartEnvironment.h"

#include "platform/desktop/PlatformChoice.h"

#include <QList>
#include <algorithm>
#include <optional>
#include <utility>

namespace StartEnvironment {

namespace {

struct Kept
{
    QByteArray name;
    std::optional<QByteArray> value; // the user's, none where unset
};

QList<Kept> &kept()
{
    static QList<Kept> list;
    return list;
}

} // namespace

void set(const char *name, const QByteArray &value)
{
    const bool known = std::any_of(kept().cbegin(), kept().cend(), [name](const Kept &k) { return k.name == name; });
    if (!known)
        kept().append(Kept{name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
    qputenv(name, value);
}

void prepare(int argc, char **argv)
{
    // On X11 the windows' pictures go to the server over the connection, not
    // through shared memory: with shared memory Qt waits for the server
    // whenever it paints over what it last sent, a round trip and two
    // wake-ups for every frame of a running face. The user's choice stands.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        set("QT_XCB_NO_MITSHM", "1");
    // Natively on Wayland, or through XWayland under GNOME.
    const QByteArray plugin = PlatformChoice::preferred(PlatformChoice::Session::fromEnvironment(),
                                                        PlatformChoice::platformArgument(argc, argv));
    if (!plugin.isEmpty())
        set("QT_QPA_PLATFORM", plugin);
}

void restore()
{
    for (const Kept &k : std::exchange(kept(), {})) {
        if (k.value)
            qputenv(k.name.constData(), *k.value);
        else
            qunsetenv(k.name.constData());
    }
}

} // namespace StartEnvironment
