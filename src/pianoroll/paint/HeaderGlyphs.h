#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
// The drawings of the header bar's state buttons and settings gear.

/** Appends to `path` a circular arc of `radius` from its current point to (x, y) as one cubic
    bezier; `sweep` set turns with increasing angle (the smaller arc either way). A radius shorter
    than half the chord puts the centre on the chord. */
void pathArcTo (juce::Path& path, float x, float y, float radius, bool sweep);

/** A vertical gradient over `bounds` from the colour lightened (255 - (255 - c) x 0.7692308) at
    the top to it darkened (c x 0.7692308) at the bottom, alpha kept. */
juce::ColourGradient headerGlyphGradient (juce::Colour colour, juce::Rectangle<float> bounds);

/** The tuning fork around centre x `cx` and the glyph's middle `m`, at scale `s`. */
void drawTuningFork (juce::Graphics& g, float cx, float m, float s, juce::Colour colour);
/** The horseshoe magnet opening upward, in a 256-unit box of unit `u` whose origin is `origin`;
    its pole bars in `poleColour`. */
void drawMagnet (juce::Graphics& g, juce::Point<float> origin, float u, juce::Colour colour, juce::Colour poleColour);
/** The swing line: a line 16 s long centred at (cx, cy), end ticks and the marker placed by the
    swing (-3..3 reaches the ends of 0.14..0.86 of the line). */
void drawSwingGlyph (juce::Graphics& g, float cx, float cy, float s, float swing, juce::Colour colour);
/** The padlock (scale lock) in a 24 P box centred on `centre`. */
void drawPadlock (juce::Graphics& g, juce::Point<float> centre, float p, juce::Colour colour);
/** The key (scale highlight) in a 24 P box centred on `centre`. */
void drawKeyGlyph (juce::Graphics& g, juce::Point<float> centre, float p, juce::Colour colour);
/** The settings gear, six teeth of twelve arcs, with its hub, in a 24-unit box of unit `u`. */
void drawGearGlyph (juce::Graphics& g, juce::Point<float> centre, float u, juce::Colour colour);
} // namespace glimmerkey::pianoroll
