// The lowest of many straight stretches at each whole x, kept in a tree of lines: the same values
// as every stretch looked at x by x, however they cross, overlap or stand on one x.
#include "pianoroll/lanes/LineEnvelope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace
{
struct Stretch
{
    float xa, ya, xb, yb;
};

/** The lowest stretch at whole x `x`, looked for stretch by stretch. */
float lowestAt (const std::vector<Stretch>& stretches, int x)
{
    float lowest = glimmerkey::pianoroll::LineEnvelope::none;
    for (const auto& s : stretches)
        if ((float) x >= s.xa && (float) x <= s.xb)
            lowest = std::min (lowest, s.xb > s.xa ? s.ya + (s.yb - s.ya) * ((float) x - s.xa) / (s.xb - s.xa) : std::min (s.ya, s.yb));
    return lowest;
}
} // namespace

TEST (LineEnvelope, GivesTheLowestStretchAtEachXAsLookingAtEveryStretchDoes)
{
    constexpr int width = 300;
    std::mt19937 random (7);
    std::uniform_real_distribution<float> x (-20.0f, width + 20.0f), y (0.0f, 200.0f), shortWidth (0.0f, 3.0f);
    // Long and short stretches, some a fraction of a pixel wide or standing on one whole x, some
    // reaching past either side, and copies of one stretch.
    std::vector<Stretch> stretches;
    for (int i = 0; i < 400; ++i)
    {
        const float a = x (random), b = i % 3 == 0 ? a + shortWidth (random) : x (random);
        stretches.push_back ({ std::min (a, b), y (random), std::max (a, b), y (random) });
    }
    stretches.push_back ({ 40.0f, 5.0f, 40.0f, 1.0f });
    stretches.push_back ({ 99.9f, 150.0f, 100.1f, -50.0f });
    for (int i = 0; i < 3; ++i)
        stretches.push_back ({ 10.0f, 3.0f, 250.0f, 3.5f });

    glimmerkey::pianoroll::LineEnvelope envelope;
    for (const int reused : { 0, 1 })
    {
        SCOPED_TRACE (reused);
        envelope.reset (width);
        for (const auto& s : stretches)
            envelope.add (s.xa, s.ya, s.xb, s.yb);
        for (int at = 0; at <= width; ++at)
            ASSERT_NEAR (envelope.at (at), lowestAt (stretches, at), 1.0e-3f) << "at x " << at;
    }
    EXPECT_EQ (envelope.at (-1), glimmerkey::pianoroll::LineEnvelope::none);
    EXPECT_EQ (envelope.at (width + 1), glimmerkey::pianoroll::LineEnvelope::none);
    envelope.reset (width);
    EXPECT_EQ (envelope.at (5), glimmerkey::pianoroll::LineEnvelope::none) << "a reset kept a stretch";
}
