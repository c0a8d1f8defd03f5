/*
 * Sums what its inputs render, passes the sum through a reverb and scales it by the output volume,
 * in blocks of at most blockFrames so the fixed scratch buffers suffice. Long runs of exact
 * silence skip the reverb and write zeros.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>

// A non-positive sample rate falls back to 48 kHz for the quiet limit, the count of silent frames
// after which the reverb is skipped.
AudioMixer::AudioMixer(double sampleRate)
    : m_reverb(sampleRate)
    , m_quietFrames(long((sampleRate > 0.0 ? sampleRate : 48000.0) * quietSeconds))
{
}

// Inputs fill fixed slots in order; a null input or a full table is refused with false.
bool AudioMixer::addInput(AudioRenderer *input)
{
    if (!input || m_inputCount >= maxInputs)
        return false;
    m_inputs[std::size_t(m_inputCount++)] = input;
    return true;
}

void AudioMixer::render(int frames, float *left, float *right) noexcept
{
    // Read once and held for the whole call.
    const float volume = outputVolume();
    int done = 0;
    while (done < frames) {
        const int n = std::min(blockFrames, frames - done);
        std::fill_n(m_sumL.begin(), n, 0.0f);
        std::fill_n(m_sumR.begin(), n, 0.0f);
        for (int k = 0; k < m_inputCount; ++k) {
            m_inputs[std::size_t(k)]->render(n, m_inL.data(), m_inR.data());
            for (int i = 0; i < n; ++i) {
                m_sumL[std::size_t(i)] += m_inL[std::size_t(i)];
                m_sumR[std::size_t(i)] += m_inR[std::size_t(i)];
            }
        }
        // A block counts as silent only if every summed sample is exactly zero; any sound resets
        // the count.
        bool silent = true;
        for (int i = 0; i < n && silent; ++i)
            silent = m_sumL[std::size_t(i)] == 0.0f && m_sumR[std::size_t(i)] == 0.0f;
        m_silentFrames = silent ? m_silentFrames + n : 0;
        if (m_silentFrames > m_quietFrames) {
            // Idle: nothing to play and no tail left; keep the output cheap.
            std::fill_n(left + done, n, 0.0f);
            std::fill_n(right + done, n, 0.0f);
            done += n;
            continue;
        }
        // The reverb works in place on the sums, so its tail reaches the output.
        m_reverb.process(n, m_sumL.data(), m_sumR.data());
        for (int i = 0; i < n; ++i) {
            left[done + i] = m_sumL[std::size_t(i)] * volume;
            right[done + i] = m_sumR[std::size_t(i)] * volume;
        }
        done += n;
    }
}
