#include "platform/time/SystemClockJumps.h"
#include "support/PrivateBus.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The time and date service says that some of its properties changed, as
// it does on the system bus.
void announce(QDBusConnection &bus, const QString &interface, const QVariantMap &changed,
              const QStringList &invalidated = {})
{
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/timedate1"),
                                                     QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal.setArguments({interface, changed, invalidated});
    bus.send(signal);
}

} // namespace

// The wall-clock watch is in place and quiet while the clock only runs: a
// timer armed wrongly would end at once, and again at every turn.
TEST(SystemClockJumpsTest, StaysQuietWhileTheClockRuns)
{
    SystemClockJumps jumps;
    ASSERT_TRUE(jumps.watchesClock());
    QSignalSpy jumped(&jumps, &ClockJumps::jumped);
    QTest::qWait(300);
    EXPECT_EQ(jumped.count(), 0);
}

// A new time zone, told by the time and date service, is a jump; its other
// properties and other services' are not.
TEST(SystemClockJumpsTest, ANewTimeZoneIsAJump)
{
    PrivateBus bus;
    if (!bus.isUp())
        GTEST_SKIP() << "dbus-daemon is not available";
    SystemClockJumps jumps;
    jumps.followZone(bus.connect(QStringLiteral("follower")));
    QDBusConnection service = bus.connect(QStringLiteral("timedate"));
    QSignalSpy jumped(&jumps, &ClockJumps::jumped);
    const QString timedate = QStringLiteral("org.freedesktop.timedate1");

    // Values of another type than the service's (any client of the bus may
    // send on this path) are no change, and harmless.
    QDBusMessage mistyped = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/timedate1"),
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("PropertiesChanged"));
    mistyped.setArguments(
        {timedate, QVariant::fromValue(QMap<QString, QString>{{"Timezone", "Asia/Tokyo"}}), QStringList()});
    qDBusRegisterMetaType<QMap<QString, QString>>();
    ASSERT_TRUE(service.send(mistyped));
    announce(service, timedate, {{QStringLiteral("NTP"), true}});
    announce(service, QStringLiteral("org.example.Other"), {{QStringLiteral("Timezone"), QStringLiteral("UTC")}});
    announce(service, timedate, {{QStringLiteral("Timezone"), QStringLiteral("Asia/Tokyo")}});
    ASSERT_TRUE(jumped.wait(5000));
    QTest::qWait(100); // whatever else was said arrives too
    EXPECT_EQ(jumped.count(), 1);

    // A change announced without its value (invalidated) is one too.
    announce(service, timedate, {}, {QStringLiteral("Timezone")});
    ASSERT_TRUE(jumped.wait(5000));
    EXPECT_EQ(jumped.count(), 2);
}
