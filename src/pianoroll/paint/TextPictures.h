#pragma once

#include "pianoroll/paint/KeptPictures.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace glimmerkey::pianoroll
{
/** One line of text as a painter draws it: the text, its font and colour, the box it is laid out
    in and how. It is the record a kept picture of the text is matched by, so it holds everything
    that decides the text's pixels. */
struct TextDrawing
{
    juce::String text;
    juce::Font font;
    juce::Colour colour;
    juce::Rectangle<float> box;
    int justification = juce::Justification::centred;
    /** Fitted: JUCE's fitted text (squashed down to `minimumScale`, then cut); otherwise a single
        line cut at the box's width, without an ellipsis. */
    bool fitted = false;
    float minimumScale = 0.7f;

    /** Draws the text straight into `g`. */
    void drawDirect (juce::Graphics& g) const;

    bool operator== (const TextDrawing& other) const;
    std::uint64_t hash() const noexcept;
    /** Matched wherever a scrolling view moved it by whole device pixels (the ruler's numbers
        while the view scrolls). Fitted text is laid out in a box rounded to whole roll pixels,
        which a move by part of a roll pixel can round differently: it matches only where it was. */
    TextDrawing moved (float dx, float dy) const;
    std::uint64_t hashMoved (float dx, float dy) const noexcept;
    bool matchesMoved (const TextDrawing& kept, float dx, float dy) const;
    /** Where the glyphs can touch: the box, plus room for strokes that reach past the font's
        ascent and descent. */
    juce::Rectangle<float> bounds() const noexcept;
};

/** Kept pictures of the labels a roll draws on every frame in the same places (the keys' names,
    the ruler's numbers): laying out and filling a few hundred glyphs costs more than copying the
    few pixels they cover. */
class TextPictures : public KeptPictures<TextDrawing>
{
public:
    TextPictures() : KeptPictures (maxPixels, largestPixels) {}
    /** Draws `text`, from a kept picture where one matches. */
    void draw (juce::Graphics& g, const TextDrawing& text)
    {
        KeptPictures::draw (g, text, [&] (juce::Graphics& to) { text.drawDirect (to); });
    }
    /** 2 M px, 8 MB: a 1920 x 1080 roll at scale 2 shows a few hundred labels of about 2,000 px. */
    static constexpr std::int64_t maxPixels = 2 * 1024 * 1024;
    /** A label wider than this (long custom row names at a large scale) is drawn directly. */
    static constexpr std::int64_t largestPixels = 64 * 1024;
};
} // namespace glimmerkey::pianoroll
