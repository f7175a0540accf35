#include "editor/feedback/FeedbackDetector.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace glimmerkey::editor;

namespace
{
constexpr std::uint64_t ringSize = FeedbackDetector::ringSize;

/** Two rings written `counter` times, entry t holding voice (t) and output (t). */
struct Rings
{
    std::vector<float> voice = std::vector<float> (ringSize), output = std::vector<float> (ringSize);

    Rings (std::uint64_t counter, const std::function<float (std::uint64_t)>& voiceAt,
           const std::function<float (std::uint64_t)>& outputAt)
    {
        for (std::uint64_t t = counter - std::min<std::uint64_t> (counter, ringSize); t < counter; ++t)
        {
            voice[t % ringSize] = voiceAt (t);
            output[t % ringSize] = outputAt (t);
        }
    }

    float best (std::uint64_t counter) const { return FeedbackDetector::bestCorrelation (voice.data(), output.data(), counter); }
};

/** Deterministic noise per entry: the same t always gives the same value. */
float noise (std::uint64_t t, int seed)
{
    // splitmix64 of (t, seed): neighbouring t and seeds give unrelated values
    std::uint64_t z = t * 0x9e3779b97f4a7c15ull + (std::uint64_t) seed * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return (float) (z >> 40) / (float) (1u << 24) * 2.0f - 1.0f;
}

/** Noise smoothed over neighbouring entries, as block means of real audio are. */
float smooth (std::uint64_t t, int seed)
{
    float sum = 0.0f;
    for (std::uint64_t k = 0; k < 8; ++k)
        sum += noise (t + 8 - k, seed);
    return sum / 8.0f;
}

/** Syllables: bursts of smoothed noise under a slow on-off envelope. */
float speech (std::uint64_t t)
{
    const double envelope = std::max (0.0, std::sin ((double) t * 0.021) * std::sin ((double) t * 0.0037));
    return (float) envelope * smooth (t, 99);
}
} // namespace

TEST (FeedbackDetector, DelayedCopiesOfTheOutputAreFoundAtAnyLagAndGain)
{
    struct Case
    {
        const char* name;
        std::uint64_t lag;
        float gain;
        bool smoothed;
        float above;
    } cases[] = {
        { "no delay", 0, 1.0f, false, 0.95f },
        { "lag 30, quiet", 30, 0.05f, false, 0.95f },
        { "lag 300", 300, 0.5f, false, 0.95f },
        { "lag 897 (the last tested)", 897, 1.0f, false, 0.95f },
        // Between two tested lags: found through the neighbouring entries' likeness.
        { "lag 100 of real-like audio", 100, 0.8f, true, FeedbackDetector::threshold },
    };
    const std::uint64_t counter = 10000;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto out = [&] (std::uint64_t t) { return c.smoothed ? smooth (t, 1) : noise (t, 1); };
        const Rings rings (counter, [&] (std::uint64_t t) { return c.gain * out (t - c.lag); }, out);
        EXPECT_GT (rings.best (counter), c.above);
    }
}

TEST (FeedbackDetector, UnrelatedSpeechNoiseAndSilenceStayBelowTheThreshold)
{
    const std::uint64_t counter = 10000;
    auto music = [] (std::uint64_t t) { return 0.5f * (float) std::sin ((double) t * 0.31) + 0.3f * smooth (t, 5); };
    struct Case
    {
        const char* name;
        std::function<float (std::uint64_t)> voice, output;
        float below;
    } cases[] = {
        { "independent noise", [] (std::uint64_t t) { return noise (t, 2); }, [] (std::uint64_t t) { return noise (t, 3); }, 0.3f },
        { "speech over music", speech, music, FeedbackDetector::threshold },
        { "silent voice", [] (std::uint64_t) { return 0.0f; }, music, 1e-9f },
        { "silent output", speech, [] (std::uint64_t) { return 0.0f; }, 1e-9f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_LT (Rings (counter, c.voice, c.output).best (counter), c.below);
    }
}

TEST (FeedbackDetector, NeedsHistoryAndKeepsWorkingPastThe32BitCount)
{
    auto out = [] (std::uint64_t t) { return noise (t, 7); };
    auto copy = [&] (std::uint64_t t) { return out (t - 60); };
    EXPECT_EQ (Rings (1932, copy, out).best (1932), 0.0f); // too little written yet
    EXPECT_GT (Rings (1933, copy, out).best (1933), 0.9f);

    // Past 2^31 entries a signed 32-bit count turns negative; past 2^32 an unsigned one wraps.
    for (const std::uint64_t counter : { (std::uint64_t) 1 << 31, ((std::uint64_t) 1 << 31) + 5, ((std::uint64_t) 1 << 32) + 11 })
    {
        SCOPED_TRACE (counter);
        EXPECT_GT (Rings (counter, copy, out).best (counter), 0.9f);
    }
}

TEST (FeedbackWatch, ChecksEveryThirtyTicksAndWarnsAgainOnTheTwentyFirstCheck)
{
    FeedbackWatch watch;
    int checks = 0;
    std::vector<int> warnedAtCheck;
    for (int tick = 0; tick < 30 * 45; ++tick)
        if (watch.tick ([&] { ++checks; return 0.95f; }))
            warnedAtCheck.push_back (checks);
    EXPECT_EQ (checks, 45);
    EXPECT_EQ (warnedAtCheck, (std::vector<int> { 1, 21, 41 })); // the cooldown counts the warning's own check

    FeedbackWatch quiet;
    for (int tick = 0; tick < 30 * 5; ++tick)
        EXPECT_FALSE (quiet.tick ([] { return 0.5f; }));
}
