#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
/** The running column a Design panel row is drawn into. The painters draw only when `g` is set,
    so one walk without a Graphics lays the panel out exactly as the paint does. */
struct DesignRow
{
    juce::Graphics* g = nullptr;
    float s = 1.0f; ///< UI scale
    juce::Colour accent;
    float x = 0.0f, y = 0.0f, width = 0.0f;
};

/** The accent with each colour channel multiplied by k, its alpha kept. */
juce::Colour scaledChannels (juce::Colour colour, float k);

/** A plain button. */
void drawDesignButton (juce::Graphics& g, juce::Rectangle<float> box, const juce::String& text, float scale);

/** A switch row: label, hint and an on/off track at the right; returns the new y. */
float drawDesignToggleRow (const DesignRow& row, const juce::String& label, const juce::String& hint, bool value,
                           juce::Rectangle<float>& hit);

/** A label and n segments, one selected; returns the new y. */
float drawDesignSegmentRow (const DesignRow& row, const juce::String& label, const char* const* options, int count, int selected,
                            juce::Rectangle<float>* hits);

/** A labelled slider with its value text; the caller advances y. */
void drawDesignSliderRow (const DesignRow& row, float x, float y, float width, const juce::String& label, float position,
                          const juce::String& valueText, juce::Rectangle<float>& hit);

/** Fills a rectangle whose outer corners (left, right) are rounded with the group's radius. */
juce::Path groupSegmentPath (juce::Rectangle<float> box, float radius, bool first, bool last);
} // namespace glimmerkey::pianoroll
