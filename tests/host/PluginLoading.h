// How the test host makes the plug-in of a bundle.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace glimmerkey::testhost
{
/** The plug-in in a VST3 bundle, made as a DAW makes it: JUCE's format manager with its default
    formats finds the bundle's first plug-in and makes an instance at that rate and block size,
    every bus on. Null, with the reason in `error`, when there is none or it will not load. */
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (juce::AudioPluginFormatManager& formats, const juce::File& bundle,
                                                       double sampleRate, int blockSize, juce::String& error);
} // namespace glimmerkey::testhost
