#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace glimmerkey::spectral
{
/** A gradient stop: a position 0..1 and an ARGB colour. */
struct GradientStop
{
    float position = 0.0f;
    std::uint32_t colour = 0xFF000000;
    bool operator== (const GradientStop& o) const noexcept { return position == o.position && colour == o.colour; }
};

using ColourLookup = std::array<std::uint32_t, 1024>;

/** A layer's user gradient: at most 8 stops sorted by position, the end stops pinned at 0 and 1. */
class GradientStops
{
public:
    static constexpr int maxStops = 8;

    GradientStops();

    int count() const noexcept { return (int) stops.size(); }
    /** The stop at the index, clamped to the list. */
    const GradientStop& stop (int index) const noexcept;
    const std::vector<GradientStop>& all() const noexcept { return stops; }

    /** Inserts a stop at the position (kept 0.01 from the ends) with the colour; the new index, or -1 at 8 stops. */
    int add (float position, std::uint32_t colour);
    /** Moves a stop, keeping 0.01 from its neighbours; end stops stay at 0 and 1. False for a bad index. */
    bool move (int index, float position);
    /** Removes an inner stop of a list of at least 3. */
    bool remove (int index);
    /** Sets the colour of the stop at the index (clamped). */
    void setColour (int index, std::uint32_t colour);
    void setColours (const std::vector<std::uint32_t>& colours);

    /** 1024 opaque colours interpolated along the stops; `sortedCopy` receives the stops used. */
    static ColourLookup buildLookup (std::vector<GradientStop> stops, std::vector<GradientStop>* sortedCopy = nullptr);

private:
    std::vector<GradientStop> stops;
};
} // namespace glimmerkey::spectral
