#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace glimmerkey::views
{
/** The fixed design space a built-in instrument panel is drawn in, fitted into the component:
    scaled to the smaller of the two ratios, centred horizontally, at the top. */
struct InstrumentCanvas
{
    float scale = 1.0f, offsetX = 0.0f, offsetY = 0.0f;

    /** The mapping of a design space of `designWidth` x `designHeight` into a component. */
    static InstrumentCanvas fit (float width, float height, float designWidth, float designHeight) noexcept;
    /** A component position in design units (the scale taken as at least 0.001). */
    juce::Point<float> toDesign (juce::Point<float> position) const noexcept;
    juce::AffineTransform transform() const noexcept;
};

/** The font at its given height however the UI is scaled: the UI fonts grow with the UI scale, and
    a panel that scales its own design space must not scale its text twice. */
juce::Font scaleFontForUi (const juce::Font& font);

/** The smallest a panel's small text (a knob's caption, a footer) stands on screen: its capital
    letters this many pixels tall. */
inline constexpr float readableCapitalPixels = 7.0f;

/** `scaleFontForUi` of the font, made large enough that its capital letters stand at least
    `minimumCapitalPixels` tall on screen however far the panel's design space is scaled down into
    a small window (at 1000 x 650 a caption's capitals were 5 px, its font 10 px): the scale is the
    one the graphics context draws with now, the capitals measured from the face's own glyphs. */
juce::Font readableOnCanvas (const juce::Graphics& g, const juce::Font& font, float minimumCapitalPixels = readableCapitalPixels);

/** How tall the capital letters of `font` are, as a share of its height (from its "H"). */
float capitalHeightRatio (const juce::Font& font);

/** The SYNTH / SAMPLER / SF LOADER segmented control at (left, top), `selected` lit; fills `tabs`
    with the three 90 x 24 tab rectangles. */
void drawInstrumentTabs (juce::Graphics& g, float left, float top, int selected, const juce::Font& font,
                         std::array<juce::Rectangle<float>, 3>& tabs);

/** How a rotary knob writes its caption under it: the box relative to the knob's centre, the
    resting caption's colour. */
struct KnobCaption
{
    juce::Rectangle<float> box;
    juce::Colour colour;
};

/** A rotary knob centred at (cx, top + 22): body, track, the value arc from 7:30 clockwise over
    three quarters of a turn (none for a value below 0), the pointer, and under it the value text
    while active or the caption at rest. */
void drawInstrumentKnob (juce::Graphics& g, float cx, float top, const juce::String& caption, const juce::String& valueText, float value,
                         juce::Colour colour, bool active, const KnobCaption& style);

/** A vertical gradient between two dark colours drawn as solid bands: the colours lie a few steps
    apart, so bands that change by at most one step each look the same as a gradient fill, at a
    fraction of its cost over a whole panel. */
void fillVerticalBands (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, juce::Colour bottom);
/** The same inside a rounded rectangle. */
void fillRoundedVerticalBands (juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour top, juce::Colour bottom);

/** The 22 x 22 settings button with its gear icon, brighter when hovered. */
void drawGearButton (juce::Graphics& g, juce::Rectangle<float> box, bool hovered);
} // namespace glimmerkey::views
