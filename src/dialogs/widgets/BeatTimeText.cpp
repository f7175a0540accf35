/*
 * Turns a length in beats into a short time text at a given tempo.
 */
#include "dialogs/widgets/BeatTimeText.h"

#include <cmath>

namespace glimmerkey::dialogs
{
juce::String beatTimeText (double beats, double bpm)
{
    // Negated so that a NaN tempo also ends here.
    if (! (bpm > 0.0))
        return "-";
    const double ms = 60.0 / bpm * beats * 1000.0;
    // From 999.5 on, rounding would give "1000ms", so seconds take over.
    if (ms < 999.5)
        return juce::String ((int) std::round (ms)) + "ms";
    const double seconds = ms / 1000.0;
    if (seconds >= 10.0)
        return juce::String (seconds, 1) + "s";
    auto text = juce::String (seconds, 2);
    if (text.length() >= 4 && text.endsWithChar ('0'))
        text = text.dropLastCharacters (1);
    return text + "s";
}
} // namespace glimmerkey::dialogs
