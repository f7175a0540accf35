#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class BuiltInSampler;
class SoundFontPlayer;

namespace glimmerkey::processor::state
{
struct ProcessorStateStore;

/** A restored sampler file to load (or, with an empty file, the sampler to clear). */
struct SamplerLoad
{
    int generation = 0;
    juce::String file;
    int rootNote = 60, loopMode = 0, loopStart = 0, loopEnd = 0, playStart = 0, playEnd = 0, crossfade = -1;
};

/** A restored SoundFont to load (or, with an empty file, the player to clear) and its preset. */
struct SoundFontLoad
{
    int generation = 0;
    juce::String file;
    int preset = 0;
};

/** Instrument loads that a restore hands to the message thread. Each does nothing when a later
    restore raised the store's load generation, and a posted one also when the store (with its
    processor) is gone. Only absolute paths of existing files are loaded. The sampler's file is
    decoded on the sampler's own thread (saves name it meanwhile); the SoundFont loads at once. */
void runSamplerLoad (ProcessorStateStore& store, BuiltInSampler& sampler, const SamplerLoad& load);
void runSoundFontLoad (ProcessorStateStore& store, SoundFontPlayer& player, const SoundFontLoad& load);

/** Posts the load to the message thread with a weak reference to the store. */
void postSamplerLoad (ProcessorStateStore& store, BuiltInSampler& sampler, const SamplerLoad& load);
void postSoundFontLoad (ProcessorStateStore& store, SoundFontPlayer& player, const SoundFontLoad& load);
} // namespace glimmerkey::processor::state
