#pragma once

#include "instruments/synth/AmpEnvelope.h"
#include "instruments/synth/BasicWavetables.h"
#include "instruments/synth/FilterEnvelope.h"
#include "instruments/synth/ModRoute.h"
#include "instruments/synth/NoiseSource.h"
#include "instruments/synth/OscLayer.h"
#include "instruments/synth/SynthModulation.h"
#include "instruments/synth/SynthParams.h"
#include "instruments/synth/SynthRandom.h"
#include "instruments/synth/VoiceFilter.h"
#include "instruments/synth/VoiceLfo.h"

#include <array>
#include <cstdint>

namespace glimmerkey::instruments
{
/** What one render hands every voice: the shared settings, the tables and modulation claimed for
    the block, the free-running LFO phases of the span, and scratch room. */
struct SynthRenderContext
{
    static constexpr int chunk = 128;
    static constexpr int scratchFloats = 7 * chunk;

    const Wavetable* layerTables[2] = { nullptr, nullptr };
    const BasicWavetables* basic = nullptr;
    const SynthModulation* modulation = nullptr;
    std::array<double, 4> sharedLfoPhase {};
    float* scratch = nullptr; ///< scratchFloats floats
};

/** One voice of the built-in synthesiser: two wavetable layers, a sub oscillator and noise, the
    voice filter, amp and filter envelopes, four LFOs and the modulation routes.

    The settings are the engine's shared SynthParams, read once per span. Note events and renders
    run on the render thread; the voice allocates nothing. */
class SynthVoice
{
public:
    explicit SynthVoice (const SynthParams& settings) : params (settings) {}

    /** Silent at a new rate: envelopes idle, filter sized, the noise generator seeded. */
    void prepare (double sampleRate, uint32_t seed);

    void noteOn (int noteNumber, int midiVelocity) noexcept;
    void noteOff() noexcept;
    void allSoundOff() noexcept;

    // Per-note expression; each marks that the value arrived before the next note-on.
    void setBend (double semitones) noexcept { bend = semitones; flags[0] = true; }
    void setPressure (double value) noexcept { pressure = value; flags[1] = true; }
    void setSlide (double value) noexcept { slide = value; flags[2] = true; }
    void setPanExpression (double value) noexcept { panExpression = value; flags[3] = true; }
    /** Forgets which expression values arrived (all-notes-off on the shared channel). */
    void clearExpressionFlags() noexcept { flags = {}; }

    /** Adds the voice into n samples; nothing unless it sounds. */
    void render (float* left, float* right, int n, const SynthRenderContext& context) noexcept;

    bool isSounding() const noexcept { return sounding; }
    /** The note's velocity, 0..1. */
    float getVelocity() const noexcept { return velocity; }
    int getNote() const noexcept { return note; }
    double getBend() const noexcept { return bend; }
    double getPressure() const noexcept { return pressure; }
    double getSlide() const noexcept { return slide; }
    double getPanExpression() const noexcept { return panExpression; }
    const AmpEnvelope& ampEnvelope() const noexcept { return amp; }
    const FilterEnvelope& filterEnvelope() const noexcept { return filterEnv; }
    const OscLayer& layer (int index) const noexcept { return layers[(size_t) (index > 0 ? 1 : 0)]; }
    double smoothedCutoffHz() const noexcept { return smoothedCutoff; }
    /** LFO 0..3's output (0..1) in the last span. */
    double lfoOutput (int index) const noexcept { return lfos[(size_t) (index & 3)].output(); }
    /** Pitch in semitones (69 = A4) of the last span, glide and bend included. */
    double currentPitch() const noexcept { return lastPitch; }

    /** An expression value 0..1: through the curve table when one is set, else x^exponent. */
    static double expressionValue (const SynthModulation& m, int curve, double x, double exponent) noexcept;
    /** 1 - (1 - shaped velocity) x velocityAmount. */
    double velocityValue (const SynthModulation& m) const noexcept;
    /** What a route from `source` reads in this voice now (0..1): the value the window shows as a
        note's dot on a ring or a pad. Sources outside 0..13 read 0. */
    double modSourceValue (const SynthModulation& m, int32_t source) const noexcept
    {
        return source >= 0 && source <= ModSource::panExpression ? routeSource (m, source) : 0.0;
    }

private:
    using Sums = std::array<double, ModTarget::count>;

    void evaluateRoutes (const SynthModulation& m, Sums& sums, bool& panRouted) const noexcept;
    double routeSource (const SynthModulation& m, int32_t source) const noexcept;
    void updateCutoff (const SynthModulation& m, double pitch, double cutoffSum, int n) noexcept;

    const SynthParams& params;
    double sampleRate = 44100.0;
    int note = 60;
    float velocity = 0.0f;
    bool sounding = false;
    bool firstSpan = false;
    std::array<bool, 4> flags {}; ///< bend, pressure, slide, pan arrived since the last note event
    double bend = 0.0, pressure = 0.0, slide = 0.0, panExpression = 0.5;
    double glidedPitch = 60.0, lastPitch = 60.0;
    double smoothedCutoff = 20000.0;

    std::array<OscLayer, 2> layers;
    uint32_t subPhase = 0; ///< fixed point, as the layers count
    NoiseSource noise;
    SynthRandom random;
    AmpEnvelope amp;
    FilterEnvelope filterEnv;
    VoiceFilter filter;
    std::array<VoiceLfo, 4> lfos;
};
} // namespace glimmerkey::instruments
