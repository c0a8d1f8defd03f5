/*
 * Checks the stored names of ambience scenes and chime bells. Every scene's raw value round-trips
 * in picker order, and each way of turning a bell's name or number back into a bell gives the
 * expected bell or none.
 */
#include "sound/AmbienceScene.h"
#include "sound/Chime.h"

#include <gtest/gtest.h>

TEST(AmbienceSceneNames, RawValuesRoundTripInPickerOrder)
{
    const char *expected[] = {"silent", "bell", "singingBowl", "waterJar", "chime",     "stream", "surf",
                              "rain",   "wind", "insects",     "embers",   "heartbeat", "custom"};
    ASSERT_EQ(std::size(expected), AmbienceScenes::all.size());
    for (std::size_t i = 0; i < AmbienceScenes::all.size(); ++i) {
        const AmbienceScene scene = AmbienceScenes::all[i];
        // A scene's enum value equals its place in the picker list.
        EXPECT_EQ(int(scene), int(i));
        EXPECT_EQ(AmbienceScenes::rawValue(scene), QLatin1String(expected[i]));
        EXPECT_EQ(AmbienceScenes::fromRawValue(QLatin1String(expected[i])), scene);
    }
    // fromRawValue matches exactly: a different case, a trailing space or empty text all fail.
    for (const char *other : {"", "Bell", "singingbowl", "silent ", "none"})
        EXPECT_EQ(AmbienceScenes::fromRawValue(QLatin1String(other)), std::nullopt) << other;
}

TEST(ChimeBellNames, FromGivesTheNamedBellOrTemple)
{
    struct Case
    {
        std::optional<QString> name;
        Chime::Bell expected;
    };
    // from falls back to temple for no name, an empty one and any name it does not match, and case
    // counts: Kansho gives small, while MOKUGYO gives temple.
    const Case cases[] = {
        {std::nullopt, Chime::Bell::temple},
        {QString(), Chime::Bell::temple},
        {QStringLiteral("bonsho"), Chime::Bell::temple},
        {QStringLiteral("Bonsho"), Chime::Bell::temple},
        {QStringLiteral("Kansho"), Chime::Bell::small},
        {QStringLiteral("Keisu"), Chime::Bell::keisu},
        {QStringLiteral("Inkin"), Chime::Bell::inkin},
        {QStringLiteral("Mokugyo"), Chime::Bell::mokugyo},
        {QStringLiteral("MOKUGYO"), Chime::Bell::temple},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Chime::Bell::from(c.name), c.expected) << c.name.value_or(QStringLiteral("<none>")).toStdString();

    for (Chime::Bell bell : Chime::Bell::all()) {
        EXPECT_EQ(Chime::Bell::fromName(bell.name()), bell);
        EXPECT_EQ(Chime::Bell::fromRawValue(bell.rawValue()), bell);
    }
    // fromName gives nothing for lower-case kansho, where from would have fallen back to temple.
    EXPECT_EQ(Chime::Bell::fromName(QStringLiteral("kansho")), std::nullopt);
    // Numbers that belong to no bell, here 5 and -1, give nothing.
    EXPECT_EQ(Chime::Bell::fromRawValue(5), std::nullopt);
    EXPECT_EQ(Chime::Bell::fromRawValue(-1), std::nullopt);
}
