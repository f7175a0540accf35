#pragma once

#include "pianoroll/paint/NoteFill.h"

namespace glimmerkey::pianoroll
{
struct RollPaintMemory;

/** A note without pitch points drawn as a bar on its row: shadows (or, selected, a halo that
    leaves out the sides another note of its pitch touches), the fill, the link tint and the
    shading style of the preferences. */
struct FlatNoteBody
{
    const NoteFill& fill;
    RollPaintMemory& memory;

    /** `body` is the bar; `joinedLeft` / `joinedRight` come from the notes of the same pitch. */
    void draw (juce::Graphics& g, juce::Rectangle<float> body, bool selected, bool joinedLeft, bool joinedRight,
               float rowHeight) const;

private:
    void drawShading (juce::Graphics& g, juce::Rectangle<float> body, float rowHeight) const;
    /** A band of `amount` along the top (upper) or bottom edge of the body with corner r. */
    bool bandPath (juce::Path& path, juce::Rectangle<float> body, float r, float amount, bool upper) const;
};
} // namespace glimmerkey::pianoroll
