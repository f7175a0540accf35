#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll::darkmodal
{
/** The veil over the whole roll behind a settings modal. */
void drawVeil (juce::Graphics& g, int width, int height);

/** The card: a dark vertical gradient with rounded corners, a thin slate outline and a faint
    highlight line one unit below its top edge (`lineInset` in from both sides). */
void drawCard (juce::Graphics& g, juce::Rectangle<float> card, float corner, float scale, float lineInset);

/** A 1-unit line across `width` at `y` in white at alpha 0x16. */
void drawDivider (juce::Graphics& g, float x, float y, float width, float scale);

/** The close cross: two round-capped strokes 4.5 units either side of the box's centre, in white
    while hovered (over a faint box) and slate otherwise. */
void drawCloseCross (juce::Graphics& g, juce::Rectangle<float> box, bool hovered, float scale);

/** A button with rounded top-left and bottom-right corners: `primary` in the accent's gradient
    with a white label, otherwise dark with a slate outline. */
void drawButton (juce::Graphics& g, juce::Rectangle<float> box, const juce::String& label, bool primary, bool hovered,
                 juce::Colour accent, const juce::Font& font);

/** The colour with each of its red, green and blue divided by `divisor` (alpha kept). */
juce::Colour dividedBy (juce::Colour colour, float divisor);
} // namespace glimmerkey::pianoroll::darkmodal
