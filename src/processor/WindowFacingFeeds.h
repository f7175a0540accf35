#pragma once

#include "processor/LockNoteFrequencies.h"
#include "processor/engine/BlockProbe.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace glimmerkey::spectral
{
class ScanLayerControls;
}

namespace glimmerkey::processor
{
class OscilloscopeReader;

/** The window's view of what the block feeds and reports besides its MIDI: the meters and scopes,
    the recorder's audio source, the spectral scan layers and the block's own figures. The audio
    thread writes them; the window's timers read them without a lock. */
class WindowFacingFeeds
{
public:
    virtual ~WindowFacingFeeds() = default;

    /** The keys 0..127 held on the MIDI input: bit b of word w is key w * 64 + b. */
    struct HeldInputKeys
    {
        std::array<std::uint64_t, 2> words {};
        bool any() const noexcept { return (words[0] | words[1]) != 0; }
    };
    /** Word 0, then word 1, each loaded in sequential order. */
    virtual HeldInputKeys heldInputKeys() const noexcept = 0;
    /** The output's peak over the last block (the sound button's signal light). */
    virtual float outputPeak() const noexcept = 0;
    /** The magnitudes of the output's left and right channel over the last block, read in that
        order: the mixer's master meter follows them. */
    struct OutputLevels
    {
        float left = 0.0f, right = 0.0f;
    };
    virtual OutputLevels outputLevels() const noexcept = 0;
    /** The pitch each output channel (0..15) sounds now, bends included. The channel mask is
        acquired first; then only the pitches of the channels it names are read (relaxed), the
        others stay 0. */
    struct SoundingPitches
    {
        std::uint32_t channels = 0;
        std::array<float, 16> pitch {};
    };
    virtual SoundingPitches soundingPitches() const noexcept = 0;
    /** The two scope rings the feedback check correlates (the voice input's and the output's,
        OutputMonitors::scopeRingSize points each) and the points written so far, acquired, so
        the rings read after it hold them. The rings are the audio thread's own and stay where
        they are: read them, never keep them past the check. */
    struct FeedbackRings
    {
        const float* voice = nullptr;
        const float* output = nullptr;
        std::uint64_t written = 0;
    };
    virtual FeedbackRings feedbackRings() const noexcept = 0;
    /** The output rings the scopes read while the scope feed is on. */
    virtual const OscilloscopeReader& oscilloscope() const noexcept = 0;
    /** The newest frequencies the lock-note scope follows. */
    virtual LockNoteFrequencies lockNoteFrequencies() const noexcept = 0;
    /** The voice recorder's audio as the block last fed it: the source it took (a RecorderFeed
        source), how many blocks it has fed, and whether the host's input ever carried samples. */
    virtual int recorderFeedSource() const noexcept = 0;
    virtual int recorderFeedCount() const noexcept = 0;
    virtual bool recorderInputHadSamples() const noexcept = 0;
    /** How many spectrogram scan layers there are (at most 8). */
    virtual int scanLayerCount() const noexcept = 0;
    /** The file the active scan layer was made from (empty without an active layer). */
    virtual juce::String activeScanLayerPath() const = 0;
    /** The scan layers as the roll keeps them for its whole life: it lists, adds, orders and
        removes layers from its timers, panels and paint passes. */
    virtual glimmerkey::spectral::ScanLayerControls& scanLayers() noexcept = 0;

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

    /** Block times and clicks, measured while "probeEnabled" is set; the performance trace takes
        its seconds from them. Message thread; the audio thread writes them. */
    struct ProbeCounts
    {
        std::int64_t timedBlocks = 0;
        std::int64_t overTimeBlocks = 0;
        std::int64_t clicks = 0;
    };
    virtual ProbeCounts probeCounts() const noexcept = 0;
    /** The decaying peak of the block time. */
    virtual double probePeakMs() const noexcept = 0;
    /** 0..60: up by one per block over its budget, down 0.1 % per block within it. */
    virtual double probeOverrunMeter() const noexcept = 0;
    /** The size of the newest timed block (0 before the first). */
    virtual int probeLastBlockSize() const noexcept = 0;
    /** The largest block time, the smallest timed block and the output's peak since the last
        call; each starts again at 0. */
    virtual BlockProbe::Second takeProbeSecond() noexcept = 0;
    using ProbeClicks = std::array<BlockProbe::ClickRecord, BlockProbe::maxClickRecords>;
    /** Copies the click records heard since the last call into `out` and forgets them, so the next
        second records its own; returns how many were copied. */
    virtual int takeProbeClicks (ProbeClicks& out) noexcept = 0;
    /** A trace starts: forgets the second so far and its click records, and zeroes the overrun
        count and the decaying peak (again at the next timed block). */
    virtual void restartProbe() noexcept = 0;
};
} // namespace glimmerkey::processor
