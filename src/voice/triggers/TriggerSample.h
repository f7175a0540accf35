#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <array>
#include <functional>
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

/** Why a path cannot be a pad's sample before anything is read from it ("the file was not found",
    "it is not a file but a pipe or a device", "the file is larger than 256 MB"); empty when it may
    be opened. Cheap (the file's kind and size), so it can answer a choice at once. */
juce::String triggerSampleFileProblem (const juce::String& path);

/** How a pad's sample load that ran in the background ended: the decoded sample's picture, or
    why the file could not be read, or given up for a later choice for the same pad. */
struct TriggerSampleLoad
{
    enum class Outcome
    {
        loaded,
        failed,
        superseded
    };
    Outcome outcome = Outcome::failed;
    std::array<float, 48> thumb {};
    juce::String problem;
};
using TriggerSampleLoaded = std::function<void (const TriggerSampleLoad&)>;

/** Files larger than this are not opened as pad samples. */
constexpr juce::int64 maxTriggerSampleFileBytes = 256 * 1024 * 1024;
} // namespace glimmerkey::voice
