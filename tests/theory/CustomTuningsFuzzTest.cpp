// Custom tuning files as hostile or damaged JSON: reading never trips the sanitisers, keeps its
// lists within bounds and its numbers finite, and what it keeps reads back the same.
#include "theory/CustomTunings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace glimmerkey::theory;

TEST (CustomTuningsFuzz, DamagedFilesReadSafelyAndSettle)
{
    TuningDefinition seed;
    seed.name = "Seed";
    seed.scaleCents = { 0.0, 111.7, 203.9, 315.6, 386.3, 498.0, 590.2, 702.0, 813.7, 884.4, 1017.6, 1088.3 };
    seed.numIntervals = (int) seed.scaleCents.size();
    seed.periodCents = 1200.0;
    seed.kbmMiddleNote = 60;
    seed.kbmShiftCents = -3.5;
    seed.centOffsets = { 0.0, -13.7, 3.9 };
    const auto text = customTuningToJson (seed).toStdString();
    // The run of nines makes 9 the likeliest inserted character, so numbers often grow past their
    // normal range.
    static const char damage[] = "0123456789-+.eE ,:[]{}\"'\\99999999999999999999e9999999999";

    std::mt19937 random (20261217);
    int read = 0;
    for (int round = 0; round < 1500; ++round)
    {
        auto damaged = text;
        // One to five edits a round: random() % 5 gives 0 to 4, plus 1.
        for (int d = 1 + (int) (random() % 5); --d >= 0;)
        {
            // The end itself is a valid position for insert, erase and substr, and one past it
            // would throw, hence the + 1. The size is taken anew for each edit.
            const auto at = random() % (damaged.size() + 1);
            switch (random() % 3)
            {
                case 0: damaged.insert (at, 1 + random() % 24, damage[random() % (sizeof (damage) - 1)]); break;
                case 1: damaged.erase (at, random() % 6); break;
                default: damaged.insert (at, damaged.substr (at, random() % 40)); break;
            }
        }
        SCOPED_TRACE (damaged);
        const auto definition = customTuningFromJson (juce::String::fromUTF8 (damaged.data(), (int) damaged.size()));
        // Refusing a damaged file is a correct outcome, so the checks below apply to accepted
        // ones.
        if (! definition.has_value())
            continue;
        ++read;
        // A scale may hold one entry more than the offsets, since the reader can put a 0 in front
        // of it.
        ASSERT_LE (definition->scaleCents.size(), 4097u);
        ASSERT_LE (definition->centOffsets.size(), 4096u);
        for (const double c : definition->scaleCents)
            ASSERT_TRUE (std::isfinite (c));
        ASSERT_TRUE (std::isfinite (definition->periodCents) && std::isfinite (definition->kbmShiftCents));
        ASSERT_TRUE (definition->kbmMiddleNote >= -1 && definition->kbmMiddleNote <= 127);

        // The first read may already have changed damaged values, so the comparison starts from
        // what that read kept.
        const auto once = customTuningToJson (*definition);
        const auto again = customTuningFromJson (once);
        ASSERT_TRUE (again.has_value());
        ASSERT_EQ (customTuningToJson (*again), once);
    }
    // Without this floor the test would still pass if the reader refused every file.
    EXPECT_GT (read, 100);
}
