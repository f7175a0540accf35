#include "voice/analysis/PitchTracker.h"

#include <gtest/gtest.h>

#include <cmath>

using glimmerkey::voice::PitchTracker;

namespace
{
std::vector<float> sine (double hz, double rate, int count, float amplitude = 0.5f)
{
    std::vector<float> out ((size_t) count);
    for (int i = 0; i < count; ++i)
        out[(size_t) i] = amplitude * (float) std::sin (2.0 * M_PI * hz * i / rate);
    return out;
}
} // namespace

TEST (PitchTracker, PureSineGivesItsNoteWithFullConfidence)
{
    PitchTracker tracker;
    tracker.prepare (48000.0, 256);
    const auto x = sine (220.0, 48000.0, 48000);
    std::vector<PitchTracker::Frame> frames;
    tracker.pushSamples (x.data(), (int) x.size(), frames);
    ASSERT_FALSE (frames.empty());
    const auto& f = frames.back();
    EXPECT_NEAR (f.pitch, 57.0, 0.02);
    EXPECT_GT (f.confidence, 0.98f);
    EXPECT_EQ (f.growl, 0.0f);
}
