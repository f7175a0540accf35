#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace glimmerkey::hosting
{
/** Settings one particular instrument needs right after it is installed to play MPE out of the
    box: its "MPE enable" switch is turned on. They apply to that product only, matched by its
    whole name (any letter case): a loose match would change, or hand a foreign state to, any
    instrument whose name merely contains the same letters. No stored preset state is shipped. */
struct DefaultPresetQuirks
{
    static bool appliesTo (const juce::String& instrumentName);

    /** Turns on the first parameter whose name holds both "mpe" and "enable" when it is off (a
        plain value change, not announced to the host). Does nothing for other instruments. */
    static void apply (juce::AudioProcessor& instrument, const juce::String& instrumentName);
};
} // namespace glimmerkey::hosting
