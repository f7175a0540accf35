#pragma once

#include <juce_core/juce_core.h>

#include <complex>
#include <cstdint>
#include <memory>
#include <vector>

namespace glimmerkey::instruments
{
/** One oscillator wave: 1 to 256 frames, each kept at 8 band-limited mip levels of 2048 samples
    (level L holds harmonics 1 to 256 >> L), and the frames' raw form (harmonics 1 to 1023) that a
    saved state stores for a user table. No frame holds a DC component.

    Immutable once built and handed to the synthesiser; built off the audio thread. Each level is
    stored with guard samples around its cycle (the last samples before it, the first after it), so
    a 4-point read never wraps and four taps are one unaligned vector load. */
class Wavetable
{
public:
    static constexpr int frameSize = 2048;
    static constexpr int numLevels = 8;
    static constexpr int maxFrames = 256;
    static constexpr int guard = 4;
    static constexpr int levelStride = frameSize + 2 * guard; ///< 2056 floats, a multiple of 8
    static constexpr int frameStride = numLevels * levelStride;
    using Spectrum = std::vector<std::complex<float>>;

    /** One silent frame, no raw frames, no name. */
    Wavetable();
    /** `frames` (clamped to 1..256) silent frames; builders fill the levels, then finishGuards(). */
    Wavetable (int frames, juce::String name);

    /** Builds levels and raw frames from per-frame spectra of 2048 bins (bin n = harmonic n),
        then scales everything by the largest level sample. At most 256 frames are used. */
    static std::shared_ptr<Wavetable> fromSpectra (const std::vector<Spectrum>& spectra, const juce::String& name);
    /** Splits samples into whole 2048-sample frames (at most 256; a partial one is dropped) and
        builds through their spectra. Fewer than 2048 samples give one silent frame. */
    static std::shared_ptr<Wavetable> fromSampleFrames (const float* samples, size_t count, const juce::String& name);

    /** The mip level for an increment in cycles per sample: the level whose harmonics all stay
        below half the sample rate (level 7 above a quarter of it). */
    static int mipLevelForIncrement (double increment) noexcept;
    /** The 4-point cubic read of a level at a phase in cycles. */
    static float readCubic (const float* level, double phase) noexcept;

    const juce::String& getName() const noexcept { return name; }
    /** Different for every table this program makes, a table made where one was freed included:
        what a kept copy of a table's levels is matched on, as an address can come back. */
    uint64_t serial() const noexcept { return serialNumber; }
    int numFrames() const noexcept { return frames; }
    /** Sample 0 of a level of a frame; indices -4..-1 and 2048..2051 hold the wrapped neighbours. */
    const float* level (int frame, int levelIndex) const noexcept
    {
        return data.get() + (size_t) frame * frameStride + (size_t) levelIndex * levelStride + guard;
    }
    float* level (int frame, int levelIndex) noexcept
    {
        return data.get() + (size_t) frame * frameStride + (size_t) levelIndex * levelStride + guard;
    }
    /** Frame 0 at a level (clamped 0..7), cubic: the synth panel's wave preview. */
    float readFrameCubic (double phase, int levelIndex) const noexcept;

    /** Raw frames, frames x 2048 (empty for the basic tables). */
    const std::vector<float>& rawFrames() const noexcept { return raw; }
    std::vector<float>& rawFrames() noexcept { return raw; }

    /** Divides every level of a single-frame table by the peak of its level 0 (when above 0). */
    void normalise() noexcept;
    /** Copies each level's wrapped neighbours into its guard samples; call after writing levels. */
    void finishGuards() noexcept;

private:
    /** Levels left uninitialised unless `zeroed`: for builders that write every sample. */
    Wavetable (int frames, juce::String name, bool zeroed);
    /** fromSpectra's work; with the frames' own `samples`, the raw frames come from them directly. */
    static std::shared_ptr<Wavetable> build (const std::vector<Spectrum>& spectra, const juce::String& name,
                                             const float* samples);

    struct AlignedFree
    {
        void operator() (float* p) const noexcept;
    };

    juce::String name;
    int frames = 1;
    uint64_t serialNumber;
    std::unique_ptr<float[], AlignedFree> data;
    std::vector<float> raw;
};
} // namespace glimmerkey::instruments
