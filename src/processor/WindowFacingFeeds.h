#pragma once

#include "processor/LockNoteFrequencies.h"

#include <atomic>
#include <cstdint>

namespace glimmerkey::spectral
{
class ScanLayerSet;
}

namespace glimmerkey::processor
{
class BlockProbe;
class OscilloscopeFeed;
class OutputMonitors;

/** The window's view of what the block feeds and reports besides its MIDI: the meters and scopes,
    the recorder's audio source, the spectral scan layers and the block's own figures. The audio
    thread writes them; the window's timers read them without a lock. */
class WindowFacingFeeds
{
public:
    virtual ~WindowFacingFeeds() = default;

    virtual const OutputMonitors& monitors() const noexcept = 0;
    virtual const OscilloscopeFeed& oscilloscopeFeed() const noexcept = 0;
    /** The newest frequencies the lock-note scope follows. */
    virtual LockNoteFrequencies lockNoteFrequencies() const noexcept = 0;
    /** The voice recorder's audio as the block last fed it: the source it took (a RecorderFeed
        source), how many blocks it has fed, and whether the host's input ever carried samples. */
    virtual int recorderFeedSource() const noexcept = 0;
    virtual int recorderFeedCount() const noexcept = 0;
    virtual bool recorderInputHadSamples() const noexcept = 0;
    /** The spectrogram scan layers (at most 8). */
    virtual glimmerkey::spectral::ScanLayerSet& scanLayers() noexcept = 0;

    /** Figures the status bar and the performance report read; written by the audio thread. */
    struct Diagnostics
    {
        const std::atomic<uint64_t>& blockCallCount;
        const std::atomic<uint32_t>& lastAudioBlockMs;
        const std::atomic<uint32_t>& lastHostNoteMs;
        const std::atomic<bool>& bypassed;
        const std::atomic<float>& inputLatencyMs;
        const std::atomic<float>& enginePeakMs;
        const std::atomic<float>& fxPeakMs;
        const std::atomic<float>& synthPeakMs;
    };
    virtual Diagnostics diagnostics() const noexcept = 0;
    /** Zeroes the decaying peaks of Diagnostics (the audio thread confirms it at its next block). */
    virtual void resetAudioPeaks() noexcept = 0;
    /** Block times and clicks while "probeEnabled" is set; the trace takes its seconds from it. */
    virtual BlockProbe& timingProbe() noexcept = 0;
};
} // namespace glimmerkey::processor
