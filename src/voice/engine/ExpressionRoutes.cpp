/*
 * Turns each tracker frame and pitch state into a set of 0..1 expression values, shows them on the
 * panel and sends them as MIDI controllers or channel pressure. For a hop, pass derives one source
 * per route; route then applies the curve and smoothing, stores the panel values and hands the
 * result to sendRouteValue, which drops repeats by comparing with lastSent. refreshPanel updates
 * the sources alone, without sending. For releases, startReleases arms a countdown per route and
 * tickRouteReleases, called once per hop, ends it with a zero.
 */
#include "voice/engine/ExpressionRoutes.h"

#include "theory/TheoryMath.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::voice
{
ExpressionRoutes::ExpressionRoutes (const VoiceEngineSettings& s, const VoiceMidiSender& m) : settings (s), midi (m)
{
    // -1 means nothing sent yet; it equals no MIDI value, so the first one always goes out.
    lastSent.fill (-1);
    for (auto& v : panelSource)
        v.store (0.0f);
    for (auto& v : panelOutput)
        v.store (0.0f);
}

float ExpressionRoutes::levelToLoudness (float level) const noexcept
{
    if (level < 0.00001f)
        return 0.0f;
    const float dB = std::max (20.0f * std::log10 (level), -80.0f);
    const float floorDb = settings.loudFloorDb.load (std::memory_order_relaxed);
    const float topDb = settings.loudTopDb.load (std::memory_order_relaxed);
    // The span is at least 1 dB, so equal floor and top settings cannot divide by zero. With a
    // floor of -50 and a top of -10, level 0.1 is -20 dB and gives 0.75.
    return std::clamp ((dB - floorDb) / std::max (topDb - floorDb, 1.0f), 0.0f, 1.0f);
}

// A gate rather than a loudness: it opens fully 4 dB above the floor, or 18 dB in noise mode 1. At
// 2 dB above, that is 0.5 or about 0.11.
float ExpressionRoutes::levelAboveFloor (float level) const noexcept
{
    const float dB = level > 0.0f ? std::max (20.0f * std::log10 (level), -80.0f) : -80.0f;
    const float span = settings.noiseMode.load (std::memory_order_relaxed) == 1 ? 18.0f : 4.0f;
    return std::clamp ((dB - settings.loudFloorDb.load (std::memory_order_relaxed)) / span, 0.0f, 1.0f);
}

float ExpressionRoutes::mixedLoudness (const TrackerFrame& frame) const noexcept
{
    const float mix = settings.loudPeakMix.load (std::memory_order_relaxed);
    return levelToLoudness ((1.0f - mix) * frame.rms + mix * frame.peak);
}

float ExpressionRoutes::noiseAmount (float noisiness, float confidence) noexcept
{
    // Confident pitch reduces the noise to a quarter at most: up to confidence 0.55 it passes
    // whole, at 0.725 the factor is 0.625, from 0.9 on it is 0.25.
    return (1.0f - 0.75f * std::clamp ((confidence - 0.55f) / 0.35f, 0.0f, 1.0f)) * std::clamp (noisiness, 0.0f, 1.0f);
}

void ExpressionRoutes::snapToCalibratedVowel (float& j, float& t) const noexcept
{
    const float tune = settings.vowelTune.load (std::memory_order_relaxed);
    if (tune <= 0.001f)
        return;
    float nearestJaw = 0.5f, nearestTongue = 0.5f;
    float nearestDistance = 1e30f;
    for (size_t i = 0; i < settings.vowelPointF1.size(); ++i)
    {
        const float pj = settings.vowelPointF1[i].load (std::memory_order_relaxed);
        const float pt = settings.vowelPointF2[i].load (std::memory_order_relaxed);
        const float dj = pj - j, dt = pt - t;
        const float d = dj * dj + dt * dt;
        if (d < nearestDistance)
        {
            nearestDistance = d;
            nearestJaw = pj;
            nearestTongue = pt;
        }
    }
    // The pull fades with distance from the nearest point: at full tune, a point 0.22 away
    // (squared 0.0484) pulls by exp(-0.5), about 0.61 of the way. The 0.85 cap leaves some of the
    // singer's own movement even right beside a point.
    const float h = std::min (std::exp (-nearestDistance / 0.0968f) * tune, 0.85f);
    j += (nearestJaw - j) * h;
    t += (nearestTongue - t) * h;
}

// One-pole smoothing that speeds up for sustained moves. `run` counts hops in one direction,
// positive for up and negative for down, so a jump lasting one or two hops gets the slow rate
// only.
float ExpressionRoutes::smoothRouteValue (float previous, float target, float smooth, double hopMs, int& run) noexcept
{
    const float delta = target - previous;
    if (delta > 0.0001f)
        run = run <= 0 ? 1 : run + 1;
    else if (delta < -0.0001f)
        run = run >= 0 ? -1 : run - 1;
    else
        run = 0;
    // The time constant runs from 30 ms at smooth 0 to 400 ms at 1; deriving the step from hopMs
    // keeps the speed independent of the hop length.
    const float slow = (float) (1.0 - std::exp (-hopMs / (30.0 + 370.0 * smooth)));
    const float fast = (float) (1.0 - std::exp (-hopMs / 12.0));
    const float threshold = 0.04f + 0.1f * smooth;
    // The fast 12 ms rate blends in from the threshold to twice the threshold. At smooth 0 the
    // threshold is 0.04, so a delta of 0.06 in its third hop gives w = 0.5.
    const float w = (std::abs (run) < 3 || std::abs (delta) < threshold) ? 0.0f
                                                                          : std::min ((std::abs (delta) - threshold) / threshold, 1.0f);
    return previous + (slow + (fast - slow) * w) * delta;
}

void ExpressionRoutes::sendRouteValue (int target, float value, int& last, int kind) const noexcept
{
    // Leaving before `last` changes means a value held back by muting still counts as unsent
    // afterwards.
    if (! midi.connected() || settings.expressionMuted.load (std::memory_order_relaxed))
        return;
    float b = std::clamp (value, 0.0f, 1.0f);
    // Inversion applies to the MIDI value only; the panel output was stored without it.
    if (settings.routeInvert[(size_t) kind].load (std::memory_order_relaxed))
        b = 1.0f - b;
    const int scope = settings.routeCcScope[(size_t) kind].load (std::memory_order_relaxed);

    // A negative target selects channel pressure on channel 16, which never goes below 10, even
    // for a release to 0.
    if (target < 0)
    {
        const int p = std::clamp (theory::roundToInt32 (b * 127.0), 10, 127);
        if (p == last)
            return;
        last = p;
        midi.sendDirect (VoiceMidiSender::raw (0xDF, p));
        return;
    }
    target = std::min (target, 127);
    // Controllers 1 to 31 have their low seven bits at number + 32. A value of 0.25 becomes 4096,
    // sent as 32 and then 0; the high part goes first because a receiver may clear the low part on
    // it.
    if (settings.cc14bit.load (std::memory_order_relaxed) && target >= 1 && target <= 31)
    {
        const int v = theory::roundToInt32 (b * 16383.0);
        if (v == last)
            return;
        last = v;
        // Scope 2 sends on channel 1 only, 3 on channel 16 only, and other values on both.
        if (scope != 3)
        {
            midi.sendDirect (VoiceMidiSender::raw (0xB0, target, v >> 7));
            midi.sendDirect (VoiceMidiSender::raw (0xB0, target + 32, v & 127));
        }
        if (scope != 2)
        {
            midi.sendDirect (VoiceMidiSender::raw (0xBF, target, v >> 7));
            midi.sendDirect (VoiceMidiSender::raw (0xBF, target + 32, v & 127));
        }
        return;
    }
    const int v = theory::roundToInt32 (b * 127.0);
    if (v == last)
        return;
    last = v;
    // Controller 74 goes to channel 16 alone, whatever the scope.
    if (target == 74)
    {
        midi.sendDirect (VoiceMidiSender::raw (0xBF, 74, v));
        return;
    }
    if (scope != 3)
        midi.sendDirect (VoiceMidiSender::raw (0xB0, target, v));
    if (scope != 2)
        midi.sendDirect (VoiceMidiSender::raw (0xBF, target, v));
}

void ExpressionRoutes::setPanelOutput (int kind, float value) noexcept
{
    // Rounded to the 127 MIDI steps so the panel moves as a 7-bit controller would; loudness keeps
    // the same minimum of 10 as channel pressure.
    float q = (float) theory::roundToInt32 (std::clamp (value, 0.0f, 1.0f) * 127.0);
    if (kind == routeLoud)
        q = std::clamp (q, 10.0f, 127.0f);
    panelOutput[(size_t) kind].store (q / 127.0f, std::memory_order_relaxed);
}

void ExpressionRoutes::route (int kind, float source, double hopMs, bool send) noexcept
{
    float v = curves[(size_t) kind].lookup (source);
    if (kind == routeNoise && settings.noiseInvert.load (std::memory_order_relaxed))
        v = 1.0f - v;
    // Smoothing runs even when the route is off or not sent, so switching it on continues from the
    // current value.
    smoothed[(size_t) kind] = smoothRouteValue (smoothed[(size_t) kind], v, settings.routeSmooth[(size_t) kind].load (std::memory_order_relaxed),
                                                hopMs, directionRun[(size_t) kind]);
    panelSource[(size_t) kind].store (source, std::memory_order_relaxed);
    setPanelOutput (kind, smoothed[(size_t) kind]);
    if (send && settings.routeOn[(size_t) kind].load (std::memory_order_relaxed))
        sendRouteValue (settings.routeTarget[(size_t) kind].load (std::memory_order_relaxed), smoothed[(size_t) kind],
                        lastSent[(size_t) kind], kind);
}

void ExpressionRoutes::pass (const TrackerFrame& frame, const PitchState& pitch, double hopMs) noexcept
{
    route (routeLoud, mixedLoudness (frame), hopMs, true);
    route (routeOpen, std::clamp (frame.brightness, 0.0f, 1.0f), hopMs, true);

    // A negative axis means no value in this frame; the last jaw and tongue positions are then
    // held instead of dropping to 0.
    if (frame.openness >= 0.0f)
        jaw = frame.openness;
    if (frame.frontness >= 0.0f)
        tongue = frame.frontness;
    rawJaw.store (jaw, std::memory_order_relaxed);
    rawTongue.store (tongue, std::memory_order_relaxed);
    float pulledJaw = jaw, pulledTongue = tongue;
    snapToCalibratedVowel (pulledJaw, pulledTongue);
    route (routeJaw, pulledJaw, hopMs, true);
    route (routeTongue, pulledTongue, hopMs, true);

    route (routeNoise, levelAboveFloor (frame.rms) * noiseAmount (frame.noise, frame.confidence), hopMs, true);

    const float low = settings.pitchRangeLow.load (std::memory_order_relaxed);
    const float high = settings.pitchRangeHigh.load (std::memory_order_relaxed);
    // With a range of 36 to 84, pitch 60 gives 0.5. Pitches outside the range are clamped later,
    // in the curve lookup.
    route (routePitch, (float) ((pitch.outputPitch + pitch.shift - low) / std::max (high - low, 1.0f)), hopMs, true);

    const float punchSmooth = settings.routeSmooth[routePunch].load (std::memory_order_relaxed);
    // Jumps to a stronger onset at once and decays over 20 to 400 ms. Punch bypasses route because
    // its smoothing would blunt the attack.
    punchEnvelope = std::max (punchEnvelope * (float) std::exp (-hopMs / (20.0 + 380.0 * punchSmooth)), frame.onsetStrength);
    const float punch = curves[routePunch].lookup (std::clamp (punchEnvelope, 0.0f, 1.0f));
    panelSource[routePunch].store (punchEnvelope, std::memory_order_relaxed);
    setPanelOutput (routePunch, punch);
    if (settings.routeOn[routePunch].load (std::memory_order_relaxed))
        sendRouteValue (settings.routeTarget[routePunch].load (std::memory_order_relaxed), punch, lastSent[routePunch], routePunch);

    route (routeClip, frame.clip, hopMs, true);
    constexpr double bendSpan = 2.0;
    // The played note sits at 0.5 and two semitones either way reach the ends: one semitone up
    // gives 0.75.
    route (routeBend, (float) ((pitch.outputPitch + pitch.shift - pitch.note) / (2.0 * std::max (bendSpan, 0.25)) + 0.5), hopMs, true);
    route (routeGrowl, frame.growl, hopMs, true);
    if (frame.formantClarity >= 0.0f)
        lastReso = frame.formantClarity;
    route (routeReso, lastReso, hopMs, true);
}

void ExpressionRoutes::refreshPanel (const TrackerFrame& frame, double trackedPitch, int shift) noexcept
{
    panelSource[routeLoud].store (mixedLoudness (frame), std::memory_order_relaxed);
    panelSource[routeOpen].store (std::clamp (frame.brightness, 0.0f, 1.0f), std::memory_order_relaxed);
    if (frame.openness >= 0.0f)
        jaw = frame.openness;
    if (frame.frontness >= 0.0f)
        tongue = frame.frontness;
    float pulledJaw = jaw, pulledTongue = tongue;
    snapToCalibratedVowel (pulledJaw, pulledTongue);
    panelSource[routeJaw].store (pulledJaw, std::memory_order_relaxed);
    panelSource[routeTongue].store (pulledTongue, std::memory_order_relaxed);
    // The panel uses a fixed 36 to 84 span here, not the pitch range settings that pass reads.
    panelSource[routePitch].store ((float) std::clamp ((trackedPitch + shift - 36.0) / 48.0, 0.0, 1.0), std::memory_order_relaxed);
    panelSource[routeGrowl].store (frame.growl, std::memory_order_relaxed);
    if (frame.formantClarity >= 0.0f)
        lastReso = frame.formantClarity;
    panelSource[routeReso].store (lastReso, std::memory_order_relaxed);
    panelSource[routeNoise].store (levelToLoudness (frame.rms) * noiseAmount (frame.noise, frame.confidence), std::memory_order_relaxed);
}

void ExpressionRoutes::breatheLoudDown (double hopMs, float releaseMs) noexcept
{
    // Stops once the last sent value is 12 or less, which includes the -1 of a route that has sent
    // nothing.
    if (! settings.routeOn[routeLoud].load (std::memory_order_relaxed) || lastSent[routeLoud] <= 12)
        return;
    // The time constant is 0.3 of the release, at least 10 ms: a 200 ms release decays with 60 ms.
    smoothed[routeLoud] *= (float) std::exp (-hopMs / std::max (0.3 * releaseMs, 10.0));
    setPanelOutput (routeLoud, smoothed[routeLoud]);
    sendRouteValue (settings.routeTarget[routeLoud].load (std::memory_order_relaxed), smoothed[routeLoud], lastSent[routeLoud], routeLoud);
}

void ExpressionRoutes::forceResend() noexcept
{
    // Punch, clip and bend are not in this list and keep their last sent value.
    for (int kind : { routeLoud, routeOpen, routeNoise, routeTongue, routeJaw, routePitch, routeGrowl, routeReso })
        lastSent[(size_t) kind] = -1;
}

void ExpressionRoutes::startReleases (double hopMs) noexcept
{
    for (int k = 0; k < routeCount; ++k)
    {
        const int ms = settings.routeReleaseMs[(size_t) k].load (std::memory_order_relaxed);
        // Converts to hops: 100 ms at a 10 ms hop is 10. A release shorter than one hop still gets
        // 1, since 0 means no release is pending.
        releaseCountdown[(size_t) k] = ms >= 1 ? std::max (1, (int) (ms / std::max (hopMs, 0.5))) : 0;
    }
}

void ExpressionRoutes::tickRouteReleases() noexcept
{
    for (int k = 0; k < routeCount; ++k)
    {
        // Fires once, on the step from 1 to 0; a counter already at 0 is skipped.
        if (releaseCountdown[(size_t) k] <= 0 || --releaseCountdown[(size_t) k] > 0)
            continue;
        // Only the output is zeroed; `smoothed` keeps its value, so the next pass glides on from
        // there.
        panelOutput[(size_t) k].store (0.0f, std::memory_order_relaxed);
        sendRouteValue (settings.routeTarget[(size_t) k].load (std::memory_order_relaxed), 0.0f, lastSent[(size_t) k], k);
    }
}
} // namespace glimmerkey::voice
