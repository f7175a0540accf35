/*
 * Renders MIDI into stereo sound with a fixed set of wavetable voices, and takes the edits that
 * shape that sound. Settings travel from setter to voice through the atomics in `params`, while
 * whole objects (the layers' wavetables and the modulation data) are published to slots that the
 * render claims once at the start of a block. The block is cut into spans at its MIDI events, so
 * each event takes effect between two spans, and the output level is applied to the finished mix.
 * Edits to a layer's table, source and name run under `editLock`, which the name and sample
 * getters also take; renderBlock does not lock it.
 */
#include "instruments/BuiltInSynth.h"

#include "instruments/OfflineRender.h"
#include "instruments/SoftClipOutput.h"
#include "instruments/synth/FactoryWavetables.h"
#include "instruments/synth/SynthCurveTables.h"
#include "instruments/synth/SynthSettingStore.h"
#include "instruments/synth/WavetableFileReader.h"

#include <algorithm>
#include <cmath>

using namespace glimmerkey::instruments;

namespace
{
/** Output gain of a level: silence at or below -59 dB. */
float gainForLevel (float db) noexcept
{
    // 0 dB gives 1, -20 dB gives 0.1 and -60 dB gives exactly 0 instead of 0.001, so the lowest
    // setting is true silence. A NaN would pass the comparison and come out as NaN, so the caller
    // has to keep it away.
    return db <= -59.0f ? 0.0f : (float) std::pow (10.0f, db / 20.0f);
}

/** A triangle through (0, -1), (0.5, 1), (1, -1): every LFO's drawn shape until one is drawn. */
std::vector<glimmerkey::model::PitchPoint> defaultLfoShape()
{
    // Times run from 0 to 1, and the first and last points share a pitch, so the shape repeats
    // without a jump.
    std::vector<glimmerkey::model::PitchPoint> points (3);
    points[0].time = 0.0;
    points[0].pitch = -1.0;
    points[1].time = 0.5;
    points[1].pitch = 1.0;
    points[2].time = 1.0;
    points[2].pitch = -1.0;
    return points;
}

constexpr double maxLevelDb = 24.0;
} // namespace

// Leaves the synth ready to play before anyone calls a setter: voices, a table for both layers,
// LFO shapes and a sample rate are all in place when it returns. The order matters where a step
// uses an earlier one, such as `prepare`, which walks the voices.
BuiltInSynth::BuiltInSynth() : basicTables (BasicWavetables::shared())
{
    for (auto& h : heldNotes)
        h.store (false);
    // -1 lies outside the MIDI note range of 0 to 127, whereas a zero fill would name a real note.
    channelOneNotes.fill (-1);
    // Both gains start from the level held in `params`, so the first block has no gap between
    // current and target gain to cross.
    targetGain.store (gainForLevel (params.levelDb.load()));
    currentGain = targetGain.load();

    // There are numVoices + 1 voices, with indices 0 to numVoices inclusive; this loop and the
    // clamp in `voice` must agree on that. All of them are built on the same `params`, which is
    // how one setter call reaches every voice.
    voices.reserve (numVoices + 1);
    for (int v = 0; v <= numVoices; ++v)
        voices.push_back (std::make_unique<SynthVoice> (params));

    // This basic table is replaced at once by factory table 9, so layer 0 starts with the factory
    // source. Layer 1 gets a table although it starts switched off, so turning it on needs no
    // further install.
    installWavetable (0, basicTables.forType (0));
    buildFactoryWavetable (9, 0);
    setLayerPhaseRandom (0, 1.0);
    installWavetable (1, basicTables.forType (1));
    setLayerOn (1, false);

    for (int l = 0; l < 4; ++l)
    {
        lfoPoints[(size_t) l] = defaultLfoShape();
        // The drawn points are kept for editing, and the table computed from them goes into the
        // draft. Changing the points alone does not alter the sound: the draft has to be rebuilt
        // and published, as happens below.
        modulationDraft.lfoShape[(size_t) l] = curveTables::lfoShape (lfoPoints[(size_t) l]);
        modulationDraft.hasLfoShape[(size_t) l] = true;
    }
    updateLfos();
    publishModulation();
    prepare (44100.0);
}

BuiltInSynth::~BuiltInSynth() = default;

//==============================================================================
void BuiltInSynth::prepare (double rate, int)
{
    // Zero, negative, infinite and NaN rates fall back to 44100, because `renderSpan` divides by
    // this value to advance the LFOs.
    sampleRate = rate > 0.0 && std::isfinite (rate) ? rate : 44100.0;
    // Each voice's noise and random draws get their own seed (never 0); seeding by the voice's
    // number rather than anything of the run makes two renders of the same MIDI identical.
    for (size_t v = 0; v < voices.size(); ++v)
        voices[v]->prepare (sampleRate, (uint32_t) ((v + 1) * 0x9E3779B9u) ^ 0xdeadbeefu);
}

const SynthVoice& BuiltInSynth::voice (int index) const noexcept
{
    // An index out of range gives the nearest voice instead of reading past the array: -1 gives
    // voice 0.
    return *voices[(size_t) juce::jlimit (0, numVoices, index)];
}

void BuiltInSynth::renderBlock (juce::AudioBuffer<float>& audio, const juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    renders.fetch_add (1);
    if (! audio.hasBeenCleared())
        audio.clear();

    // These claims are held in locals until the function returns, because the context below
    // carries only raw pointers. A table replaced during the block therefore stays alive, and
    // every span of the block plays the same tables and modulation.
    const auto tableA = layerTables[0].claim();
    const auto tableB = layerTables[1].claim();
    const auto mod = modulation.claim();

    const int n = audio.getNumSamples();
    // The buffer is already cleared here, so a mono or empty one comes back silent, and the MIDI
    // of that block is not handled.
    if (audio.getNumChannels() < 2 || n <= 0)
        return;
    float* left = audio.getWritePointer (0);
    float* right = audio.getWritePointer (1);

    SynthRenderContext context;
    context.layerTables[0] = tableA.get();
    context.layerTables[1] = tableB.get();
    context.basic = &basicTables;
    context.modulation = mod.get();
    context.scratch = scratch.data();

    int position = 0;
    for (const auto meta : midi)
    {
        // Clamping to `position` keeps the walk from going backwards, and clamping to n keeps it
        // inside the buffer. With n = 512 and events at 100, 100 and 600, samples 0 to 99 are
        // rendered, both events at 100 are handled with no span between them, samples 100 to 511
        // follow, and the last event is handled at 512, to be heard from the next block on.
        const int at = juce::jlimit (position, n, meta.samplePosition);
        if (at > position)
        {
            renderSpan (left + position, right + position, at - position, context);
            position = at;
        }
        handleMidiEvent (meta.data, meta.numBytes);
    }
    if (position < n)
        renderSpan (left + position, right + position, n - position, context);

    // The gain is applied once to the whole block after all spans, so a level change does not
    // follow the MIDI positions inside the block.
    glimmerkey::instruments::SoftClipOutput::apply (audio, currentGain, targetGain.load(), 0.004999995f);
}

void BuiltInSynth::renderSpan (float* left, float* right, int n, SynthRenderContext& context) noexcept
{
    // Advances the free-running LFOs, which all voices share. An LFO that retriggers or is in mode
    // 1 is skipped, so its accumulator stands still and no shared phase is set for it.
    for (size_t l = 0; l < lfoAccumulators.size(); ++l)
    {
        const auto& run = params.lfoRun[l];
        if (run.retriggers.load() || run.mode.load() == 1)
            continue;
        // The phase is handed over before the accumulator moves, so it belongs to the first sample
        // of the span. The accumulator counts cycles: 441 samples at 2 Hz and 44100 add 0.02.
        context.sharedLfoPhase[l] = lfoAccumulators[l] + params.lfos[l].phase.load();
        lfoAccumulators[l] += n * run.rateHz.load() / sampleRate;
        // Only whole cycles are removed, so the phase does not jump; 1000000.25 becomes 0.25.
        // Without this the count would grow without end and lose precision in its fraction.
        if (lfoAccumulators[l] > 1000000.0)
            lfoAccumulators[l] -= std::floor (lfoAccumulators[l]);
    }
    // The voices share one stretch of the buffer and one scratch area through the context, so they
    // must run one after another.
    for (auto& v : voices)
        if (v->isSounding())
            v->render (left, right, n, context);
}

juce::AudioBuffer<float> BuiltInSynth::renderOffline (const juce::MidiBuffer& midi, int numSamples, int blockSize)
{
    // The render runs on this very synth, not on a copy, so it uses and changes its voices and LFO
    // positions. A block size of 0 or less becomes 1, so the render can move forward.
    return glimmerkey::instruments::renderOffline (*this, midi, numSamples, juce::jlimit (1, 65536, blockSize));
}

//==============================================================================
// Global settings

void BuiltInSynth::setLevelDb (double db)
{
    // NaN has to be caught first because `std::min` would let it through to the gain. Infinity is
    // harmless to the limit below: it becomes 24 dB, a gain of about 15.85.
    if (std::isnan (db))
        return;
    // A level far above unity only overflows the gain into infinities; +24 dB is plenty.
    const auto level = (float) std::min (db, maxLevelDb);
    params.levelDb.store (level);
    targetGain.exchange (gainForLevel (level));
}

void BuiltInSynth::setOctave (int octaves) { params.octave.store (juce::jlimit (-3, 3, octaves)); }
void BuiltInSynth::setSemitone (int semitones) { params.semitone.store (juce::jlimit (-24, 24, semitones)); }
// The value is a frequency in hertz, unlike a layer's fine tuning, which is in cents.
void BuiltInSynth::setFineTune (double hz) { storeClamped (params.tuning, hz, 400.0, 480.0); }
void BuiltInSynth::setPhase (double v) { storeClamped (params.phase, v, 0.0, 1.0); }
void BuiltInSynth::setPhaseRandom (double v) { storeClamped (params.phaseRandom, v, 0.0, 1.0); }
void BuiltInSynth::setGlide (double s) { storeClamped (params.glide, s, 0.0, 2.0); }
void BuiltInSynth::setPan (double v) { storeClamped (params.pan, v, -1.0, 1.0); }

namespace
{
/** Times have no upper limit; a value that is not finite is ignored. */
void storeTime (std::atomic<double>& field, double seconds)
{
    // `std::max` alone would turn NaN into 0 and store infinity; with this test the old time
    // stays. A negative time becomes 0.
    if (std::isfinite (seconds))
        field.store (std::max (0.0, seconds));
}
} // namespace

void BuiltInSynth::setAttack (double s) { storeTime (params.attack, s); }
void BuiltInSynth::setHold (double s) { storeTime (params.hold, s); }
void BuiltInSynth::setDecay (double s) { storeTime (params.decay, s); }
void BuiltInSynth::setSustain (double v) { storeClamped (params.sustain, v, 0.0, 1.0); }
void BuiltInSynth::setRelease (double s) { storeTime (params.release, s); }
void BuiltInSynth::setReleaseCurve (double v) { storeClamped (params.releaseCurve, v, 0.5, 8.0); }
void BuiltInSynth::setFilterEnabled (bool on) { params.filterOn.store (on); }
void BuiltInSynth::setFilterType (int type) { params.filterType.store (type); }
void BuiltInSynth::setFilterCutoff (double hz) { storeClamped (params.cutoff, hz, 20.0, 20000.0); }
void BuiltInSynth::setFilterResonance (double v) { storeClamped (params.resonance, v, 0.0, 1.0); }
void BuiltInSynth::setFilterDrive (double v) { storeClamped (params.drive, v, 0.0, 1.0); }
void BuiltInSynth::setFilterMix (double v) { storeClamped (params.filterMix, v, 0.0, 1.0); }
void BuiltInSynth::setFilterKeyTracking (double v) { storeClamped (params.keyTracking, v, 0.0, 1.0); }
void BuiltInSynth::setPressureToCutoff (double v) { storeClamped (params.pressureToCutoff, v, 0.0, 1.0); }
void BuiltInSynth::setSlideToCutoff (double v) { storeClamped (params.slideToCutoff, v, 0.0, 1.0); }
void BuiltInSynth::setVelocityToCutoff (double v) { storeClamped (params.velocityToCutoff, v, 0.0, 4.0); }
void BuiltInSynth::setVelocityAmount (double v) { storeClamped (params.velocityAmount, v, 0.0, 1.0); }
void BuiltInSynth::setVelocityCurve (double v) { storeClamped (params.velocityCurve, v, 0.3, 3.5); }
void BuiltInSynth::setPressureCurve (double v) { storeClamped (params.pressureCurve, v, 0.3, 3.5); }
void BuiltInSynth::setSlideCurve (double v) { storeClamped (params.slideCurve, v, 0.3, 3.5); }
void BuiltInSynth::setFilterEnvAmount (double v) { storeClamped (params.filterEnvAmount, v, -4.0, 4.0); }
void BuiltInSynth::setFilterEnvAttack (double s) { storeTime (params.filterEnvAttack, s); }
void BuiltInSynth::setFilterEnvDecay (double s) { storeTime (params.filterEnvDecay, s); }
void BuiltInSynth::setFilterEnvSustain (double v) { storeClamped (params.filterEnvSustain, v, 0.0, 1.0); }
void BuiltInSynth::setFilterEnvRelease (double s) { storeTime (params.filterEnvRelease, s); }
// Keeps the four lowest bits and drops the rest: 18 becomes 2.
void BuiltInSynth::setFilterRouting (int bits) { params.filterRouting.store (bits & 15); }

void BuiltInSynth::setSubOscillator (bool on, int shape, int octaves, double level)
{
    // The four values are stored one by one, not as a set, so a render running meanwhile may see
    // some new and some old.
    params.subOn.store (on);
    params.subShape.store (juce::jlimit (0, 3, shape));
    params.subOctave.store (juce::jlimit (-4, 2, octaves));
    storeClamped (params.subLevel, level, 0.0, 1.0);
}

void BuiltInSynth::setSubPan (double v) { storeClamped (params.subPan, v, -1.0, 1.0); }

void BuiltInSynth::setNoise (bool on, int colour, double level)
{
    params.noiseOn.store (on);
    params.noiseColour.store (juce::jlimit (0, 3, colour));
    storeClamped (params.noiseLevel, level, 0.0, 1.0);
}

void BuiltInSynth::setNoisePan (double v) { storeClamped (params.noisePan, v, -1.0, 1.0); }

//==============================================================================
// Layers

void BuiltInSynth::markUnisonDirty (int layer) noexcept
{
    // Counts up on each change to a unison setting, so a reader can compare numbers to learn that
    // values it derived are out of date. Setters store first and call this last: a reader that
    // sees the new number then also sees the new value.
    layerParams (layer).unisonGeneration.fetch_add (1);
}

void BuiltInSynth::setLayerOn (int layer, bool on) { layerParams (layer).on.store (on); }

void BuiltInSynth::setLayerLevel (int layer, double v)
{
    storeClamped (layerParams (layer).level, v, 0.0, 1.0);
}

void BuiltInSynth::setLayerPan (int layer, double v)
{
    storeClamped (layerParams (layer).pan, v, -1.0, 1.0);
}

void BuiltInSynth::setLayerPitch (int layer, int octaves, int semitones, double fineCents)
{
    auto& l = layerParams (layer);
    l.octave.store (juce::jlimit (-4, 4, octaves));
    l.semitone.store (juce::jlimit (-12, 12, semitones));
    storeClamped (l.fine, fineCents, -100.0, 100.0);
}

void BuiltInSynth::setLayerFalloff (int layer, double v)
{
    storeClamped (layerParams (layer).falloff, v, 0.0, 1.0);
    markUnisonDirty (layer);
}

void BuiltInSynth::setLayerPhase (int layer, double v)
{
    storeClamped (layerParams (layer).phase, v, 0.0, 1.0);
}

void BuiltInSynth::setLayerPhaseRandom (int layer, double v)
{
    storeClamped (layerParams (layer).phaseRandom, v, 0.0, 1.0);
}

void BuiltInSynth::setUnisonVoices (int layer, int count)
{
    layerParams (layer).unisonVoices.store (juce::jlimit (1, 16, count));
    markUnisonDirty (layer);
}

void BuiltInSynth::setUnisonDetune (int layer, double cents)
{
    // There is no range limit here, only this test; a rejected value leaves the generation alone
    // too.
    if (! std::isfinite (cents))
        return;
    layerParams (layer).unisonDetune.store (cents);
    markUnisonDirty (layer);
}

void BuiltInSynth::setLayerBlend (int layer, double v)
{
    storeClamped (layerParams (layer).unisonBlend, v, 0.0, 1.0);
    markUnisonDirty (layer);
}

void BuiltInSynth::setStereoWidth (int layer, double v)
{
    storeClamped (layerParams (layer).unisonWidth, v, 0.0, 1.0);
    markUnisonDirty (layer);
}

void BuiltInSynth::setUnisonMode (int layer, int mode)
{
    layerParams (layer).unisonMode.store (juce::jlimit (0, 3, mode));
    markUnisonDirty (layer);
}

void BuiltInSynth::setUnisonStack (int layer, int stack)
{
    layerParams (layer).unisonStack.store (juce::jlimit (0, 8, stack));
    markUnisonDirty (layer);
}

void BuiltInSynth::setWavetablePosition (int layer, double v)
{
    storeClamped (layerParams (layer).position, v, 0.0, 1.0);
}

void BuiltInSynth::setWavetableSpread (int layer, double v)
{
    storeClamped (layerParams (layer).spread, v, 0.0, 1.0);
}

//==============================================================================
// Wavetables

void BuiltInSynth::installWavetable (int layer, std::shared_ptr<const Wavetable> table, const juce::String& userName)
{
    // Callers such as `setWave` already hold `editLock` when they get here, so it must be a lock
    // that one thread can take again. Name and table change under the same hold, so `waveName`
    // cannot pair a new name with an old source. The layer's `wavetableSource` is left to the
    // caller.
    const std::scoped_lock lock (editLock);
    layerSources[(size_t) layerIndex (layer)].userName = userName;
    // The render claims the current table per block; the one replaced is freed here as soon as
    // no render holds it.
    layerTables[layerIndex (layer)].publish (std::move (table));
}

void BuiltInSynth::setWave (int waveType, int layer)
{
    const std::scoped_lock lock (editLock);
    auto& l = layerParams (layer);
    l.waveType.store (waveType);
    // Source codes used throughout: 0 is a basic wave, 1 a factory table, 2 a user table. The code
    // and the table are changed under one hold of the lock, so the getters see them match.
    l.wavetableSource.store (0);
    installWavetable (layer, basicTables.forType (waveType));
}

void BuiltInSynth::buildFactoryWavetable (int kind, int layer)
{
    kind = juce::jlimit (0, FactoryWavetables::count - 1, kind);
    auto table = FactoryWavetables::get (kind); // built before the lock: a save need not wait for it
    const std::scoped_lock lock (editLock);
    auto& l = layerParams (layer);
    l.factoryKind.store (kind);
    l.wavetableSource.store (1);
    installWavetable (layer, std::move (table));
}

bool BuiltInSynth::installUserWavetable (const float* samples, size_t count, const juce::String& name, int layer,
                                         bool keepSamples)
{
    // Less than one full frame is refused and the layer stays as it was. Anything beyond
    // `maxFrames` frames is cut off, not refused.
    if (count < (size_t) Wavetable::frameSize)
        return false;
    count = std::min (count, (size_t) Wavetable::maxFrames * Wavetable::frameSize);
    // Works on a copy, so the caller's samples stay untouched while NaN and infinite values are
    // replaced by 0, which would otherwise spread through the table's computation.
    std::vector<float> clean (samples, samples + count);
    for (auto& s : clean)
        if (! std::isfinite (s))
            s = 0.0f;
    auto table = Wavetable::fromSampleFrames (clean.data(), clean.size(), name);
    if (keepSamples)
    {
        // A table read back from a saved state keeps the stored samples as its raw frames, so
        // saving it again writes the same bytes.
        clean.resize ((size_t) table->numFrames() * Wavetable::frameSize);
        // This must come after `fromSampleFrames` has read the samples, since the move empties
        // `clean`, and before the install, since from then on the table is shared as const with
        // the render.
        table->rawFrames() = std::move (clean);
    }
    const std::scoped_lock lock (editLock);
    layerParams (layer).wavetableSource.store (2);
    installWavetable (layer, std::move (table), name);
    return true;
}

bool BuiltInSynth::setUserWavetable (const std::vector<float>& samples, const juce::String& name, int layer)
{
    return installUserWavetable (samples.data(), samples.size(), name, layer, false);
}

juce::String BuiltInSynth::loadUserWavetableFile (const juce::File& file, int layer)
{
    auto result = WavetableFileReader::read (file);
    // A read error goes back to the caller as text, and the layer keeps its present table.
    if (result.error.isNotEmpty())
        return result.error;
    setUserWavetable (result.samples, file.getFileNameWithoutExtension(), layer);
    return {};
}

juce::String BuiltInSynth::waveName (int layer) const
{
    const std::scoped_lock lock (editLock);
    const auto& l = layerParams (layer);
    switch (l.wavetableSource.load())
    {
        case 1: return FactoryWavetables::name (l.factoryKind.load());
        case 2: return layerSources[(size_t) layerIndex (layer)].userName;
        default: return BasicWavetables::name (l.waveType.load());
    }
}

std::vector<float> BuiltInSynth::userWavetableSamples (int layer) const
{
    const std::scoped_lock lock (editLock);
    // Basic and factory tables give an empty result, as their samples are not the user's.
    if (layerParams (layer).wavetableSource.load() != 2)
        return {};
    const auto& table = layerTables[layerIndex (layer)].currentData();
    // The samples are copied out while the lock is held, so an install on another thread cannot
    // swap the table midway.
    return table != nullptr ? table->rawFrames() : std::vector<float> {};
}

std::shared_ptr<const Wavetable> BuiltInSynth::layerTable (int layer) const
{
    const std::scoped_lock lock (editLock);
    // The returned pointer shares ownership, so the table stays valid for the caller after the
    // layer has moved on to another.
    return layerTables[layerIndex (layer)].currentData();
}
