#include "pianoroll/lanes/StemStarts.h"

#include <algorithm>
#include <cstring>

namespace glimmerkey::pianoroll
{
namespace
{
std::size_t slotOf (double beat, std::size_t mask) noexcept
{
    std::uint64_t bits = 0;
    std::memcpy (&bits, &beat, sizeof bits);
    // Beats a fixed step apart differ in their low bits: a multiplicative mix spreads them.
    return (std::size_t) ((bits * 0x9e3779b97f4a7c15ull) >> 32) & mask;
}
} // namespace

void StemStarts::begin (std::size_t expected)
{
    count = 0;
    // At most half full, so a probe ends soon.
    std::size_t slots = 64;
    while (slots < 2 * expected)
        slots *= 2;
    if (slots > beats.size())
        grow (slots);
    else if (++paint == 0)
    {
        // The paint count wrapped: a slot filled four billion paints ago would look filled.
        std::fill (filledIn.begin(), filledIn.end(), 0u);
        paint = 1;
    }
}

void StemStarts::grow (std::size_t slots)
{
    beats.assign (slots, 0.0);
    filledIn.assign (slots, 0u);
    paint = 1;
}

bool StemStarts::insert (double beat)
{
    ++inserts;
    if (beat == 0.0)
        beat = 0.0; // -0 and +0 are one start
    if (2 * (count + 1) > beats.size())
    {
        // More starts than begin was told of: keep the ones so far in a larger table.
        const auto oldBeats = beats;
        const auto oldFilled = filledIn;
        const auto oldPaint = paint;
        grow (beats.empty() ? 64 : 2 * beats.size());
        count = 0;
        for (std::size_t i = 0; i < oldBeats.size(); ++i)
            if (oldFilled[i] == oldPaint)
                insert (oldBeats[i]);
    }
    const std::size_t mask = beats.size() - 1;
    for (auto slot = slotOf (beat, mask);; slot = (slot + 1) & mask)
    {
        if (filledIn[slot] != paint)
        {
            filledIn[slot] = paint;
            beats[slot] = beat;
            ++count;
            return true;
        }
        if (beats[slot] == beat)
            return false;
    }
}
} // namespace glimmerkey::pianoroll
