#include "platform/time/SystemClockJumps.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <limits>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {
const QString kService = QStringLiteral("org.freedesktop.timedate1");
const QString kPath = QStringLiteral("/org/freedesktop/timedate1");
} // namespace

SystemClockJumps::SystemClockJumps(QObject *parent)
    : ClockJumps(parent)
{
    m_fd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd < 0)
        return;
    if (!arm()) {
        close(m_fd);
        m_fd = -1;
        return;
    }
    m_notifier = new QSocketNotifier(qintptr(m_fd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SystemClockJumps::onClockSet);
}

SystemClockJumps::~SystemClockJumps()
{
    delete m_notifier;
    if (m_fd >= 0)
        close(m_fd);
}

bool SystemClockJumps::arm()
{
    // An absolute time that never comes: the timer only ever ends by being
    // cancelled, which is what a set clock (or a resume) does to it.
    itimerspec never{};
    never.it_value.tv_sec = std::numeric_limits<time_t>::max();
    return timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &never, nullptr) == 0;
}

void SystemClockJumps::onClockSet()
{
    // A cancelled timer reads as ECANCELED and stays readable until it is
    // armed again.
    std::uint64_t expirations = 0;
    const ssize_t got = read(m_fd, &expirations, sizeof expirations);
    const bool cancelled = got < 0 && errno == ECANCELED;
    if (!arm()) {
        m_notifier->setEnabled(false);
        return;
    }
    if (cancelled || got > 0)
        emit jumped();
}

void SystemClockJumps::followZone(const QDBusConnection &systemBus)
{
    if (m_followsZone || !systemBus.isConnected())
        return;
    // Matched by path, whoever sends it: the service starts on demand and
    // quits when idle, and asking the bus for its owner would wait for an
    // answer. So any client of the bus may send on this path: only a signal
    // of the property change's own signature reaches the slot (reading one
    // of another shape into its arguments would crash).
    m_followsZone = QDBusConnection(systemBus).connect(
        QString(), kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
        QStringLiteral("sa{sv}as"), this, SLOT(onServiceChanged(QString, QVariantMap, QStringList)));
}

void SystemClockJumps::onServiceChanged(const QString &interface, const QVariantMap &changed,
                                        const QStringList &invalidated)
{
    const QString zone = QStringLiteral("Timezone");
    if (interface == kService && (changed.contains(zone) || invalidated.contains(zone)))
        emit jumped();
}
