#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace glimmerkey::editor
{
/** The height a news picture takes in a column `width` wide: its aspect kept, at least 40 and
    at most three quarters of the width. */
float newsImageHeight (const juce::Image& picture, float width);

/** A news title or body: the whole text in one font and colour, top-left, word-wrapped, line
    spacing 2, laid out at least 20 wide. */
juce::TextLayout layoutNewsText (const juce::String& text, const juce::Font& font, juce::Colour colour, float width);

/** One change text of the release notes. A first ": " at positions 2 to 46 makes the text
    before it a bold lead-in, followed by two spaces and the rest; otherwise the line is plain. */
juce::TextLayout layoutReleaseLine (const juce::String& text, float width);

/** A filled triangle pointing down (open) or right (folded), centred at (x, y). */
void drawDisclosureTriangle (juce::Graphics& g, float x, float y, bool open, juce::Colour colour);

/** The accent button of a news item and of a newer release ("Update to"): a vertical gradient
    from the accent (darkened by 0.15 unless hovered) to the accent darkened by 0.5, a thin
    highlight along its top and the label in white. */
void drawAccentButton (juce::Graphics& g, juce::Rectangle<float> r, const juce::String& label, juce::Colour accent, bool hovered);

/** The index of the first non-empty button rectangle that contains `p`, -1 for none. */
int buttonIndexAt (const std::vector<juce::Rectangle<float>>& buttons, juce::Point<float> p);

/** The label of the File menu's item that opens the dialog: a dot follows while news is unseen. */
juce::String whatsNewMenuItemText (int unseenNewsCount);
} // namespace glimmerkey::editor
