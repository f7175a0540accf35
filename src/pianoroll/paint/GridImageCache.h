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
        moved,    ///< the kept picture moved with the view: only the pixels the move uncovered drawn
        blitted   ///< the cached image reused
    };

    /** Draws the grid whose look is fingerprinted by `key`. `paintLayers` draws it in roll pixels;
        `size` is the roll's size, `deviceScale` the context's physical pixel scale. An opaque
        `backdrop` (the roll's background, which the grid lies on anyway) is filled first: the cache
        is then an opaque image in the frame's own pixel format (ARGB in a window on an X server
        with shared memory, whose pixels are 32-bit), copied into it row by row; JUCE's own draw
        would blend (or convert) every pixel. That copy is still the largest cost of a frame where
        only the playhead moved. */
    Outcome draw (juce::Graphics& g, std::uint64_t key, juce::Point<int> size, float deviceScale, bool bypass,
                  juce::Colour backdrop, const std::function<void (juce::Graphics&)>& paintLayers);

    /** A grid that moves with the view's scroll, drawn at the scroll's whole pixels: its look
        without the scroll (`key`), those whole pixels (`whole` false when the scroll cannot be
        told in pixels), and the area it lies in; bands of
        `fixedLeft` and `fixedTop` pixels at that area's left and top edges (where what is drawn
        depends on where the edge cuts the music) are drawn anew on each paint. */
    struct Scrolling
    {
        std::uint64_t key = 0;
        juce::Point<int> scroll;
        bool whole = false;
        juce::Rectangle<int> area;
        int fixedLeft = 0, fixedTop = 0;
    };

    /** As above; with `scrolling` (and a pixel scale of 1, an opaque backdrop) a grid moved by
        whole pixels since the last paint reuses what it drew then: it is kept as a picture that
        wraps around in both directions, only the pixels the move uncovered are drawn into it, and
        the picture is copied out in up to four pieces. A view that the follow camera moves on
        every paint then costs what a still one does. */
    Outcome draw (juce::Graphics& g, std::uint64_t key, juce::Point<int> size, float deviceScale, bool bypass,
                  juce::Colour backdrop, const std::function<void (juce::Graphics&)>& paintLayers, const Scrolling& scrolling);

    /** Forgets the image (for example when its memory is wanted back). */
    void clear();

private:
    void blit (juce::Graphics& g) const;
    /** The wrapping picture's step; false when it cannot serve this paint. */
    bool drawWrapped (juce::Graphics& g, juce::Point<int> size, juce::Colour backdrop,
                      const std::function<void (juce::Graphics&)>& paintLayers, const Scrolling& scrolling, Outcome& outcome);
    /** Draws the part of the music at `world` (pixels of the scrolled grid) into the wrapping
        picture, where it wraps to. */
    void drawIntoRing (juce::Rectangle<int> world, juce::Point<int> scroll, juce::Colour backdrop,
                       const std::function<void (juce::Graphics&)>& paintLayers);

    juce::Image image;
    std::uint64_t imageKey = 0, pendingKey = 0;
    bool hasImageKey = false, hasPendingKey = false;
    float imageScale = 0.0f;
    bool imageOpaque = false; ///< drawn over an opaque backdrop: every pixel's alpha is full

    juce::Image ring;
    std::uint64_t ringKey = 0;
    bool ringValid = false;
    juce::Rectangle<int> ringWorld; ///< the part of the music the ring holds, in scrolled-grid pixels
};
} // namespace glimmerkey::pianoroll
