/*
 * Synthesizes the ambience scenes. The main thread posts a scene and a target gain through
 * atomics. render() applies a posted scene at the start of a call and glides the gain toward the
 * target frame by frame, in blocks of at most blockFrames. It renders the scene only for the
 * frames still audible and scales the channel buffers into the caller's output. Each scene writes
 * m_left and m_right over its range, uses m_work[1] as scratch, and keeps phases, noise and filter
 * state in members so that consecutive blocks join seamlessly.
 */
#include "sound/AmbienceVoice.h"

#include "platform/audio/DenormalFlush.h"

#include <algorithm>
#include <cmath>

using DSP::Lanes;
using DSP::twoPi;

// A non-positive rate falls back to 48000. The last three values are per-frame phase steps in
// radians for 98, 147 and 196 Hz: about 0.0128, 0.0192 and 0.0257 at 48 kHz.
AmbienceVoice::AmbienceVoice(double sampleRate)
    : m_sampleRate(sampleRate > 0.0 ? sampleRate : 48000.0)
    , m_dt(1.0 / m_sampleRate)
    , m_f{DSP::svfCoefficient(2300.0, m_sampleRate),
          DSP::svfCoefficient(520.0, m_sampleRate),
          DSP::svfCoefficient(2800.0, m_sampleRate),
          DSP::svfCoefficient(5200.0, m_sampleRate),
          {DSP::svfCoefficient(420.0, m_sampleRate), DSP::svfCoefficient(1150.0, m_sampleRate),
           DSP::svfCoefficient(2600.0, m_sampleRate)},
          {twoPi * 98.0 / m_sampleRate, twoPi * 147.0 / m_sampleRate, twoPi * 196.0 / m_sampleRate}}
{
    // m_glide[i] holds keep^(i+1), the share of the gap to the target left after i+1 frames. With
    // keep = exp(-1/(1.2·rate)), the gap shrinks by 1/e every 1.2 s. A glide from 0.55 down to the
    // 0.004 rest threshold therefore takes about 5.9 s, under Ambience's 7 s close delay.
    const double keep = std::exp(-1.0 / (1.2 * m_sampleRate));
    double glide = 1.0;
    for (float &g : m_glide) {
        glide *= keep;
        g = float(glide);
    }
    // The rim and chorus use only lane 0. Air, rain and the three stream bands set both lanes,
    // which the scenes read as left and right.
    m_rimBand.set(0, m_f.rim, 1.2);
    for (int side = 0; side < 2; ++side) {
        m_airBands.set(side, m_f.air, 1.3);
        m_rainBands.set(side, m_f.rain, 1.4);
        for (int i = 0; i < 3; ++i)
            m_streamBands[side].set(i, m_f.stream[std::size_t(i)], 0.7);
    }
    m_chorusBand.set(0, m_f.chorus, 0.9);
    m_framesToDrop = framesToChance(0.0006);
}

std::optional<AmbienceScene> AmbienceVoice::pendingScene() const
{
    const std::int8_t raw = m_pendingScene.load(std::memory_order_relaxed);
    // noScene marks an empty slot.
    if (raw == noScene)
        return std::nullopt;
    return AmbienceScene(raw);
}

void AmbienceVoice::render(int frames, float *left, float *right) noexcept
{
    clearUpperVectorState();
    // Exchanging with noScene takes each posted scene exactly once. A scene posted during this
    // call is applied at the start of the next one.
    const std::int8_t pending = m_pendingScene.exchange(noScene, std::memory_order_relaxed);
    if (pending != noScene)
        apply(AmbienceScene(pending));

    // The target is read once per call, so a change takes effect from the next call's first block.
    const float target = m_target.load(std::memory_order_relaxed);
    for (int done = 0; done < frames;) {
        const int n = std::min(blockFrames, frames - done);
        // The gain glides toward the target by a fixed share each frame; on
        // the way to silence it stops at 0.004 and the scene rests.
        float *gain = m_work[0];
        // Example: a gain of 0 gliding toward 0.44 makes from equal -0.44, so frame i gets 0.44·(1
        // − keep^(i+1)), rising from just above 0.
        const float from = m_gain - target;
        for (int i = 0; i < n; ++i)
            gain[i] = target + from * m_glide[std::size_t(i)];
        int sounding = n;
        if (target == 0.0f) {
            sounding = 0;
            // A gain gliding down to 0 only falls. Every frame after the first one below 0.004 is
            // therefore silent too, and the scene is not rendered for those frames.
            while (sounding < n && gain[sounding] >= 0.004f)
                ++sounding;
        }
        if (sounding > 0)
            renderScene(sounding);
        // left may be right: then it ends up with the right channel.
        for (int i = 0; i < sounding; ++i) {
            const float g = m_work[0][i];
            left[done + i] = m_left[i] * g;
            right[done + i] = m_right[i] * g;
        }
        for (int i = sounding; i < n; ++i) {
            left[done + i] = 0.0f;
            right[done + i] = 0.0f;
        }
        // Setting m_gain to 0 makes later blocks silent at once and skips renderScene until a
        // target above 0 arrives; m_t keeps advancing meanwhile.
        m_gain = sounding < n ? 0.0f : m_work[0][n - 1];
        m_t += double(n) * m_dt;
        done += n;
    }
}

void AmbienceVoice::renderScene(int n)
{
    // The gain is in m_work[0]; scenes work in m_work[1], m_left and m_right.
    switch (m_scene) {
    case AmbienceScene::bell:
        return bellRoom(0, n);
    case AmbienceScene::singingBowl:
        return singingBowl(0, n);
    case AmbienceScene::waterJar:
        return waterJar(0, n);
    case AmbienceScene::chime:
        return windChime(0, n);
    case AmbienceScene::stream:
        return stream(0, n);
    case AmbienceScene::surf:
        return surf(0, n);
    case AmbienceScene::rain:
        return rain(0, n);
    case AmbienceScene::wind:
        return wind(0, n);
    case AmbienceScene::insects:
        return insects(0, n);
    case AmbienceScene::embers:
        return embers(0, n);
    case AmbienceScene::heartbeat:
        return heartbeat(0, n);
    case AmbienceScene::silent:
    case AmbienceScene::custom:
        break;
    }
    // Silent and custom have no synthesis; the buffers are zeroed so they hold no stale samples.
    std::fill_n(m_left, n, 0.0f);
    std::fill_n(m_right, n, 0.0f);
}

int AmbienceVoice::frameOf(double when, int from, int to) const
{
    // The result is to when the range is empty, when the event lies past at(to), or when when is
    // NaN, since the negated <= is false for NaN. The caller then renders the whole range.
    if (to <= from || !(when <= at(to)))
        return to;
    // A guess from the scene clock is clamped into range. It is then walked down and up to the
    // smallest frame whose at() is not below when, which absorbs rounding in the division.
    int i = std::clamp(int(std::ceil((when - m_t) / m_dt)), from, to);
    while (i > from && at(i - 1) >= when)
        --i;
    while (i < to && at(i) < when)
        ++i;
    return i;
}

void AmbienceVoice::apply(AmbienceScene scene)
{
    m_scene = scene;
    // A new scene starts its clock at 0, so its first strike falls at 1.2 on that clock.
    m_t = 0.0;
    m_nextStrike = 1.2;
    switch (scene) {
    case AmbienceScene::bell:
        // Only the ringing scenes set a resonator and pitch; other scenes keep the previous ones.
        m_resonator = DSP::Resonator::bowl();
        m_strikeFundamental = 196.0;
        break;
    case AmbienceScene::waterJar:
        m_resonator = DSP::Resonator::waterJar();
        m_strikeFundamental = 880.0;
        break;
    case AmbienceScene::chime:
        m_resonator = DSP::Resonator::chime();
        m_strikeFundamental = 1660.0;
        break;
    default:
        break;
    }
    for (int i = 0; i < 4; ++i) {
        // The four insect voices are staggered to start at 0.3, 1.0, 1.7 and 2.4.
        m_insectNext[std::size_t(i)] = 0.3 + 0.7 * i;
        m_insectUntil[std::size_t(i)] = 0.0;
    }
    m_birdNextPhrase = 5.0 + 8.0 * u();
    m_birdNotesLeft = 0;
    m_beatAt = 0.6;
    m_dubAt = -1.0;
    m_thumpLevel = 0.0;
}

// ---- Ringing scenes -------------------------------------------------------

void AmbienceVoice::bellRoom(int from, int to)
{
    while (from < to) {
        // Each pass renders up to the next strike and then strikes, so a strike inside this block
        // rings from its exact frame.
        const int strike = frameOf(m_nextStrike, from, to);
        if (strike > from) {
            // The bowl's ring, and a bed of three soft sines that swell.
            float *ring = m_left;
            float *bed = m_work[1];
            const int n = strike - from;
            std::fill_n(ring + from, n, 0.0f);
            std::fill_n(bed + from, n, 0.0f);
            DSP::ringResonator(m_resonator, n, ring + from, m_strikeFundamental, m_sampleRate, 0.34);
            static constexpr double levels[3] = {0.055, 0.03, 0.018};
            DSP::Partial partials[3];
            for (int i = 0; i < 3; ++i) {
                auto swell = [i](double t) { return 0.6 + 0.4 * DSP::sine(twoPi * (0.021 + 0.013 * i) * t); };
                const double a = swell(at(from));
                const double b = swell(at(strike));
                const double step = m_f.bed[std::size_t(i)];
                // The swell across the stretch as a steady growth or decay.
                partials[i] = {m_bedPhase[std::size_t(i)] + step, step, a * levels[i], std::pow(b / a, 1.0 / n)};
            }
            DSP::addPartials(n, bed + from, partials, 3);
            for (int i = 0; i < 3; ++i)
                m_bedPhase[std::size_t(i)] = partials[i].phase - partials[i].step;
            // A slow ±0.006 width wobble at 0.017 Hz, reduced to a start value and a per-frame
            // step across the stretch.
            const Ramp w = ramp([](double t) { return 0.006 * DSP::sine(twoPi * 0.017 * t); }, from, strike);
            for (int i = from; i < strike; ++i) {
                const float wi = w.start + w.step * float(i - from);
                // ring is m_left, so each frame reads r before m_left[i] is overwritten.
                const float r = ring[i];
                m_left[i] = r + (1.0f + wi) * bed[i];
                // The bed leans to opposite sides in the two channels, while the ring stays
                // centred.
                m_right[i] = r + (1.0f - wi) * bed[i];
            }
        }
        if (strike < to) {
            m_resonator.strike(0.55 + 0.45 * u());
            // The next strike is scheduled from this strike's own frame time, not from the block,
            // so the gaps do not depend on block size.
            m_nextStrike = at(strike) + 22.0 + 26.0 * u();
        }
        from = strike;
    }
}

void AmbienceVoice::singingBowl(int from, int to)
{
    const int n = to - from;
    if (n <= 0)
        return;
    // Example: a base of 0.5 gives 0.5^1.3 ≈ 0.406, so the swell is 0.406·0.48 + 0.52 ≈ 0.715.
    auto swellAt = [](double t) { return std::pow(0.5 + 0.5 * DSP::sine(twoPi * 0.041 * t), 1.3) * 0.48 + 0.52; };
    const double s0 = swellAt(at(from));
    const double s1 = swellAt(at(to));
    const double swellGrowth = std::pow(s1 / s0, 1.0 / n);

    static constexpr double fundamental = 146.8;
    static constexpr double ratios[4] = {1.0, 2.74, 5.36, 8.91};
    // Each mode sounds as a pair offset by these hertz and beats at that rate. The fundamental's
    // pair, 146.8 and 147.42 Hz, beats 0.62 times a second.
    static constexpr double offsets[4] = {0.62, 1.15, 1.9, 3.1};
    static constexpr double levels[4] = {0.26, 0.115, 0.055, 0.026};
    DSP::Partial partials[8];
    for (int i = 0; i < 4; ++i) {
        const double stepA = twoPi * fundamental * ratios[i] / m_sampleRate;
        const double stepB = twoPi * (fundamental * ratios[i] + offsets[i]) / m_sampleRate;
        // Each pair member gets half the mode's level. The fundamental stays steady while the
        // upper modes follow the swell.
        const double level = 0.5 * levels[i] * (i == 0 ? 1.0 : s0);
        const double growth = i == 0 ? 1.0 : swellGrowth;
        partials[2 * i] = {m_rimPhaseA[std::size_t(i)] + stepA, stepA, level, growth};
        partials[2 * i + 1] = {m_rimPhaseB[std::size_t(i)] + stepB, stepB, level, growth};
    }
    float *sum = m_work[1];
    std::fill_n(sum + from, n, 0.0f);
    DSP::addPartials(n, sum + from, partials, 8);
    for (int i = 0; i < 4; ++i) {
        m_rimPhaseA[std::size_t(i)] = partials[2 * i].phase - partials[2 * i].step;
        m_rimPhaseB[std::size_t(i)] = partials[2 * i + 1].phase - partials[2 * i + 1].step;
    }
    // The rubbed rim: a band of noise that swells with the partials.
    const Ramp swell{float(s0), float((s1 - s0) / n)};
    const Ramp w = ramp([](double t) { return 0.055 * DSP::sine(twoPi * 0.023 * t); }, from, to);
    // The noise and filter state are copied to locals and written back after the loop, so the next
    // call continues the same sequences.
    DSP::NoiseLanes noise = m_noise;
    DSP::FilterLanes rimBand = m_rimBand;
    for (int i = from; i < to; ++i) {
        const float k = float(i - from);
        // Both channels get the same lane-0 rim noise, spread by the width wobble.
        const float rim = (swell.start + swell.step * k) * 0.026f * rimBand.step(noise.next())[0];
        const float wi = w.start + w.step * k;
        const float v = sum[i] + rim;
        m_left[i] = (1.0f + wi) * v;
        m_right[i] = (1.0f - wi) * v;
    }
    m_noise = noise;
    m_rimBand = rimBand;
}

void AmbienceVoice::waterJar(int from, int to)
{
    while (from < to) {
        // A drop strikes the jar before its frame is rendered.
        const int strike = frameOf(m_nextStrike, from, to);
        // A drop due at this frame is struck first, then the loop renders from the same frame at
        // the new pitch.
        if (strike == from) {
            static constexpr double ratios[6] = {1.0, 1.125, 1.335, 1.5, 1.78, 2.0};
            // % 6 folds a 6 back to 0, keeping the index inside ratios; index 3 gives 720 · 1.5 =
            // 1080 Hz.
            const int index = int(std::floor(6.0 * u())) % 6;
            m_strikeFundamental = 720.0 * ratios[index];
            m_resonator.strike(0.45 + 0.55 * u());
            m_nextStrike = at(strike) + 1.6 + 4.2 * u();
            continue;
        }
        const int n = strike - from;
        float *ring = m_work[1];
        std::fill_n(ring + from, n, 0.0f);
        DSP::ringResonator(m_resonator, n, ring + from, m_strikeFundamental, m_sampleRate, 1.0);
        DSP::NoiseLanes noise = m_noise;
        Brown brown = m_brown;
        for (int i = from; i < strike; ++i) {
            // Each channel takes its own noise lane under the drops, and the right channel's drop
            // is 6% lower.
            const Lanes z = brown.step(noise.next(), 0.014f, 0.997f, 2.0f, 0.1f);
            m_left[i] = 0.2f * ring[i] + 0.16f * z[0];
            m_right[i] = 0.2f * 0.94f * ring[i] + 0.16f * z[1];
        }
        m_noise = noise;
        m_brown = brown;
        from = strike;
    }
}

void AmbienceVoice::windChime(int from, int to)
{
    // Gust strength is s² · 0.6 + 0.4, so s = 1 gives 1.0 and s = 0 gives 0.4.
    auto gust = [](double t) {
        const double s = 0.5 + 0.5 * DSP::sine(twoPi * 0.037 * t);
        return s * s * 0.6 + 0.4;
    };
    while (from < to) {
        const int strike = frameOf(m_nextStrike, from, to);
        if (strike == from) {
            const double g = gust(at(strike));
            m_resonator.strike(0.6 * g * u() + 0.25);
            m_strikeFundamental = 1480.0 + 420.0 * u();
            // Stronger gusts bring the next strike sooner. At g = 1 the gap is exactly 1.4 s; at g
            // = 0.4, 4.2·u() is added to that.
            m_nextStrike = at(strike) + 0.8 + 7.0 * (1.0 - g) * u() + 0.6;
            continue;
        }
        const int n = strike - from;
        float *ring = m_work[1];
        std::fill_n(ring + from, n, 0.0f);
        DSP::ringResonator(m_resonator, n, ring + from, m_strikeFundamental, m_sampleRate, 0.4);
        const Ramp g = ramp(gust, from, strike);
        DSP::NoiseLanes noise = m_noise;
        DSP::FilterLanes bands = m_airBands;
        for (int i = from; i < strike; ++i) {
            const Lanes b = bands.step(noise.next());
            // The air noise follows the gust through a linear ramp scaled by 0.17, and the right
            // channel's chime is 10% lower.
            const float gi = (g.start + g.step * float(i - from)) * 0.17f;
            m_left[i] = ring[i] + gi * b[0];
            m_right[i] = 0.9f * ring[i] + gi * b[1];
        }
        m_noise = noise;
        m_airBands = bands;
        from = strike;
    }
}
