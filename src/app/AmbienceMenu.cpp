/*
 * Builds the ambience picker's face and menu entries afresh on each call, holding no state of its
 * own. Both read the stored scene through chosenScene. The entries' triggers capture the run by
 * reference and call its chooseScene or chooseSound, so the run must outlive the returned list.
 */
#include "app/AmbienceMenu.h"

#include "core/AppSettings.h"
#include "core/L.h"
#include "model/RunModel.h"
#include "sound/AmbienceLibrary.h"
#include "sound/AmbienceScene.h"

namespace AmbienceMenu {

namespace {

// A raw value that fromRawValue cannot map falls back to bell, so the face then shows a speaker
// with waves and the bell entry is checked.
AmbienceScene chosenScene(const AppSettings &settings)
{
    return AmbienceScenes::fromRawValue(settings.ambienceScene()).value_or(AmbienceScene::bell);
}

} // namespace

Face face(const RunModel &run, const AppSettings &settings)
{
    Face f;
    f.silent = chosenScene(settings) == AmbienceScene::silent;
    f.text = run.ambienceTitle();
    f.iconName = L(QStringLiteral("音の景色"));
    f.toolTip = L(QStringLiteral("流れている音。押すと選び直せます"));
    return f;
}

QList<MenuEntry> entries(RunModel &run, const AppSettings &settings)
{
    const AmbienceScene chosen = chosenScene(settings);
    QList<MenuEntry> out;
    // Entries follow the order of AmbienceScenes::all, minus the custom scene.
    for (const AmbienceScene scene : AmbienceScenes::all) {
        if (scene == AmbienceScene::custom)
            continue; // chosen through the user's own sounds
        // The id is the prefix plus the scene's raw value, and the trigger captures the scene by
        // value, so each entry chooses its own scene.
        MenuEntry e = MenuEntry::action(QStringLiteral("ambience.scene.") + AmbienceScenes::rawValue(scene),
                                        AmbienceScenes::title(scene),
                                        [&run, scene] { run.chooseScene(AmbienceScenes::rawValue(scene)); });
        e.checkable = true;
        e.checked = scene == chosen;
        out << e;
    }

    const QList<AmbienceLibrary::Sound> sounds = AmbienceLibrary::sounds();
    // With no imported sounds the menu ends after the scenes, with no divider or empty section.
    if (sounds.isEmpty())
        return out;
    out << MenuEntry::divider()
        << MenuEntry::section(QStringLiteral("ambience.sounds"), L(QStringLiteral("読み込んだ音")));
    const std::optional<QString> storedName = settings.customSoundName();
    for (const AmbienceLibrary::Sound &sound : sounds) {
        const QString name = sound.name;
        MenuEntry e =
            MenuEntry::action(QStringLiteral("ambience.sound.") + name, name, [&run, name] { run.chooseSound(name); });
        e.checkable = true;
        // A sound is checked only while the chosen scene is custom and its name equals the stored
        // one; an unset stored name matches no sound.
        e.checked = chosen == AmbienceScene::custom && storedName == name;
        out << e;
    }
    return out;
}

} // namespace AmbienceMenu
