#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

namespace glimmerkey::pianoroll
{
/** Where each row of a picture holds anything: from the first to past the last pixel that is not
    empty, every bit zero (begin == end: an empty row). A ribbon's picture is mostly empty. */
struct PictureSpans
{
    std::vector<std::int32_t> begin, end;

    /** Finds the spans of an ARGB picture (any other format: every row is full). */
    static PictureSpans of (const juce::Image& picture);
};

/** Draws `picture` placed by `placement` into `g`, leaving every pixel exactly as
    `g.drawImageTransformed (picture, placement)` at full opacity would, but copying only the rows'
    spans. Returns false, having drawn nothing, where it cannot promise that (not JUCE's software
    renderer, a clip that is not a list of rectangles, a colour that is not opaque, a placement
    that is not a whole-pixel move on the device): the caller then draws it the usual way. */
bool blitPictureSpans (juce::Graphics& g, const juce::Image& picture, const PictureSpans& spans,
                       const juce::AffineTransform& placement);
} // namespace glimmerkey::pianoroll
