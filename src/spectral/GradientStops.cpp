/*
 * Edits a sorted list of gradient stops and bakes stops into a 1024-entry colour table. The
 * constructor supplies three stops and remove() never goes below two, so clamped indexing always
 * has an element to return. Adding and moving keep inner stops between the ends, which stay at 0
 * and 1. buildLookup() is static and accepts any list, sorting and clamping its own copy.
 */
#include "spectral/GradientStops.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::spectral
{
namespace
{
// Stable, so stops at equal positions keep their order; add() depends on this to find the stop it
// has just appended.
void sortByPosition (std::vector<GradientStop>& stops)
{
    std::stable_sort (stops.begin(), stops.end(), [] (const GradientStop& a, const GradientStop& b) { return a.position < b.position; });
}

// Blends the three colour channels separately and ignores the inputs' alpha, so the result is
// opaque. Halfway from 0 to 255 is 127.5, which rounds to 128.
std::uint32_t mix (std::uint32_t a, std::uint32_t b, float f)
{
    std::uint32_t out = 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8)
    {
        const float ca = (float) ((a >> shift) & 0xFF), cb = (float) ((b >> shift) & 0xFF);
        out |= (std::uint32_t) std::lround (ca + (cb - ca) * f) << shift;
    }
    return out;
}
} // namespace

GradientStops::GradientStops() : stops { { 0.0f, 0xFF0B1020 }, { 0.5f, 0xFF22C55E }, { 1.0f, 0xFFFFFFFF } } {}

const GradientStop& GradientStops::stop (int index) const noexcept
{
    return stops[(size_t) std::clamp (index, 0, count() - 1)];
}

int GradientStops::add (float position, std::uint32_t colour)
{
    if (count() >= maxStops)
        return -1;
    const float p = std::clamp (position, 0.01f, 0.99f);
    stops.push_back ({ p, colour });
    sortByPosition (stops);
    int index = -1;
    // Keeps the last match: a new stop sorts after existing ones at the same position.
    for (int i = 0; i < count(); ++i)
        if (stops[(size_t) i].position == p)
            index = i;
    return index;
}

bool GradientStops::move (int index, float position)
{
    if (index < 0 || index >= count())
        return false;
    const bool firstStop = index == 0, lastStop = index == count() - 1;
    const float lower = firstStop ? 0.0f : stops[(size_t) index - 1].position + 0.01f;
    const float upper = lastStop ? 1.0f : stops[(size_t) index + 1].position - 0.01f;
    const float target = firstStop ? 0.0f : (lastStop ? 1.0f : position);
    // Neighbours closer than 0.02 make the bounds cross, for instance 0.51 and 0.50 between stops
    // at 0.50 and 0.51. std::clamp requires ordered bounds, hence the min and max.
    stops[(size_t) index].position = std::clamp (target, std::min (lower, upper), std::max (lower, upper));
    return true;
}

bool GradientStops::remove (int index)
{
    if (count() < 3 || index <= 0 || index >= count() - 1)
        return false;
    stops.erase (stops.begin() + index);
    return true;
}

void GradientStops::setColour (int index, std::uint32_t colour)
{
    stops[(size_t) std::clamp (index, 0, count() - 1)].colour = colour;
}

void GradientStops::setColours (const std::vector<std::uint32_t>& colours)
{
    // Surplus colours are ignored, and stops without a new colour keep theirs.
    for (size_t i = 0; i < colours.size() && i < stops.size(); ++i)
        stops[i].colour = colours[i];
}

ColourLookup GradientStops::buildLookup (std::vector<GradientStop> s, std::vector<GradientStop>* sortedCopy)
{
    // The interpolation needs a pair of stops: an empty list becomes solid black and a single stop
    // a solid colour.
    if (s.empty())
        s.push_back ({ 0.0f, 0xFF000000 });
    if (s.size() == 1)
        s.push_back ({ 1.0f, s.front().colour });
    sortByPosition (s);
    for (auto& stop : s)
        stop.position = std::clamp (stop.position, 0.0f, 1.0f);
    ColourLookup lookup {};
    const int n = (int) s.size();
    int j = 0;
    for (int i = 0; i < 1024; ++i)
    {
        const float t = (float) i / 1023.0f;
        // t only grows, so j never has to go back. It stops at the second to last stop, keeping j
        // + 1 valid.
        while (j + 1 < n - 1 && t >= s[(size_t) j + 1].position)
            ++j;
        // The clamp extends the end colours beyond the outermost stops, and the minimum divisor
        // avoids dividing by zero when two stops coincide.
        const float f = std::clamp ((t - s[(size_t) j].position) / std::max (s[(size_t) j + 1].position - s[(size_t) j].position, 0.000001f), 0.0f, 1.0f);
        lookup[(size_t) i] = mix (s[(size_t) j].colour, s[(size_t) j + 1].colour, f);
    }
    if (sortedCopy != nullptr)
        *sortedCopy = std::move (s);
    return lookup;
}
} // namespace glimmerkey::spectral
