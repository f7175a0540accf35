/*
 * Checks each of the twelve scale types against its pitch class mask and short name, then that
 * types below or above the range read the first or last entry.
 */
#include "theory/ScaleTable.h"

#include <gtest/gtest.h>

using namespace glimmerkey::theory;

TEST (ScaleTable, MasksAndNamesOfEveryTypeWithOutOfRangeTypesClamped)
{
    // Bit n stands for n semitones above the root: 0xAB5 sets bits 0, 2, 4, 5, 7, 9 and 11.
    const std::array<uint16_t, 12> masks { 0xAB5, 0x5AD, 0x6AD, 0x5AB, 0xAD5, 0x6B5,
                                           0x56B, 0x9AD, 0xAAD, 0x295, 0x4A9, 0x4E9 };
    const std::array<const char*, 12> shortNames { "Maj", "Min", "Dor", "Phr", "Lyd", "Mix",
                                                   "Loc", "HMi", "MMi", "PMj", "PMn", "Blu" };
    for (int type = 0; type < 12; ++type)
    {
        SCOPED_TRACE (type);
        EXPECT_EQ (scaleTableMask (type), masks[(size_t) type]);
        EXPECT_STREQ (scaleTable()[(size_t) type].shortName, shortNames[(size_t) type]);
    }
    EXPECT_EQ (scaleTableMask (-3), 0xAB5);
    EXPECT_EQ (scaleTableMask (40), 0x4E9);
}
