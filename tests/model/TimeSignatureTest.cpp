/*
 * Checks the conversion of a host's time signature and bar position into quarter-note beats,
 * including the fallbacks for unusable values.
 */
#include "model/TimeSignature.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace glimmerkey;

TEST (TimeSignature, MetreConversions)
{
    struct Case
    {
        int numerator, denominator;
        double loopStartBar, barOffset, beatsPerBar;
    };
    // The offset is (loopStartBar - 1) times the bar length: 6/8 has 6 * 4 / 8 = 3 beats, so bar 3
    // starts at beat 6. A position that is not finite gives 0.
    const Case cases[] = {
        { 6, 8, 3, 6, 3 },
        { 4, 4, 1, 0, 4 },
        { 7, 8, 1, 0, 3.5 },
        { 3, 4, 2, 3, 3 },
        { 5, 16, 5, 5, 1.25 },
        // A host that reports no usable signature plays as 4/4.
        { 4, 0, 2, 4, 4 },
        { 3, -4, 2, 4, 4 },
        { 0, 4, 3, 8, 4 },
        { 4, 4, std::nan (""), 0, 4 },
        { 4, 4, INFINITY, 0, 4 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.numerator) + "/" + std::to_string (c.denominator) + " bar " + std::to_string (c.loopStartBar));
        EXPECT_DOUBLE_EQ (model::barOffsetBeats (c.numerator, c.denominator, c.loopStartBar), c.barOffset);
        EXPECT_DOUBLE_EQ (model::beatsPerBar (c.numerator, c.denominator), c.beatsPerBar);
    }
    EXPECT_DOUBLE_EQ (model::beatUnitLength (8), 0.5);
    EXPECT_DOUBLE_EQ (model::beatUnitLength (4), 1.0);
}
