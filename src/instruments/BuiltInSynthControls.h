#pragma once

#include "instruments/synth/ModRoute.h"
#include "instruments/synth/SynthParams.h"
#include "instruments/synth/SynthVoice.h"
#include "instruments/synth/Wavetable.h"
#include "model/CurvePoints.h"

#include <juce_core/juce_core.h>

#include <array>
#include <memory>
#include <vector>

namespace glimmerkey::instruments
{
/** What the synth page does with the built-in synthesiser: shows and sets its settings, layers,
    wavetables, LFOs, macros, modulation routes and expression curves, and reads its voices for
    the live displays. The page holds it for the window's life, so it gets this instead of the
    synthesiser: the render, prepare, tempo, bend and state calls stay with the processor. The
    threads each call may run on are the synthesiser's (BuiltInSynth). */
class BuiltInSynthControls
{
public:
    using Params = SynthParams;
    using CurvePoints = std::vector<model::PitchPoint>;
    static constexpr int maxReadouts = 16;
    using Readouts = std::array<double, maxReadouts>;

    virtual ~BuiltInSynthControls() = default;

    // Global settings. Non-finite values are ignored; others are clamped to their ranges.
    virtual void setLevelDb (double db) = 0;
    virtual void setOctave (int octaves) = 0;
    virtual void setSemitone (int semitones) = 0;
    /** Hz of A4 (MIDI note 69), 400..480. */
    virtual void setFineTune (double hz) = 0;
    virtual void setPhase (double cycles) = 0;
    virtual void setPhaseRandom (double cycles) = 0;
    virtual void setGlide (double seconds) = 0;
    virtual void setPan (double pan) = 0;
    virtual void setAttack (double seconds) = 0;
    virtual void setHold (double seconds) = 0;
    virtual void setDecay (double seconds) = 0;
    virtual void setSustain (double level) = 0;
    virtual void setRelease (double seconds) = 0;
    virtual void setReleaseCurve (double exponent) = 0;
    virtual void setFilterEnabled (bool on) = 0;
    virtual void setFilterType (int type) = 0;
    virtual void setFilterCutoff (double hz) = 0;
    virtual void setFilterResonance (double value) = 0;
    virtual void setFilterDrive (double value) = 0;
    virtual void setFilterMix (double value) = 0;
    virtual void setFilterKeyTracking (double value) = 0;
    virtual void setPressureToCutoff (double value) = 0;
    virtual void setSlideToCutoff (double value) = 0;
    virtual void setVelocityToCutoff (double octaves) = 0;
    virtual void setVelocityAmount (double value) = 0;
    virtual void setVelocityCurve (double exponent) = 0;
    virtual void setPressureCurve (double exponent) = 0;
    virtual void setSlideCurve (double exponent) = 0;
    virtual void setFilterEnvAmount (double octaves) = 0;
    virtual void setFilterEnvAttack (double seconds) = 0;
    virtual void setFilterEnvDecay (double seconds) = 0;
    virtual void setFilterEnvSustain (double level) = 0;
    virtual void setFilterEnvRelease (double seconds) = 0;
    virtual void setFilterRouting (int bits) = 0;
    virtual void setSubOscillator (bool on, int shape, int octaves, double level) = 0;
    virtual void setSubPan (double pan) = 0;
    virtual void setNoise (bool on, int colour, double level) = 0;
    virtual void setNoisePan (double pan) = 0;

    // Layer settings: layer 0 or below is A, above 0 is B.
    virtual void setLayerOn (int layer, bool on) = 0;
    virtual void setLayerLevel (int layer, double level) = 0;
    virtual void setLayerPan (int layer, double pan) = 0;
    virtual void setLayerPitch (int layer, int octaves, int semitones, double fineCents) = 0;
    virtual void setLayerFalloff (int layer, double value) = 0;
    virtual void setLayerPhase (int layer, double cycles) = 0;
    virtual void setLayerPhaseRandom (int layer, double cycles) = 0;
    virtual void setUnisonVoices (int layer, int voices) = 0;
    /** Cents of the outermost pair; not clamped (a negative total counts as 0). */
    virtual void setUnisonDetune (int layer, double cents) = 0;
    virtual void setLayerBlend (int layer, double blend) = 0;
    virtual void setStereoWidth (int layer, double width) = 0;
    virtual void setUnisonMode (int layer, int mode) = 0;
    virtual void setUnisonStack (int layer, int stack) = 0;
    virtual void setWavetablePosition (int layer, double position) = 0;
    virtual void setWavetableSpread (int layer, double spread) = 0;

    // Wavetables (message thread).
    /** Plays a basic wave (0 Sine, 1 Saw, 2 Triangle, 3 Square, 4 Pulse; others Sine). */
    virtual void setWave (int waveType, int layer) = 0;
    /** Plays factory table `kind` (clamped to 0..17). */
    virtual void buildFactoryWavetable (int kind, int layer) = 0;
    /** The table the layer plays. */
    virtual std::shared_ptr<const Wavetable> layerTable (int layer) const = 0;

    // LFOs. Indexes outside 0..3 are clamped.
    virtual void setLfoRate (double hz, int lfo) = 0;
    virtual void setLfoPhase (double cycles, int lfo) = 0;
    virtual void setLfoShape (int shape, int lfo) = 0;
    virtual void setLfoDivision (int division, int lfo) = 0;
    virtual void setLfoMode (int mode, int lfo) = 0;
    virtual void setLfoSync (bool sync, int lfo) = 0;
    virtual void setLfoRetrigger (bool retrigger, int lfo) = 0;
    virtual void setLfoSmoothing (double smoothing, int lfo) = 0;
    /** The drawn shape (values -1..1); fewer than two points play a flat line. */
    virtual void setLfoShapeCurve (const CurvePoints& points, int lfo) = 0;
    /** Pushes the LFO settings and the tempo into what the voices run. Lock-free. */
    virtual void updateLfos() = 0;

    // Macros.
    virtual void setMacroValue (int macro, double value) = 0;
    virtual double getMacroValue (int macro) const noexcept = 0;
    /** Message thread: trimmed and cut to 24 characters. */
    virtual void setMacroName (int macro, const juce::String& name) = 0;

    // Modulation routes (message thread).
    /** Adds a route or updates the one with the same source and target; its index, or -1 when a
        new route would be the 17th. */
    virtual int setModRoute (int source, int target, double depth, bool bipolar) = 0;
    virtual void setModRouteFlag (int index, bool enabled) = 0;
    /** Route `index`'s depth, clamped to -1..1; an index outside the list does nothing. */
    virtual void setModRouteDepth (int index, double depth) = 0;
    virtual void setModRouteBipolar (int index, bool bipolar) = 0;
    /** Removes route `index` and its drawn response; later routes move up by one. */
    virtual void removeModRoute (int index) = 0;
    virtual void clearModRoutes() = 0;
    /** Message thread. */
    virtual const std::vector<ModRoute>& modRoutes() const noexcept = 0;

    // Expression curves (message thread): 0 velocity, 1 pressure, 2 slide, 3 pan expression.
    /** With fewer than two points the expression falls back to its exponent. */
    virtual void setExpressionCurve (int index, const CurvePoints& points) = 0;
    virtual double memberBendRange() const noexcept = 0;

    // Getters (any thread).
    virtual const Params& settings() const noexcept = 0;
    virtual int octave() const noexcept = 0;
    virtual int semitone() const noexcept = 0;
    virtual double tuning() const noexcept = 0;
    virtual float getLevelDb() const noexcept = 0;

    // Read-outs for the window (message thread). They read voice state a render may be writing:
    // a value can belong to a voice that has just stopped, so callers clamp what they draw.
    /** What a route from `source` reads: one value for a macro; else one per sounding voice (pool
        voices in order, then the preview voice). Returns the count. */
    virtual int modSourceValues (int source, Readouts& out) const = 0;
    /** Per sounding voice (as above): 0 velocity 0..1, 1 pan lane 0..1, 2 current cutoff in Hz. */
    virtual int voiceReadouts (int what, Readouts& out) const = 0;
    /** The sounding pool voice with the highest index, else the preview voice while it sounds;
        null when nothing sounds. */
    virtual const SynthVoice* lastSoundingVoice() const noexcept = 0;
    /** That voice's amp-envelope stage (0 idle .. 5 release); 0 when nothing sounds. */
    virtual int lastVoiceEnvelopeStage() const noexcept = 0;
    /** The wave shape layer A was last given (0 Sine .. 4 Pulse). */
    virtual int waveShape() const noexcept = 0;
    /** "Sine", "Saw", "Triangle", "Square", "Pulse"; empty for any other value. */
    static juce::String waveShapeName (int shape);
};
} // namespace glimmerkey::instruments
