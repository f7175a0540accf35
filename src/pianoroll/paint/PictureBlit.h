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

/** Copies the `area` of an opaque picture (every pixel's alpha full, as in a picture drawn over an
    opaque backdrop) placed by `placement` into `g`, leaving every pixel as
    `g.drawImageTransformed` of that area at full opacity would, a row at a time: JUCE blends or
    converts each pixel even where its draw amounts to a copy. Returns false, having drawn nothing,
    where it cannot promise that (not JUCE's software renderer, a picture in another format than
    the renderer's target, a clip that is not a list of rectangles, a colour that is not opaque, a
    placement that is not a whole-pixel move on the device). */
bool copyOpaquePicture (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<int> area,
                        const juce::AffineTransform& placement);

/** The pixel format of the image JUCE's software renderer draws `g` into (what a picture kept
    for copying with copyOpaquePicture is made in); UnknownFormat for any other renderer. */
juce::Image::PixelFormat targetFormatOf (juce::Graphics& g);
} // namespace glimmerkey::pianoroll
