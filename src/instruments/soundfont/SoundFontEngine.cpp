/*
 * Turns a parsed SoundFont into playing voices and keeps those voices in step with their MIDI
 * channels. Loading fills the sample pool and presets. A note-on then matches key and velocity
 * against a preset's regions, takes one pool slot per matching region and copies the channel's
 * gain, pan and pitch into it. Later controller, volume and pitch calls rewrite those copies in
 * the sounding voices, so a channel's state and its voices must change together. Voices point into
 * the preset regions, which must therefore stay put while anything sounds.
 */
#include "instruments/soundfont/SoundFontEngine.h"

#include "instruments/soundfont/SoundFontEnvelope.h"
#include "instruments/soundfont/SoundFontParser.h"
#include "instruments/soundfont/SoundFontPresetBuilder.h"
#include "instruments/soundfont/SoundFontSampleSwitcher.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace glimmerkey::instruments
{
namespace
{
constexpr double pi = 3.14159265358979323846;

// The floor joins the curve without a step, since 0.00001 is exactly -100 dB. It also keeps
// silence finite: setChannelVolume subtracts two of these values, and two infinities would give
// NaN.
float gainDb (float x) noexcept { return x <= 0.00001f ? -100.0f : 20.0f * std::log10 (x); }

} // namespace

// Squares of the two gains add up to 1, so loudness holds across the range: 0 gives 0.707 on both
// sides. Callers add region and channel pan without clamping, and the outer branches catch sums
// beyond 0.5 before a square root could see a negative number.
void SoundFontEngine::panGains (float b, float& left, float& right) noexcept
{
    if (b <= -0.5f)
    {
        left = 1.0f;
        right = 0.0f;
    }
    else if (b >= 0.5f)
    {
        left = 0.0f;
        right = 1.0f;
    }
    else
    {
        left = std::sqrt (0.5f - b);
        right = std::sqrt (0.5f + b);
    }
}

void SoundFontEngine::setupLowpass (Lowpass& f, double cents, int32_t filterQ, double rate) noexcept
{
    // 13500 cents (about 20 kHz, the default) and above play unfiltered at any output rate.
    const double fc = cents < 13500.0 ? 8.176 * std::exp2 (cents / 1200.0) / rate : 1.0;
    // The peak over the passband is about Q at the cutoff; Q = 1/sqrt 2 (3.01 dB under 1) is the
    // flat response a resonance of 0 asks for, so every centibel of it raises Q from there.
    const double q = std::pow (10.0, (std::max (0, filterQ) - 30.1) / 200.0);
    f.inverseQ = 1.0 / q;
    // The bilinear transform's tangent runs to infinity at half the output rate, so cutoffs from
    // 0.499 of the rate up bypass the filter. The coefficients then keep their old values and mean
    // nothing until the filter is active again.
    f.active = fc < 0.499;
    if (! f.active)
        return;
    const double k = std::tan (pi * fc);
    // Normalised for unity gain at zero frequency, with b1 and b2 to be subtracted as feedback. At
    // fc = 0.25 and a resonance of 0, k is 1, a0 is 0.293, b1 is 0 and b2 is 0.172, so 4 * a0 / (1
    // + b1 + b2) = 1.
    const double norm = 1.0 / (1.0 + k / q + k * k);
    f.a0 = k * k * norm;
    f.a1 = 2.0 * f.a0;
    f.b1 = 2.0 * (k * k - 1.0) * norm;
    f.b2 = (1.0 - k / q + k * k) * norm;
}

namespace
{
void setupLfo (SoundFontEngine::Lfo& lfo, float delaySeconds, int32_t freqCents, double rate) noexcept
{
    // Capped below the int32_t limit, because converting a larger double would be undefined.
    lfo.samplesUntilStart = (int32_t) std::min (rate * delaySeconds, 2.0e9);
    lfo.level = 0.0f;
    // Zero cents is 8.176 Hz. The factor 4 is the distance a triangle from 0 to 1 to -1 and back
    // covers in one cycle, so this is its travel per output sample: about 0.00074 at 0 cents and
    // 44100 Hz.
    lfo.step = (float) (4.0 * 8.176 * std::exp2 (freqCents / 1200.0) / rate);
}
} // namespace

//==================================================================================================
std::unique_ptr<SoundFontEngine> SoundFontEngine::loadFromStream (Stream& stream)
{
    try
    {
        SoundFontParser parser (stream, stream.length);
        if (! parser.parse())
            return nullptr;
        auto engine = std::make_unique<SoundFontEngine>();
        // The pool has to move in before the presets are built, because sampleCount() on the next
        // line reads its size.
        engine->samples = std::move (parser.samples);
        engine->presets = SoundFontPresetBuilder (parser.hydra, engine->sampleCount()).buildPresets();
        return engine;
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

bool SoundFontEngine::buildLevelTable()
{
    // A non-empty table counts as finished, which is why the handler below clears it on failure.
    if (! levelTable.empty())
        return true;
    if (samples.empty())
        return false;
    try
    {
        // One entry covers 240 samples. The extra one takes the remainder; when the pool is an
        // exact multiple of 240 it covers nothing and gets the floor value.
        const std::size_t count = samples.size() / 240 + 1;
        levelTable.resize (count);
        for (std::size_t e = 0; e < count; ++e)
        {
            const std::size_t begin = e * 240, end = std::min (begin + 240, samples.size());
            // Squares summed as integers (exact, and quick over a large pool), scaled once.
            int64_t sum = 0;
            for (std::size_t i = begin; i < end; ++i)
                sum += (int32_t) samples[i] * (int32_t) samples[i];
            const double mean = end > begin ? (double) sum / (32767.0 * 32767.0) / (double) (end - begin) : 0.0;
            // The added 1e-10 keeps the logarithm finite and sets digital silence to -100 dB.
            levelTable[e] = (float) (10.0 * std::log10 (mean + 1e-10));
        }
        return true;
    }
    catch (const std::bad_alloc&)
    {
        levelTable.clear();
        return false;
    }
}

// Growing may move the whole pool, so pointers to voices taken earlier must not be used
// afterwards.
bool SoundFontEngine::reserveVoices (int slots)
{
    try
    {
        if ((int) voices.size() < slots)
            voices.resize ((std::size_t) slots);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

// A returned pointer is good only until a higher channel number makes the table grow.
SoundFontEngine::Channel* SoundFontEngine::channel (int number)
{
    if (number < 0)
        return nullptr;
    if (number >= (int) channels.size())
    {
        try
        {
            channels.resize ((std::size_t) number + 1);
        }
        catch (const std::bad_alloc&)
        {
            return nullptr;
        }
    }
    return &channels[(std::size_t) number];
}

void SoundFontEngine::resetChannels() noexcept
{
    std::fill (channels.begin(), channels.end(), Channel {});
}

//==================================================================================================
double SoundFontEngine::channelShift (const Channel& c) noexcept
{
    double shift = c.tuning;
    // The centre is skipped because 8192 / 16383 is slightly over one half: with a range of 2 it
    // would add 0.00012 semitones to every unbent note. The ends are exact, 0 giving -2 and 16383
    // giving +2.
    if (c.pitchWheel != 8192)
        shift += c.pitchWheel / 16383.0 * 2.0 * c.pitchRange - c.pitchRange;
    return shift;
}

void SoundFontEngine::calcPitchRatio (Voice& v, double shift) const noexcept
{
    const Region& r = *v.region;
    // Key tracking spreads the keys around the root (with the sample's own correction, which says
    // where the recording sits against that root); the zone's coarse and fine tune then move the
    // note whole. A drum or effect zone with no key tracking still sounds at its tuned pitch.
    const double tracked = (v.key - r.pitchKeycenter + r.pitchCorrection / 100.0) * r.pitchKeytrack / 100.0;
    double note = r.pitchKeycenter + tracked + r.transpose + r.tune / 100.0;
    if (shift != 0.0)
        note += shift;
    const double root = r.pitchKeycenter;
    v.pitchCents = std::clamp (note, root - maxPitchShift, root + maxPitchShift) * 100.0;
    const double rate = outputSampleRate > 0.0f ? outputSampleRate : 44100.0;
    // Dividing by the root's own power of two here lets stepAt work from absolute cents. With root
    // 60, key 72 and equal rates, the factor is 1/32 and pitchCents 7200, so the step is 2^6 / 32
    // = 2, an octave up.
    v.outputFactor = r.sampleRate / (std::exp2 (r.pitchKeycenter / 12.0) * rate);
}

double SoundFontEngine::stepAt (const Voice& v, double cents) noexcept
{
    const double root = v.region->pitchKeycenter * 100.0;
    // Clamped again although calcPitchRatio already did so, because `cents` may carry modulation
    // on top of the voice's pitch.
    return std::exp2 (std::clamp (cents, root - maxPitchShift * 100.0, root + maxPitchShift * 100.0) / 1200.0) * v.outputFactor;
}

// Adds to noteGainDb, so the note's own gain must be set first. The channel's gain must go in
// exactly once, as setChannelVolume later adds only differences.
void SoundFontEngine::setupVoiceFromChannel (Voice& v)
{
    v.channel = activeChannel;
    const Channel* c = (activeChannel >= 0 && activeChannel < (int) channels.size()) ? &channels[(std::size_t) activeChannel] : nullptr;
    if (c == nullptr)
    {
        calcPitchRatio (v, 0.0);
        panGains (v.region->pan, v.panLeft, v.panRight);
        return;
    }
    v.noteGainDb += c->gainDb;
    calcPitchRatio (v, channelShift (*c));
    panGains (v.region->pan + c->panOffset, v.panLeft, v.panRight);
}

SoundFontEngine::Voice* SoundFontEngine::takeSlot (const Region& region, int presetIndex, uint32_t stamp)
{
    // Exclusive class: earlier notes of the same preset and group are cut with the quick release.
    // They keep their slots until that has run out, so the search below does not count them as
    // free.
    if (region.group != 0)
        for (auto& v : voices)
            // Layers of the same note-on share the class without cutting each other.
            if (! v.isFree() && v.presetIndex == presetIndex && v.playIndex != stamp && v.region->group == region.group)
                endVoiceQuick (v);

    for (auto& v : voices)
        if (v.isFree())
            return &v;

    // An unlimited pool grows by four and hands out the first of the new slots. The growth may
    // move every voice, so no voice pointer may be kept across this call.
    if (maxVoices <= 0)
    {
        try
        {
            voices.resize (voices.size() + 4);
        }
        catch (const std::bad_alloc&)
        {
            return nullptr;
        }
        return &voices[voices.size() - 4];
    }

    const double rate = outputSampleRate;
    Voice* best = nullptr;
    double bestPlayed = -1.0;
    for (auto& v : voices)
    {
        if (v.isFree() || v.ampEnv.segment != VoiceEnvelope::release)
            continue;
        // A release time of 0, as endVoiceQuick sets, is counted as 10 ms here (441 samples at
        // 44100 Hz). Length minus the samples still to run tells how far each release has come.
        const double length = v.ampEnv.parameters.release > 0.0f ? v.ampEnv.parameters.release * rate : 0.01 * rate;
        const double played = length - v.ampEnv.samplesUntilNext;
        if (played > bestPlayed)
        {
            bestPlayed = played;
            best = &v;
        }
    }
    return best != nullptr ? best : oldestSounding (stamp);
}

SoundFontEngine::Voice* SoundFontEngine::oldestSounding (uint32_t stamp)
{
    // With no voice in release, the oldest note gives way (one the sustain pedal holds after its
    // note-off first, the quietest of equals), never a layer of the note being started.
    Voice* best = nullptr;
    for (auto& v : voices)
    {
        if (v.isFree() || v.playIndex == stamp)
            continue;
        // Three keys in order: pedal-held before not held, then the lower start stamp, then the
        // lower envelope level. The level therefore decides only between layers of one note.
        if (best == nullptr || (v.held != best->held ? v.held > best->held
                                : v.playIndex != best->playIndex ? v.playIndex < best->playIndex
                                                                 : v.ampEnv.level < best->ampEnv.level))
            best = &v;
    }
    return best;
}

float SoundFontEngine::negativeConcave (int value) noexcept
{
    // The format's concave curve of 1 - x: 20/96 of the decibels of (x)^2 below full scale,
    // so 960 centibels of it follow the velocity at 40 dB per decade of its value.
    if (value >= 127)
        return 0.0f;
    if (value <= 0)
        return 1.0f;
    // Value 64 gives about 0.124, which velocityGainDb turns into -11.9 dB for an amount of 960.
    return std::min (1.0f, (float) (-(20.0 / 96.0) * std::log10 (((double) value / 127.0) * ((double) value / 127.0))));
}

float SoundFontEngine::velocityGainDb (const Region& region, int velocity) noexcept
{
    // The factor 0.1 converts centibels to decibels.
    return -0.1f * region.velocityToAttenuation * negativeConcave (velocity);
}

float SoundFontEngine::resonanceGainDb (const Region& region) noexcept
{
    // A resonance of 200 centibels (20 dB) gives -10 dB. Negative values count as 0, as they do in
    // setupLowpass.
    return -0.05f * (float) std::max (0, region.initialFilterQ);
}

float SoundFontEngine::velocityFilterOffset (const Region& region, int velocity) noexcept
{
    // Full velocity leaves the cutoff alone. An amount of -2400 at velocity 64 lowers it by about
    // 1191 cents.
    return region.velocityToFilterFc * (1.0f - (float) std::clamp (velocity, 0, 127) / 127.0f);
}

float SoundFontEngine::vibratoDepth (const Region& region, int modWheel) noexcept
{
    return (float) region.vibLfoToPitch + region.modWheelToVibrato * (float) std::clamp (modWheel, 0, 127) / 127.0f;
}

void SoundFontEngine::noteOn (int presetIndex, int key, float velocity)
{
    if (presetIndex < 0 || presetIndex >= presetCount())
        return;
    // Velocity 0 acts as a note-off. It picks the oldest unreleased strike of the key, so repeated
    // strikes end one at a time in the order they began, and then ends all layers sharing that
    // stamp.
    if (velocity <= 0.0f)
    {
        uint32_t oldest = 0;
        bool found = false;
        for (const auto& v : voices)
            if (! v.isFree() && v.presetIndex == presetIndex && v.key == key && ! v.ampEnv.releasing()
                && (! found || v.playIndex < oldest))
            {
                oldest = v.playIndex;
                found = true;
            }
        if (found)
            for (auto& v : voices)
                if (! v.isFree() && v.playIndex == oldest && v.presetIndex == presetIndex && v.key == key)
                    endVoice (v);
        return;
    }

    // All layers of this note share one stamp. Note-off, exclusive classes and voice stealing rely
    // on it to treat them as one note.
    const uint32_t stamp = playIndexCounter++;
    const int vel = std::clamp ((int) (velocity * 127.0f), 0, 127);
    const double rate = outputSampleRate > 0.0f ? outputSampleRate : 44100.0;
    int layer = 0;
    const auto& regions = presets[(std::size_t) presetIndex].regions;
    for (const auto& region : regions)
    {
        if (key < region.loKey || key > region.hiKey || vel < region.loVel || vel > region.hiVel)
            continue;
        // Counted before a slot is sought, so a layer's number depends only on which regions
        // match, even when an earlier layer found no voice.
        const int thisLayer = layer++;
        Voice* slot = takeSlot (region, presetIndex, stamp);
        if (slot == nullptr)
            continue;

        Voice& v = *slot;
        // The slot may come from a voice that was still sounding, so everything is reset,
        // including filter memory, pedal hold and crossfade state.
        v = Voice {};
        v.region = &region;
        v.presetIndex = presetIndex;
        v.key = key;
        v.playIndex = stamp;
        v.velocity = velocity;
        v.layer = thisLayer;
        v.switchCooldown = (int32_t) (rate * 0.08);
        v.noteGainDb = globalGainDb - region.attenuation + velocityGainDb (region, vel) + resonanceGainDb (region);
        v.filterFcOffset = velocityFilterOffset (region, vel);
        if (! channels.empty())
        {
            setupVoiceFromChannel (v);
        }
        else
        {
            calcPitchRatio (v, 0.0);
            panGains (region.pan, v.panLeft, v.panRight);
        }
        v.position = region.offset;
        // The voice gets its own loop bounds so that endVoice can close the loop for this note
        // without touching the shared region. Left at 0 and 0, they mean no loop.
        if (region.loops())
        {
            v.loopStart = region.loopStart;
            v.loopEnd = region.loopEnd;
        }
        SoundFontEnvelope::setup (v.ampEnv, region.ampEnv, key, vel, true, rate);
        SoundFontEnvelope::setup (v.modEnv, region.modEnv, key, vel, false, rate);
        {
            const auto* c = (activeChannel >= 0 && activeChannel < (int) channels.size()) ? &channels[(std::size_t) activeChannel] : nullptr;
            v.vibratoCents = vibratoDepth (region, c != nullptr ? c->modWheel : 0);
        }
        setupLowpass (v.lowpass, region.initialFilterFc + (double) v.filterFcOffset, region.initialFilterQ, rate);
        setupLfo (v.modLfo, region.delayModLfo, region.freqModLfo, rate);
        setupLfo (v.vibLfo, region.delayVibLfo, region.freqVibLfo, rate);
    }
}

// Releases one strike per call, the oldest on this channel and key. Strikes the pedal already
// holds are passed over, so a second note-off reaches the next strike instead of marking the same
// one again.
void SoundFontEngine::channelNoteOff (int ch, int key)
{
    const Channel* c = (ch >= 0 && ch < (int) channels.size()) ? &channels[(std::size_t) ch] : nullptr;
    if (c == nullptr)
        return;
    uint32_t oldest = 0;
    bool found = false;
    for (const auto& v : voices)
        if (! v.isFree() && v.channel == ch && v.key == key && ! v.ampEnv.releasing() && v.held == 0
            && (! found || v.playIndex < oldest))
        {
            oldest = v.playIndex;
            found = true;
        }
    if (! found)
        return;
    for (auto& v : voices)
    {
        if (v.isFree() || v.playIndex != oldest || v.channel != ch || v.key != key)
            continue;
        // The envelopes are left running; lifting the pedal in channelControl ends the voice
        // later.
        if (c->sustainDown())
            v.held = 1;
        else
            endVoice (v);
    }
}

void SoundFontEngine::endVoice (Voice& v)
{
    const double rate = outputSampleRate > 0.0f ? outputSampleRate : 44100.0;
    SoundFontEnvelope::release (v.ampEnv, rate);
    SoundFontEnvelope::release (v.modEnv, rate);
    // Loop while held, then play on to the end.
    if (v.region != nullptr && v.region->loopMode == 2)
        v.loopEnd = v.loopStart;
}

void SoundFontEngine::endVoiceQuick (Voice& v)
{
    const double rate = outputSampleRate > 0.0f ? outputSampleRate : 44100.0;
    // Changes only the voice's copy of the envelope settings and must come before the release
    // call. The zero also marks the voice as already cut, which controller 120 checks.
    v.ampEnv.parameters.release = 0.0f;
    SoundFontEnvelope::release (v.ampEnv, rate);
    v.modEnv.parameters.release = 0.0f;
    SoundFontEnvelope::release (v.modEnv, rate);
}

void SoundFontEngine::channelControl (int ch, int controller, int value)
{
    Channel* c = channel (ch);
    if (c == nullptr)
        return;
    value = std::clamp (value, 0, 127);
    switch (controller)
    {
        case 10:
        {
            // Spreads 7 bits over 14 so that 127 reaches full scale: 127 * 128 + 127 = 16383.
            // Value 64 gives 8256, an offset of about 0.004 from the centre.
            c->midiPan = (uint16_t) (value * 128 + (value & 0x7f));
            const float panValue = c->midiPan / 16383.0f;
            for (auto& v : voices)
                if (! v.isFree() && v.channel == ch && ! v.ampEnv.releasing())
                    panGains (panValue + v.region->pan - 0.5f, v.panLeft, v.panRight);
            c->panOffset = panValue - 0.5f;
            break;
        }
        case 1:
            c->modWheel = (uint8_t) value;
            // Releasing voices follow the wheel too, unlike pan, volume and pitch, which leave
            // them as they were.
            for (auto& v : voices)
                if (! v.isFree() && v.channel == ch)
                    v.vibratoCents = vibratoDepth (*v.region, value);
            break;
        case 64:
        {
            const bool down = value >= 64;
            // Pedals that send a stream of values act only when they cross 64.
            if (down == c->sustainDown())
                break;
            // The pedal is bit 0x4000 of a shared field, so the other bits are preserved.
            c->dataAndSustain = (uint16_t) (down ? (c->dataAndSustain | 0x4000) : (c->dataAndSustain & ~0x4000));
            if (! down)
                for (auto& v : voices)
                    if (! v.isFree() && v.channel == ch && v.held != 0 && ! v.ampEnv.releasing())
                    {
                        v.held = 0;
                        endVoice (v);
                    }
            break;
        }
        case 120:
            for (auto& v : voices)
                if (! v.isFree() && v.channel == ch
                    && (! v.ampEnv.releasing() || v.ampEnv.parameters.release != 0.0f))
                    endVoiceQuick (v);
            break;
        // Notes end through their normal release here, where controller 120 cuts them short.
        case 123:
            for (auto& v : voices)
                if (! v.isFree() && v.channel == ch && ! v.ampEnv.releasing())
                    endVoice (v);
            break;
        default: break;
    }
}

// Has to follow a change to a channel's wheel, range or tuning, since voices hold a computed
// pitch. It is worked out afresh from the region and key, so repeated calls do not add up.
void SoundFontEngine::applyChannelPitch (int ch)
{
    if (ch < 0 || ch >= (int) channels.size())
        return;
    const double shift = channelShift (channels[(std::size_t) ch]);
    for (auto& v : voices)
        if (! v.isFree() && v.channel == ch && ! v.ampEnv.releasing())
            calcPitchRatio (v, shift);
}

void SoundFontEngine::setChannelVolume (int ch, float x)
{
    if (ch < 0 || ch >= (int) channels.size())
        return;
    auto& c = channels[(std::size_t) ch];
    const float next = gainDb (x);
    if (next == c.gainDb)
        return;
    for (auto& v : voices)
        if (! v.isFree() && v.channel == ch && ! v.ampEnv.releasing())
            v.noteGainDb += next - c.gainDb;
    c.gainDb = next;
}

//==================================================================================================
float SoundFontEngine::readSampleLinear (const Region& r, uint32_t loopStartPos, uint32_t loopEndPos, double position) const noexcept
{
    // The loop end is inclusive, hence the + 1 in the length. For a loop of 100 to 199, position
    // 200.5 wraps to 100.5.
    if (loopStartPos < loopEndPos && position >= loopEndPos + 1.0)
        position = loopStartPos + std::fmod (position - loopStartPos, (double) (loopEndPos - loopStartPos + 1));
    // Written as a negation so that a NaN position also returns silence and never reaches the
    // integer conversion.
    if (! (position >= r.offset) || position >= r.end)
        return 0.0f;
    const auto i = (uint32_t) position;
    const float frac = (float) (position - i);
    const float a = sampleAt (i);
    const float b = i + 1 < r.end ? sampleAt (i + 1) : 0.0f;
    return a + (b - a) * frac;
}

float SoundFontEngine::crossfadeCurve (const Voice& v, float x) noexcept
{
    if (v.crossfadeState < 0)
        x = 1.0f - x;
    const float s = std::sin (x * (float) (pi / 2.0));
    // Blends two fade shapes by how alike the sounds are. Up to a correlation of 0.7 the sine
    // gives equal power, 0.707 each at the midpoint; at 1.0 the fade is linear, 0.5 each, because
    // matching waveforms add in amplitude and would otherwise swell.
    const float a = std::max (0.0f, (v.correlation - 0.7f) / 0.3f);
    return s * (1.0f - a) + a * x;
}

SoundFontEngine::Voice* SoundFontEngine::trySampleSwitch (Voice& v, int n)
{
    return SoundFontSampleSwitcher (*this).trySwitch (v, n);
}
} // namespace glimmerkey::instruments
