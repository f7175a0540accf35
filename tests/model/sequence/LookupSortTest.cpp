#include "model/sequence/LookupSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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
