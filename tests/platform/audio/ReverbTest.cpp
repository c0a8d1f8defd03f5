#include "platform/audio/Reverb.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Three seconds of noise, then a second of silence for the tail.
struct Sound
{
    std::vector<float> left, right;
};

Sound noise()
{
    Sound s;
    s.left.assign(48000 * 4, 0.0f);
    s.right.assign(48000 * 4, 0.0f);
    std::uint32_t x = 7;
    for (std::size_t i = 0; i < 48000 * 3; ++i) {
        x = x * 1664525u + 1013904223u;
        s.left[i] = float(int(x >> 8) - (1 << 23)) / float(1 << 23) * 0.3f;
        s.right[i] = -0.5f * s.left[i];
    }
    return s;
}

// The reverb's output over the sound, handed to it in calls of these sizes
// in turn (over and over).
Sound through(Reverb::Preset preset, const std::vector<int> &calls)
{
    Reverb reverb(48000.0);
    reverb.loadPreset(preset);
    reverb.setWetDryMix(55.0f);
    // The first call glides from the constructor's mix to 55 %: the same
    // one-frame call for every split, so the glide is the same.
    Sound s = noise();
    reverb.process(1, s.left.data(), s.right.data());
    std::size_t done = 1;
    for (std::size_t c = 0; done < s.left.size(); ++c) {
        const std::size_t n = std::min<std::size_t>(std::size_t(calls[c % calls.size()]), s.left.size() - done);
        reverb.process(int(n), s.left.data() + done, s.right.data() + done);
        done += n;
    }
    return s;
}

} // namespace

// What comes out does not depend on how the frames are handed in: calls
// shorter than a step of four frames, longer than the reverb's own block,
// and every size between, so that the delay lines wrap at every offset of a
// block and a block ends at every frame of a step.
TEST(Reverb, OutputDoesNotDependOnHowTheFramesAreHandedIn)
{
    const std::vector<std::vector<int>> splits = {
        {1}, {3}, {5, 2}, {127}, {129}, {250, 6}, {1024}, {7, 64, 1, 333},
    };
    for (Reverb::Preset preset : {Reverb::Preset::largeHall2, Reverb::Preset::cathedral}) {
        const Sound whole = through(preset, {48000 * 4});
        double tail = 0.0;
        for (std::size_t i = 48000 * 3; i < whole.left.size(); ++i)
            tail += std::abs(whole.left[i]);
        EXPECT_GT(tail, 0.0) << "no echo after the sound";
        for (const std::vector<int> &split : splits) {
            SCOPED_TRACE(testing::Message() << "preset " << int(preset) << ", first call " << split.front());
            const Sound parts = through(preset, split);
            ASSERT_EQ(std::memcmp(parts.left.data(), whole.left.data(), whole.left.size() * sizeof(float)), 0);
            ASSERT_EQ(std::memcmp(parts.right.data(), whole.right.data(), whole.right.size() * sizeof(float)), 0);
        }
    }
}

namespace {

// The reverb as its network is defined, a frame at a time and a filter at a
// time: per channel eight damped combs in parallel, fed the two sides'
// mixed input, then four all-passes in series; the large hall's room. The
// reverb itself runs its filters side by side over blocks; what comes out
// must be the same.
struct PlainReverb
{
    struct Line
    {
        std::vector<float> buffer;
        std::size_t index = 0;
        float store = 0.0f;
    };
    Line combs[2][8], allPasses[2][4];
    float damp = 0.35f, feedback = 0.82f * 0.28f + 0.7f;
    float wet1 = 3.0f * (0.9f / 2.0f + 0.5f) / 3.0f, wet2 = 3.0f * ((1.0f - 0.9f) / 2.0f) / 3.0f;
    float lastMix = 0.0f;

    PlainReverb()
    {
        const int combTuning[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        const int allPassTuning[4] = {556, 441, 341, 225};
        for (int ch = 0; ch < 2; ++ch) {
            for (int i = 0; i < 8; ++i)
                combs[ch][i].buffer.assign(std::size_t(std::lround((combTuning[i] + 23 * ch) * 48000.0 / 44100.0)),
                                           0.0f);
            for (int i = 0; i < 4; ++i)
                allPasses[ch][i].buffer.assign(
                    std::size_t(std::lround((allPassTuning[i] + 23 * ch) * 48000.0 / 44100.0)), 0.0f);
        }
    }

    void process(int frames, float *left, float *right, float mixPercent)
    {
        const float target = mixPercent / 100.0f, start = lastMix, step = (target - start) / float(frames);
        lastMix = target;
        for (int i = 0; i < frames; ++i) {
            const float input = (left[i] + right[i]) * 0.015f;
            float wet[2];
            for (int ch = 0; ch < 2; ++ch) {
                float sum = 0.0f;
                for (Line &comb : combs[ch]) {
                    const float delayed = comb.buffer[comb.index];
                    sum += delayed;
                    comb.store = comb.store * damp + delayed * (1.0f - damp);
                    comb.buffer[comb.index] = input + comb.store * feedback;
                    comb.index = (comb.index + 1) % comb.buffer.size();
                }
                for (Line &pass : allPasses[ch]) {
                    const float delayed = pass.buffer[pass.index];
                    pass.buffer[pass.index] = sum + delayed * 0.5f;
                    sum = delayed - sum;
                    pass.index = (pass.index + 1) % pass.buffer.size();
                }
                wet[ch] = sum;
            }
            const float mix = start + step * float(i + 1);
            left[i] = left[i] * (1.0f - mix) + (wet[0] * wet1 + wet[1] * wet2) * mix;
            right[i] = right[i] * (1.0f - mix) + (wet[1] * wet1 + wet[0] * wet2) * mix;
        }
    }
};

} // namespace

// Four seconds of noise and its tail through the reverb and through its
// plain definition, in calls of a size that is not a whole number of the
// reverb's blocks or steps: the same sound, frame by frame.
TEST(Reverb, SoundsAsItsNetworkIsDefined)
{
    const Sound in = noise();
    Sound fast = in, plain = in;
    Reverb reverb(48000.0);
    reverb.setWetDryMix(55.0f);
    PlainReverb reference;
    for (std::size_t done = 0; done < in.left.size();) {
        const int n = int(std::min<std::size_t>(1001, in.left.size() - done));
        reverb.process(n, fast.left.data() + done, fast.right.data() + done);
        reference.process(n, plain.left.data() + done, plain.right.data() + done, 55.0f);
        done += std::size_t(n);
    }
    double tail = 0.0;
    for (std::size_t i = 0; i < in.left.size(); ++i) {
        ASSERT_NEAR(fast.left[i], plain.left[i], 1e-6f) << "frame " << i;
        ASSERT_NEAR(fast.right[i], plain.right[i], 1e-6f) << "frame " << i;
        if (i >= 48000 * 3)
            tail += std::abs(plain.left[i]);
    }
    EXPECT_GT(tail, 0.0);
}

// Fully wet, an impulse is heard back first after the shortest comb line
// (1116 frames at 44.1 kHz, 1215 at 48 kHz), not before.
TEST(Reverb, AnImpulseReturnsAfterTheShortestLine)
{
    Reverb reverb(48000.0);
    reverb.setWetDryMix(100.0f);
    std::vector<float> l(4000, 0.0f), r(4000, 0.0f);
    reverb.process(1, l.data(), r.data()); // the mix glides to fully wet
    l[1] = 1.0f;
    r[1] = 1.0f;
    reverb.process(int(l.size()) - 1, l.data() + 1, r.data() + 1);
    std::size_t first = 0;
    while (first < l.size() && l[first] == 0.0f && r[first] == 0.0f)
        ++first;
    EXPECT_EQ(first, 1u + 1215u);
}

namespace {

// FNV-1a over the bytes of every frame's left and right sample, in turn.
std::uint64_t fingerprint(const Sound &s)
{
    std::uint64_t h = 14695981039346656037ull;
    for (std::size_t i = 0; i < s.left.size(); ++i) {
        for (float v : {s.left[i], s.right[i]}) {
            std::uint32_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            for (int b = 0; b < 4; ++b) {
                h ^= (bits >> (8 * b)) & 0xffu;
                h *= 1099511628211ull;
            }
        }
    }
    return h;
}

} // namespace

// The output is pinned to the bit: every compiler and optimisation level
// that builds the reverb must give these very samples (the values are those
// of the GCC build), and a change that moves any of them, however slightly,
// shows here.
TEST(Reverb, OutputIsTheSameToTheBitWhateverBuildsIt)
{
    const struct
    {
        Reverb::Preset preset;
        std::uint64_t expected;
    } cases[] = {
        {Reverb::Preset::largeHall2, 0x6204946c483fc689ull},
        {Reverb::Preset::cathedral, 0x72859f90137dbe63ull},
    };
    for (const auto &c : cases) {
        const Sound s = through(c.preset, {1001});
        EXPECT_EQ(fingerprint(s), c.expected) << "preset " << int(c.preset) << ": 0x" << std::hex << fingerprint(s);
    }
}
