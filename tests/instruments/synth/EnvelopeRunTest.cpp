// The envelopes' chunk-at-once stepping against the same envelopes stepped one sample at a time:
// every stage, and the changes between them inside a chunk, give the same levels to the bit.
#include "instruments/synth/AmpEnvelope.h"
#include "instruments/synth/FilterEnvelope.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace glimmerkey::instruments;

namespace
{
struct EnvelopeCase
{
    const char* name;
    double attack, hold, decay, sustain, release;
    int releaseAt; ///< the sample the release starts at
    bool quick;    ///< the release is the fade after all-sound-off
};

constexpr double caseRate = 48000.0;
constexpr int caseChunk = 37; // not a divisor of any stage's length: changes fall inside chunks

const EnvelopeCase envelopeCases[] = {
    { "short stages, release ends mid-chunk", 0.001, 0.0005, 0.002, 0.5, 0.003, 400, false },
    { "held sustain, then release", 0.0002, 0.0, 0.0004, 0.8, 0.002, 3000, false },
    { "full sustain", 0.0, 0.0, 0.0, 1.0, 0.001, 1000, false },
    { "silent sustain", 0.0005, 0.0, 0.001, 0.0, 0.001, 2000, false },
    { "release during the attack", 0.01, 0.0, 0.01, 0.6, 0.002, 100, false },
    { "fade after all-sound-off", 0.0005, 0.0, 0.001, 0.7, 0.5, 600, true },
};
} // namespace

TEST (EnvelopeRuns, AChunkAtOnceStepsAsSampleBySample)
{
    for (const auto& c : envelopeCases)
    {
        SCOPED_TRACE (c.name);
        const auto ampSettings = AmpEnvelope::Settings::make (caseRate, c.attack, c.hold, c.decay, c.sustain, c.release, 5.0);
        const auto filterSettings = FilterEnvelope::Settings::make (caseRate, c.attack, c.decay, c.sustain, c.release);
        AmpEnvelope ampStepped, ampRun;
        FilterEnvelope filterStepped, filterRun;
        ampStepped.start (false);
        ampRun.start (false);
        filterStepped.start();
        filterRun.start();
        const float factor = 0.8f;
        std::vector<float> stepped (caseChunk), run (caseChunk);
        bool ended = false;
        for (int at = 0; at < 20000 && ! ended; at += caseChunk)
        {
            if (at <= c.releaseAt && c.releaseAt < at + caseChunk)
            {
                // Releases start between chunks, as note-offs split the spans.
                for (auto* amp : { &ampStepped, &ampRun })
                    c.quick ? amp->startQuickRelease() : amp->startRelease();
                filterStepped.startRelease();
                filterRun.startRelease();
            }
            int end = caseChunk;
            for (int i = 0; i < caseChunk; ++i)
            {
                const bool alive = ampStepped.step (ampSettings);
                filterStepped.step (filterSettings);
                if (! alive)
                {
                    end = i;
                    break;
                }
                stepped[(size_t) i] = (float) ampStepped.level() * factor;
            }
            const int runEnd = ampRun.fillGains (ampSettings, factor, run.data(), caseChunk);
            filterRun.advance (filterSettings, runEnd < caseChunk ? runEnd + 1 : caseChunk);
            ASSERT_EQ (runEnd, end) << "at " << at;
            EXPECT_EQ (std::memcmp (stepped.data(), run.data(), sizeof (float) * (size_t) end), 0) << "at " << at;
            ASSERT_EQ (ampRun.stage(), ampStepped.stage()) << "at " << at;
            ASSERT_EQ (ampRun.level(), ampStepped.level()) << "at " << at;
            ASSERT_EQ (filterRun.stage(), filterStepped.stage()) << "at " << at;
            ASSERT_EQ (filterRun.level(), filterStepped.level()) << "at " << at;
            ended = end < caseChunk;
        }
        EXPECT_TRUE (ended);
    }
}
