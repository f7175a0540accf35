#pragma once

#include <juce_core/juce_core.h>

class GlimmerkeyAudioProcessor;

namespace glimmerkey::processor::state
{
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
    restore raised the load generation, and a posted one also when the processor is gone. Only
    absolute paths of existing files are loaded. */
void runSamplerLoad (GlimmerkeyAudioProcessor& processor, const SamplerLoad& load);
void runSoundFontLoad (GlimmerkeyAudioProcessor& processor, const SoundFontLoad& load);

/** Posts the load to the message thread with a weak reference to the processor. */
void postSamplerLoad (GlimmerkeyAudioProcessor& processor, const SamplerLoad& load);
void postSoundFontLoad (GlimmerkeyAudioProcessor& processor, const SoundFontLoad& load);
} // namespace glimmerkey::processor::state
