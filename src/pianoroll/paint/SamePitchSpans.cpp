#include "pianoroll/paint/SamePitchSpans.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll
{
int SamePitchSpans::keyOf (double pitch) noexcept
{
    const double k = std::round (pitch * 100.0);
    return std::isfinite (k) ? (int) std::max (-1.0e9, std::min (1.0e9, k)) : 0;
}

void SamePitchSpans::clear()
{
    for (auto& [key, bucket] : buckets)
    {
        bucket.starts.clear();
        bucket.ends.clear();
    }
}

void SamePitchSpans::add (double pitch, double start, double end)
{
    auto& b = buckets[keyOf (pitch)];
    b.starts.push_back (start);
    b.ends.push_back (end);
}

void SamePitchSpans::finish()
{
    for (auto& [key, bucket] : buckets)
    {
        std::sort (bucket.starts.begin(), bucket.starts.end());
        std::sort (bucket.ends.begin(), bucket.ends.end());
    }
}

int SamePitchSpans::countWithin (const std::vector<double>& sorted, double value, double tolerance)
{
    const auto from = std::lower_bound (sorted.begin(), sorted.end(), value - tolerance);
    const auto to = std::upper_bound (sorted.begin(), sorted.end(), value + tolerance);
    return (int) (to - from);
}

bool SamePitchSpans::joinedRight (double pitch, double start, double end, double tolerance) const
{
    const auto it = buckets.find (keyOf (pitch));
    if (it == buckets.end())
        return false;
    int n = countWithin (it->second.starts, end, tolerance);
    if (end - start <= tolerance)
        --n; // the note's own start lies that close to its end
    return n > 0;
}

bool SamePitchSpans::joinedLeft (double pitch, double start, double end, double tolerance) const
{
    const auto it = buckets.find (keyOf (pitch));
    if (it == buckets.end())
        return false;
    int n = countWithin (it->second.ends, start, tolerance);
    if (end - start <= tolerance)
        --n;
    return n > 0;
}
} // namespace glimmerkey::pianoroll
