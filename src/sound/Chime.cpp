/*
 * Synthesizes each bell once into a cached mono clip and plays it through a player, a mixer with
 * reverb and an audio output that is opened on demand. play gets the clip from buffer, which
 * renders it at the output's rate on first use. ensureEngine either interrupts a running output so
 * the clip starts at once, or builds the graph and starts the output, retrying once after a reset.
 * If no start succeeds, the optional fallback sound runs instead. Each successful play restarts a
 * single-shot timer whose timeout resets the output once the bell and its echo are over.
 */
#include "sound/Chime.h"

#include "core/L.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/BufferPlayer.h"
#include "platform/audio/DenormalFlush.h"
#include "platform/time/Clock.h"
#include "sound/Dsp.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace {

// The recipe for one bell: fundamental in Hz fed to the resonator, length and fade in seconds
// (render multiplies them by the sample rate), and noiseCutoff in Hz for the band-passed noise of
// the strike.
struct BellModel
{
    double fundamental;
    double length;
    double fade;
    double noiseCutoff;
    DSP::Resonator resonator;
};

// Each call returns a fresh resonator, so render can strike and run it without touching shared
// state.
BellModel modelOf(ChimeBell bell)
{
    using R = DSP::Resonator;
    switch (bell) {
    case ChimeBell::temple:
        return {92, 18, 6, 900,
                R::make({1, 2, 2.76, 4.08, 5.42, 7.3}, {1, 0.46, 0.3, 0.16, 0.09, 0.05}, {26, 17, 11, 6.5, 4, 2.4},
                        1.0042)};
    case ChimeBell::small:
        return {174, 10, 3.5, 1500,
                R::make({1, 2.04, 2.78, 4.16, 5.6}, {1, 0.4, 0.24, 0.12, 0.06}, {11, 7, 4.5, 2.8, 1.7}, 1.0029)};
    case ChimeBell::keisu:
        return {196, 20, 7, 1800, R::make({1, 2.74, 5.42, 8.61}, {1, 0.4, 0.16, 0.07}, {30, 16, 8, 4}, 1.0018)};
    case ChimeBell::inkin:
        return {880, 8, 3, 3200, R::make({1, 2.41, 4.12, 6.83}, {1, 0.34, 0.15, 0.06}, {6, 3.4, 2, 1.2}, 1.0035)};
    case ChimeBell::mokugyo:
        return {150, 1.2, 0.4, 600, R::make({1, 1.63, 2.31}, {0.55, 0.35, 0.18}, {0.28, 0.18, 0.12}, 1.0)};
    }
    // Reached only for a value outside the enum, which then sounds as temple.
    return modelOf(ChimeBell::temple);
}

// Function-local static, shared process-wide and empty until setFallbackSound is called; play
// checks it before calling it.
std::function<void()> &fallbackSound()
{
    static std::function<void()> fallback;
    return fallback;
}

} // namespace

void Chime::setFallbackSound(std::function<void()> fallback)
{
    fallbackSound() = std::move(fallback);
}

Chime &Chime::shared()
{
    // Parented to the application so the output closes before Qt goes down.
    static Chime *instance =
        new Chime(AudioModule::output(AudioUse::cue, L(QStringLiteral("鐘"))), QCoreApplication::instance());
    return *instance;
}

Chime::Chime(std::unique_ptr<AudioOutput> output, QObject *parent)
    : QObject(parent)
    , m_closeTimer(std::make_unique<ClockTimer>())
    , m_output(std::move(output))
{
    m_closeTimer->setSingleShot(true);
    // When the timer fires the output is reset; the next play finds it not running and goes
    // through ensureEngine's start path again.
    connect(m_closeTimer.get(), &ClockTimer::timeout, this, [this] { m_output->reset(); });
}

Chime::~Chime()
{
    // Stop the audio thread before the player and the clips go.
    m_output.reset();
}

// Worked sizes: temple at 48000 Hz gives n = floor(48000 * 18) = 864000 samples, with the fade
// over the last 288000.
std::vector<double> Chime::render(Bell bell, double sampleRate)
{
    clearUpperVectorState();
    BellModel model = modelOf(bell);
    // strike(0.92) gives base = 0.92 * 0.45 + 0.55 = 0.964, and partial i gets amplitude 0.92 *
    // level * 0.964^i, so higher partials start a little weaker.
    model.resonator.strike(0.92);

    // Fixed, nonzero seed, so each render of a bell gives the same samples; xorshift started from
    // zero would stay at zero.
    DSP::Noise noise{25214903917ull};
    DSP::StateVariable attack;
    // The cutoff is kept under 0.45 of the sample rate: inkin's 3200 Hz stays at 8000 Hz but
    // becomes 2700 Hz at 6000 Hz.
    const double attackF = DSP::svfCoefficient(std::min(0.45 * sampleRate, model.noiseCutoff), sampleRate);
    // Per-sample multiplier for a noise envelope with a 45 ms time constant.
    const double attackDecay = std::exp(-1.0 / (0.045 * sampleRate));
    double noiseLevel = 1.0;

    const auto n = std::size_t(std::floor(sampleRate * model.length));
    std::vector<double> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        double s = model.resonator.next(model.fundamental, sampleRate);
        const double x = noise.next();
        // Below 0.0008 the noise is dropped and its filter no longer stepped; from 1.0 that takes
        // about 45 ms * ln(1250), roughly 0.32 s.
        if (noiseLevel > 0.0008) {
            s += noiseLevel * attack.step(x, attackF, 0.9) * 0.5;
            noiseLevel *= attackDecay;
        }
        out[i] = s;
    }

    // Raised-cosine fade: the gain runs from 1 at sample `from` towards 0 at the last sample. It
    // is skipped when fade is zero or not shorter than the whole sound.
    const auto fade = std::size_t(std::floor(sampleRate * model.fade));
    if (fade >= 1 && n > fade) {
        const std::size_t from = n - fade;
        for (std::size_t j = 0; j < fade; ++j)
            out[from + j] *= (1.0 + std::cos(std::numbers::pi * double(j) / double(fade))) * 0.5;
    }

    // The loudest sample becomes 0.72 whatever the bell; an all-zero buffer is left as it is.
    double peak = 0.0;
    for (double v : out)
        peak = std::max(peak, std::abs(v));
    if (peak > 0.0) {
        const double scale = 0.72 / peak;
        for (double &v : out)
            v *= scale;
    }
    return out;
}

// The slot index is the raw value, 0 to count-1, matching m_buffers' size. A clip, once made, is
// kept even if the output's rate changes later.
const AudioClip *Chime::buffer(Bell bell)
{
    std::unique_ptr<AudioClip> &slot = m_buffers[std::size_t(bell.rawValue())];
    if (!slot) {
        const double rate = m_output->sampleRate();
        const std::vector<double> samples = render(bell, rate);
        // Only an empty render (length times rate under one sample) leaves the slot empty, so the
        // next call tries again.
        if (samples.empty())
            return nullptr;
        auto clip = std::make_unique<AudioClip>();
        clip->sampleRate = rate;
        clip->left.assign(samples.begin(), samples.end());
        slot = std::move(clip);
    }
    return slot.get();
}

// Player and mixer are made once and reused. Reverb, volume and renderer are applied again at each
// call, which ensureEngine relies on after a reset.
void Chime::buildGraph()
{
    if (!m_player)
        m_player = std::make_unique<BufferPlayer>();
    if (!m_mixer) {
        m_mixer = std::make_unique<AudioMixer>(m_output->sampleRate());
        m_mixer->addInput(m_player.get());
    }
    m_mixer->reverb().loadPreset(Reverb::Preset::cathedral);
    m_mixer->reverb().setWetDryMix(42.0f);
    m_mixer->setOutputVolume(0.55f);
    m_output->setRenderer(m_mixer.get());
}

bool Chime::start()
{
    return m_output->start();
}

// Returns false only when the output cannot start even after a reset and a rebuild; the player is
// then stopped so the clip does not wait for a later start.
bool Chime::ensureEngine(const AudioClip *clip)
{
    if (m_output->isRunning()) {
        // The server holds a little of what was rendered before: dropped, so
        // the new bell starts at once instead of after it.
        m_output->interrupt([this, clip] { m_player->play(clip, false); });
        return true;
    }
    // Only the first start builds the graph here; later starts reuse the player and mixer already
    // set.
    if (!m_started) {
        buildGraph();
        m_started = true;
    }
    // Queued before the output opens, so its first sound is the bell's.
    m_player->stop();
    m_player->play(clip, false);
    // A single retry: reset the output, set the renderer again and try once more.
    if (!start()) {
        m_output->reset();
        buildGraph();
        if (!start()) {
            m_player->stop();
            return false;
        }
    }
    return true;
}

void Chime::play(Bell bell)
{
    const AudioClip *clip = buffer(bell);
    if (!clip)
        return;
    if (ensureEngine(clip)) {
        // The timer restarts at every play, so a bell struck during another's tail pushes the
        // close back. Example: temple at 48000 Hz is 864000 frames, which is 18000 ms, plus
        // closeDelayMs gives 25000 ms.
        const double seconds = double(clip->frames()) / clip->sampleRate;
        m_closeTimer->start(qint64(std::ceil(seconds * 1000.0)) + closeDelayMs);
    } else if (fallbackSound()) {
        fallbackSound()();
    }
}
