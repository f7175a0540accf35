#include "model/sequence/LookupSort.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

namespace glimmerkey::model
{
namespace
{
using IdIndexEntry = PublishedNoteList::IdIndexEntry;
using StartKey = PublishedNoteList::StartKey;

/** Below this many entries the counting passes cost more than they save. */
constexpr size_t radixFrom = 1024;

/** Stable LSD radix sort of `entries` by the unsigned key keyOf gives (its low keyBits bits). */
template <int keyBits, typename Entry, typename KeyOf>
void radixSort (std::vector<Entry>& entries, std::vector<Entry>& scratch, KeyOf keyOf)
{
    constexpr int digitBits = 11;
    constexpr size_t buckets = size_t { 1 } << digitBits;
    constexpr int passes = (keyBits + digitBits - 1) / digitBits;
    const size_t n = entries.size();

    std::vector<uint32_t> counts ((size_t) passes * buckets, 0);
    for (const auto& e : entries)
    {
        const auto key = keyOf (e);
        for (int p = 0; p < passes; ++p)
            ++counts[(size_t) p * buckets + (size_t) ((key >> (p * digitBits)) & (buckets - 1))];
    }

    scratch.resize (n);
    Entry* from = entries.data();
    Entry* to = scratch.data();
    for (int p = 0; p < passes; ++p)
    {
        uint32_t* count = counts.data() + (size_t) p * buckets;
        // A digit every key shares (the high bits of small ids, the sign of starts) moves nothing.
        if (std::find (count, count + buckets, (uint32_t) n) != count + buckets)
            continue;
        uint32_t sum = 0;
        for (size_t b = 0; b < buckets; ++b)
        {
            const uint32_t c = count[b];
            count[b] = sum;
            sum += c;
        }
        for (size_t i = 0; i < n; ++i)
        {
            const auto digit = (size_t) ((keyOf (from[i]) >> (p * digitBits)) & (buckets - 1));
            to[count[digit]++] = from[i];
        }
        std::swap (from, to);
    }
    if (from != entries.data())
        entries.swap (scratch);
}
} // namespace

void sortIdIndex (std::vector<IdIndexEntry>& entries, std::vector<IdIndexEntry>& scratch)
{
    if (entries.size() < radixFrom)
    {
        std::sort (entries.begin(), entries.end(), [] (const IdIndexEntry& a, const IdIndexEntry& b) noexcept {
            return a.id != b.id ? a.id < b.id : a.index < b.index;
        });
        return;
    }
    // Flipping the sign bit orders signed ids as unsigned numbers.
    radixSort<32> (entries, scratch, [] (const IdIndexEntry& e) noexcept { return (uint32_t) e.id ^ 0x80000000u; });
}

namespace
{
/** Sorts starts spread over a span (the parts of chopped notes, a sketch's notes) by beat
    buckets: each entry goes to the bucket of its beat, in list order, and each small bucket is
    sorted on its own. Two passes and a few comparisons an entry, against the radix's six passes.
    False, having changed nothing, where that would not pay or not be exact: a start that is not
    a finite number, all starts equal, or starts so clustered that one bucket holds many. */
bool sortStartsByBuckets (std::vector<StartKey>& entries, std::vector<StartKey>& scratch)
{
    constexpr size_t mostInABucket = 64;
    const size_t n = entries.size();
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (const auto& e : entries)
    {
        if (! std::isfinite (e.start))
            return false;
        lo = std::min (lo, e.start);
        hi = std::max (hi, e.start);
    }
    // A span too wide for a double (starts near both ends of its range) would make the bucket
    // of a start not a number.
    const double span = hi - lo;
    if (! (span > 0.0) || ! std::isfinite (span))
        return false;
    const size_t buckets = std::max<size_t> (1, n / 4);
    const double scale = (double) buckets / span;
    if (! (scale > 0.0) || ! std::isfinite (scale))
        return false;
    // The bucket rises with the start (every step of it is monotonic), so the buckets in turn
    // hold the order; -0 and 0 share one.
    const auto bucketOf = [lo, scale, buckets] (double start) noexcept {
        return std::min ((size_t) ((start - lo) * scale), buckets - 1);
    };
    std::vector<uint32_t> firsts (buckets + 1, 0);
    for (const auto& e : entries)
        ++firsts[bucketOf (e.start) + 1];
    for (size_t b = 0; b < buckets; ++b)
    {
        if (firsts[b + 1] > mostInABucket)
            return false;
        firsts[b + 1] += firsts[b];
    }
    scratch.resize (n);
    {
        std::vector<uint32_t> next (firsts.begin(), firsts.end() - 1);
        for (const auto& e : entries)
            scratch[next[bucketOf (e.start)]++] = e;
    }
    for (size_t b = 0; b < buckets; ++b)
    {
        // Entries keep their list order in a bucket: ties are in order already.
        StartKey* first = scratch.data() + firsts[b];
        StartKey* last = scratch.data() + firsts[b + 1];
        for (StartKey* i = first + 1; i < last; ++i)
        {
            const StartKey moving = *i;
            StartKey* j = i;
            for (; j > first && startKeyBefore (moving, *(j - 1)); --j)
                *j = *(j - 1);
            *j = moving;
        }
    }
    entries.swap (scratch);
    return true;
}
} // namespace

void sortStartOrder (std::vector<StartKey>& entries, std::vector<StartKey>& scratch)
{
    if (entries.size() < radixFrom)
    {
        std::sort (entries.begin(), entries.end(), [] (const StartKey& a, const StartKey& b) noexcept {
            return a.start < b.start || (a.start == b.start && a.index < b.index);
        });
        return;
    }
    if (sortStartsByBuckets (entries, scratch))
        return;
    // A double's bits order like the double once negatives are inverted and positives get the
    // sign bit; -0 is taken as 0 first, since the two compare equal.
    radixSort<64> (entries, scratch, [] (const StartKey& e) noexcept {
        const double start = e.start == 0.0 ? 0.0 : e.start;
        uint64_t bits = 0;
        std::memcpy (&bits, &start, sizeof bits);
        constexpr uint64_t sign = uint64_t { 1 } << 63;
        return (bits & sign) != 0 ? ~bits : bits | sign;
    });
}

} // namespace glimmerkey::model
