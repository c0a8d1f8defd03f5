/*
 * Builds what the sound rows show from the settings, the option lists for the bell and scene
 * pickers, and the file filter for adding sounds.
 */
#include "model/SoundRows.h"

#include "core/AppSettings.h"
#include "core/L.h"
#include "sound/AmbienceLibrary.h"
#include "sound/AmbienceScene.h"
#include "sound/ChimeBell.h"

#include <algorithm>

SoundRows SoundRows::of(const AppSettings &settings, bool previewing)
{
    // A stored scene that cannot be read falls back to the bell scene.
    const AmbienceScene scene = AmbienceScenes::fromRawValue(settings.ambienceScene()).value_or(AmbienceScene::bell);
    SoundRows rows;
    rows.showsBell = settings.soundEnabled();
    // The library shows only for the custom scene; the scene's rows are hidden only for silence.
    rows.showsLibrary = scene == AmbienceScene::custom;
    rows.showsScene = scene != AmbienceScene::silent;
    rows.bellDetail = ChimeBell::from(settings.bell()).detail();
    rows.sceneDetail = AmbienceScenes::detail(scene);
    rows.previewing = previewing;
    rows.previewLabel = previewing ? L("止める") : L("試す");
    return rows;
}

SoundRows::Options SoundRows::bellOptions()
{
    const QStringList labels{L("梵鐘"), L("喚鐘"), L("鏧子"), L("引磬"), L("木魚")};
    Options options;
    for (const ChimeBell bell : ChimeBell::all())
        options.append({bell.name(), labels.value(bell.rawValue())});
    return options;
}

SoundRows::Options SoundRows::sceneOptions()
{
    Options options;
    for (const AmbienceScene scene : AmbienceScenes::all)
        options.append({AmbienceScenes::rawValue(scene), AmbienceScenes::title(scene)});
    return options;
}

QString SoundRows::nameFilter()
{
    QStringList extensions(AmbienceLibrary::extensions().cbegin(), AmbienceLibrary::extensions().cend());
    // Sorting keeps the filter's order fixed, and each extension is listed in lower and upper
    // case, so "ext" gives "*.ext *.EXT".
    std::sort(extensions.begin(), extensions.end());
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns << QStringLiteral("*.") + extension << QStringLiteral("*.") + extension.toUpper();
    return L("音源") + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}
