#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** Why a sketch-state switch is refused right now (first reason wins), empty when it is allowed:
    an open free transform, the LFO generator, editing a linked instance, a recording. */
juce::String stateSwitchBlocker (const RollContext& context);
} // namespace glimmerkey::pianoroll
