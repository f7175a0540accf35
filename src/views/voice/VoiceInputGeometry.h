#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace glimmerkey::views
{
/** Where the INPUT tab's controls stand: the dynamics pad as a square with its preset combo below
    it at the left, and at the right a column of the three knob sections ("Input", "Note Gate",
    "Loudness Range") with the gate-link toggle between NOTE ON and NOTE OFF and the anchor toggle
    under QUIET. Lengths are design pixels times the scale. */
struct VoiceInputGeometry
{
    juce::Rectangle<int> pad, preset;
    std::array<juce::Rectangle<int>, 3> inputKnobs {}; ///< GAIN, LOW CUT, HIGH CUT
    std::array<juce::Rectangle<int>, 3> gateKnobs {};  ///< NOTE ON, NOTE OFF, AVERAGING
    std::array<juce::Rectangle<int>, 2> rangeKnobs {}; ///< QUIET, FULL
    juce::Rectangle<int> gateLink, anchorLink;
    std::array<juce::Rectangle<int>, 3> captions {};   ///< the three sections' captions
    /** The pixels the tab takes from the top of its area. */
    int usedHeight = 0;

    /** The block's design height: the taller of the knob column and the pad with its combo. */
    static constexpr int blockHeight = 280;
    static constexpr int columnWidth = 3 * 60 + 2 * 4;

    static VoiceInputGeometry compute (juce::Rectangle<int> area, float scale);
};
} // namespace glimmerkey::views
