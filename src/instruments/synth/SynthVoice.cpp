/*
 * Plays one note at a time: note events set up the envelopes, oscillators and expression values,
 * and render turns them into sound added to the caller's buffers. Each render first does its
 * control work for the whole span (glide, LFOs, routes, cutoff, gains), then runs the sources in
 * chunks onto a dry and a filtered bus, filters the second and mixes both through the amp envelope
 * and the voice pan. LFOs must be evaluated before the routes that read them, and the routes
 * before whatever uses their sums. A voice stays sounding after note-off until render sees the amp
 * envelope end.
 */
#include "instruments/synth/SynthVoice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace glimmerkey::instruments
{
namespace
{
struct PanGains
{
    float left, right;
};

// A balance rather than a constant-power pan: the centre leaves both sides at 1 and moving away
// only lowers the far side. At p = 0.5 the left gain is 0.5 and the right stays 1. Callers clamp p
// to -1..1; beyond that a gain would turn negative.
PanGains panGains (double p) noexcept
{
    return { (float) std::min (1.0, 1.0 - p), (float) std::min (1.0, 1.0 + p) };
}

// The filter envelope is advanced only while the cutoff or a route reads it; otherwise its level
// stands still.
bool filterEnvelopeRuns (const SynthParams& p, const SynthModulation& m) noexcept
{
    return p.filterEnvAmount.load() != 0.0 || m.routesUseFilterEnvelope;
}
} // namespace

void SynthVoice::prepare (double rate, uint32_t seed)
{
    smoothedCutoff = params.cutoff.load();
    sampleRate = rate > 0.0 ? rate : 44100.0;
    amp.stop();
    filterEnv.stop();
    sounding = false;
    filter.prepare (sampleRate);
    // A seed of 0 is replaced by 1, the generator's own starting state.
    random.state = seed != 0 ? seed : 1u;
}

// Three cases: a note over a held one is legato and restarts nothing; a note during the release
// restarts the envelopes but keeps the filter memory, sub phase and noise state running; a note
// from silence starts all of them afresh.
void SynthVoice::noteOn (int noteNumber, int midiVelocity) noexcept
{
    // The setters may run before the note-on they belong to. Their marks are copied for this note
    // and cleared at once, so the next note does not take these values for its own.
    const auto arrived = flags;
    flags = {};
    const float v = (float) std::clamp (midiVelocity, 0, 127) / 127.0f;
    noteNumber = std::clamp (noteNumber, 0, 127);

    if (sounding && amp.isActive() && ! amp.isReleasing())
    {
        // Legato: only the note and the velocity change; the pitch glides on to the new note.
        note = noteNumber;
        velocity = v;
        return;
    }

    const bool fromRelease = sounding && amp.isReleasing();
    const bool fresh = ! fromRelease;
    note = noteNumber;
    sounding = true;
    amp.start (fromRelease);
    filterEnv.start();
    velocity = v;
    // A note that is not legato starts on its own pitch, so glide is heard only between
    // overlapping notes.
    glidedPitch = note;

    // Values that did not arrive for this note return to neutral; otherwise it would inherit the
    // bend or pressure of the voice's previous note.
    if (! arrived[0])
        bend = 0.0;
    if (! arrived[1])
        pressure = 0.0;
    if (! arrived[2])
        slide = 0.0;
    if (! arrived[3])
        panExpression = 0.5;

    // Clearing the filter while a released note still sounds would break the signal off in
    // mid-wave.
    if (fresh)
        filter.reset();
    smoothedCutoff = params.cutoff.load();
    // Makes updateCutoff jump to its first target. A note taken over from a release moves there
    // smoothly from the plain cutoff setting instead.
    if (fresh)
        firstSpan = true;

    // LFOs and layers draw from the same generator, so changing the order of these loops changes
    // what each of them gets from a given seed.
    for (size_t l = 0; l < lfos.size(); ++l)
        lfos[l].noteOn (params.lfoRun[l], random);

    const double voicePhase = params.phase.load(), voicePhaseRandom = params.phaseRandom.load();
    for (size_t i = 0; i < layers.size(); ++i)
        layers[i].noteOn (LayerSettings::read (params.layers[i]), fresh, voicePhase, voicePhaseRandom, random);

    if (fresh)
    {
        subPhase = 0;
        noise.reset();
    }
}

// The marks are cleared even in a silent voice, so expression sent before the note-off is not
// counted for the next note. The voice goes on sounding through its release.
void SynthVoice::noteOff() noexcept
{
    flags = {};
    if (! sounding)
        return;
    amp.startRelease();
    filterEnv.startRelease();
}

// A sounding voice fades through the quick release and still needs render calls to finish; the
// filter envelope stops at once.
void SynthVoice::allSoundOff() noexcept
{
    if (sounding)
    {
        amp.startQuickRelease();
        filterEnv.stop();
    }
    else
    {
        amp.stop();
    }
}

double SynthVoice::expressionValue (const SynthModulation& m, int curve, double x, double exponent) noexcept
{
    // A value that is not finite counts as 0, so neither the table lookup nor the power sees it.
    x = std::isfinite (x) ? std::clamp (x, 0.0, 1.0) : 0.0;
    // A drawn curve replaces the exponent altogether. Without one, x = 0.5 with exponent 2 gives
    // 0.25.
    if (m.hasExpression[(size_t) curve])
        return SynthModulation::lookup (m.expression[(size_t) curve], x);
    if (exponent != 1.0)
        return std::pow (x, exponent);
    return x;
}

double SynthVoice::velocityValue (const SynthModulation& m) const noexcept
{
    // The amount sets how far velocity can pull the value below 1: a shaped velocity of 0.5 with
    // amount 0.4 gives 1 - 0.5 * 0.4 = 0.8, and amount 0 gives 1 for every velocity.
    return 1.0 - (1.0 - expressionValue (m, 0, velocity, params.velocityCurve.load())) * params.velocityAmount.load();
}

double SynthVoice::routeSource (const SynthModulation& m, int32_t source) const noexcept
{
    switch (source)
    {
        case ModSource::macro1: case ModSource::macro2: case ModSource::macro3: case ModSource::macro4:
            // The source number is the array index itself, so the macros have to stay numbered
            // from 0.
            return params.macros[(size_t) source].load();
        case ModSource::velocity: return velocityValue (m);
        case ModSource::pressure: return expressionValue (m, 1, pressure, params.pressureCurve.load());
        case ModSource::slide: return expressionValue (m, 2, slide, params.slideCurve.load());
        case ModSource::lfo1: case ModSource::lfo2: case ModSource::lfo3: case ModSource::lfo4:
            return lfos[(size_t) (source - ModSource::lfo1)].output();
        case ModSource::ampEnvelope: return amp.level();
        case ModSource::panExpression:
        {
            const double x = std::clamp (panExpression, 0.0, 1.0);
            return m.hasExpression[3] ? SynthModulation::lookup (m.expression[3], x) : x;
        }
        // Unknown source numbers also land here and read the filter envelope; modSourceValue rules
        // them out before it calls.
        case ModSource::filterEnvelope:
        default: return filterEnv.level();
    }
}

// Routes to the same target add up, each scaled to its target's unit. The sums are left unclamped
// here; render limits the combined values where it uses them.
void SynthVoice::evaluateRoutes (const SynthModulation& m, Sums& sums, bool& panRouted) const noexcept
{
    sums.fill (0.0);
    panRouted = false;
    for (int r = 0; r < m.routeCount; ++r)
    {
        const auto& route = m.routes[(size_t) r];
        if (! route.enabled)
            continue;
        double d = routeSource (m, route.source);
        if (route.curveOn)
        {
            // The curve is 33 points joined by 32 straight segments. d = 0.3 gives w = 9.6:
            // segment 9, 0.6 of the way along. d = 1 gives w = 32, and the cap at 31 makes it the
            // end of the last segment instead of a read past the points.
            const double w = std::clamp (d, 0.0, 1.0) * 32.0;
            const int i = std::min ((int) w, 31);
            d = route.curve[(size_t) i] + (route.curve[(size_t) i + 1] - route.curve[(size_t) i]) * (w - i);
        }
        // A bipolar route turns 0..1 into -1..1: d = 0.25 at depth 0.8 adds -0.5 * 0.8 = -0.4,
        // times the target's scale.
        const double amount = (route.bipolar ? 2.0 * d - 1.0 : d) * route.depth;
        if (route.target >= 0 && route.target < ModTarget::count)
            sums[(size_t) route.target] += amount * ModTarget::scale (route.target);
        // Tells render to drop the automatic pan, even when the route's depth is 0.
        if (route.source == ModSource::panExpression && ModTarget::isPan (route.target))
            panRouted = true;
    }
}

// Sums all cutoff influences in octaves, so that each multiplies the frequency. Full pressure is
// worth up to 2 octaves and full slide up to 2.5; key tracking of 1 adds one octave per 12
// semitones above note 60. A setting of 1000 Hz with a sum of 2 octaves aims at 4000 Hz.
void SynthVoice::updateCutoff (const SynthModulation& m, double pitch, double cutoffSum, int n) noexcept
{
    const auto& p = params;
    const double s = expressionValue (m, 2, slide, p.slideCurve.load());
    const double pr = expressionValue (m, 1, pressure, p.pressureCurve.load());
    const double vel = expressionValue (m, 0, velocity, p.velocityCurve.load());
    const double octaves = p.filterEnvAmount.load() * filterEnv.level() + 2.0 * pr * p.pressureToCutoff.load()
                           + 2.5 * s * p.slideToCutoff.load() + cutoffSum
                           + (1.0 - (1.0 - vel) * p.velocityAmount.load()) * p.velocityToCutoff.load()
                           + (pitch - 60.0) * p.keyTracking.load() / 12.0;
    double target = std::exp2 (octaves) * p.cutoff.load();
    // A sum large enough to overflow exp2 goes to the upper limit; a sum that is itself NaN fails
    // the comparison and goes to the lower one.
    target = std::isfinite (target) ? std::clamp (target, 20.0, 20000.0) : (octaves > 0.0 ? 20000.0 : 20.0);
    if (firstSpan)
        smoothedCutoff = target;
    else
        smoothedCutoff += (target - smoothedCutoff) * (1.0 - std::exp (-n / (0.015 * sampleRate)));
    firstSpan = false;
    filter.setCutoff (smoothedCutoff);
}

// Settings, routes and LFOs are read once for all n samples, so shorter spans make modulation
// finer. Layer A's table and the modulation are required; layer B's table and the basic tables may
// be null, which only silences layer B or the sub.
void SynthVoice::render (float* left, float* right, int n, const SynthRenderContext& ctx) noexcept
{
    if (! sounding || n <= 0 || ctx.layerTables[0] == nullptr || ctx.modulation == nullptr)
        return;
    const auto& p = params;
    const auto& m = *ctx.modulation;
    const double fs = sampleRate;

    // Control work, once per span.
    const auto ampSettings = AmpEnvelope::Settings::make (fs, p.attack.load(), p.hold.load(), p.decay.load(),
                                                          p.sustain.load(), p.release.load(), p.releaseCurve.load());
    const auto filterEnvSettings = FilterEnvelope::Settings::make (fs, p.filterEnvAttack.load(), p.filterEnvDecay.load(),
                                                                   p.filterEnvSustain.load(), p.filterEnvRelease.load());
    const LayerSettings layerSettings[2] = { LayerSettings::read (p.layers[0]), LayerSettings::read (p.layers[1]) };

    const double glide = p.glide.load();
    // Glide is a time constant in seconds: after that long about 63% of the interval is covered.
    // Near zero the pitch jumps, which also avoids dividing by zero.
    if (glide > 0.0001)
        glidedPitch += (note - glidedPitch) * (1.0 - std::exp (-n / (glide * fs)));
    else
        glidedPitch = note;
    const double pitch = glidedPitch + bend + 12.0 * p.octave.load() + p.semitone.load();
    lastPitch = pitch;

    for (size_t l = 0; l < lfos.size(); ++l)
        lfos[l].evaluate (p.lfoRun[l], n, fs, ctx.sharedLfoPhase[l], m.hasLfoShape[l] ? &m.lfoShape[l] : nullptr, random);

    Sums sums;
    bool panRouted;
    // The envelopes have not advanced yet, so routes read the levels the previous span ended on.
    evaluateRoutes (m, sums, panRouted);
    const LayerModulation layerMods[2] = {
        { sums[ModTarget::layerADetune], sums[ModTarget::layerABlend], sums[ModTarget::layerAWidth],
          sums[ModTarget::layerAPosition], sums[ModTarget::layerALevel], sums[ModTarget::layerAPan], sums[ModTarget::layerAPitch] },
        { sums[ModTarget::layerBDetune], sums[ModTarget::layerBBlend], sums[ModTarget::layerBWidth],
          sums[ModTarget::layerBPosition], sums[ModTarget::layerBLevel], sums[ModTarget::layerBPan], sums[ModTarget::layerBPitch] }
    };
    for (size_t i = 0; i < layers.size(); ++i)
        layers[i].refreshUnison (layerSettings[i], layerMods[i]);

    const bool filterOn = p.filterOn.load();
    filter.setEnabled (filterOn);
    filter.setType (p.filterType.load());
    filter.setResonance (std::clamp (p.resonance.load() + sums[ModTarget::resonance], 0.0, 1.0));
    filter.setDrive (std::clamp (p.drive.load() + sums[ModTarget::drive], 0.0, 1.0));
    const double mix = std::clamp (p.filterMix.load() + sums[ModTarget::filterMix], 0.0, 1.0);
    const double levelSum = sums[ModTarget::level];
    // The level sum is in octaves of gain: +1 doubles, -1 halves, and the clamp allows at most 4
    // times.
    const double G = levelSum != 0.0 ? std::exp2 (std::clamp (levelSum, -10.0, 2.0)) : 1.0;

    // Pan expression has its centre at 0.5 and moves the voice by itself, unless a route already
    // sends it to a pan target; then it would count twice.
    const double autoPan = panRouted ? 0.0 : (panExpression - 0.5) * 2.0;
    const auto voicePan = panGains (std::clamp (sums[ModTarget::voicePan] + p.pan.load() + autoPan, -1.0, 1.0));

    // With the filter off the smoothed cutoff stands still and firstSpan stays as it was.
    if (filterOn)
        updateCutoff (m, pitch, sums[ModTarget::cutoff], n);

    const double tuning = p.tuning.load();
    bool layerPlays[2];
    for (int i = 0; i < 2; ++i)
    {
        layerPlays[i] = layerSettings[i].on && ctx.layerTables[i] != nullptr;
        if (layerPlays[i])
            layers[(size_t) i].prepareSpan (layerSettings[i], layerMods[i], *ctx.layerTables[i], pitch, tuning, fs, n);
    }

    const bool subOn = p.subOn.load() && ctx.basic != nullptr;
    uint32_t subIncrement = 0;
    const float* subLevelData = nullptr;
    if (subOn)
    {
        static constexpr int subWave[4] = { 0, 2, 1, 3 }; // sine, triangle, saw, square
        const auto& subTable = *ctx.basic->forType (subWave[std::clamp (p.subShape.load(), 0, 3)]);
        // Tuning is the frequency of pitch 69: at 440 Hz, pitch 69 with a sub octave of -1 gives
        // 440 * 2^-1 = 220 Hz.
        const double f = tuning * std::exp2 ((12.0 * p.subOctave.load() + pitch - 69.0) / 12.0);
        subIncrement = OscLayer::toFixedPhase (f / fs);
        subLevelData = subTable.level (0, Wavetable::mipLevelForIncrement (f / fs));
    }
    // Full sub level is about 3 dB below unity.
    const float subGain = (float) std::clamp (sums[ModTarget::subLevel] + p.subLevel.load(), 0.0, 1.0) * 0.7071f;
    const double noiseLevel = p.noiseOn.load() ? std::clamp (sums[ModTarget::noiseLevel] + p.noiseLevel.load(), 0.0, 1.0) : 0.0;
    const int noiseColour = p.noiseColour.load();
    const float noiseGain = (float) noiseLevel * 0.5f * NoiseSource::colourGain (noiseColour);
    const auto subPan = panGains (std::clamp (sums[ModTarget::subPan] + p.subPan.load(), -1.0, 1.0));
    const auto noisePan = panGains (std::clamp (sums[ModTarget::noisePan] + p.noisePan.load(), -1.0, 1.0));
    // One bit per source sends it to the filtered bus: 1 and 2 for the layers, 4 for the sub, 8
    // for the noise. A value of 5 filters the first layer and the sub and leaves the rest dry.
    const int routing = p.filterRouting.load();
    const bool runFilterEnv = filterEnvelopeRuns (p, m);
    const float levelFactor = (float) G;

    // The per-sample chain, a chunk at a time.
    constexpr int chunk = SynthRenderContext::chunk;
    float* dryL = ctx.scratch;
    float* dryR = dryL + chunk;
    float* wetL = dryR + chunk;
    float* wetR = wetL + chunk;
    float* gain = wetR + chunk;
    // Work takes the last two of the seven chunks, because the filter mix keeps a left and a right
    // copy there.
    float* work = gain + chunk;

    for (int done = 0; done < n;)
    {
        const int count = std::min (chunk, n - done);
        // The filter envelope steps with the amplitude one, the sample it ends on included.
        const int end = amp.fillGains (ampSettings, levelFactor, gain, count);
        if (runFilterEnv)
            filterEnv.advance (filterEnvSettings, end < count ? end + 1 : count);

        if (end > 0)
        {
            // The first source on a bus writes it, later ones add: no bus is cleared only to be
            // written over. A bus no source reached stays out of the mix.
            bool written[2] = { false, false }; // dry, filtered
            // Picks a source's bus and returns true when the source must overwrite it. The call
            // itself marks the bus as written, so it must be made once per source and only if that
            // source then fills all end samples.
            const auto bus = [&] (int bit, float*& busL, float*& busR) {
                const bool filtered = (routing & bit) != 0;
                busL = filtered ? wetL : dryL;
                busR = filtered ? wetR : dryR;
                const bool store = ! written[filtered ? 1 : 0];
                written[filtered ? 1 : 0] = true;
                return store;
            };
            float* busL;
            float* busR;
            for (int i = 0; i < 2; ++i)
                if (layerPlays[i])
                {
                    const bool store = bus (1 << i, busL, busR);
                    layers[(size_t) i].render (*ctx.layerTables[i], done, end, busL, busR, work, store);
                }
            if (subOn)
            {
                const bool store = bus (4, busL, busR);
                OscLayer::addLevel (subLevelData, subPhase, subIncrement, end, subGain * subPan.left,
                                    subGain * subPan.right, busL, busR, store);
            }
            if (noiseLevel > 0.0)
            {
                const bool store = bus (8, busL, busR);
                // The layers are done with the work space: the noise is drawn there a chunk at once.
                noise.fill (noiseColour, random, work, end);
                for (int i = 0; i < end; ++i)
                {
                    const float v = work[i] * noiseGain;
                    busL[i] = (store ? 0.0f : busL[i]) + v * noisePan.left;
                    busR[i] = (store ? 0.0f : busR[i]) + v * noisePan.right;
                }
            }
            if (filterOn && ! written[1])
            {
                // Nothing reaches the filter, but it still runs (its tail rings on) on silence.
                std::memset (wetL, 0, sizeof (float) * (size_t) end);
                std::memset (wetR, 0, sizeof (float) * (size_t) end);
                written[1] = true;
            }
            if (filterOn)
            {
                // Each filtered-bus channel is clamped to -4..4, filtered, and mixed with its clamped self.
                for (int i = 0; i < end; ++i)
                {
                    wetL[i] = std::clamp (wetL[i], -4.0f, 4.0f);
                    wetR[i] = std::clamp (wetR[i], -4.0f, 4.0f);
                }
                // Close to fully wet the unfiltered copies are not needed. Otherwise they go into
                // work, which the layers and the noise have finished with by now.
                const bool fullyWet = mix >= 0.999;
                if (! fullyWet)
                {
                    std::memcpy (work, wetL, sizeof (float) * (size_t) end);
                    std::memcpy (work + chunk, wetR, sizeof (float) * (size_t) end);
                }
                filter.processStereo (wetL, wetR, end);
                if (! fullyWet)
                {
                    const float wetMix = (float) mix;
                    for (int i = 0; i < end; ++i)
                    {
                        // A mix of 0.25 moves a quarter of the way from the clamped input to the
                        // filter output.
                        wetL[i] = work[i] + (wetL[i] - work[i]) * wetMix;
                        wetR[i] = work[chunk + i] + (wetR[i] - work[chunk + i]) * wetMix;
                    }
                }
            }
            // With the filter off, the filtered bus is still mixed in, so sources routed there are
            // heard unfiltered.
            if (written[0] && written[1])
                for (int i = 0; i < end; ++i)
                {
                    left[done + i] += (dryL[i] + wetL[i]) * gain[i] * voicePan.left;
                    right[done + i] += (dryR[i] + wetR[i]) * gain[i] * voicePan.right;
                }
            else if (written[0] || written[1])
            {
                const float* l = written[0] ? dryL : wetL;
                const float* r = written[0] ? dryR : wetR;
                for (int i = 0; i < end; ++i)
                {
                    left[done + i] += l[i] * gain[i] * voicePan.left;
                    right[done + i] += r[i] * gain[i] * voicePan.right;
                }
            }
        }

        // The envelope ended: the voice becomes free and adds nothing to the rest of the span.
        if (end < count)
        {
            sounding = false;
            return;
        }
        done += count;
    }
}
} // namespace glimmerkey::instruments
