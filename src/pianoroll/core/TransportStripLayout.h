#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
struct RollScaleState;

/** The row of transport buttons in the header: button size, gap, top-left corner and count. */
struct TransportStripLayout
{
    float buttonWidth = 0.0f, buttonHeight = 0.0f, gap = 0.0f, left = 0.0f, top = 0.0f;
    int count = 0;

    bool contains (float x, float y) const noexcept
    {
        return count > 0 && x >= left && x <= left + count * (buttonWidth + gap) - gap && y >= top
               && y <= top + buttonHeight;
    }

    /** Button i, 0 .. count - 1 (both edges inside, as the press test takes them); -1 for a point
        on no button, the gaps included. */
    int buttonAt (float x, float y) const noexcept;
};

/** What the tool strip's place depends on: the roll's width, the header bar's height, where the
    header's left cluster (state buttons and key label) ends, whether a host runs the plug-in (its
    "Space:" group then needs room) and the UI scale. */
struct TransportStripInputs
{
    float width = 0.0f, headerBarHeight = 40.0f, leftClusterEnd = 0.0f;
    bool hosted = false;
    float scale = 1.0f;
    /** The width of "Playback:" in the semibold UI font at 15, + 8 (playbackLabelWidth). */
    float labelWidth = 0.0f;
};

/** The seven tool buttons at the right end of the header bar: as wide as fits between the centred
    playback group and the right edge, from 26 s to 36 s, 24 s high and vertically centred. */
TransportStripLayout computeTransportStripLayout (const TransportStripInputs& in) noexcept;

/** The width of the "Playback:" label that leads the centred playback group, + 8. */
float playbackLabelWidth();

/** The key label beside the scale button: the root as the key spells it ("C", "F#", "Bb"), a
    space and the scale's name ("F# Dorian"). */
juce::String headerKeyLabelText (const RollScaleState& scale);
/** Where the key label sits in a header bar `barHeight` high at UI scale `s` (empty while the
    scale highlight is off). */
juce::Rectangle<float> headerKeyLabelBox (const RollScaleState& scale, float s, float barHeight);
/** Where the header bar's left cluster ends: the key label's right edge while it shows, else the
    scale button's. The tool strip keeps clear of it. */
float headerLeftClusterEnd (const RollScaleState& scale, float s);
} // namespace glimmerkey::pianoroll
