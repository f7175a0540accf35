#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace glimmerkey::hosting
{
/** Gives a new effect or generator stereo main buses where it takes them, switches its other
    buses off and sets its rate and block size. A plug-in without an input bus (an instrument or a
    generator loaded into a slot) or one that refuses stereo keeps the main buses it has: the
    framework's own setPlayConfigDetails would assert on it and then do the same. */
void setStereoPlayConfig (juce::AudioProcessor& plugin, double sampleRate, int blockSize);

/** Prepares a hosted plug-in at a rate and block size the way a host's player does: released
    first, because a VST3 instance that is still active ignores a prepare that comes with the new
    rate already set. Message thread; callers run it inside a fault guard. */
void preparePlugin (juce::AudioProcessor& plugin, double sampleRate, int blockSize);

/** Prepares a plug-in that was just created for an effect or generator slot, inside a fault
    guard. When it crashes the instance is parked for good, its file counts as crashed (a restore
    asks before loading it again) and false comes back. */
bool prepareNewInstance (std::unique_ptr<juce::AudioPluginInstance>& instance, double sampleRate, int blockSize,
                         const juce::String& file);

/** What a load reports when the plug-in crashed while it was being set up. */
juce::String initialisationCrashMessage();
} // namespace glimmerkey::hosting
