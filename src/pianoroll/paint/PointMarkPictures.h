#pragma once

#include "pianoroll/paint/KeptPictures.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

namespace glimmerkey::pianoroll
{
class MarkerSprites;

/** The round marks of one note's pitch points (discs and rings, several per point), recorded in
    drawing order instead of drawn, so a note's marks can come from one kept picture: a sketch
    holds thousands of points, and copying each mark's sprite on its own was a fifth of a frame.
    Only grown. */
class PointMarks
{
public:
    struct Mark
    {
        juce::Rectangle<float> box;
        juce::Colour colour;
        float width; ///< 0: a disc, else a ring this thick
        bool operator== (const Mark& o) const noexcept
        {
            return box == o.box && colour == o.colour && width == o.width;
        }
    };

    PointMarks() = default;
    /** Copies the marks in use only. */
    PointMarks (const PointMarks& other) : marks (other.marks.begin(), other.marks.begin() + other.count), count (other.count) {}
    PointMarks& operator= (const PointMarks& other);
    PointMarks (PointMarks&&) noexcept = default;
    PointMarks& operator= (PointMarks&&) noexcept = default;

    void disc (juce::Rectangle<float> box, juce::Colour colour) { add ({ box, colour, 0.0f }); }
    void ring (juce::Rectangle<float> box, juce::Colour colour, float width)
    {
        if (width > 0.0f)
            add ({ box, colour, width });
    }
    void clear() noexcept { count = 0; }
    int size() const noexcept { return count; }

    /** Draws every mark in order through the sprites, straight into `g`. */
    void drawDirect (juce::Graphics& g, MarkerSprites& sprites) const;

    // What a kept picture of the marks is matched by.
    bool operator== (const PointMarks& other) const;
    std::uint64_t hash() const noexcept;
    juce::Rectangle<float> bounds() const noexcept;
    // Matched wherever a scrolling view moved them by whole device pixels.
    PointMarks moved (float dx, float dy) const;
    std::uint64_t hashMoved (float dx, float dy) const noexcept;
    bool matchesMoved (const PointMarks& kept, float dx, float dy) const noexcept;

private:
    void add (const Mark& mark);

    std::vector<Mark> marks;
    int count = 0;
};

/** Kept pictures of notes' point marks. */
class PointMarkPictures : public KeptPictures<PointMarks>
{
public:
    PointMarkPictures() : KeptPictures (maxPixels) {}
    /** Draws the marks, from a kept picture where one matches. */
    void draw (juce::Graphics& g, const PointMarks& marks, MarkerSprites& sprites)
    {
        KeptPictures::draw (g, marks, [&] (juce::Graphics& to) { marks.drawDirect (to, sprites); });
    }
    /** 8 M px, 32 MB (2,000 notes with three points each hold about 2.4 M px). */
    static constexpr std::int64_t maxPixels = 8 * 1024 * 1024;
};
} // namespace glimmerkey::pianoroll
