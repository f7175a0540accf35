/*
 * Turns a crash inside a hosted plug-in into one line of text, then leaves two traces of it: the
 * line in the load breadcrumbs and a mark on the plug-in's file. The line shows the plug-in's
 * name, while the mark goes by its file.
 */
#include "hosting/AudioFaultReport.h"

#include "hosting/LoadBreadcrumbs.h"
#include "hosting/PluginTrust.h"
#include "platform/CodeAddress.h"

#include <cstdio>

namespace glimmerkey::hosting
{
juce::String AudioFaultReport::rateText (double sampleRate)
{
    char text[48];
    // Six significant digits at most: 44117.647 gives "44117.6". The longest result of this format
    // fits the buffer easily.
    std::snprintf (text, sizeof (text), "%g", sampleRate);
    return text;
}

juce::String AudioFaultReport::text (const juce::String& pluginName, const juce::String& call,
                                     std::uintptr_t faultAddress, double sampleRate, int blockSize, int outputs)
{
    return "[AUDIO-AV] '" + pluginName + "' faulted inside " + call + " at "
           + platform::CodeAddress::describe (faultAddress) + " (sr=" + rateText (sampleRate) + " block="
           + juce::String (blockSize) + " outs=" + juce::String (outputs) + ") - unloading, instance kept alive";
}

void AudioFaultReport::record (const juce::String& pluginName, const juce::String& pluginFile, const juce::String& call,
                               std::uintptr_t faultAddress, double sampleRate, int blockSize, int outputs)
{
    appendLoadBreadcrumb (text (pluginName, call, faultAddress, sampleRate, blockSize, outputs));
    PluginTrust::markFaulted (pluginFile);
}
} // namespace glimmerkey::hosting
