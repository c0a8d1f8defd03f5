/*
 * Plays the run's bells and ambience: a bell goes to the injected ring callback or the shared
 * chime, and the ambience, injected or shared, is started or stopped to follow the engine's phase
 * and state and the scene and volume settings. A preview of the chosen scene plays for a fixed
 * time under a single-shot watch. Ending it, by time or by a second preview call, stops the sound
 * and hands it back to what the run wants. Errors from starting a sound go to the Tell callback.
 */
#include "model/RunSounds.h"

#include "core/AppSettings.h"
#include "core/PomodoroEngine.h"
#include "platform/time/Clock.h"
#include "sound/Ambience.h"
#include "sound/AmbienceScene.h"
#include "sound/Chime.h"

namespace {

// A raw value that fromRawValue rejects falls back to the bell scene.
AmbienceScene chosenScene(const AppSettings &settings)
{
    return AmbienceScenes::fromRawValue(settings.ambienceScene()).value_or(AmbienceScene::bell);
}

} // namespace

RunSounds::RunSounds(const AppSettings &settings, const PomodoroEngine &engine, Ambience *ambience, Ring ring,
                     Tell tell, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_engine(engine)
    , m_ambience(ambience)
    , m_ring(std::move(ring))
    , m_tell(std::move(tell))
    , m_previewWatch(std::make_unique<ClockTimer>())
{
    m_previewWatch->setSingleShot(true);
    // The preview's end by time gives the ambience back to the sitting, as
    // ending it by hand does.
    connect(m_previewWatch.get(), &ClockTimer::timeout, this, &RunSounds::endPreview);
    // A sitting's ambience follows its scene and volume at once.
    for (auto sig : {&AppSettings::ambienceSceneChanged, &AppSettings::ambienceVolumeChanged})
        connect(&settings, sig, this, &RunSounds::followTheRun);
}

RunSounds::~RunSounds() = default;

Ambience &RunSounds::ambience() const
{
    return m_ambience ? *m_ambience : Ambience::shared();
}

void RunSounds::ring(ChimeBell bell)
{
    if (m_ring)
        m_ring(bell);
    else
        Chime::shared().play(bell);
}

ChimeBell RunSounds::chosenBell() const
{
    return ChimeBell::from(m_settings.bell());
}

void RunSounds::follow(Phase phase, RunState state)
{
    Ambience &sound = ambience();
    const AmbienceScene scene = chosenScene(m_settings);
    // Ambience plays only in a running focus phase with a scene that is not silent; a pause, a
    // break, a finished run or a silent scene all stop it.
    if (phase == Phase::focus && state == RunState::running && scene != AmbienceScene::silent) {
        sound.start(scene, m_settings.ambienceVolume(), m_settings.customSoundURL());
        // An error is told on each call that hits it, and the function returns without stopping
        // the sound.
        if (sound.lastError())
            m_tell(*sound.lastError());
        return;
    }
    sound.stop();
}

void RunSounds::followTheRun()
{
    follow(m_engine.phase(), m_engine.state());
}

void RunSounds::preview()
{
    // A call while previewing acts as a toggle and ends the preview.
    if (m_previewing) {
        endPreview();
        return;
    }
    Ambience &sound = ambience();
    const AmbienceScene scene = chosenScene(m_settings);
    // Silent has nothing to preview: sound stops and previewing stays false.
    if (scene == AmbienceScene::silent) {
        sound.stop();
        return;
    }
    sound.preview(scene, m_settings.ambienceVolume(), m_settings.customSoundURL(), kPreviewSeconds);
    // On error the watch is not armed and previewing stays false.
    if (sound.lastError()) {
        m_tell(*sound.lastError());
        return;
    }
    setPreviewing(true);
    // Ends the preview after kPreviewSeconds, converted to milliseconds.
    m_previewWatch->start(qint64(kPreviewSeconds * 1000));
}

void RunSounds::endPreview()
{
    m_previewWatch->stop();
    setPreviewing(false);
    // The preview sound is stopped, then the ambience restarts if a running focus phase calls for
    // it.
    ambience().stop();
    followTheRun();
}

void RunSounds::setPreviewing(bool previewing)
{
    // Equal values emit nothing, so only real changes signal.
    if (m_previewing == previewing)
        return;
    m_previewing = previewing;
    emit previewingChanged();
}
