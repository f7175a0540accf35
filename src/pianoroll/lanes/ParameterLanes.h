#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::processor
{
class WindowFacingSettings;
}

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The controller number of the CC lane that drives macro parameter k. */
constexpr int parameterLaneController (int parameterIndex) noexcept { return -1000 - parameterIndex; }

/** The name of macro parameter `index` (0..127): empty outside that range, for a missing or an
    unmapped parameter; its own mapped name, else "Param " + (index + 1). */
juce::String parameterDisplayName (processor::WindowFacingSettings* processor, int index);

/** Shows the CC lane of macro parameter k in the expression panel, adding it when the sketch has
    none (named `name`, else the parameter's display name, else "Param k+1"), and opens the panel. */
int showParameterLane (const RollContext& context, int parameterIndex, const juce::String& name);
} // namespace glimmerkey::pianoroll
