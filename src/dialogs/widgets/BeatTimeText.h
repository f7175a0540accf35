#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::dialogs
{
/** A length in beats as a time at a tempo, as the generator dialogs show it: "63ms" below a
    second, "1.5s" or "2.0s" below ten seconds, "12.5s" above; "-" without a tempo. */
juce::String beatTimeText (double beats, double tempoBpm);
} // namespace glimmerkey::dialogs
