#pragma once

#include "pianoroll/design/DesignPanel.h"
#include "pianoroll/design/DesignWidgets.h"

namespace glimmerkey::pianoroll::designpanel
{
/** One pass down a tab's content column: it paints when it has a Graphics and lays out the same
    either way, advancing `y`. */
struct Walk
{
    const Inputs& in;
    juce::Graphics* g;
    Layout& out;
    float s, x, width, y;
    juce::Rectangle<float> clip; ///< the visible content, for sections drawn by others

    DesignRow row() const { return { g, s, in.accent, x, y, width }; }
    void text (const juce::String& t, const juce::Font& font, juce::Colour colour, juce::Rectangle<float> box,
               juce::Justification j = juce::Justification::centredLeft) const;
    /** A tab's heading in the accent colour, then the space below it. */
    void heading (const juce::String& t);
    /** Two faint accent lines across the column, then the space below them. */
    void separator();
};

float walkThemesTab (Walk& walk);
float walkLayoutTab (Walk& walk);
float walkOptionsTab (Walk& walk);
} // namespace glimmerkey::pianoroll::designpanel
