#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::dialogs::tidykit
{
/** How a tidy-up dialog (groove, quantize) sizes what it draws. `unit` multiplies sizes (the
    groove dialog draws at the UI scale; the quantize dialog draws under a scale transform and
    passes 1); corner radii and line thicknesses are never multiplied. Fonts are the UI kit's with
    their height divided by `fontDivisor` (the transform's scale, so that the transform brings them
    back to their usual size). */
struct Units
{
    float unit = 1.0f;
    float fontDivisor = 1.0f;
    /** The theme's accent colour, read by the dialog from its theme store. */
    juce::Colour accent;

    juce::Font plain (float size) const;
    juce::Font semiBold (float size) const;
};

/** The panel's body: rounded, shaded top to bottom, outlined, with a highlight along its top. */
void drawBackground (juce::Graphics&, juce::Rectangle<float> whole);

/** A small title in the accent colour, left and centred vertically in `box`. */
void drawSectionLabel (juce::Graphics&, const Units&, juce::Rectangle<float> box, const juce::String& text);

/** Two thin accent lines at y and y + 2 (scaled) from `left` to `right`; nothing when right <= left. */
void drawDoubleRule (juce::Graphics&, const Units&, float left, float right, float y);

/** The title, the grip of dots and the close glyph of a panel. */
void drawTitleBar (juce::Graphics&, const Units&, juce::Rectangle<float> titleBox, const juce::String& title,
                   juce::Point<float> gripOrigin, juce::Rectangle<float> closeBox, bool closeHovered);

/** The close cross: two strokes across the middle of `box`, in `colour`. Drawn as lines because
    the UI fonts have no multiplication-x glyph. */
void drawCloseCross (juce::Graphics&, juce::Rectangle<float> box, juce::Colour colour, float thickness);

/** Small glyphs the UI fonts do not carry, drawn as paths in `box`: a right arrow, a disclosure
    triangle (pointing down when open, right when closed) and a check mark. */
void drawRightArrow (juce::Graphics&, juce::Rectangle<float> box, juce::Colour colour);
void drawDisclosure (juce::Graphics&, juce::Rectangle<float> box, bool open, juce::Colour colour);
void drawCheckMark (juce::Graphics&, juce::Rectangle<float> box, juce::Colour colour);

/** A row of `labels.size()` equal segments of `width` each, 24 (scaled) high, in a dark well; the
    segment `selected` is lit, `ringed` (-1 none) gets an accent outline, `hovered` (-1 none) a
    lighter face. Writes each segment's rectangle into `bounds` (as many as there are labels). */
void drawSegmentRow (juce::Graphics&, const Units&, juce::Point<float> origin, float width, const juce::StringArray& labels,
                     int selected, int ringed, int hovered, juce::Rectangle<float>* bounds);

/** A knob over value v (0..1) with its arc drawn from centre c, in the square `box`. */
void drawKnob (juce::Graphics&, const Units&, juce::Rectangle<float> box, float value, float centre);

enum class ButtonKind
{
    primary,
    secondary,
    disabled
};

/** A push button face with its label. */
void drawButton (juce::Graphics&, const Units&, juce::Rectangle<float> box, const juce::String& label, ButtonKind kind,
                 bool hovered);

/** A percentage reading: value x 100 rounded (halves away from zero) and "%", with "+" in front
    of values above 0.0005 when `signed`. */
juce::String percentText (double value, bool withSign);

/** Halves away from zero. */
int roundHalfAway (double value) noexcept;

/** The dialogs' two keys, taken without Shift, Ctrl or Alt: Escape runs `cancel`, Return
    `confirm` (an empty one does nothing). True when the key was one of them. */
bool escapeOrReturn (const juce::KeyPress& key, const std::function<void()>& cancel, const std::function<void()>& confirm);
} // namespace glimmerkey::dialogs::tidykit
