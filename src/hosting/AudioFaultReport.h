#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace glimmerkey::hosting
{
/** The breadcrumb line written when a hosted plug-in crashed inside one of its calls and the
    process survived: "[AUDIO-AV] '<name>' faulted inside <call> at <module>+0x<offset>
    (sr=<rate> block=<size> outs=<outputs>) - unloading, instance kept alive". */
struct AudioFaultReport
{
    static juce::String text (const juce::String& pluginName, const juce::String& call, std::uintptr_t faultAddress,
                              double sampleRate, int blockSize, int outputs);

    /** Writes the line into the load breadcrumbs and marks the plug-in's file as crashed, so a
        restore asks the user before it loads that plug-in again. */
    static void record (const juce::String& pluginName, const juce::String& pluginFile, const juce::String& call,
                        std::uintptr_t faultAddress, double sampleRate, int blockSize, int outputs);

    /** The rate with at most six significant digits and no trailing zeros (44100.0 gives "44100"). */
    static juce::String rateText (double sampleRate);
};
} // namespace glimmerkey::hosting
