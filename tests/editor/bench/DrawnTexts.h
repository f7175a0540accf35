#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace glimmerkey::test
{
/** One line of text as it reached the picture. */
struct DrawnText
{
    /** The characters drawn, a space where the glyphs leave a gap. */
    juce::String text;
    /** What the painter asked for in the same box, whole (see renderWithTexts); the drawn text
        when the box holds it all. */
    juce::String asked;
    /** The font's height and horizontal squeeze as drawn, in picture pixels. */
    float height = 0.0f, horizontalScale = 1.0f;
    /** Where the glyphs' ink lies, in picture pixels. */
    juce::Rectangle<float> ink;
    /** The box the painter gave the text (drawText, drawFittedText), in picture pixels; empty
        for text drawn without one. */
    juce::Rectangle<float> box;
    /** What the clip let through where the line was drawn (the component it was painted in, a
        scrolled view): ink outside it is not seen. */
    juce::Rectangle<float> clip;

    /** The painter's box held less than it was asked to draw: the line was cut short (with or
        without "..."). Compares the whole box, so a text wrapped onto two lines still counts
        as whole. */
    bool cutShort = false;
};

/** A picture of a component and its children, with every line of text they drew. */
struct RenderedTexts
{
    juce::Image image;
    std::vector<DrawnText> lines;

    /** The first line that reads exactly `text`, or null. */
    const DrawnText* find (const juce::String& text) const;
    /** The first line that starts with `prefix`, or null. */
    const DrawnText* findStarting (const juce::String& prefix) const;
};

/** Paints `root` (with its children) into an image as the window would, through a renderer that
    notes every glyph it draws: its character, font and place. Lines are told apart by their box
    and baseline. A second, unseen pass paints the same frame with every font squeezed to a
    sliver, so no box is too narrow for its text: what that pass drew in a box is what the painter
    asked for there, and a line whose box drew less in the real pass was cut short. Fonts made
    from the embedded faces map glyphs to characters one to one, which is what lets the glyphs be
    read back as text. Text a painter keeps as a picture and copies is not seen: `beforeEachPass`
    is where a caller drops such pictures, so the texts are drawn afresh. With `Pixels::left`
    the texts are read the same way but no pixel is filled (the image has the window's size, its
    pixels unset): filling them is most of a pass's work, and a caller that writes no picture of
    this frame reads only the texts. */
enum class Pixels
{
    filled,
    left
};
RenderedTexts renderWithTexts (juce::Component& root, const std::function<void()>& beforeEachPass = {}, Pixels pixels = Pixels::filled);

/** Runs the painters of `root` and its children as a paint does (what they lay out while
    painting is laid out) without filling a pixel: a cheap frame before the one looked at. */
void paintWithoutPixels (juce::Component& root);
} // namespace glimmerkey::test
