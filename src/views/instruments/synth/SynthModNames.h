#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::views
{
/** The synth panel's names and colours of modulation sources (0-3 macros, 4 velocity, 5 pressure,
    6 slide, 7 filter envelope, 8-11 LFOs, 12 amp envelope, 13 pan) and targets (0-23). */
juce::String modSourceName (int source);
juce::Colour modSourceColour (int source);
juce::String modTargetName (int target);

/** The target a knob of the synth panel carries (knob index in drawing order), -1 for none. */
int modTargetForKnob (int knob) noexcept;
} // namespace glimmerkey::views
