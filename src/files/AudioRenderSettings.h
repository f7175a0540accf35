#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <functional>

namespace glimmerkey::hosting
{
class OfflineEffects;
}

namespace glimmerkey::files
{
/** The values one offline render uses (audio export and scan-layer render), copied into the render
    thread when it starts. */
struct AudioRenderSettings
{
    double sampleRate = 48000.0;
    /** Frames per render block; always 512. */
    int blockSize = 512;
    /** Beats per minute; 120 when the processor reports none. */
    double tempo = 120.0;
    double rangeStartBeat = 0.0, rangeEndBeat = 16.0;
    /** Seconds rendered after the range end, for release tails. */
    double tailSeconds = 2.0;
    /** 16, 24 or 32 (32-bit WAV is float; FLAC holds at most 24). */
    int bitDepth = 24;
    bool flac = false;
    /** Scale the finished file to a peak of -1 dBFS. */
    bool normalize = false;

    /** Where the render reports to; any may be null. The progress (0..1) is written after every
        block; the event count and the peak once at the end. */
    std::atomic<float>* progress = nullptr;
    int* midiEventCount = nullptr;
    float* peak = nullptr;
    /** Why the render failed, or what it could not do (normalise), in words for the user. */
    juce::String* problem = nullptr;

    /** The playback engine's settings, as the processor has them. */
    int outputMode = 0;
    double mpeBendRange = 48.0, monoBendRange = 2.0;
    int managerBendRange = 2;
    bool pitchWheelEnabled = true;

    /** Adds the CC-lane output of one block: (start beat, length in beats, frames, playing, MIDI). */
    std::function<void (double, double, int, bool, juce::MidiBuffer&)> ccLanes;

    /** "Include effects and master level"; always on for a scan-layer render. */
    bool includeEffects = true;
    /** The processor's effect chain; null when the render has none. */
    hosting::OfflineEffects* effectChain = nullptr;
};
} // namespace glimmerkey::files
