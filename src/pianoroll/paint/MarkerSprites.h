#pragma once

#include "pianoroll/paint/PictureBlit.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <unordered_map>

namespace glimmerkey::pianoroll
{
/** Small round marks (discs and rings, as a curve's points are drawn) blitted from pictures made
    once per colour, size, line width and quarter-pixel offset, instead of rasterising every ellipse
    again: a frame with thousands of pitch points spends its time copying a few pixels each. Marks
    larger than a sprite and contexts that are rotated or sheared are drawn directly. The pictures
    are made at the context's physical pixel scale, so a HiDPI frame stays sharp. */
class MarkerSprites
{
public:
    /** A disc filling `box` (a square). */
    void disc (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour);
    /** A ring on the circle inscribed in `box`, `width` thick, centred on the circle (as
        Graphics::drawEllipse draws it). */
    void ring (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour, float width);

    /** Drops every picture (a new frame calls it when the cache has grown past its bound). */
    void trim();
    std::size_t size() const noexcept { return sprites.size(); }

    static constexpr float largestSize = 48.0f;
    static constexpr std::size_t maxSprites = 512;

private:
    struct Key
    {
        std::uint32_t argb;
        std::uint16_t size, width, scale; ///< in 1/64 px
        std::uint8_t phaseX, phaseY;      ///< quarters of a device pixel
        bool operator== (const Key& o) const noexcept
        {
            return argb == o.argb && size == o.size && width == o.width && scale == o.scale && phaseX == o.phaseX
                   && phaseY == o.phaseY;
        }
    };
    struct KeyHash
    {
        std::size_t operator() (const Key& k) const noexcept
        {
            std::uint64_t h = k.argb;
            h = h * 0x100000001b3ull ^ k.size;
            h = h * 0x100000001b3ull ^ k.width;
            h = h * 0x100000001b3ull ^ k.scale;
            h = h * 0x100000001b3ull ^ (std::uint64_t) (k.phaseX << 8 | k.phaseY);
            return (std::size_t) (h ^ (h >> 29));
        }
    };

    void draw (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour, float width);

    /** A mark's picture and the parts of its rows that hold anything: a ring's middle and a
        disc's corners are empty, and are not blended again for every mark. */
    struct Sprite
    {
        juce::Image image;
        PictureSpans spans;
    };
    std::unordered_map<Key, Sprite, KeyHash> sprites;
};
} // namespace glimmerkey::pianoroll
