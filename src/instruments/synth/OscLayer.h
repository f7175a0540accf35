#pragma once

#include "instruments/synth/SynthParams.h"
#include "instruments/synth/SynthRandom.h"
#include "instruments/synth/Wavetable.h"

#include <array>
#include <cstdint>

namespace glimmerkey::instruments
{
struct FixedRead;

/** A layer's settings as one span reads them (one load of each shared value). */
struct LayerSettings
{
    bool on = false;
    double level = 1.0, pan = 0.0, fine = 0.0;
    int octave = 0, semitone = 0;
    double falloff = 0.0, phase = 0.0, phaseRandom = 0.0;
    int unisonVoices = 1;
    double detune = 25.0, blend = 0.75, width = 1.0;
    int mode = 0, stack = 0;
    double position = 0.0, spread = 0.0;
    uint32_t generation = 0;

    static LayerSettings read (const SynthLayerParams& p) noexcept;
};

/** The modulation sums a span applies to a layer, already in the target's units. */
struct LayerModulation
{
    double detune = 0.0, blend = 0.0, width = 0.0, position = 0.0, level = 0.0, pan = 0.0, pitch = 0.0;
};

/** One wavetable oscillator layer of a voice: up to 16 detuned unison copies of the table, each
    with its own phase, stereo gains, pitch ratio and frame offset.

    Phases are 32-bit fixed point (2^32 per cycle): the wrap is free and exact, the top 11 bits
    index the 2048 samples and the next 21 give the interpolation position. Render thread only. */
class OscLayer
{
public:
    static constexpr int maxUnison = 16;

    /** The unison offset of voice i of n before shaping: evenly -1..1, positive ones x 0.97. */
    static double unisonOffset (int i, int n) noexcept;
    /** Semitones stack s adds to voice i (side voices only, except stack 4 lowers the centre). */
    static int stackInterval (int stack, int i, bool centre, int n) noexcept;

    /** Whether the 8-lane reads run where the processor has AVX2 (on by default). Tests turn
        them off to render through the 4-lane reads every other processor uses. Any thread. */
    static void allowWideReads (bool allowed) noexcept;

    /** A phase in cycles as the 32-bit fixed point the oscillators count in. */
    static uint32_t toFixedPhase (double cycles) noexcept;
    /** Adds (or with `store` writes) `count` samples of one level of a table at a fixed increment, each sample advancing
        the phase first, scaled by the two gains (the sub oscillator's read). */
    static void addLevel (const float* level, uint32_t& phase, uint32_t increment, int count, float gainLeft,
                          float gainRight, float* left, float* right, bool store = false) noexcept;

    /** A note starts: random-mode offsets are redrawn, a changed set is recomputed and, on a fresh
        start, the unison phases are placed and the high-pass cleared. */
    void noteOn (const LayerSettings& s, bool fresh, double voicePhase, double voicePhaseRandom, SynthRandom& random) noexcept;
    /** Recomputes the unison set when the settings changed or the modulation moved. */
    void refreshUnison (const LayerSettings& s, const LayerModulation& m) noexcept;
    /** Per-span work: pitch, increments, mip levels, position glide, level and pan. */
    void prepareSpan (const LayerSettings& s, const LayerModulation& m, const Wavetable& table, double pitch,
                      double tuning, double sampleRate, int spanLength) noexcept;
    /** Adds samples [offset, offset + count) of the span into out (with `store`, writes them over
        it); `work` holds 2 x count floats. */
    void render (const Wavetable& table, int offset, int count, float* outLeft, float* outRight, float* work,
                 bool store = false) noexcept;

    int activeCount() const noexcept { return active; }
    double voiceRatio (int i) const noexcept { return ratio[(size_t) i]; }
    float voiceGainLeft (int i) const noexcept { return gainLeft[(size_t) i]; }
    float voiceGainRight (int i) const noexcept { return gainRight[(size_t) i]; }
    bool isCentre (int i) const noexcept { return centre[(size_t) i]; }
    double voiceOffset (int i) const noexcept { return offset[(size_t) i]; }

private:
    void updateUnison (const LayerSettings& s) noexcept;
    double shapedOffset (double t, int i, int n, int mode) const noexcept;
    /** Fills `read` for voice k when it reads fixed frames this span; false when its frame glides. */
    bool fixedRead (const Wavetable& table, int k, FixedRead& read) noexcept;
    void frameAt (const Wavetable& table, int k, double position, int& frame, float& crossfade) const noexcept;
    /** Adds the gliding voices `voices`, all on the same line through the table. */
    void addGliding (const Wavetable& table, const int* voices, int numVoices, int spanOffset, int count, float* left,
                     float* right) noexcept;
    /** The unison sum's slow drift taken out of both channels: a one-pole high-pass with states
        `hl` and `hr` and coefficient `c`. */
    static void removeSlowDrift (float* left, float* right, int count, double& hl, double& hr, double c) noexcept;
    /** A level holding `read`'s two frames already crossfaded, when one is kept or when other
        reads of this span share the pair: then one read per sample does. Null otherwise. */
    const float* blendedLevel (const Wavetable& table, const FixedRead& read, const FixedRead* reads, int numReads) noexcept;
    /** A level holding frame b less frame a, sample by sample, for the gliding reads of one run;
        kept while the run's pair holds. Null when both slots already serve other pairs of this
        run (`inUse`, one bit a slot): the run then crossfades its taps from b itself. */
    const float* differenceLevel (const Wavetable& table, const float* a, const float* b, int& inUse) noexcept;

    // The unison set
    int active = 1;
    bool dirty = true;
    uint32_t seenGeneration = ~0u;
    std::array<double, maxUnison> ratio {}, offset {};
    std::array<float, maxUnison> gainLeft {}, gainRight {};
    std::array<bool, maxUnison> centre {};
    std::array<double, maxUnison> randomOffsets { 0.3, 0.6, 0.45, 0.8, 0.2, 0.7, 0.5, 0.35,
                                                  0.65, 0.25, 0.55, 0.75, 0.4, 0.15, 0.85, 0.5 };
    double lastDetuneSum = 0.0, lastBlendSum = 0.0, lastWidthSum = 0.0;

    // Running state
    std::array<uint32_t, maxUnison> phases {};
    double highPassLeft = 0.0, highPassRight = 0.0;
    double previousPosition = -1.0;

    // This span
    std::array<uint32_t, maxUnison> increments {};
    std::array<int, maxUnison> levels {};
    double highPassCoefficient = 0.0;
    double positionStart = 0.0, positionStep = 0.0;
    double spreadAmount = 0.0;
    float layerGainLeft = 1.0f, layerGainRight = 1.0f;

    /** Two frames of a level crossfaded once for every unison voice that reads them alike (the
        voices of an unspread table, span after span while the position holds still), or, while
        the position glides, their difference, for every voice gliding between them. A span's
        voices either all glide or all hold, so the two uses never want a slot at once. */
    struct BlendedLevel
    {
        uint64_t table = 0; ///< the table's serial (none is 0)
        const float* a = nullptr;
        const float* b = nullptr;
        float u = 0.0f;
        bool difference = false;
        std::array<float, Wavetable::levelStride> samples {};
    };
    std::array<BlendedLevel, 2> blended;
    int nextBlended = 0;
    int blendedInUse = 0; ///< the slots this span's reads were given, one bit each
};
} // namespace glimmerkey::instruments
