#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::theory
{
struct KeySpelling;
}

namespace glimmerkey::pianoroll
{
struct RollPaintContext;

// Drawing helpers several passes share.

/** The spelling the passes name keys in: the frame's, or the plain one (sharps) when it has none. */
const theory::KeySpelling& spellingOf (const RollPaintContext& c);

/** A note-shaped button body: a vertical gradient from the colour lightened by 0.952381 to it
    darkened by 0.7692308, a faint inner outline and top highlight, and a dark rim. */
void drawNoteBody (juce::Graphics& g, const juce::Path& path, juce::Colour colour);

/** A diamond (corners the radius away straight up, right, down and left), filled, and outlined in
    white at `outlineAlpha` (nothing when 0 or less) with mitred joins. */
void drawDiamond (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour fill, float outlineAlpha,
                  float outlineWidth);

/** A straight line; dashed: dashes of 4 units and gaps of 3. */
void drawCurveSegment (juce::Graphics& g, juce::Point<float> start, juce::Point<float> end, juce::Colour colour,
                       float width, bool dashed, float dashUnit);

/** a x b, but at least 1.5 (the thinnest stroke a note is drawn with). */
inline float minStrokeWidth (float a, float b) noexcept { return juce::jmax (1.5f, a * b); }

/** Adds the dashes (dash, gap) of `line` to `into`, each a sub-path along the flattened line, cut
    where JUCE's dashed stroke cuts them: stroked, they are that stroke. */
void appendDashes (juce::Path& into, const juce::Path& line, float dash, float gap);

/** Strokes a path dashed (dash, gap) at `width`. */
void strokeDashed (juce::Graphics& g, const juce::Path& path, float dash, float gap, float width,
                   juce::PathStrokeType::JointStyle joint = juce::PathStrokeType::mitered,
                   juce::PathStrokeType::EndCapStyle cap = juce::PathStrokeType::butt);

/** A vertical dashed line from top to bottom at x. */
void drawDashedVerticalLine (juce::Graphics& g, float x, float top, float bottom, float dash, float gap, float width);

/** Text in a box with JUCE's single-line justification and no ellipsis beyond what the font fits. */
void drawTextIn (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box, juce::Justification j,
                 bool ellipsis = true);

/** Width of a text in a font (the JUCE 7 measure). */
float textWidth (const juce::Font& font, const juce::String& text);
/** A speaker glyph in the 18-unit square at the right end of `button` (its height is 18 units):
    with two sound waves in the accent while `on`, crossed out in slate while off. */
void drawSpeakerGlyph (juce::Graphics& g, juce::Rectangle<float> button, bool on, juce::Colour accent);
} // namespace glimmerkey::pianoroll
