#pragma once

#include "prefs/Preferences.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::uikit
{
/** Fixed colours of the dark cards (voice panel, metronome popup, trigger dialog). */
juce::Colour cardBackgroundColour();
juce::Colour cardBorderColour();
juce::Colour cardTextColour();
juce::Colour cardDimTextColour();
juce::Colour cardMutedColour();

/** Strokes SVG path data drawn on a 24 x 24 grid, scaled to the smaller side of `box` and
    centred in it. `strokeWidth` is in grid units. Draws nothing for a path without segments. */
/** A cog on the 24-unit icon grid: eight rounded teeth spanning 2..22 and a centre ring of
    radius 3, as SVG path data (for drawSvgPathIcon). */
const juce::String& gearIconPath();

void drawSvgPathIcon (juce::Graphics& g, const juce::String& svgPathData, juce::Rectangle<float> box,
                      juce::Colour colour, float strokeWidth);

/** The X of close buttons; highlighted, it sits on a faint white rounded square. */
void drawCloseIcon (juce::Graphics& g, juce::Rectangle<float> box, bool highlighted);

/** A chain-link glyph on the 24-unit grid, centred in the box. */
void drawLinkGlyph (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour);

/** The path of drawLinkGlyph in grid units (0..24). */
juce::Path linkGlyphPath();

/** A tab with rounded top-left and bottom-right corners (radius) and cut top-right and
    bottom-left corners (chamfer). */
juce::Path roundedTabPath (juce::Rectangle<float> box, float radius, float chamfer);

/** A four-pointed star with slightly concave sides. */
juce::Path diamondPath (juce::Point<float> centre, float radius);

/** A dark card; `box` becomes the rectangle actually drawn (half a unit in, one unit smaller).
    An accented card is outlined in `accent` (the caller's skin accent, as a rule). */
void drawCard (juce::Graphics& g, juce::Rectangle<float>& box, bool accented, bool raised, juce::Colour accent);

/** A near-black inset well outlined in `outline` (faded), or in the card border colour when
    `outline` is transparent. */
void drawInsetBox (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour outline);

/** An upper-case, letter-spaced caption at the left, followed by a thin rule when there is room.
    The caption applies the UI scale itself, to its font and its gaps alike: `sizeFactor` is a
    size relative to that (1 = the caption's own 9 points), never the UI scale, which would then
    count twice. */
void drawSpacedCaption (juce::Graphics& g, juce::Rectangle<float> box, const juce::String& text, float sizeFactor);

/** An upper-case caption centred between two thin rules; its scale works as drawSpacedCaption's. */
void drawCentredCaption (juce::Graphics& g, juce::Rectangle<float> box, const juce::String& text, float sizeFactor);

/** The text drawSpacedCaption draws: upper-cased with a space between every two characters. */
juce::String spacedCaptionText (const juce::String& text);
} // namespace glimmerkey::uikit
