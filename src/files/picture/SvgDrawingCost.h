#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::files
{
/** The most line segments an SVG picture may come to once the library has flattened its curves
    and made its strokes and dashes. Drawing fills an edge table of up to this many edges on every
    pixel row of the picture: a playhead picture of 512 rows stays within some 200 MB at worst, and
    real icons use a few thousand. */
constexpr int maxSvgSegments = 50000;

/** Why drawing `svg` (an outside document already held to svgCoordinatesFit) would cost more than
    a picture may, in words for the user; empty when it may be drawn.

    The library makes every dashed stroke as it reads the document: a 160-byte file of dashes a
    millionth long asks it for millions of them (and a float position that stops growing never
    ends its loop), and drawing those with a wide stroke overflows its edge table. So the document
    is read once with every dash pattern replaced by one dash longer than any path, which costs no
    more than a plain stroke; each path then tells, exactly as the library built it, its flattened
    length and segments, its stroke and which pattern it would have had. The dashes each pattern
    would make are counted from those, and the segments of the whole picture are held to
    maxSvgSegments. */
juce::String svgDrawingCostProblem (const juce::XmlElement& svg);
} // namespace glimmerkey::files
