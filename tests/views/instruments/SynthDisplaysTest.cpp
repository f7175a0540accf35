/*
 * Checks the numbers behind the synth's drawings without opening a component: the filter response
 * in decibels at one frequency, the curve path built for a given area, and the place of each
 * unison voice between -1 and 1.
 */
#include "views/instruments/common/FilterResponse.h"
#include "views/instruments/synth/SynthDisplays.h"

#include <gtest/gtest.h>

#include <cmath>

using glimmerkey::views::filterMagnitudeDb;
namespace displays = glimmerkey::views::SynthDisplays;

TEST (SynthDisplays, FilterMagnitudesMatchTheirPrototypes)
{
    // Gains are turned into decibels in the table: 0.5 gives about -6.02 dB, and 0.75 / 1.25 = 0.6
    // about -4.44 dB. The rows that call the function for their expected value only check that two
    // inputs give the same answer, not that the answer is right.
    const struct
    {
        const char* name;
        int type;
        double cutoff, resonance, frequency, expectedDb, tolerance;
    } cases[] {
        { "LP 12 at the cutoff, Q 0.5", 0, 1000.0, 0.0, 1000.0, 20.0 * std::log10 (0.5), 0.01 },
        { "LP 12 at the cutoff, full resonance", 0, 1000.0, 1.0, 1000.0, 20.0 * std::log10 (0.5 * std::pow (10.0, 1.8)), 0.01 },
        { "Peak far below the cutoff", 7, 5000.0, 0.0, 20.0, 0.0, 0.05 },
        { "Peak at the cutoff", 7, 5000.0, 0.0, 5000.0, 20.0 * std::log10 (3.98), 0.01 },
        { "Comb + at a multiple of the cutoff", 8, 1000.0, 0.0, 2000.0, 0.0, 0.01 },
        { "Comb + half way between", 8, 1000.0, 0.0, 1500.0, 20.0 * std::log10 (0.75 / 1.25), 0.01 },
        { "a cutoff of 30 kHz is 20 kHz", 0, 30000.0, 0.0, 20000.0, filterMagnitudeDb (0, 20000.0, 0.0, 20000.0, 48000.0), 1e-9 },
        { "a cutoff of 5 Hz is 20 Hz", 2, 5.0, 0.0, 20.0, filterMagnitudeDb (2, 20.0, 0.0, 20.0, 48000.0), 1e-9 },
        { "type 12 answers as the notch", 12, 1000.0, 0.3, 700.0, filterMagnitudeDb (4, 1000.0, 0.3, 700.0, 48000.0), 1e-9 },
        { "at or above half the rate", 0, 1000.0, 0.0, 24000.0, -120.0, 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The rate is 48000 for every row, so 24000 Hz is exactly half of it; that row's zero
        // tolerance demands exactly -120.
        EXPECT_NEAR (filterMagnitudeDb (c.type, c.cutoff, c.resonance, c.frequency, 48000.0), c.expectedDb, c.tolerance);
    }
}

TEST (SynthDisplays, AFilterMixOfZeroDrawsTheZeroDecibelLine)
{
    const juce::Rectangle<float> inner (10.0f, 20.0f, 435.0f, 110.0f);
    for (int type = 0; type < 10; ++type)
    {
        const auto path = displays::buildFilterResponsePath (inner, type, 800.0, 0.7, 0.0);
        const auto bounds = path.getBounds();
        // The centre is 20 + 110 / 2 = 75; a top edge there with no height puts the whole curve on
        // that line.
        EXPECT_NEAR (bounds.getY(), inner.getCentreY(), 1e-3) << type;
        EXPECT_NEAR (bounds.getHeight(), 0.0f, 1e-3) << type;
        EXPECT_NEAR (bounds.getWidth(), 434.0f, 1e-3) << type; // one point per unit
    }
}

TEST (SynthDisplays, UnisonPositionsSpreadEvenlyWithThePositiveSideTrimmed)
{
    EXPECT_EQ (displays::unisonSpreadPosition (0, 1), 0.0);
    EXPECT_EQ (displays::unisonSpreadPosition (0, 2), -1.0);
    EXPECT_NEAR (displays::unisonSpreadPosition (1, 2), 0.97, 1e-12);
    EXPECT_EQ (displays::unisonSpreadPosition (0, 3), -1.0);
    EXPECT_EQ (displays::unisonSpreadPosition (1, 3), 0.0);
    // Four voices lie at -1, -1/3, 1/3 and 1 before the trim, so index 2 gives 0.97 / 3, about
    // 0.323.
    EXPECT_NEAR (displays::unisonSpreadPosition (2, 4), 0.97 / 3.0, 1e-12);
}
