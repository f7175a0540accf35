// The roll's metre utilities: where the sketch's beat 0 lies on the host's timeline and how long
// one beat of the metre is.
#include "pianoroll/core/RollTimeState.h"
#include "pianoroll/core/TimeSignatures.h"

#include <gtest/gtest.h>

using namespace glimmerkey::pianoroll;

TEST (RollMetre, BarOffsetAndBeatUnit)
{
    struct Case
    {
        int numerator, denominator;
        double startBar, offset, unit;
    };
    const Case cases[] = {
        { 6, 8, 3, 6, 0.5 },
        { 4, 4, 1, 0, 1 },
        { 7, 8, 1, 0, 0.5 },
        { 3, 2, 1, 0, 2 },
        { 3, 4, 5, 12, 1 },
        { 4, 0, 2, 4, 1 }, // a host without a usable denominator plays as 4/4
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.numerator) + "/" + std::to_string (c.denominator));
        RollTimeState time;
        time.numerator = c.numerator;
        time.denominator = c.denominator;
        time.startBar = c.startBar;
        EXPECT_DOUBLE_EQ (barOffsetBeats (time), c.offset);
        EXPECT_DOUBLE_EQ (beatUnitLength (time), c.unit);
    }
}
