#include "soundfont/NoteComparison.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using glimmerkey::tools::NoteComparison;

TEST (NoteComparison, ThePitchTrackerReadsASteadyOrDecayingToneWithinATenthOfACent)
{
    // Periods that fall between whole lags at 48 kHz, from a low string to a high flute, held or
    // dying away as a plucked string or a struck bar does (60 dB over a second, over a fifth).
    constexpr double rate = 48000.0, pi = 3.14159265358979323846;
    for (const double decibelsPerSecond : { 0.0, 60.0, 300.0 })
        for (const double hz : { 82.41, 261.63, 441.0, 788.137, 1044.702, 1567.98 })
        {
            SCOPED_TRACE (std::to_string (hz) + " Hz falling " + std::to_string (decibelsPerSecond) + " dB/s");
            std::vector<float> tone ((std::size_t) rate);
            for (std::size_t i = 0; i < tone.size(); ++i)
            {
                const double t = (double) i / rate, gain = std::pow (10.0, -decibelsPerSecond * t / 20.0);
                tone[i] = (float) (gain * (0.5 * std::sin (2.0 * pi * hz * t) + 0.2 * std::sin (4.0 * pi * hz * t + 0.3)));
            }
            const double measured = NoteComparison::estimatePitch (tone, 4800, 9600, rate, hz * 1.01);
            EXPECT_NEAR (1200.0 * std::log2 (measured / hz), 0.0, 0.1);
        }
}
