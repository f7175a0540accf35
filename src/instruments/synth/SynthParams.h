#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace glimmerkey::instruments
{
/** One oscillator layer's settings (layer A or B of every voice). */
struct SynthLayerParams
{
    std::atomic<int> waveType { 0 };        ///< 0 Sine, 1 Saw, 2 Triangle, 3 Square, 4 Pulse
    std::atomic<int> wavetableSource { 0 }; ///< 0 basic wave, 1 factory table, 2 user table
    std::atomic<int> factoryKind { 0 };
    std::atomic<bool> on { false };
    std::atomic<double> level { 1.0 }, pan { 0.0 }, fine { 0.0 };
    std::atomic<int> octave { 0 }, semitone { 0 };
    std::atomic<double> falloff { 0.0 }, phase { 0.0 }, phaseRandom { 0.0 };
    std::atomic<int> unisonVoices { 1 };
    std::atomic<double> unisonDetune { 25.0 }, unisonBlend { 0.75 }, unisonWidth { 1.0 };
    std::atomic<int> unisonMode { 0 }, unisonStack { 0 };
    std::atomic<double> position { 0.0 }, spread { 0.0 };
    /** Raised by every change that reshapes the unison set; a voice that has seen an older value
        recomputes its set before its next span. */
    std::atomic<uint32_t> unisonGeneration { 0 };
};

/** One LFO's settings as the window edits them. */
struct SynthLfoParams
{
    std::atomic<int> shape { 7 };    ///< 0..7, 7 = the drawn curve
    std::atomic<int> division { 4 }; ///< tempo division index 0..10
    std::atomic<int> mode { 0 };     ///< 1 one-shot, 0 looping
    std::atomic<bool> sync { true }, retrigger { true };
    std::atomic<double> rate { 2.0 }, phase { 0.0 }, smoothing { 0.0 };
};

/** What the voices run of one LFO, pushed from its settings and the tempo by updateLfos. */
struct LfoRunSettings
{
    std::atomic<int> shape { 7 }, mode { 0 };
    std::atomic<bool> retriggers { true };
    std::atomic<double> rateHz { 2.0 }, startPhase { 0.0 }, smoothing { 0.0 };
};

/** Every scalar setting of the built-in synthesiser. The message thread (and the macros, from any
    thread) writes each value whole; voices read them on the render thread at their next use, so a
    change may land in the middle of a block. Defaults are the engine's. */
struct SynthParams
{
    std::atomic<float> levelDb { -8.0f };
    std::atomic<int> octave { 0 }, semitone { 0 };
    std::atomic<double> tuning { 440.0 }, phase { 0.0 }, phaseRandom { 1.0 }, glide { 0.0 }, pan { 0.0 };
    std::atomic<double> attack { 0.005 }, hold { 0.0 }, decay { 0.1 }, sustain { 0.7 }, release { 0.05 },
        releaseCurve { 5.0 };
    std::atomic<bool> filterOn { false };
    std::atomic<int> filterType { 1 };
    std::atomic<double> cutoff { 20000.0 }, resonance { 0.0 }, drive { 0.0 }, filterMix { 1.0 }, keyTracking { 0.0 };
    std::atomic<double> pressureToCutoff { 0.0 }, slideToCutoff { 0.0 }, velocityToCutoff { 0.0 },
        velocityAmount { 1.0 }, velocityCurve { 1.0 }, pressureCurve { 1.0 }, slideCurve { 1.0 };
    std::atomic<double> filterEnvAmount { 0.0 }, filterEnvAttack { 0.005 }, filterEnvDecay { 0.2 },
        filterEnvSustain { 0.0 }, filterEnvRelease { 0.1 };
    std::atomic<int> filterRouting { 15 }; ///< bit 1 layer A, 2 layer B, 4 sub, 8 noise pass the filter
    std::atomic<bool> subOn { false };
    std::atomic<int> subShape { 0 }, subOctave { -1 };
    std::atomic<double> subLevel { 0.5 }, subPan { 0.0 };
    std::atomic<bool> noiseOn { false };
    std::atomic<int> noiseColour { 0 };
    std::atomic<double> noiseLevel { 0.3 }, noisePan { 0.0 };
    std::array<std::atomic<double>, 4> macros {};
    std::array<SynthLayerParams, 2> layers;
    std::array<SynthLfoParams, 4> lfos;
    std::array<LfoRunSettings, 4> lfoRun;
    std::atomic<double> tempoBpm { 120.0 };
    /** Pitch-bend range in semitones of channels 2 to 16. */
    std::atomic<double> memberBendRange { 48.0 };

    SynthParams()
    {
        for (auto& m : macros)
            m.store (0.0);
        auto& a = layers[0];
        a.wavetableSource = 1;
        a.factoryKind = 9;
        a.on = true;
        a.phaseRandom = 1.0;
        layers[1].waveType = 1;
    }

    static_assert (std::atomic<double>::is_always_lock_free, "settings are read on the audio thread");
};
} // namespace glimmerkey::instruments
