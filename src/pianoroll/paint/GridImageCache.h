#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <functional>

namespace glimmerkey::pianoroll
{
/** The grid rendered once at device resolution and blitted while it stays the same. A grid that
    changes on every paint (scrolling, zooming, following playback) is drawn directly: it is cached
    only from its second unchanged paint on, so a moving grid never allocates or clears an image. */
class GridImageCache
{
public:
    enum class Outcome
    {
        direct,   ///< drawn straight into the context
        rendered, ///< drawn into the cache, then blitted
        blitted   ///< the cached image reused
    };

    /** Draws the grid whose look is fingerprinted by `key`. `paintLayers` draws it in roll pixels;
        `size` is the roll's size, `deviceScale` the context's physical pixel scale. An opaque
        `backdrop` (the roll's background, which the grid lies on anyway) is filled first: the cache
        is then an opaque RGB image. A window on an X server with shared memory paints into ARGB
        (32-bit pixels), where JUCE copies an RGB picture pixel by pixel at about half the cost of
        blending an ARGB one; only an RGB window gets a plain memory copy. That copy is still the
        largest cost of a frame where only the playhead moved. */
    Outcome draw (juce::Graphics& g, std::uint64_t key, juce::Point<int> size, float deviceScale, bool bypass,
                  juce::Colour backdrop, const std::function<void (juce::Graphics&)>& paintLayers);

    /** Forgets the image (for example when its memory is wanted back). */
    void clear();

private:
    void blit (juce::Graphics& g) const;

    juce::Image image;
    std::uint64_t imageKey = 0, pendingKey = 0;
    bool hasImageKey = false, hasPendingKey = false;
    float imageScale = 0.0f;
};
} // namespace glimmerkey::pianoroll
