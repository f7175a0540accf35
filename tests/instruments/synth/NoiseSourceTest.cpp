// The voice's noise drawn a block at a time against the same noise drawn value by value.
#include "instruments/synth/NoiseSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using glimmerkey::instruments::NoiseSource;
using glimmerkey::instruments::SynthRandom;

/** For every colour (and an unknown one, which is white), two blocks of uneven lengths hold the
    values next() gives, to the bit, and leave the generator where next() leaves it. */
TEST (NoiseSource, BlocksHoldTheValuesDrawnOneByOne)
{
    for (const int colour : { 0, 1, 2, 3, 7 })
    {
        SCOPED_TRACE ("colour " + std::to_string (colour));
        NoiseSource blocks, single;
        SynthRandom blockRandom, singleRandom;
        blockRandom.state = singleRandom.state = 12345u;
        std::vector<float> drawn (200);
        blocks.fill (colour, blockRandom, drawn.data(), 77);
        blocks.fill (colour, blockRandom, drawn.data() + 77, 123);
        int differing = 0;
        for (const float v : drawn)
            differing += v != single.next (colour, singleRandom) ? 1 : 0;
        EXPECT_EQ (differing, 0);
        EXPECT_EQ (blockRandom.state, singleRandom.state);
    }
}
