#include "soundfont/NoteComparison.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using glimmerkey::tools::NoteComparison;

TEST (NoteComparison, ThePitchTrackerReadsASteadyToneWithinATenthOfACent)
{
    // Periods that fall between whole lags at 48 kHz, from a low string to a high flute.
    constexpr double rate = 48000.0, pi = 3.14159265358979323846;
    for (const double hz : { 82.41, 261.63, 441.0, 788.137, 1044.702, 1567.98 })
    {
        SCOPED_TRACE (hz);
        std::vector<float> tone ((std::size_t) rate);
        for (std::size_t i = 0; i < tone.size(); ++i)
            tone[i] = (float) (0.5 * std::sin (2.0 * pi * hz * (double) i / rate) + 0.2 * std::sin (4.0 * pi * hz * (double) i / rate + 0.3));
        const double measured = NoteComparison::estimatePitch (tone, 4800, 9600, rate, hz * 1.01);
        EXPECT_NEAR (1200.0 * std::log2 (measured / hz), 0.0, 0.1);
    }
}
