#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace glimmerkey::voice
{
/** A decoded audio file that the recorder can play through the analysis in place of live input.

    Decoding (on a background thread) fills the slot that is not playing and switches to it only when
    it succeeded, so the current file stays usable meanwhile. The previous file's slot is only
    reused by the next decode, long after the audio thread's last block could have read it. The
    audio thread reads the current slot and moves the playhead. */
class AudioFileSource
{
public:
    /** Longest stretch of a file that is decoded: 45 minutes. */
    static constexpr double maxSourceSeconds = 2700.0;
    static constexpr int64_t maxOutputSamples = 134217728;

    /** Decodes `file` to mono at `targetRate` (44100 when not positive). On failure `error` is set
        and the current file stays as it was. */
    bool decode (const juce::File& file, double targetRate, juce::String& error);

    bool hasFile() const noexcept { return length.load() > 0; }
    int64_t getLength() const noexcept { return length.load(); }
    int64_t getPlayhead() const noexcept { return playhead.load(); }
    bool isPlaying() const noexcept { return playing.load(); }
    void setPlaying (bool shouldPlay) noexcept { playing.store (shouldPlay && hasFile()); }
    /** Loops between two sample positions while playing. */
    void setLoop (bool on, int64_t start, int64_t end) noexcept;

    /** Audio thread: copies the next samples at the playhead into `out` (cleared beyond what the file
        holds) and advances; returns how many came from the file (0 when not playing). */
    int readBlock (float* out, int count) noexcept;

    /** Message thread: moves the playhead (clamped into the file). */
    void seek (int64_t sample) noexcept;

    /** The samples that end at the playhead, zeros outside the file. */
    void copyBeforePlayhead (float* out, int count) const noexcept;

    /** Waveform overview: the largest |sample| of `count` bins over a fraction of the file. */
    void peaks (double startFraction, double endFraction, int count, std::vector<float>& out) const;

    /** The decoded samples of the current file (offline analysis). */
    const float* samples() const noexcept;

    /** The rate the current file was decoded to (0 without a file): its samples' clock, whatever
        runs the recorder. */
    double decodedRate() const noexcept { return rate.load(); }
    /** The current file's full path (empty without a file); any thread. */
    juce::String path() const;

private:
    std::array<juce::AudioBuffer<float>, 2> slots;
    std::array<int64_t, 2> decoded {};
    std::atomic<int> current { 0 };
    std::atomic<int64_t> length { 0 };
    std::atomic<int64_t> playhead { 0 };
    std::atomic<bool> playing { false };
    std::atomic<bool> looping { false };
    std::atomic<int64_t> loopStart { 0 }, loopEnd { 0 };
    std::atomic<double> rate { 0.0 };
    juce::SpinLock pathLock;
    juce::String currentPath;
};
} // namespace glimmerkey::voice
