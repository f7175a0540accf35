/*
 * Plays one note by stepping a fractional read position through the zone's samples. Each render
 * call reads the shared parameters once, then for each sample advances the envelope, reads an
 * interpolated frame, filters it, adds it to the outputs and moves the position. The zone has to
 * be set before noteOn, which takes the start position from it. A released voice stays active
 * until its envelope has run out inside render.
 */
#include "instruments/sampler/SamplerVoice.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::instruments
{
namespace
{
/** -ln(0.001): decay and release fall by 60 dB over their time. */
constexpr double sixtyDb = 6.907755;

// Multiplier per sample that leaves 0.001 of the level after the given time: 0.1 s at 44100 Hz is
// 4410 steps of about 0.99843. The minimum of one sample avoids a division by zero, so a time of 0
// falls by 60 dB in a single step.
double fallCoefficient (double seconds, double rate) noexcept
{
    return std::exp (-sixtyDb / std::max (1.0, seconds * rate));
}
} // namespace

// Keeps a reference to the parameters, so they must outlive the voice.
SamplerVoice::SamplerVoice (const SamplerParameters& parameters) : params (parameters)
{
    filter.setEnabled (true);
    filter.setType (1);
}

void SamplerVoice::prepare (double rate)
{
    sampleRate = rate > 0.0 ? rate : 44100.0;
    stage = idle;
    level = 0.0;
    active = false;
    filter.prepare (sampleRate);
}

void SamplerVoice::noteOn (int newNote, int velocity) noexcept
{
    // Flags are taken and cleared together: a pressure or slide kept for this note is zeroed at
    // the next note-on unless its flag has been raised again by then.
    const bool hadPressure = pressureSeen, hadSlide = slideSeen;
    pressureSeen = slideSeen = false;
    note = newNote;
    active = true;
    stage = attackStage;
    level = 0.0;
    holdCounter = 0.0;
    quickRelease = false;
    velocityGain = (float) velocity / 127.0f;
    filter.reset();
    // Values sent just before a note-on (as MPE senders do) survive it.
    if (! hadPressure)
        pressure = 0.0;
    if (! hadSlide)
        slide = 0.0;
    // Starts from the plain cutoff, so the new note doesn't glide in from where the last one's
    // modulation ended.
    smoothedCutoff = params.cutoff.load (std::memory_order_relaxed);
    position = (zone != nullptr && zone->playStart > 0) ? zone->playStart : 0;
    forward = true;
}

void SamplerVoice::release (bool quick) noexcept
{
    // The flag is only raised here, so a normal release that follows a quick one doesn't slow it
    // down. It is cleared by noteOn or when the release ends.
    if (quick)
        quickRelease = true;
    stage = releaseStage;
}

void SamplerVoice::silence() noexcept
{
    level = 0.0;
    stage = idle;
}

// Gives b at t = 0 and c at t = 1; a and d only shape the slopes, (c - a) / 2 at b, so
// neighbouring segments join without a corner.
float SamplerVoice::hermiteInterpolate (float a, float b, float c, float d, float t) noexcept
{
    return (1.5f * b - 0.5f * a - 1.5f * c + 0.5f * d) * t * t * t + (a - 2.5f * b + 2.0f * c - 0.5f * d) * t * t
           + (0.5f * c - 0.5f * a) * t + b;
}

// Needs a zone with loopStart below loopEnd, since the wrap divides by the span.
float SamplerVoice::readLooped (int channel, int k) const noexcept
{
    const int start = zone->loopStart, end = zone->loopEnd, span = end - start;
    if (k < start || k >= end)
    {
        // The remainder keeps the sign of k, hence the correction: in a loop from 100 to 200, 201
        // becomes 101 and 99 becomes 199.
        k = (k - start) % span;
        if (k < 0)
            k += span;
        k += start;
    }
    const auto& fade = zone->crossfadeBuffer;
    const int m = fade.getNumSamples();
    // The fade stands in for the last m frames of a forward loop: with an end of 200 and m = 10,
    // frame 190 reads entry 0 and 199 reads entry 9. Ping-pong turns round instead of jumping, so
    // it reads the file.
    if (m > 0 && zone->loopMode == 1 && k >= end - m)
        return fade.getSample (channel != 0 && fade.getNumChannels() > 1 ? 1 : 0, k - (end - m));
    return zone->sample (channel, k);
}

float SamplerVoice::readDirect (int channel, int i, float frac, bool hermite) const noexcept
{
    const float* x = channel != 0 && zone->right != nullptr ? zone->right : zone->left;
    // Inside the file every neighbour exists: read them straight; at its edges they count as 0.
    if (i >= 1 && i + 2 < zone->length)
        return hermite ? hermiteInterpolate (x[i - 1], x[i], x[i + 1], x[i + 2], frac) : x[i] + (x[i + 1] - x[i]) * frac;
    if (hermite)
        return hermiteInterpolate (zone->sample (channel, i - 1), zone->sample (channel, i), zone->sample (channel, i + 1),
                                   zone->sample (channel, i + 2), frac);
    const float a = zone->sample (channel, i);
    return a + (zone->sample (channel, i + 1) - a) * frac;
}

float SamplerVoice::readThroughLoop (int channel, int i, float frac, bool hermite) const noexcept
{
    // Away from the loop's ends and its crossfade the loop reads like the file.
    const int fadeStart = zone->loopEnd - (zone->loopMode == 1 ? zone->crossfadeBuffer.getNumSamples() : 0);
    // All four Hermite points must be clear of the wrap and the fade: a loop from 100 to 200 with
    // a fade of 10 reads directly for i from 101 to 187.
    if (i - 1 >= zone->loopStart && i + 2 < fadeStart)
        return readDirect (channel, i, frac, hermite);
    if (hermite)
        return hermiteInterpolate (readLooped (channel, i - 1), readLooped (channel, i), readLooped (channel, i + 1),
                                   readLooped (channel, i + 2), frac);
    const float a = readLooped (channel, i);
    return a + (readLooped (channel, i + 1) - a) * frac;
}

void SamplerVoice::readFrame (float& outLeft, float& outRight, bool hermite) const noexcept
{
    outLeft = outRight = 0.0f;
    // Compared as a double first: a position run far past the file must not reach the int cast.
    if (! (position >= 0.0) || position >= (double) zone->length)
        return;
    const int i = (int) position;
    const float frac = (float) (position - i);
    // The part before the loop start plays straight from the file; the wrapped reads begin once
    // the position reaches the loop.
    const bool throughLoop = zone->loopMode != 0 && zone->loopStart < zone->loopEnd && i >= zone->loopStart;
    outLeft = throughLoop ? readThroughLoop (0, i, frac, hermite) : readDirect (0, i, frac, hermite);
    outRight = zone->right == nullptr ? outLeft
                                      : (throughLoop ? readThroughLoop (1, i, frac, hermite) : readDirect (1, i, frac, hermite));
}

void SamplerVoice::render (float* left, float* right, int n) noexcept
{
    if (! active || zone == nullptr || zone->length <= 0 || zone->left == nullptr)
        return;
    const double rate = sampleRate;

    const bool filterOn = params.filterOn.load (std::memory_order_relaxed);
    filter.setEnabled (filterOn);
    if (filterOn)
    {
        filter.setType (params.filterType.load (std::memory_order_relaxed));
        filter.setResonance (params.resonance.load (std::memory_order_relaxed));
        filter.setDrive (params.drive.load (std::memory_order_relaxed));
        const double base = params.cutoff.load (std::memory_order_relaxed);
        // Modulation works in octaves, so it sounds alike at any base: full slide adds 2.5 and
        // full pressure 2, which takes 1000 Hz to about 5657 or 4000 Hz.
        const double target = std::clamp (base * std::exp2 (slide * 2.5 * slideToCutoff + pressure * 2.0 * pressureToCutoff), 20.0, 20000.0);
        // A one-pole glide with a 15 ms time constant. Having n in the exponent keeps its speed
        // independent of the block length: 441 samples at 44100 Hz cover about 49 % of the
        // distance.
        smoothedCutoff += (target - smoothedCutoff) * (1.0 - std::exp (-n / (rate * 0.015)));
        filter.setCutoff (smoothedCutoff);
    }
    const double mix = params.filterMix.load (std::memory_order_relaxed);
    const bool hermite = params.interpolation.load (std::memory_order_relaxed) != 0;

    const int octave = params.octave.load (std::memory_order_relaxed);
    const int semitone = params.semitone.load (std::memory_order_relaxed);
    // Distance in semitones from the zone's tuned root: note 72 on root 60 with nothing else set
    // gives a ratio of 2.
    const double ratio = std::exp2 ((note + bend + 12.0 * octave + semitone - (zone->rootNote + zone->fineCents / 100.0)) / 12.0);
    // Also corrects for the file's own rate: at ratio 1, a 22050 Hz file advances half a frame per
    // sample at 44100 Hz.
    const double step = ratio * zone->sampleRate / rate;

    const double p = std::clamp ((pan - 0.5) * 2.0, -1.0, 1.0);
    // Pan lowers the far side and never raises the near one: 0.25 gives left 1 and right 0.5, the
    // centre gives 1 on both.
    const float gainLeft = (float) std::min (1.0 - p, 1.0), gainRight = (float) std::min (1.0 + p, 1.0);

    const double attack = std::max (0.0, params.attack.load (std::memory_order_relaxed));
    const double holdSamples = std::max (0.0, params.hold.load (std::memory_order_relaxed)) * rate;
    const double sustain = std::clamp (params.sustain.load (std::memory_order_relaxed), 0.0, 1.0);
    const double attackStep = 1.0 / std::max (1.0, attack * rate);
    const double decayCoefficient = fallCoefficient (std::max (0.0, params.decay.load (std::memory_order_relaxed)), rate);
    const double releaseCoefficient = fallCoefficient (std::max (0.0, params.release.load (std::memory_order_relaxed)), rate);
    const double quickCoefficient = fallCoefficient (0.003, rate);

    const int loopMode = zone->loopMode;
    // An empty or reversed loop range counts as no loop, so the position then runs on to the end.
    const bool looping = loopMode != 0 && zone->loopStart < zone->loopEnd;
    const double loopStart = zone->loopStart, loopEnd = zone->loopEnd, loopLength = loopEnd - loopStart;
    const double end = zone->playEnd > 0 ? zone->playEnd : zone->length;

    for (int s = 0; s < n; ++s)
    {
        switch (stage)
        {
            case attackStage:
                level += attackStep;
                if (level >= 1.0)
                {
                    level = 1.0;
                    holdCounter = 0.0;
                    stage = holdStage;
                }
                break;
            case holdStage:
                holdCounter += 1.0;
                if (holdCounter >= holdSamples)
                    stage = decayStage;
                break;
            case decayStage:
                // The distance to sustain shrinks by a constant factor and would never reach zero,
                // so the level snaps once it is within 0.0005. With sustain at 1 that happens on
                // the first decay sample.
                level = decayCoefficient * (level - sustain) + sustain;
                if (level - sustain <= 0.0005)
                {
                    level = sustain;
                    stage = sustainStage;
                }
                break;
            case sustainStage: level = sustain; break;
            case releaseStage:
                level *= quickRelease ? quickCoefficient : releaseCoefficient;
                // The voice ends at -80 dB, not -60, so a release from full level lasts a third
                // longer than its set time: 0.05 s takes about 67 ms.
                if (level <= 0.0001)
                {
                    level = 0.0;
                    active = false;
                    stage = idle;
                    quickRelease = false;
                }
                break;
            default: break;
        }
        if (! active)
            return;

        float l = 0.0f, r = 0.0f;
        readFrame (l, r, hermite);
        if (filterOn)
        {
            // The filter runs at any mix, even fully dry, so its state is current when the mix is
            // raised.
            const float wetLeft = filter.process (l, 0), wetRight = filter.process (r, 1);
            if (mix < 0.999)
            {
                l = (float) (l + (wetLeft - l) * mix);
                r = (float) (r + (wetRight - r) * mix);
            }
            else
            {
                l = wetLeft;
                r = wetRight;
            }
        }
        const float g = (float) level * velocityGain;
        left[s] += g * l * gainLeft;
        right[s] += g * r * gainRight;

        position += forward ? step : -step;
        // The stage isn't checked here, so the loop goes on repeating during release.
        if (looping)
        {
            if (loopMode == 2)
            {
                if (! forward && position < loopStart)
                {
                    forward = true;
                    // The overshoot is reflected back into the loop: with a loop from 100 to 200,
                    // 98.5 becomes 101.5, and going forward 201.5 becomes 198.5.
                    position = loopStart + (loopStart - position);
                }
                else if (forward && position >= loopEnd)
                {
                    forward = false;
                    position = loopEnd - (position - loopEnd);
                }
                // A step longer than the loop keeps the position inside it all the same.
                position = std::clamp (position, loopStart, std::nextafter (loopEnd, loopStart));
            }
            else if (position >= loopEnd)
            {
                // Mode 1, and any unknown mode, loops forward.
                position = loopStart + std::fmod (position - loopStart, loopLength);
            }
        }
        else if (position >= end && stage != releaseStage)
        {
            // Fades out instead of stopping dead. The position keeps moving, and beyond the file
            // readFrame gives zeros until the envelope ends the voice.
            stage = releaseStage;
        }
    }
}
} // namespace glimmerkey::instruments
