/*
 * Drives the background sound. start() builds a voice and a file player feeding one mixer, once,
 * and makes that mixer the output's renderer. It then either hands the voice a scene and a target
 * level, or loads a user file through the decoder and loops it in the player. stop() lets the
 * voice glide down, fades the file over 16 steps of 50 ms and arms the single-shot stop timer to
 * reset the output later; preview() arms the same timer to call stop() instead. Clips the player
 * may still hold wait in m_retired until it reports them released.
 */
#include "sound/Ambience.h"

#include "core/L.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/BufferPlayer.h"
#include "platform/time/Clock.h"
#include "sound/AmbienceVoice.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

Ambience &Ambience::shared()
{
    // Parented to the application so the output closes before Qt goes down.
    static Ambience *instance = new Ambience(AudioModule::output(AudioUse::background, L(QStringLiteral("音の景色"))),
                                             AudioModule::decoder(), QCoreApplication::instance());
    return *instance;
}

Ambience::Ambience(std::unique_ptr<AudioOutput> output, std::unique_ptr<AudioFileDecoder> decoder, QObject *parent)
    : QObject(parent)
    , m_decoder(std::move(decoder))
    , m_stopTimer(std::make_unique<ClockTimer>())
    , m_fadeTimer(std::make_unique<ClockTimer>())
    , m_output(std::move(output))
{
    m_stopTimer->setSingleShot(true);
    // One timer with two uses, chosen by m_stopClosesOutput. A preview's end calls stop(), which
    // re-arms the timer to close. A close resets the output only if nothing started meanwhile and
    // the output still runs.
    connect(m_stopTimer.get(), &ClockTimer::timeout, this, [this] {
        if (!m_stopClosesOutput) {
            stop();
        } else if (!m_isPlaying && m_output->isRunning()) {
            m_output->reset();
            collectRetired();
        }
    });
    m_fadeTimer->setInterval(fadeStepMs);
    connect(m_fadeTimer.get(), &ClockTimer::timeout, this, [this] {
        ++m_fadeStep;
        // 0.0625 is 1/fadeSteps, so the volume falls linearly: at step 4 it is 0.75 of the
        // starting volume, at step 16 it is zero, 800 ms in all. stopFile then stops the player
        // and restores volume 1.
        m_player->setVolume(m_fadeStartVolume * float(1.0 - 0.0625 * m_fadeStep));
        if (m_fadeStep >= fadeSteps) {
            m_fadeTimer->stop();
            stopFile();
        }
    });
}

Ambience::~Ambience()
{
    // Stop the audio thread before the voice, the player and the clips go.
    m_output.reset();
    if (m_decoder)
        m_decoder->cancel();
}

void Ambience::start(AmbienceScene scene, double volume, const std::optional<QUrl> &file)
{
    // Stopping both timers cancels a pending preview end, a pending close and a running fade, so
    // an earlier stop never undoes this start.
    m_stopTimer->stop();
    m_fadeTimer->stop();
    // A volume that is no number is treated as none, so it never reaches the voice.
    if (scene == AmbienceScene::silent || !(volume > 0.0)) {
        stop();
        return;
    }
    // When the output cannot start, nothing else changes: no error is set and isPlaying keeps its
    // value.
    if (!prepare())
        return;

    setCurrentScene(scene);
    m_mixer->reverb().setWetDryMix(AmbienceScenes::reverbMix(scene));

    if (scene == AmbienceScene::custom) {
        // The synthesized voice glides out while the file starts, so a switch from a scene to a
        // file overlaps briefly.
        m_voice->setTarget(0.0f);
        if (!file || !startFile(*file, volume)) {
            // The message tells an unreadable file from no file given. startFile also returns true
            // while a decode is still running, so a later decode failure is reported by onDecoded
            // instead.
            setLastError(file ? L(QStringLiteral("この音源は読み込めませんでした。"))
                              : L(QStringLiteral("音源が選ばれていません。")));
            stopFile();
            setPlaying(false);
            return;
        }
    } else {
        stopFile();
        m_voice->setPendingScene(scene);
        // The scene level is the setting capped at 1 and scaled by 0.55: 0.8 gives 0.44, and
        // anything above 1 gives 0.55.
        m_voice->setTarget(float(std::min(volume, 1.0)) * 0.55f);
    }
    setLastError(std::nullopt);
    setPlaying(true);
}

void Ambience::stop()
{
    if (m_voice)
        m_voice->setTarget(0.0f);
    fadeOutFile();
    setPlaying(false);
    // A later start stops this timer, so the output stays open if playing resumes within
    // closeDelayMs.
    armStopTimer(closeDelayMs, true);
}

void Ambience::preview(AmbienceScene scene, double volume, const std::optional<QUrl> &file, double seconds)
{
    start(scene, volume, file);
    // Negative seconds become 0, and 2.5 s becomes 2500 ms. This replaces the close timer that a
    // silent start may have armed; on timeout it runs stop(), which arms the close.
    armStopTimer(qint64(std::llround(std::max(0.0, seconds) * 1000.0)), false);
}

void Ambience::armStopTimer(qint64 ms, bool closeOutput)
{
    m_stopTimer->stop();
    m_stopClosesOutput = closeOutput;
    m_stopTimer->start(ms);
}

bool Ambience::prepare()
{
    // Everything is built once; later calls only restart the output when it is not running.
    if (m_mixer)
        return resume();
    double rate = m_output->sampleRate();
    // The negated comparison also catches a NaN rate from the output.
    if (!(rate > 0.0))
        rate = 44100.0;
    m_voice = std::make_unique<AmbienceVoice>(rate);
    m_player = std::make_unique<BufferPlayer>();
    m_mixer = std::make_unique<AudioMixer>(rate);
    m_mixer->addInput(m_voice.get());
    m_mixer->addInput(m_player.get());
    m_mixer->reverb().loadPreset(Reverb::Preset::largeHall2);
    m_mixer->reverb().setWetDryMix(30.0f);
    m_output->setRenderer(m_mixer.get());
    return resume();
}

bool Ambience::resume()
{
    return m_output->isRunning() || m_output->start();
}

bool Ambience::startFile(const QUrl &url, double volume)
{
    // The same URL is reused when it is already loaded or still decoding, so restarting the same
    // file neither re-reads nor re-decodes it.
    const bool reuse = m_loadedUrl == url && (m_loadedClip || m_decoding);
    if (!reuse) {
        if (!url.isLocalFile())
            return false;
        const QString path = url.toLocalFile();
        const QFileInfo info(path);
        if (!info.isFile() || !info.isReadable())
            return false;
        // The old clip may still be read by the audio thread, so it is parked instead of dropped.
        retire(std::move(m_loadedClip));
        m_loadedClip.reset();
        m_loadedUrl = url;
        m_decoding = true;
        // Decoding uses the voice's rate, which is the mixer's rate. The callback carries the URL
        // so that a stale result can be recognised.
        m_decoder->decode(path, m_voice->sampleRate(),
                          [this, url](std::shared_ptr<AudioClip> clip) { onDecoded(url, std::move(clip)); });
    }
    if (!m_mixer)
        return false;
    m_player->stop();
    m_fileVolume = float(std::clamp(volume, 0.0, 1.0));
    m_player->setVolume(m_fileVolume);
    // With no clip yet, the player stays stopped; onDecoded starts it when the decode lands.
    if (m_loadedClip)
        m_player->play(m_loadedClip.get(), true);
    return true;
}

void Ambience::onDecoded(const QUrl &url, std::shared_ptr<AudioClip> clip)
{
    // A newer file was requested, or a failure cleared the URL, so this result is dropped.
    if (m_loadedUrl != url)
        return;
    m_decoding = false;
    // The file is played, or the failure reported, only while it is still wanted. A result
    // arriving after stop() or a scene change is just kept.
    const bool wanted = m_isPlaying && m_currentScene == AmbienceScene::custom;
    if (!clip) {
        // Forgetting the URL lets the next start try the file again instead of reusing a failed
        // decode.
        m_loadedUrl.reset();
        if (wanted) {
            setLastError(L(QStringLiteral("この音源は読み込めませんでした。")));
            stopFile();
            setPlaying(false);
        }
        return;
    }
    m_loadedClip = std::move(clip);
    if (wanted) {
        m_player->setVolume(m_fileVolume);
        m_player->play(m_loadedClip.get(), true);
    }
}

void Ambience::stopFile()
{
    m_fadeTimer->stop();
    if (m_player) {
        m_player->stop();
        m_player->setVolume(1.0f);
    }
    collectRetired();
}

void Ambience::fadeOutFile()
{
    // There is nothing to fade if the player was never made or is idle. A fade already running
    // restarts from the current volume.
    if (!m_player || !m_player->isPlaying())
        return;
    m_fadeTimer->stop();
    m_fadeStartVolume = m_player->volume();
    m_fadeStep = 0;
    m_fadeTimer->start();
}

void Ambience::retire(std::shared_ptr<AudioClip> clip)
{
    // A clip is kept only while the player has not released it; a released clip is freed here as
    // it goes out of scope.
    if (clip && m_player && !m_player->released(clip.get()))
        m_retired.push_back(std::move(clip));
    collectRetired();
}

void Ambience::collectRetired()
{
    if (!m_player)
        return;
    std::erase_if(m_retired, [this](const std::shared_ptr<AudioClip> &clip) { return m_player->released(clip.get()); });
}

void Ambience::setPlaying(bool playing)
{
    // Signals fire only on a real change, so repeated stop() calls emit once.
    if (m_isPlaying == playing)
        return;
    m_isPlaying = playing;
    emit isPlayingChanged();
}

void Ambience::setLastError(std::optional<QString> error)
{
    if (m_lastError == error)
        return;
    m_lastError = std::move(error);
    emit lastErrorChanged();
}

void Ambience::setCurrentScene(AmbienceScene scene)
{
    if (m_currentScene == scene)
        return;
    m_currentScene = scene;
    emit currentSceneChanged();
}
