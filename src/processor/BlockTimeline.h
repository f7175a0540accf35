#pragma once

#include "processor/LocalPlayback.h"
#include "processor/TransportState.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>

namespace glimmerkey::processor
{

/** What the host's play head said this block. */
struct HostTransport
{
    bool hasPosition = false;
    double ppq = 0.0;
    double tempo = 120.0;
    bool playing = false;
    /** numerator << 16 | denominator; 0 when the host reports none or an invalid one. */
    int32_t timeSignature = 0;
};

/** Reads the host's play head once per block and keeps the last good tempo. Missing or
    non-finite values count as not reported. Until the host has reported a tempo (the stand-alone
    wrapper never does), the block runs at the processor's own tempo. */
class HostTransportReader
{
public:
    HostTransport read (juce::AudioPlayHead* playHead, double ownTempo) noexcept;

    /** A tempo the block clock can run at: finite, within 1..999 BPM (120 otherwise). */
    static double usableTempo (double bpm) noexcept;

    // Published for the window and hosted plug-ins.
    std::atomic<double> hostTempo { 120.0 }, hostPpq { 0.0 }, lastHostPpq { 0.0 };
    std::atomic<bool> hostPlaying { false }, hostPositionReported { false };
    std::atomic<int32_t> hostTimeSignature { 0 };

private:
    double lastTempo = 120.0;
    bool tempoReported = false;
};

/** Turns the host transport or the local play head into each block's start beat, length in beats
    and playing flag, wraps them by the cycle, the playback range and the loop count, and detects
    stops, jumps and bar lines. */
class BlockTimeline
{
public:
    struct Settings
    {
        int numerator = 4;
        int denominator = 4;
        double loopStartBar = 1.0;
        double loopCount = 0.0;
        bool triggerPlayback = false;
        TransportRange range;
    };

    struct Block
    {
        double start = 0.0;
        double length = 0.0;
        bool playing = false;
    };

    BlockTimeline (LocalPlayback& local, PreviewState& preview);

    static double beatsPerBar (int numerator, int denominator) noexcept;

    /** The block's position, and the local play head's advance past it. `previewGeneration` is the
        preview generation seen when the block began. */
    Block advance (const HostTransport& host, const Settings& settings, int numSamples, double sampleRate,
                   int previewGeneration) noexcept;

    /** After the render: jump and bar-line detection (the bar line only matters while a state is selected). */
    void finishBlock (const Block& block, const Settings& settings, int lastStateIndex) noexcept;

    /** Whether the processor's play head reports playing: it keeps running about four seconds after a stop. */
    bool playHeadRunning (const Block& block, int numSamples, double sampleRate) noexcept;

    bool jumped() const noexcept { return jumpedFlag; }
    bool barLineAhead() const noexcept { return barLineFlag; }
    bool wasPlaying() const noexcept { return wasPlayingFlag; }
    double lastPlayedBlockStart() const noexcept { return lastPlayedStart; }

    /** Beats the trigger slots' times must move back after a local wrap. */
    std::atomic<double> pendingSlotShift { 0.0 };
    /** The beat playback started from (-1 for a cue start); published when a block starts playing. */
    std::atomic<double> playbackStartBeat { 0.0 };
    std::atomic<int> playbackStartCounter { 0 };
    // For the window.
    std::atomic<double> windowTempo { 120.0 }, windowPosition { 0.0 };
    std::atomic<bool> windowPlaying { false };

private:
    double wrapIntoLoops (double p, const Settings& settings) const noexcept;

    LocalPlayback& localPlayback;
    PreviewState& previewState;
    bool wasPlayingFlag = false;
    bool jumpedFlag = false;
    bool barLineFlag = false;
    double lastPlayedStart = -1.0;
    int hostPlayHeadTail = 0;
    bool tailArmed = false;
};

} // namespace glimmerkey::processor
