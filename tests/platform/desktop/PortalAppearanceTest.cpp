/*
 * Checks how PortalAppearance picks light or dark from the settings portal's color-scheme, falling
 * back to the application palette when the portal states no preference, lacks the key, or no bus
 * is reachable. Each test serves StandInPortal on a PrivateBus connection under the portal's
 * service name and reads it from a second connection, so calls and signals cross the bus. The
 * reader answers from the palette at once and reports the portal's answer later through
 * AppearanceSource::changed, which QSignalSpy waits for. Live changes arrive only after follow(),
 * but the first read happens either way.
 */
#include "platform/desktop/PortalAppearance.h"
#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A stand-in settings portal on the test's own bus. `nested` answers as
// portals before ReadOne did: only Read, with the value wrapped twice.
class StandInPortal : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    // An invalid colourScheme makes Read and ReadOne answer NotFound, as for a missing key.
    StandInPortal(QDBusConnection bus, QVariant colourScheme, bool nested)
        : m_bus(bus)
        , m_value(std::move(colourScheme))
        , m_nested(nested)
    {
    }

    // Stores the value, as the portal does, and says so on the bus.
    void change(const QString &nameSpace, const QString &key, uint value)
    {
        // Only color-scheme updates the stored value, but SettingChanged is sent for any key, so
        // the reader has to filter out other namespaces and keys itself.
        if (nameSpace == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("color-scheme"))
            m_value = value;
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                         QStringLiteral("org.freedesktop.portal.Settings"),
                                                         QStringLiteral("SettingChanged"));
        signal.setArguments({nameSpace, key, QVariant::fromValue(QDBusVariant(value))});
        m_bus.send(signal);
    }

public slots:
    QDBusVariant ReadOne(const QString &nameSpace, const QString &key)
    {
        // Answering UnknownMethod makes this portal look as if it had no ReadOne, so the reader
        // must fall back to Read.
        if (m_nested) {
            sendErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), QStringLiteral("no ReadOne"));
            return {};
        }
        return answer(nameSpace, key);
    }
    QDBusVariant Read(const QString &nameSpace, const QString &key)
    {
        const QDBusVariant inner = answer(nameSpace, key);
        // When nested, the variant holding the value is wrapped again: 1u comes back as a variant
        // holding a variant holding uint 1.
        return m_nested ? QDBusVariant(QVariant::fromValue(inner)) : inner;
    }

private:
    QDBusVariant answer(const QString &nameSpace, const QString &key)
    {
        if (nameSpace != QLatin1String("org.freedesktop.appearance") || key != QLatin1String("color-scheme")
            || !m_value.isValid()) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("no such key"));
            return {};
        }
        return QDBusVariant(m_value);
    }

    QDBusConnection m_bus;
    QVariant m_value;
    bool m_nested;
};

// Counts up across all tests, so each portal and reader connection gets a name not used before and
// stopPortal's disconnect touches only its own.
int g_name = 0;

struct PortalAppearanceTest : ::testing::Test
{
    PrivateBus bus;
    std::unique_ptr<StandInPortal> portal;

    void SetUp() override
    {
        if (!bus.isUp())
            GTEST_SKIP() << "dbus-daemon is not available";
    }

    void startPortal(QVariant value, bool nested = false)
    {
        portalName = QStringLiteral("portal-%1").arg(++g_name);
        QDBusConnection c = bus.connect(portalName);
        portal = std::make_unique<StandInPortal>(c, std::move(value), nested);
        ASSERT_TRUE(c.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), portal.get(),
                                     QDBusConnection::ExportAllSlots));
        // The object is exported before the service name is taken, so a reader that sees the name
        // finds the path already served.
        ASSERT_TRUE(c.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    }

    void stopPortal()
    {
        // The object goes first; closing its connection then frees the service name for the next
        // case's portal.
        portal.reset();
        QDBusConnection::disconnectFromBus(portalName);
    }

    QString portalName;

    // A reader on a connection of its own, following the portal from the start unless told not to.
    std::unique_ptr<PortalAppearance> reader(bool following = true)
    {
        auto appearance = std::make_unique<PortalAppearance>(bus.connect(QStringLiteral("reader-%1").arg(++g_name)));
        if (following)
            appearance->follow();
        return appearance;
    }
};

// The offscreen test platform's palette is light, so "no preference"
// falls back to light.
TEST_F(PortalAppearanceTest, ThePortalsColourSchemeDecides)
{
    struct Case
    {
        QVariant value;
        bool nested;
        Appearance expected;
        bool signalled;
    };
    // Only value 1 differs from the light palette, so only those cases expect changed; 2, 0,
    // unknown 7, a string and a missing key all leave light.
    const Case cases[] = {
        {QVariant(1u), false, Appearance::dark, true},
        {QVariant(1u), true, Appearance::dark, true}, // an older portal: Read, value wrapped twice
        {QVariant(2u), false, Appearance::light, false},
        {QVariant(0u), false, Appearance::light, false},                     // no preference: the palette
        {QVariant(7u), false, Appearance::light, false},                     // unknown: no preference
        {QVariant(QStringLiteral("dark")), false, Appearance::light, false}, // wrong type
        {QVariant(), false, Appearance::light, false},                       // the key is missing
    };
    for (const Case &c : cases) {
        startPortal(c.value, c.nested);
        auto appearance = reader();
        EXPECT_EQ(appearance->current(), Appearance::light) << "the palette answers until the portal does";
        QSignalSpy changed(appearance.get(), &AppearanceSource::changed);
        if (c.signalled)
            EXPECT_TRUE(changed.wait(5000)) << c.value.toString().toStdString();
        else
            QTest::qWait(200);
        EXPECT_EQ(appearance->current(), c.expected) << c.value.toString().toStdString() << " nested " << c.nested;
        stopPortal();
    }
}

TEST_F(PortalAppearanceTest, FollowsTheDesktopLiveAndIgnoresOtherSettings)
{
    startPortal(QVariant(2u));
    auto appearance = reader();
    QSignalSpy changed(appearance.get(), &AppearanceSource::changed);
    // Lets the first read (2, light, so no signal) finish, so the later signal can only come from
    // the changes.
    QTest::qWait(200);

    portal->change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"), 1);
    portal->change(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme"), 1);
    portal->change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 1);
    ASSERT_TRUE(changed.wait(5000));
    // Of the three changes only the third counts: the accent colour and the GNOME namespace must
    // not fire changed.
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.constFirst().constFirst().value<Appearance>(), Appearance::dark);
    EXPECT_EQ(appearance->current(), Appearance::dark);

    portal->change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 0);
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(appearance->current(), Appearance::light) << "no preference falls back to the palette";
}

// Followed only later (after the first window), the portal is still read at
// once, a change made before following is read when following starts, and
// later changes are followed.
TEST_F(PortalAppearanceTest, FollowedLaterItMissesNoChange)
{
    startPortal(QVariant(1u));
    // Not following, yet the portal's 1 is still read and reported as dark.
    auto appearance = reader(false);
    QSignalSpy changed(appearance.get(), &AppearanceSource::changed);
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(appearance->current(), Appearance::dark);

    portal->change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 2);
    QTest::qWait(200);
    EXPECT_EQ(appearance->current(), Appearance::dark) << "not followed yet";

    appearance->follow();
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(appearance->current(), Appearance::light);

    // A second follow() must not subscribe twice, or the next change would fire changed twice and
    // the count below would be 4.
    appearance->follow(); // once is enough
    portal->change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 1);
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(appearance->current(), Appearance::dark);
    QTest::qWait(200);
    // Dark from the first read, light from the 2 missed before follow(), dark from the change to
    // 1.
    EXPECT_EQ(changed.size(), 3) << "each change told once";
}

// A desktop whose widget palette is dark for the length of a test.
struct DarkDesktopPalette
{
    // Kept so the destructor can restore the palette for later tests.
    QPalette before = QGuiApplication::palette();
    DarkDesktopPalette()
    {
        QPalette dark = before;
        // Window near black and its text near white, a palette the reader is expected to count as
        // dark.
        dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
        dark.setColor(QPalette::WindowText, QColor(0xF0, 0xF0, 0xF0));
        QGuiApplication::setPalette(dark);
    }
    ~DarkDesktopPalette() { QGuiApplication::setPalette(before); }
};

TEST_F(PortalAppearanceTest, ThePortalsPreferenceOutranksThePalette)
{
    DarkDesktopPalette desktop;
    startPortal(QVariant(2u));
    auto appearance = reader();
    EXPECT_EQ(appearance->current(), Appearance::dark);
    QSignalSpy changed(appearance.get(), &AppearanceSource::changed);
    // The portal's 2, light, then overrides the dark palette.
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(appearance->current(), Appearance::light);
}

TEST(PortalAppearanceWithoutBus, TheDesktopPaletteDecidesAndIsFollowed)
{
    // The tests run with no session bus.
    PortalAppearance appearance(QDBusConnection(QStringLiteral("none")));
    EXPECT_EQ(appearance.current(), Appearance::light);
    QSignalSpy changed(&appearance, &AppearanceSource::changed);
    {
        DarkDesktopPalette desktop;
        EXPECT_EQ(appearance.current(), Appearance::dark);
    }
    EXPECT_EQ(appearance.current(), Appearance::light);
    // Two changes with no follow() called: to dark when the palette switched, back to light when
    // it was restored.
    EXPECT_EQ(changed.size(), 2);
}

} // namespace

#include "PortalAppearanceTest.moc"
