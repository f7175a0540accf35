#pragma once

#include "pianoroll/paint/KeptPictures.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>
#include <vector>

namespace glimmerkey::pianoroll
{
/** A note body as the filled shapes it is made of (shadow, fill, tint, shading bands), in drawing
    order and in roll coordinates. Recorded instead of drawn, so the whole stack can be drawn from
    one kept picture: a frame with thousands of bent notes spent most of its time building an edge
    table and filling it for each of the six or so layers of every note. The recording is only
    grown, so a paint allocates nothing for it once it has grown. */
class NoteBodyLayers
{
public:
    NoteBodyLayers() = default;
    /** Copies the layers in use only. */
    NoteBodyLayers (const NoteBodyLayers& other);
    NoteBodyLayers& operator= (const NoteBodyLayers& other);
    NoteBodyLayers (NoteBodyLayers&&) noexcept = default;
    NoteBodyLayers& operator= (NoteBodyLayers&&) noexcept = default;

    /** Starts a new layer filled with `fill` and returns its (empty) shape to build. */
    juce::Path& add (const juce::FillType& fill);
    /** Adds a copy of `shape` moved by `transform`, filled with `fill`. */
    void add (const juce::FillType& fill, const juce::Path& shape,
              const juce::AffineTransform& transform = juce::AffineTransform());
    void clear() noexcept
    {
        count = 0;
        finishKey = {};
    }
    /** Values that, with the shapes, decide what the finishing step of a draw adds (for example
        the shading bands derived from the ribbon's own edges): part of what a picture is matched
        by, so the finishing layers need not be built when a picture matches. */
    void setFinishKey (const std::array<float, 4>& key) noexcept { finishKey = key; }

    int size() const noexcept { return count; }
    const juce::Path& shape (int i) const noexcept { return shapes[(size_t) i]; }
    const juce::FillType& fill (int i) const noexcept { return fills[(size_t) i]; }

    /** Draws every layer in order, straight into `g`. */
    void drawDirect (juce::Graphics& g) const;

    // What a kept picture of the body is matched by.
    bool operator== (const NoteBodyLayers& other) const;
    std::uint64_t hash() const noexcept;
    juce::Rectangle<float> bounds() const noexcept;
    // Matched wherever a scrolling view moved the body by whole device pixels (a body with an
    // image fill, or a gradient under a transform, never matches moved).
    NoteBodyLayers moved (float dx, float dy) const;
    std::uint64_t hashMoved (float dx, float dy) const noexcept;
    bool matchesMoved (const NoteBodyLayers& kept, float dx, float dy) const;

private:
    std::vector<juce::Path> shapes;
    std::vector<juce::FillType> fills;
    int count = 0;
    std::array<float, 4> finishKey {};
};

/** Kept pictures of note bodies (a full 1920 x 1080 roll of bodies fits several times over). */
class NoteBodyPictures : public KeptPictures<NoteBodyLayers>
{
public:
    NoteBodyPictures() : KeptPictures (maxPixels) {}
    /** Draws the layers, from a kept picture where one matches. */
    void draw (juce::Graphics& g, const NoteBodyLayers& layers)
    {
        KeptPictures::draw (g, layers, [&layers] (juce::Graphics& to) { layers.drawDirect (to); });
    }
    /** Draws the layers and then `finish (g)` over them, from a kept picture where one matches
        (`finish` runs only when there is none, and must draw what the layers' finish key says). */
    template <typename Finish>
    void draw (juce::Graphics& g, const NoteBodyLayers& layers, Finish&& finish)
    {
        KeptPictures::draw (g, layers, [&] (juce::Graphics& to) {
            layers.drawDirect (to);
            finish (to);
        });
    }
    /** As draw (g, layers, finish), with the layers and the finish cut to `clip` wherever they are
        drawn (straight into `g` or into a new picture): fills build their edge tables over the
        whole clip, and a roll's clip is far larger than one note. A kept picture is copied
        without saving and cutting `g`'s clip, which costs an allocation or two per note. */
    template <typename Finish>
    void drawCut (juce::Graphics& g, const NoteBodyLayers& layers, juce::Rectangle<int> clip, Finish&& finish)
    {
        KeptPictures::draw (g, layers, [&] (juce::Graphics& to) {
            const juce::Graphics::ScopedSaveState cut (to);
            if (! to.reduceClipRegion (clip))
                return;
            layers.drawDirect (to);
            finish (to);
        });
    }
    /** 8 M px, 32 MB (2,000 bent notes at 1920 x 1080 hold about 2 M px). */
    static constexpr std::int64_t maxPixels = 8 * 1024 * 1024;
};
} // namespace glimmerkey::pianoroll
