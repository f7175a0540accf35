#pragma once

#include "processor/LockNoteFrequencies.h"
#include "voice/common/PublishedRecord.h"

#include <juce_audio_basics/juce_audio_basics.h>

class BuiltInSynth;

#include <array>
#include <atomic>
#include <cstdint>
#include <limits>

namespace glimmerkey::processor
{

/** The reading side of the output rings, which the scopes read on every tick of their timers: it
    is all the window gets, so nothing there can write into them. Message thread, never waiting. */
class OscilloscopeReader
{
public:
    static constexpr int ringSize = 16384;

    /** What the window copies of the rings: the newest samples and where they end. */
    struct Copy
    {
        bool complete = false; ///< false when the audio thread overwrote part of it while it was copied
        int count = 0;
        uint32_t endPosition = 0; ///< ring position after the last sample copied
        double blockStartBeat = 0.0;
        bool playing = false;
        uint32_t beatMarkerPosition = 0, beatMarkerCounter = 0;
    };

    virtual ~OscilloscopeReader() = default;

    /** Copies the newest `count` samples of both rings (at most ringSize / 2) into `a` and `b`,
        checked against the write counter so a copy the audio thread overtook reports itself
        incomplete instead of mixing two passes of the ring. */
    virtual Copy copyLatest (float* a, float* b, int count) const noexcept = 0;
    /** The sample at ring position `index` (0..ringSize - 1) of ring A (channel 0) or B. */
    virtual float sampleA (int index) const noexcept = 0;
    virtual float sampleB (int index) const noexcept = 0;
    /** Samples ever written; acquired, so the rings read after it hold them. */
    virtual uint64_t writtenCount() const noexcept = 0;
    /** Ring position of the last block's first sample; acquired, like writtenCount. */
    virtual uint32_t blockStartIndex() const noexcept = 0;
    virtual double lastBlockBeat() const noexcept = 0;
    virtual bool transportPlaying() const noexcept = 0;
    /** How many beat lines were marked (acquired), and the ring position of the last one. */
    virtual uint32_t beatMarkerCount() const noexcept = 0;
    virtual uint32_t lastBeatMarkerIndex() const noexcept = 0;
};

/** The oscilloscope window's view of the output: the last 16384 samples of each channel in two
    rings, with where this block began, and a marker at each beat line the playback crosses.
    Written by the audio thread while the window is open; the window reads without a lock, and
    acquires blockStartPosition before it reads the rings. */
class OscilloscopeFeed final : public OscilloscopeReader
{
public:
    /** Audio thread: appends the block's output (ring A channel 0, ring B channel 1, or channel 0
        again for a mono output) and publishes the block's position and the beat marker. */
    void feed (const juce::AudioBuffer<float>& audio, int numSamples, double startBeat, bool playing, double tempo,
               double sampleRate) noexcept;

    Copy copyLatest (float* a, float* b, int count) const noexcept override;
    float sampleA (int index) const noexcept override { return ringA[(size_t) index].load (std::memory_order_relaxed); }
    float sampleB (int index) const noexcept override { return ringB[(size_t) index].load (std::memory_order_relaxed); }
    uint64_t writtenCount() const noexcept override { return samplesWritten.load (std::memory_order_acquire); }
    uint32_t blockStartIndex() const noexcept override { return blockStartPosition.load (std::memory_order_acquire); }
    double lastBlockBeat() const noexcept override { return blockStartBeat.load (std::memory_order_relaxed); }
    bool transportPlaying() const noexcept override { return playing.load (std::memory_order_relaxed); }
    uint32_t beatMarkerCount() const noexcept override { return beatMarkerCounter.load (std::memory_order_acquire); }
    uint32_t lastBeatMarkerIndex() const noexcept override { return beatMarkerPosition.load (std::memory_order_relaxed); }

    /** Atomic (relaxed) because the window may read a sample while the audio thread writes it: the
        counters below then mark that copy incomplete, but the read itself must not be a data race. */
    std::array<std::atomic<float>, ringSize> ringA {}, ringB {};
    /** Ring position of the block's first sample. */
    std::atomic<uint32_t> blockStartPosition { 0 };
    /** Ring position after the block's last sample. */
    std::atomic<uint32_t> writePosition { 0 };
    std::atomic<double> blockStartBeat { 0.0 };
    std::atomic<bool> playing { false };
    /** Ring position of the last beat line, and how many lines were marked. */
    std::atomic<uint32_t> beatMarkerPosition { 0 };
    std::atomic<uint32_t> beatMarkerCounter { 0 };
    /** Samples ever written, counted before a block is written into the rings (claimed) and after
        (written): a copy compares them to know whether the writer overtook it. */
    std::atomic<uint64_t> samplesClaimed { 0 }, samplesWritten { 0 };

private:
    uint32_t position = 0;
    double lastMarkedBeat = std::numeric_limits<double>::quiet_NaN();
};

/** The frequencies the oscilloscope locks to: of the last note started, and the lowest and
    highest sounding, followed from the block's output MIDI on channels 1 to 15. Audio thread. */
class LockNotePitch
{
public:
    /** Pitch ranges that turn a pitch wheel into semitones. */
    struct BendRanges
    {
        double mpe = 48.0;
        double mono = 12.0;
        bool monoMode = false; ///< channel 1 follows the pitch-wheel output's range
    };

    /** Follows the block's output; `offsetSemitones` is what the instrument adds to every note. */
    void follow (const juce::MidiBuffer& output, double offsetSemitones, const BendRanges& ranges) noexcept;
    /** Forgets every sounding note (the transport stopped). */
    void clear() noexcept;

    static double frequencyOf (double pitch) noexcept;
    /** What the built-in synthesiser adds to a note's pitch: its reference tuning, transposition
        and the lowest of its enabled oscillators (layers and sub). */
    static double builtInSynthOffset (const BuiltInSynth& synth) noexcept;

    using Frequencies = LockNoteFrequencies;
    /** Any thread: the newest complete set. */
    Frequencies read() const noexcept { return published.read(); }

private:
    struct Channel
    {
        bool sounding = false;
        int note = 0;
        double bend = 0.0;
    };

    void publishLast (double offsetSemitones) noexcept;

    std::array<Channel, 15> channels {};
    int lastChannel = -1;
    Frequencies current;
    voice::PublishedRecord<Frequencies> published;
};

} // namespace glimmerkey::processor
