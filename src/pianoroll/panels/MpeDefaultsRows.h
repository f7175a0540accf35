#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
/** The MPE defaults modal's layout cursor: the content's left edge, width and the current top,
    which every row painter moves down past what it drew so that consecutive rows stack. */
struct DefaultsRowCursor
{
    float x = 0.0f, y = 0.0f, w = 0.0f;
};

/** What the row painters read besides the cursor: the UI scale, the fonts and the accent, and
    whether the sliders are dimmed (the modal's Auto mode). */
struct DefaultsRowStyle
{
    float scale = 1.0f;
    juce::Font labelFont, valueFont, captionFont;
    juce::Colour accent;
    bool inactive = false;

    /** The modal's own fonts at the current UI scale. */
    static DefaultsRowStyle forModal (float scale, juce::Colour accent, bool inactive);

    float labelHeight() const;
    float trackHeight() const noexcept { return 4.0f * scale; }
    float rowHeight() const { return 6.0f * scale + labelHeight() + 4.0f * scale; }
    float rowGap() const noexcept { return 18.0f * scale; }
    float captionHeight() const;
    float separatorHeight() const noexcept { return scale; }
};

/** A line's height: the font's, but never less than k times the UI scale. */
float defaultsRowHeight (const juce::Font& font, float k, float scale);

/** The percentage a slider shows: value x 100 to the nearest whole number (halves away from
    zero), unclamped ("120%" for 1.2). */
juce::String defaultsPercentText (double value);

/** A labelled slider row with its percentage, track, fill and thumb; `hit` gets the slider's
    press area. Values outside 0..1 are drawn at the track's ends. Returns the new top. */
float paintDefaultsSliderRow (juce::Graphics& g, DefaultsRowCursor& cursor, const DefaultsRowStyle& style, const juce::String& label,
                              double value, juce::Rectangle<float>& hit);
/** A thin strip across the content. Returns the new top. */
float paintDefaultsSeparator (juce::Graphics& g, DefaultsRowCursor& cursor, const DefaultsRowStyle& style);
/** A section caption in the accent. Returns the new top. */
float paintDefaultsCaption (juce::Graphics& g, DefaultsRowCursor& cursor, const DefaultsRowStyle& style, const juce::String& text);
} // namespace glimmerkey::pianoroll
