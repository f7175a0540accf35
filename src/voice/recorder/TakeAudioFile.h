#pragma once

#include "voice/recorder/CaptureRing.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace glimmerkey::voice
{
/** Keeps the input audio of one voice take as a mono WAV file, so the take can be shown as a
    spectrogram after it ends.

    The audio thread only copies each block into a ring made once, up front; a thread of the take's
    own drains the ring into JUCE's WAV writer, so no block ever waits for the disk. A take stops
    taking audio at its cap (the longest section a spectrogram layer analyses), and what the ring
    could not hold while the disk lagged is counted, never waited for. JUCE's threaded writer
    would refuse a whole block when its queue is short of room; this ring takes what fits, so the
    count of lost samples is exact and the take's cap falls on a sample. */
class TakeAudioFile
{
public:
    /** Ten minutes at 48 kHz: a spectrogram layer analyses no more of a file. */
    static constexpr int64_t defaultCapSamples = 28'800'000;
    /** About five seconds at 48 kHz of room for a slow disk. */
    static constexpr int ringSamples = 1 << 18;

    struct Result
    {
        juce::File file;
        bool ok = false;            ///< the file is complete and closed
        int64_t samples = 0;        ///< samples in the file
        double sampleRate = 0.0;
        bool reachedCap = false;    ///< the take ran past the cap; the file ends there
        int64_t lostSamples = 0;    ///< samples the ring had no room for
        juce::String error;         ///< why the file could not be written (ok is false)
    };

    TakeAudioFile();
    ~TakeAudioFile();

    /** Message thread: opens `file` (replacing nothing: it must not exist yet) and takes audio at
        `sampleRate` from now on. False, with `error`, when a take is still being written or the
        file cannot be created. */
    bool start (const juce::File& file, double sampleRate, juce::String& error);
    /** Audio thread: copies the block while a take runs; allocates nothing and never waits. */
    void write (const float* samples, int count) noexcept;
    /** Message thread: takes no more audio; the take's thread writes what is left and closes the
        file, after which `takeResult` hands the result over once. */
    void finish();
    std::optional<Result> takeResult();

    /** Message thread: the cap of the next take, in samples (at least one). */
    void setCapSamples (int64_t samples) noexcept { cap = std::max<int64_t> (1, samples); }
    int64_t capSamples() const noexcept { return cap; }

    bool isTakingAudio() const noexcept { return accepting.load (std::memory_order_acquire); }
    /** True once the running take reached its cap (it takes no more audio). */
    bool reachedCap() const noexcept { return capReached.load(); }
    int64_t takenSamples() const noexcept { return taken.load(); }
    /** Waits until the file of the finished take is closed (tests, shutdown); false on timeout. */
    bool waitUntilClosed (int timeoutMs);

private:
    class Writer;

    CaptureRing ring { ringSamples };
    int64_t cap = defaultCapSamples;
    std::atomic<bool> accepting { false }, capReached { false };
    std::atomic<int> writersInside { 0 };
    std::atomic<int64_t> taken { 0 }, lost { 0 }, capOfTake { defaultCapSamples };
    std::unique_ptr<Writer> writer;
    std::mutex resultLock;
    std::optional<Result> result;

    JUCE_DECLARE_NON_COPYABLE (TakeAudioFile)
};
} // namespace glimmerkey::voice
