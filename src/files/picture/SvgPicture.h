#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace glimmerkey::files
{
/** An SVG picture from outside, or why there is none in words a user can act on. */
struct SvgRead
{
    std::unique_ptr<juce::Drawable> drawable;
    juce::String problem;
};

/** The one way outside SVG text becomes a juce::Drawable. The text is parsed by the project's
    outside-XML reader (no entity expansion, nesting capped); a document with a clip path is
    refused: JUCE 7 draws a clip path through an edge-table intersection that copies between
    overlapping memory, so a small file can corrupt the process while the picture is drawn. A
    document with an image element is refused as well: JUCE's SVG reader decodes an embedded
    picture with its own unguarded readers and opens any other link as a file path. Path data is
    ended with a character JUCE's path reader skips, since the reader steps past the end of data
    that stops after an H or V command. A picture whose numbers or coordinates are too large for
    the library's reader (svgCoordinatesFit) is refused, and so is one without a positive, finite
    size. So is one whose parts refer to each other in ways the reader cannot follow in good time
    (svgReferenceProblem), and one whose lines, strokes and dashes would cost too much to make and
    draw (svgDrawingCostProblem): what the library does as it reads the picture is bounded before
    it reads it. */
SvgRead readSvgPicture (const juce::String& text);

/** At most this many elements are turned into drawables. */
constexpr int maxSvgElements = 100000;
} // namespace glimmerkey::files
