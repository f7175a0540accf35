#pragma once

#include "model/CurvePoints.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace glimmerkey::instruments::stateText
{
// The text forms of the synthesiser's saved state that are not plain numbers.

/** Points as "time,value,inX,inY,outX,outY,broken" (five decimals, broken 1 or 0) joined by ";". */
juce::String curveToText (const std::vector<model::PitchPoint>& points);

/** The points of a curve text. Pieces with fewer than two fields are skipped; with 2 to 6 fields
    only time and value are read. As saved input, a text is trusted no further than this: pieces
    with numbers that are not finite are dropped, times are clamped to 0..1 and put in order, and
    at most `maxPoints` are kept. */
std::vector<model::PitchPoint> curveFromText (const juce::String& text);
constexpr int maxPoints = 4096;

/** A user table's samples as 16-bit integers (round (x * 32767), clamped to +-32767), little
    endian, in JUCE's base-64 text form. */
juce::String encodeWavetableSamples (const std::vector<float>& samples);

/** The samples of a data text; empty when the text does not decode or claims more than
    `maxBytes` bytes. An odd last byte is ignored. */
std::vector<float> decodeWavetableSamples (const juce::String& text, size_t maxBytes);
} // namespace glimmerkey::instruments::stateText
