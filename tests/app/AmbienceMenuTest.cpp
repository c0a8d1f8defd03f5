/*
 * Tests how AmbienceMenu turns the run model and the stored settings into menu entries and into
 * the picker's face, and what triggering an entry stores and plays. Each test builds a Rig and
 * changes its settings directly. It then calls AmbienceMenu again, so every result reflects the
 * latest settings. Sound files are written into the library folder before the menus that should
 * list them are built.
 */
#include "MenuTestHelpers.h"
#include "app/AmbienceMenu.h"
#include "model/ModelRig.h"
#include "model/RunModel.h"
#include "sound/AmbienceLibrary.h"
#include "support/LanguageFixtures.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace ModelRigs;
using namespace MenuTests;

struct AmbienceMenuTest : InEnglish
{
    // Writes a one-byte file per name into the library folder; a failed open returns from this
    // helper only, so later names are skipped while the test carries on.
    static void addSounds(const QStringList &files)
    {
        for (const QString &name : files) {
            QFile file(AmbienceLibrary::folderPath() + QLatin1Char('/') + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
    }
    // Collects the ids of checked entries in menu order, for comparing against a case's expected
    // list.
    static QStringList checked(const QList<MenuEntry> &entries)
    {
        QStringList out;
        for (const MenuEntry &e : entries)
            if (e.checked)
                out << e.id;
        return out;
    }
};

TEST_F(AmbienceMenuTest, ScenesThenTheUsersSoundsWithTheChoiceChecked)
{
    Rig rig;
    AppModel &model = rig.build();
    rig.settings.setAmbienceScene(QStringLiteral("rain"));

    // With no sound files yet, only the twelve scenes are listed, and the stored "rain" is the one
    // checked.
    const QList<MenuEntry> scenesOnly = AmbienceMenu::entries(model.run(), rig.collaborators->settings());
    EXPECT_EQ(lines(scenesOnly),
              QStringList({"ambience.scene.silent|Silence", "ambience.scene.bell|Bell Hall",
                           "ambience.scene.singingBowl|Singing Bowl", "ambience.scene.waterJar|Suikinkutsu",
                           "ambience.scene.chime|Wind Chime", "ambience.scene.stream|Stream",
                           "ambience.scene.surf|Surf", "ambience.scene.rain|Rain|checked",
                           "ambience.scene.wind|Pine Wind", "ambience.scene.insects|Crickets",
                           "ambience.scene.embers|Embers", "ambience.scene.heartbeat|Heartbeat"}));

    // Each file shows by its base name without the extension, and creek is expected before waves
    // although waves is written first.
    addSounds({"waves.wav", "creek.mp3"});
    struct Case
    {
        const char *scene;
        std::optional<QString> stored;
        QStringList checked;
    };
    // A built-in scene keeps its own check even with a sound name stored. Custom with a matching
    // name checks that sound. Custom with no name, or with a name that has no file, checks
    // nothing.
    for (const Case &c : {Case{"rain", QStringLiteral("waves"), {"ambience.scene.rain"}},
                          Case{"custom", QStringLiteral("waves"), {"ambience.sound.waves"}},
                          Case{"custom", std::nullopt, {}}, Case{"custom", QStringLiteral("gone"), {}}}) {
        SCOPED_TRACE(c.scene);
        rig.settings.setAmbienceScene(QString::fromUtf8(c.scene));
        rig.settings.setCustomSoundName(c.stored);
        const QList<MenuEntry> entries = AmbienceMenu::entries(model.run(), rig.collaborators->settings());
        // The 16 entries are twelve scenes, the separator, the heading and the two sounds; mid(12)
        // starts at the separator.
        ASSERT_EQ(entries.size(), 16);
        EXPECT_EQ(lines(entries.mid(12)),
                  QStringList({"-", "ambience.sounds|Imported sounds|off",
                               c.checked.contains("ambience.sound.creek") ? "ambience.sound.creek|creek|checked"
                                                                          : "ambience.sound.creek|creek",
                               c.checked.contains("ambience.sound.waves") ? "ambience.sound.waves|waves|checked"
                                                                          : "ambience.sound.waves|waves"}));
        EXPECT_EQ(checked(entries), c.checked);
    }
}

TEST_F(AmbienceMenuTest, FaceNamesWhatPlays)
{
    Rig rig;
    AppModel &model = rig.build();
    struct Case
    {
        const char *scene;
        bool silent;
        QString text;
    };
    // Custom with no stored name and no sound files reads "No sound chosen"; the icon and tooltip
    // are the same for every scene.
    for (const Case &c : {Case{"silent", true, "Silence"}, Case{"bell", false, "Bell Hall"},
                          Case{"custom", false, "No sound chosen"}}) {
        SCOPED_TRACE(c.scene);
        rig.settings.setAmbienceScene(QString::fromUtf8(c.scene));
        const AmbienceMenu::Face face = AmbienceMenu::face(model.run(), rig.collaborators->settings());
        EXPECT_EQ(face.silent, c.silent);
        EXPECT_EQ(face.text, c.text);
        EXPECT_EQ(face.iconName, QStringLiteral("Soundscape"));
        EXPECT_EQ(face.toolTip, QStringLiteral("The sound now playing. Click to change it"));
    }
    // The scene is still "custom" from the last case, and the stored name has no file, so the face
    // names the library's only file instead.
    addSounds({"waves.wav"});
    rig.settings.setCustomSoundName(QStringLiteral("removed since"));
    EXPECT_EQ(AmbienceMenu::face(model.run(), rig.collaborators->settings()).text, QStringLiteral("waves"));
}

TEST_F(AmbienceMenuTest, AChoiceIsHeardAtOnceOnlyDuringARunningFocus)
{
    Rig rig;
    AppModel &model = rig.build();
    addSounds({"waves.wav"});

    // Idle: both settings stored, nothing starts.
    trigger(AmbienceMenu::entries(model.run(), rig.collaborators->settings()), "ambience.sound.waves");
    EXPECT_EQ(rig.settings.ambienceScene(), QStringLiteral("custom"));
    EXPECT_EQ(rig.settings.customSoundName(), QStringLiteral("waves"));
    EXPECT_FALSE(rig.ambience.isPlaying());

    rig.settings.setAmbienceScene(QStringLiteral("bell"));
    // Beginning an hour-mode focus starts the stored bell scene, so the choices after it apply at
    // once.
    rig.engine().begin(Mode::hour, false, {});
    ASSERT_TRUE(rig.ambience.isPlaying());
    trigger(AmbienceMenu::entries(model.run(), rig.collaborators->settings()), "ambience.scene.wind");
    EXPECT_EQ(rig.ambience.currentScene(), AmbienceScene::wind);
    EXPECT_TRUE(rig.ambience.isPlaying());
    // Choosing silence stops playback outright and is still stored as the scene.
    trigger(AmbienceMenu::entries(model.run(), rig.collaborators->settings()), "ambience.scene.silent");
    EXPECT_FALSE(rig.ambience.isPlaying());
    EXPECT_EQ(rig.settings.ambienceScene(), QStringLiteral("silent"));
}

} // namespace
