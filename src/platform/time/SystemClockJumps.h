#pragma once

#include "platform/time/ClockJumps.h"

#include <QDBusConnection>
#include <QStringList>
#include <QVariantMap>

class QSocketNotifier;

// The kernel's word that the wall clock jumped, and the time zone service's
// that the zone changed. A timer on the wall clock, set to expire never and
// to be cancelled whenever the clock is set, wakes its file descriptor when
// the clock is set by hand or by a time service and when the machine
// resumes from sleep (the kernel treats a resume as a set clock); it costs
// no wake-up until then. The zone is followed on the system bus: the time
// and date service announces a new zone as a change of its properties.
class SystemClockJumps : public ClockJumps
{
    Q_OBJECT
public:
    explicit SystemClockJumps(QObject *parent = nullptr);
    ~SystemClockJumps() override;

    // Whether the kernel's wall-clock watch is in place.
    bool watchesClock() const { return m_fd >= 0; }
    // Follows the time and date service on this bus (the system bus);
    // nothing when it is not connected.
    void followZone(const QDBusConnection &systemBus);

private slots:
    void onServiceChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated);

private:
    bool arm();
    void onClockSet();

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    bool m_followsZone = false;
};
