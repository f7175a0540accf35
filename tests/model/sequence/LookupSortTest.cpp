#include "model/sequence/LookupSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

using glimmerkey::model::PublishedNoteList;
using glimmerkey::model::sortIdIndex;
using glimmerkey::model::sortStartOrder;

namespace
{
/** A small deterministic generator: the tables below need many values, not random ones. */
struct Lcg
{
    uint32_t state = 12345;
    uint32_t next() noexcept { return state = state * 1664525u + 1013904223u; }
};

bool startBeforeForTest (const PublishedNoteList::StartKey& a, const PublishedNoteList::StartKey& b) noexcept
{
    return a.start < b.start || (a.start == b.start && a.index < b.index);
}
} // namespace

TEST (LookupSort, IdsComeOutInIdThenListOrderOnBothSidesOfTheRadixThreshold)
{
    // Negative part ids, positive note ids, repeats and the extremes; short lists take the
    // comparison sort, long ones the radix passes, and both must give the comparison's order.
    for (const size_t count : { (size_t) 5, (size_t) 1000, (size_t) 1500, (size_t) 70000 })
    {
        SCOPED_TRACE (count);
        Lcg random;
        std::vector<PublishedNoteList::IdIndexEntry> entries (count);
        for (size_t i = 0; i < count; ++i)
        {
            const uint32_t r = random.next();
            int id = (int) (r % 4000) - 3000; // many repeats, both signs
            if (i % 97 == 0)
                id = std::numeric_limits<int>::min();
            if (i % 89 == 0)
                id = std::numeric_limits<int>::max();
            if (i % 31 == 0)
                id = -(1 << 19) + (int) (r % 7); // the lowest part ids
            entries[i] = { id, (int) i };
        }
        auto expected = entries;
        std::sort (expected.begin(), expected.end(), [] (const auto& a, const auto& b) {
            return a.id != b.id ? a.id < b.id : a.index < b.index;
        });
        std::vector<PublishedNoteList::IdIndexEntry> scratch;
        sortIdIndex (entries, scratch);
        ASSERT_EQ (entries.size(), expected.size());
        for (size_t i = 0; i < count; ++i)
        {
            ASSERT_EQ (entries[i].id, expected[i].id) << i;
            ASSERT_EQ (entries[i].index, expected[i].index) << i;
        }
    }
}

TEST (LookupSort, StartsComeOutInBeatThenListOrderWithMinusZeroAsZero)
{
    const double specials[] = { 0.0, -0.0, -1.5, 1e-300, -1e-300, 1e9, -1e9, 0.25, 0.25, 3.0 };
    for (const size_t count : { (size_t) 8, (size_t) 1023, (size_t) 5000, (size_t) 70000 })
    {
        SCOPED_TRACE (count);
        Lcg random;
        std::vector<PublishedNoteList::StartKey> entries (count);
        for (size_t i = 0; i < count; ++i)
        {
            const uint32_t r = random.next();
            // Grid beats repeat often (chords, slices of equal notes), off-grid ones rarely.
            double start = (r % 3 == 0) ? (double) (r % 512) * 0.25 : (double) r / 65536.0 - 10000.0;
            if (i % 13 == 0)
                start = specials[(r / 7) % (sizeof specials / sizeof specials[0])];
            entries[i] = { start, (int) i };
        }
        auto expected = entries;
        std::sort (expected.begin(), expected.end(), startBeforeForTest);
        std::vector<PublishedNoteList::StartKey> scratch;
        sortStartOrder (entries, scratch);
        ASSERT_EQ (entries.size(), expected.size());
        for (size_t i = 0; i < count; ++i)
        {
            ASSERT_EQ (entries[i].start, expected[i].start) << i;
            ASSERT_EQ (entries[i].index, expected[i].index) << i;
        }
    }
}

TEST (LookupSort, StartsOfChoppedNotesAndChordsComeOutAsTheComparisonOrdersThem)
{
    // The parts of chopped notes rise through their notes and the notes overlap a few at a time:
    // starts spread like that are sorted by beat buckets. Ties (parts of notes that start
    // together), -0 beside 0, notes listed from the last to the first, keys all falling, and
    // starts clustered by a far outlier (which the buckets leave to the radix passes) must all
    // come out in the comparison's order.
    struct Case
    {
        const char* name;
        size_t runs, perRun;
        size_t together;         ///< runs that start on the same key (a chord's notes)
        double runStep, keyStep; ///< run r's key k: (r / together) * runStep + k * keyStep
        bool fallingRuns;        ///< the runs listed from the last start to the first
        double outlier = 0.0;    ///< a start far from the rest, given to the middle key (0: none)
        bool outlierBothWays = false; ///< and its negative given to the first key
    };
    const Case cases[] = {
        { "2,000 chopped notes a quarter beat apart, 34 parts each", 2000, 34, 1, 0.25, 2.0 / 34.0, false },
        { "chords: four notes start together", 1200, 20, 4, 1.0, 0.1, false },
        { "runs whose first keys fall", 900, 40, 1, 0.5, 0.05, true },
        { "one key a run", 5000, 1, 1, -0.25, 0.0, false },
        { "runs of two", 4000, 2, 1, -0.125, 0.5, false },
        { "every start the same", 3000, 1, 1, 0.0, 0.0, false },
        { "the same notes with one far outlier", 2000, 34, 1, 0.25, 2.0 / 34.0, false, 1.0e7 },
        { "starts near both ends of a double's range", 2000, 34, 1, 0.25, 2.0 / 34.0, false, 1.0e308, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<PublishedNoteList::StartKey> entries;
        for (size_t r = 0; r < c.runs; ++r)
        {
            const size_t run = c.fallingRuns ? c.runs - 1 - r : r;
            const double first = (double) (run / c.together) * c.runStep;
            for (size_t k = 0; k < c.perRun; ++k)
            {
                double start = first + (double) k * c.keyStep;
                if (start == 0.0 && (r % 2) == 1)
                    start = -0.0;
                entries.push_back ({ start, (int) entries.size() });
            }
        }
        if (c.outlier != 0.0)
            entries[entries.size() / 2].start = c.outlier; // most starts then share a bucket
        if (c.outlierBothWays)
            entries.front().start = -c.outlier;
        auto expected = entries;
        std::sort (expected.begin(), expected.end(), startBeforeForTest);
        std::vector<PublishedNoteList::StartKey> scratch;
        sortStartOrder (entries, scratch);
        ASSERT_EQ (entries.size(), expected.size());
        for (size_t i = 0; i < entries.size(); ++i)
        {
            ASSERT_EQ (entries[i].index, expected[i].index) << i;
            ASSERT_TRUE (std::memcmp (&entries[i].start, &expected[i].start, sizeof (double)) == 0) << i;
        }
    }
}
