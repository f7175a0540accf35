// The arithmetic of the MPE probe: the test bend, the range estimate and its snapping, the rule
// that says a controller changes the sound, and the median it uses.
#include "processor/mpecheck/MpeProbe.h"

#include <gtest/gtest.h>

using glimmerkey::processor::MpeProbe;

TEST (MpeProbeMath, TestBendIsAtMostTwelveSemitonesOfTheSentRange)
{
    struct Case
    {
        int sent, expected;
    };
    // 48: 12 of 48 is a quarter of the bend; 12 and below bend the full range; out-of-range values clamp.
    for (const auto& c : { Case { 48, 10240 }, Case { 96, 9216 }, Case { 24, 12288 }, Case { 12, 16383 },
                           Case { 2, 16383 }, Case { 0, 16383 }, Case { 500, 9216 } })
    {
        SCOPED_TRACE (c.sent);
        EXPECT_EQ (MpeProbe::testBendValue (c.sent), c.expected);
    }
}

TEST (MpeProbeMath, RangeEstimateSnapsToUsualRangesWhenClose)
{
    struct Case
    {
        double shift, bend;
        int sent, expected;
    };
    for (const auto& c : {
             Case { 0.5, 12, 48, 2 },     // a range-2 synth under a 48 sender
             Case { -0.5, 12, 48, 2 },    // a synth that bends the wrong way still has a range
             Case { 11.5, 12, 48, 48 },   // 46: within 6 % of 48
             Case { 6.3, 12, 12, 6 },     // 6.3: 0.7 from 7 is beyond max (0.42, 0.6), kept as 6
             Case { 6.5, 12, 12, 7 },     // 6.5: 0.5 from 7
             Case { 2.5, 2, 2, 2 },       // 2.5: 2 and 3 are equally close, the smaller wins
             Case { 1.6, 2, 2, 2 },       // 1.6 rounds to 2 and snaps there
             Case { 10.0, 12, 12, 10 },   // 10: nothing usual within reach, kept as measured
             Case { 0.05, 12, 48, 0 },    // 0.2: below 1 means unknown
             Case { 0.0, 12, 48, 0 },
         })
    {
        SCOPED_TRACE (juce::String (c.shift) + " of " + juce::String (c.bend) + " / " + juce::String (c.sent));
        EXPECT_EQ (MpeProbe::estimateRange (c.shift, c.bend, c.sent), c.expected);
    }
}

TEST (MpeProbeMath, ControllerChangesTheSoundByLevelOrTimbre)
{
    struct Case
    {
        const char* what;
        double levelA, timbreA, levelB, timbreB;
        bool expected;
    };
    for (const auto& c : {
             Case { "level up 20 %", 0.1, 0.3, 0.12, 0.3, true },
             Case { "level up 10 %", 0.1, 0.3, 0.11, 0.3, false },
             Case { "level down 20 %", 0.1, 0.3, 0.08, 0.3, true },
             Case { "brighter", 0.1, 0.3, 0.1, 0.35, true },
             Case { "timbre drift", 0.1, 0.3, 0.1, 0.33, false },
             Case { "both silent", 0.000001, 0.0, 0.000009, 0.9, false },
             Case { "from silence", 0.0, 0.0, 0.001, 0.0, true },
         })
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (MpeProbe::soundChanged (c.levelA, c.timbreA, c.levelB, c.timbreB), c.expected);
    }
}

TEST (MpeProbeMath, MedianTakesTheUpperMiddleValue)
{
    EXPECT_EQ (MpeProbe::upperMedian ({ 4.0, 1.0, 3.0, 2.0 }), 3.0);
    EXPECT_EQ (MpeProbe::upperMedian ({ 5.0, 1.0, 3.0 }), 3.0);
    EXPECT_EQ (MpeProbe::upperMedian ({}), 0.0);
}
