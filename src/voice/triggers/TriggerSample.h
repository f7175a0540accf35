#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <array>
#include <optional>

namespace glimmerkey::voice
{
/** A pad's one-shot sample, decoded and resampled to the processor's rate, with its 48-point peak
    envelope for the pad's picture. */
struct TriggerSample
{
    juce::AudioBuffer<float> audio;
    std::array<float, 48> thumb {};
};

/** Reads at most the first 4 s of an audio file (through the guarded audio reader) at `processorRate` (44100
    when not positive): one channel for a mono file, two otherwise. Nothing for a missing path, a
    folder, anything but a regular file (a pipe or a device would block the reader), a file over
    the size cap, or one no reader takes; `problem`, when given, then says why ("it is not a file
    but a pipe or a device"). */
std::optional<TriggerSample> loadTriggerSampleFile (const juce::String& path, double processorRate, juce::String* problem = nullptr);

/** Files larger than this are not opened as pad samples. */
constexpr juce::int64 maxTriggerSampleFileBytes = 256 * 1024 * 1024;
} // namespace glimmerkey::voice
