#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

namespace glimmerkey::uikit
{
/** Soft drop shadows under shapes that are painted again and again at the same place (the roll's
    buttons, a dialog's panel on each hover). A shadow is a blurred mask of the shape; blurring it
    again on every paint cost more than the rest of what casts it, so the mask is kept for as long
    as the shape and the area it is drawn in stay the same. The picture is exactly what
    `juce::DropShadow::drawForPath` draws. Message thread only. */
class ShadowPictures
{
public:
    /** Draws the shadow of `shape` moved by `offset`, blurred by `radius`, in `colour`. */
    void draw (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, int radius, juce::Point<int> offset);

    std::size_t size() const noexcept { return entries.size(); }
    void clear() { entries.clear(); }

    /** A bar's worth of buttons with room for their slides (or for a panel's few sizes). */
    static constexpr std::size_t maxEntries = 24;

private:
    struct Entry
    {
        juce::Path shape;
        juce::Rectangle<int> area;
        int radius = 0;
        juce::Point<int> offset;
        juce::Image mask;
        std::uint64_t lastUse = 0;
    };
    std::vector<Entry> entries;
    std::uint64_t uses = 0;
};
} // namespace glimmerkey::uikit
