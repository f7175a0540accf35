#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace glimmerkey::hosting
{
/** Settings one particular instrument needs right after it is installed to play MPE out of the
    box: its "MPE enable" switch is turned on. They apply to every instrument whose name holds
    that product's name anywhere, in any letter case (its builds and forks carry it inside longer
    names); all they touch is a switch named for MPE. No stored preset state is shipped. */
struct DefaultPresetQuirks
{
    static bool appliesTo (const juce::String& instrumentName);

    /** Turns on the first parameter whose name holds both "mpe" and "enable" when it is off (a
        plain value change, not announced to the host). Does nothing for other instruments. */
    static void apply (juce::AudioProcessor& instrument, const juce::String& instrumentName);
};
} // namespace glimmerkey::hosting
