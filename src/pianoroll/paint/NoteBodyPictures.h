#pragma once

#include "pianoroll/paint/KeptPictures.h"

#include <juce_graphics/juce_graphics.h>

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
    void clear() noexcept { count = 0; }

    int size() const noexcept { return count; }
    const juce::Path& shape (int i) const noexcept { return shapes[(size_t) i]; }
    const juce::FillType& fill (int i) const noexcept { return fills[(size_t) i]; }

    /** Draws every layer in order, straight into `g`. */
    void drawDirect (juce::Graphics& g) const;

    // What a kept picture of the body is matched by.
    bool operator== (const NoteBodyLayers& other) const;
    std::uint64_t hash() const noexcept;
    juce::Rectangle<float> bounds() const noexcept;

private:
    std::vector<juce::Path> shapes;
    std::vector<juce::FillType> fills;
    int count = 0;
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
    /** 8 M px, 32 MB. */
    static constexpr std::int64_t maxPixels = 8 * 1024 * 1024;
};
} // namespace glimmerkey::pianoroll
