#pragma once

#include "instruments/BuiltInSynthControls.h"
#include "instruments/RetiringSlot.h"
#include "instruments/synth/BasicWavetables.h"
#include "instruments/synth/ModRoute.h"
#include "instruments/synth/SynthModulation.h"
#include "instruments/synth/SynthParams.h"
#include "instruments/synth/SynthVoice.h"
#include "instruments/synth/Wavetable.h"
#include "model/CurvePoints.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

/** The plug-in's own polyphonic wavetable synthesiser: two wavetable layers with unison, a sub
    oscillator and noise, a multimode filter, amp and filter envelopes, four LFOs, four macros and
    up to 16 modulation routes, over 14 voices bound to MIDI channels 2 to 15 (channel-1 notes take
    any free one) and a preview voice on channel 16.

    Threads. One thread at a time renders (renderBlock: the processor's resets, or an offline
    render while the processor keeps its blocks silent). The message thread runs the setters that
    build or publish (wavetables, curves, routes, state); they hold an edit lock that only the
    state writer, which a host may call from any thread, also takes. The scalar setters - those
    the macros call - store single values lock-free and may run on any thread. The render reads
    the wavetables and the modulation set as immutable records it claims for one block; replaced
    records are freed on the editing thread as soon as no render holds them. Rendering allocates
    nothing, takes no lock and flushes denormals.

    Final, so the render's, the processor's and the macros' calls on it stay direct. */
class BuiltInSynth final : public glimmerkey::instruments::BuiltInSynthControls
{
public:
    using Params = glimmerkey::instruments::SynthParams;
    using Wavetable = glimmerkey::instruments::Wavetable;
    using ModRoute = glimmerkey::instruments::ModRoute;
    using SynthVoice = glimmerkey::instruments::SynthVoice;
    using CurvePoints = std::vector<glimmerkey::model::PitchPoint>;

    static constexpr int numVoices = 14;
    static constexpr int maxRoutes = glimmerkey::instruments::SynthModulation::maxRoutes;
    static constexpr int maxMacroNameLength = 24;

    BuiltInSynth();
    ~BuiltInSynth() override;
    BuiltInSynth (const BuiltInSynth&) = delete;
    BuiltInSynth& operator= (const BuiltInSynth&) = delete;

    /** Silences every voice at a new rate; settings, routes, curves and tables stay. While no render runs. */
    void prepare (double sampleRate, int blockSize = 0);
    /** Renders the block's MIDI into channels 0 and 1 of the (cleared) buffer. A buffer of fewer
        than two channels or no samples is only cleared; its MIDI is not applied. */
    void renderBlock (juce::AudioBuffer<float>& audio, const juce::MidiBuffer& midi);
    /** Offline: renders `numSamples` of timed MIDI (positions from 0) in blocks of `blockSize` into
        a new stereo buffer, at the prepared rate. Not while another thread renders. */
    juce::AudioBuffer<float> renderOffline (const juce::MidiBuffer& midi, int numSamples, int blockSize = 512);
    /** Number of blocks rendered. */
    int renderCount() const noexcept { return renders.load(); }

    // Global settings. Non-finite values are ignored; others are clamped to their ranges.
    void setLevelDb (double db) override;
    void setOctave (int octaves) override;
    void setSemitone (int semitones) override;
    /** Hz of A4 (MIDI note 69), 400..480. */
    void setFineTune (double hz) override;
    void setPhase (double cycles) override;
    void setPhaseRandom (double cycles) override;
    void setGlide (double seconds) override;
    void setPan (double pan) override;
    void setAttack (double seconds) override;
    void setHold (double seconds) override;
    void setDecay (double seconds) override;
    void setSustain (double level) override;
    void setRelease (double seconds) override;
    void setReleaseCurve (double exponent) override;
    void setFilterEnabled (bool on) override;
    void setFilterType (int type) override;
    void setFilterCutoff (double hz) override;
    void setFilterResonance (double value) override;
    void setFilterDrive (double value) override;
    void setFilterMix (double value) override;
    void setFilterKeyTracking (double value) override;
    void setPressureToCutoff (double value) override;
    void setSlideToCutoff (double value) override;
    void setVelocityToCutoff (double octaves) override;
    void setVelocityAmount (double value) override;
    void setVelocityCurve (double exponent) override;
    void setPressureCurve (double exponent) override;
    void setSlideCurve (double exponent) override;
    void setFilterEnvAmount (double octaves) override;
    void setFilterEnvAttack (double seconds) override;
    void setFilterEnvDecay (double seconds) override;
    void setFilterEnvSustain (double level) override;
    void setFilterEnvRelease (double seconds) override;
    void setFilterRouting (int bits) override;
    void setSubOscillator (bool on, int shape, int octaves, double level) override;
    void setSubPan (double pan) override;
    void setNoise (bool on, int colour, double level) override;
    void setNoisePan (double pan) override;

    // Layer settings: layer 0 or below is A, above 0 is B.
    void setLayerOn (int layer, bool on) override;
    void setLayerLevel (int layer, double level) override;
    void setLayerPan (int layer, double pan) override;
    void setLayerPitch (int layer, int octaves, int semitones, double fineCents) override;
    void setLayerFalloff (int layer, double value) override;
    void setLayerPhase (int layer, double cycles) override;
    void setLayerPhaseRandom (int layer, double cycles) override;
    void setUnisonVoices (int layer, int voices) override;
    /** Cents of the outermost pair; not clamped (a negative total counts as 0). */
    void setUnisonDetune (int layer, double cents) override;
    void setLayerBlend (int layer, double blend) override;
    void setStereoWidth (int layer, double width) override;
    void setUnisonMode (int layer, int mode) override;
    void setUnisonStack (int layer, int stack) override;
    void setWavetablePosition (int layer, double position) override;
    void setWavetableSpread (int layer, double spread) override;

    // Wavetables (message thread).
    /** Plays a basic wave (0 Sine, 1 Saw, 2 Triangle, 3 Square, 4 Pulse; others Sine). */
    void setWave (int waveType, int layer) override;
    /** Plays factory table `kind` (clamped to 0..17). */
    void buildFactoryWavetable (int kind, int layer) override;
    /** Plays a user table cut from the samples into 2048-sample frames (at most 256). Refused
        (false, nothing changes) below 2048 samples. */
    bool setUserWavetable (const std::vector<float>& samples, const juce::String& name, int layer);
    /** Reads an audio file as a user table. Returns an empty text on success, else the message to
        show; the layer then keeps its table. */
    juce::String loadUserWavetableFile (const juce::File& file, int layer);
    /** The factory or user table's name, else the basic wave's ("Sine" ... "Pulse", "?"). */
    juce::String waveName (int layer) const;
    /** The raw frames of the layer's user table; empty unless the layer plays one. */
    std::vector<float> userWavetableSamples (int layer) const;
    /** The table the layer plays. */
    std::shared_ptr<const Wavetable> layerTable (int layer) const override;

    // LFOs. Indexes outside 0..3 are clamped.
    void setLfoRate (double hz, int lfo) override;
    void setLfoPhase (double cycles, int lfo) override;
    void setLfoShape (int shape, int lfo) override;
    void setLfoDivision (int division, int lfo) override;
    void setLfoMode (int mode, int lfo) override;
    void setLfoSync (bool sync, int lfo) override;
    void setLfoRetrigger (bool retrigger, int lfo) override;
    void setLfoSmoothing (double smoothing, int lfo) override;
    /** The drawn shape (values -1..1); fewer than two points play a flat line. */
    void setLfoShapeCurve (const CurvePoints& points, int lfo) override;
    /** Message thread. */
    const CurvePoints& lfoShapeCurve (int lfo) const;
    /** Pushes the LFO settings and the tempo into what the voices run. Lock-free. */
    void updateLfos() override;
    /** Host tempo for synced LFOs (any thread). */
    void setTempo (double bpm);
    double getTempo() const noexcept { return params.tempoBpm.load(); }

    // Macros.
    void setMacroValue (int macro, double value) override;
    double getMacroValue (int macro) const noexcept override;
    /** The stored name, "Macro N" when empty; empty for an index outside 0..3. */
    juce::String macroName (int macro) const;
    /** Message thread: trimmed and cut to 24 characters. */
    void setMacroName (int macro, const juce::String& name) override;

    // Modulation routes (message thread).
    /** Adds a route or updates the one with the same source and target; its index, or -1 when a
        new route would be the 17th. */
    int setModRoute (int source, int target, double depth, bool bipolar) override;
    void setModRouteFlag (int index, bool enabled) override;
    void setModRouteCurve (int index, const CurvePoints& points);
    /** Route `index`'s depth, clamped to -1..1; an index outside the list does nothing. */
    void setModRouteDepth (int index, double depth) override;
    void setModRouteBipolar (int index, bool bipolar) override;
    /** Removes route `index` and its drawn response; later routes move up by one. */
    void removeModRoute (int index) override;
    void clearModRoutes() override;
    /** Hands the current routes to the voices. */
    void publishModRoutes();
    /** Message thread. */
    const std::vector<ModRoute>& modRoutes() const noexcept override { return routes; }
    /** The drawn points of route `index` (empty when none). Message thread. */
    const CurvePoints& modRouteCurve (int index) const;

    // Expression curves (message thread): 0 velocity, 1 pressure, 2 slide, 3 pan expression.
    /** With fewer than two points the expression falls back to its exponent. */
    void setExpressionCurve (int index, const CurvePoints& points) override;
    /** Message thread. */
    const CurvePoints& expressionCurve (int index) const;

    /** Bend ranges of the MPE path (channels 2 to 16 bend by it) and of the pitch-wheel path. */
    void setBendRanges (int mpeRange, int monoRange, bool monoMode);
    double memberBendRange() const noexcept override { return params.memberBendRange.load(); }

    // Getters (any thread).
    const Params& settings() const noexcept override { return params; }
    int octave() const noexcept override { return params.octave.load(); }
    int semitone() const noexcept override { return params.semitone.load(); }
    double tuning() const noexcept override { return params.tuning.load(); }
    bool isLayerOn (int layer) const noexcept { return layerParams (layer).on.load(); }
    int layerOctave (int layer) const noexcept { return layerParams (layer).octave.load(); }
    int layerSemitone (int layer) const noexcept { return layerParams (layer).semitone.load(); }
    double layerFine (int layer) const noexcept { return layerParams (layer).fine.load(); }
    bool isSubOn() const noexcept { return params.subOn.load(); }
    int subOctave() const noexcept { return params.subOctave.load(); }
    double getFilterCutoff() const noexcept { return params.cutoff.load(); }
    float getLevelDb() const noexcept override { return params.levelDb.load(); }
    double getAttack() const noexcept { return params.attack.load(); }
    double getUnisonDetune (int layer) const noexcept { return layerParams (layer).unisonDetune.load(); }
    /** Whether a channel-1 note is held (written by the render, read by the window). */
    bool isNoteHeld (int note) const noexcept { return note >= 0 && note < 128 && heldNotes[(size_t) note].load(); }
    /** Voice 0..13 of the pool, or 14 for the preview voice. Render thread. */
    const SynthVoice& voice (int index) const noexcept;

    // Read-outs for the window (message thread). They read voice state a render may be writing:
    // a value can belong to a voice that has just stopped, so callers clamp what they draw.
    static constexpr int maxReadouts = 16;
    using Readouts = std::array<double, maxReadouts>;
    /** What a route from `source` reads: one value for a macro; else one per sounding voice (pool
        voices in order, then the preview voice). Returns the count. */
    int modSourceValues (int source, Readouts& out) const override;
    /** Per sounding voice (as above): 0 velocity 0..1, 1 pan lane 0..1, 2 current cutoff in Hz. */
    int voiceReadouts (int what, Readouts& out) const override;
    /** The sounding pool voice with the highest index, else the preview voice while it sounds;
        null when nothing sounds. */
    const SynthVoice* lastSoundingVoice() const noexcept override;
    /** That voice's amp-envelope stage (0 idle .. 5 release); 0 when nothing sounds. */
    int lastVoiceEnvelopeStage() const noexcept override;
    /** The wave shape layer A was last given (0 Sine .. 4 Pulse). */
    int waveShape() const noexcept override { return params.layers[0].waveType.load(); }

    // Saved state: the "bis" attributes of the state's root and the "BisModRoutes" element.
    /** Writes the synthesiser's attributes to the root, in their saved order. */
    void saveStateAttributes (juce::XmlElement& root) const;
    /** The "BisModRoutes" element, always (it may have no children). */
    std::unique_ptr<juce::XmlElement> saveModRoutes() const;
    /** Both of the above into the root. */
    void saveState (juce::XmlElement& root) const;
    /** Applies a root's attributes through the setters. False (nothing changed) without "bisWave". */
    bool loadState (const juce::XmlElement& root);

private:
    struct LayerSource
    {
        juce::String userName;
    };

    static int layerIndex (int layer) noexcept { return layer > 0 ? 1 : 0; }
    glimmerkey::instruments::SynthLayerParams& layerParams (int layer) noexcept { return params.layers[(size_t) layerIndex (layer)]; }
    const glimmerkey::instruments::SynthLayerParams& layerParams (int layer) const noexcept
    {
        return params.layers[(size_t) layerIndex (layer)];
    }
    void markUnisonDirty (int layer) noexcept;
    void installWavetable (int layer, std::shared_ptr<const Wavetable> table, const juce::String& userName = {});
    bool installUserWavetable (const float* samples, size_t count, const juce::String& name, int layer, bool keepSamples);
    void publishModulation();
    int lfoIndex (int lfo) const noexcept { return juce::jlimit (0, 3, lfo); }

    // Render thread
    void renderSpan (float* left, float* right, int n, glimmerkey::instruments::SynthRenderContext& context) noexcept;
    void handleMidiEvent (const juce::uint8* data, int size) noexcept;
    void handleChannelOne (int type, int data1, int data2) noexcept;
    void handleMemberChannel (SynthVoice& v, int type, int data1, int data2) noexcept;
    void releaseChannelOneVoice (int index) noexcept;

    // State helpers (BuiltInSynthState.cpp)
    void loadModRoutes (const juce::XmlElement& routesElement);
    void loadLayerWavetable (const juce::XmlElement& root, int layer);
    void loadLfos (const juce::XmlElement& root);

    Params params;
    std::array<std::atomic<bool>, 128> heldNotes;
    /** Guards the message side's lists and records below against a state save on another thread. */
    mutable std::recursive_mutex editLock;

    // Wavetables: what each layer plays, and the message side's record of its source.
    glimmerkey::instruments::RetiringSlot<const Wavetable> layerTables[2];
    std::array<LayerSource, 2> layerSources;
    const glimmerkey::instruments::BasicWavetables& basicTables;

    // Modulation: the message side's lists and the record the voices read.
    std::vector<ModRoute> routes;
    std::vector<CurvePoints> routeCurves;
    std::array<CurvePoints, 4> expressionPoints;
    std::array<CurvePoints, 4> lfoPoints;
    glimmerkey::instruments::SynthModulation modulationDraft;
    glimmerkey::instruments::RetiringSlot<const glimmerkey::instruments::SynthModulation> modulation;
    std::array<juce::String, 4> macroNames;

    // Render side
    std::vector<std::unique_ptr<SynthVoice>> voices; ///< 14 pool voices, then the preview voice
    std::array<double, 4> lfoAccumulators {};
    std::atomic<float> targetGain;
    float currentGain;
    double sampleRate = 44100.0;
    int stealCounter = 0;
    std::array<int, numVoices> channelOneNotes;
    double channelOneBendRange = 12.0;
    double channelOneBend = 0.0;
    int rpnMsb = 127, rpnLsb = 127;
    alignas (16) std::array<float, glimmerkey::instruments::SynthRenderContext::scratchFloats> scratch {};
    std::atomic<int> renders { 0 };
};
