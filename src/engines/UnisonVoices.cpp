/*
 * Turns one note into several detuned copies. Offsets symmetric around zero are computed first,
 * then each copy has its pitch curve moved by the whole offset or, when an envelope is given, by
 * the offset times the envelope's depth at that time. Pitch LFOs have to move with the curve: a
 * flat shift adds the offset to their stored points, while a shaped shift changes the form of the
 * curve and renders them again once its points are final.
 */
#include "engines/UnisonVoices.h"

#include "model/CurveEvaluation.h"
#include "voice/takes/LfoRenderer.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::engines
{
using model::NoteData;
using model::PitchPoint;

namespace
{
bool hasHandles (const PitchPoint& p)
{
    return p.handleInX != 0.0 || p.handleInY != 0.0 || p.handleOutX != 0.0 || p.handleOutY != 0.0;
}

// An empty curve has no points to move, so it becomes a flat line at e from time 0 to 1. The form
// of the curve stays the same, so the rendered LFO points can be moved by e without rendering them
// again.
void shiftFlat (NoteData& voice, double e)
{
    if (voice.pitchPoints.empty())
    {
        voice.pitchPoints = { { 0.0, e, 0, 0, 0, 0, false, false }, { 1.0, e, 0, 0, 0, 0, false, false } };
    }
    else
    {
        for (auto& p : voice.pitchPoints)
            p.pitch += e;
    }
    for (auto& lfo : voice.pitchLfos)
    {
        for (auto& g : lfo.generatedPoints)
            g.pitch += e;
        lfo.startPitch += e;
        lfo.endPitch += e;
    }
}

// Envelope handles measure depth vertically, so their y parts are scaled by e into pitch while the
// x parts stay in time. With e = -0.5, a handleOutY of 0.4 becomes -0.2.
PitchPoint pointFromEnvelope (const PitchPoint& P, double value, double e)
{
    PitchPoint q { P.time, value, 0, 0, 0, 0, false, false };
    if (hasHandles (P))
    {
        q.handleInX = P.handleInX;
        q.handleInY = e * P.handleInY;
        q.handleOutX = P.handleOutX;
        q.handleOutY = e * P.handleOutY;
        q.broken = P.broken;
    }
    return q;
}

/** The point of `points` nearest to `time` (earliest on ties), or -1 when the list is empty. */
int nearestIndex (const std::vector<PitchPoint>& points, double time)
{
    int best = -1;
    for (size_t i = 0; i < points.size(); ++i)
        if (best < 0 || std::abs (points[i].time - time) < std::abs (points[(size_t) best].time - time))
            best = (int) i;
    return best;
}

void refitLfos (NoteData& voice)
{
    // Anchors are indices into pitchPoints, which shiftShaped may have extended and sorted, so
    // this has to come before they are read.
    voice.repairLfoAnchors();
    const auto& Q = voice.pitchPoints;
    const auto curve = [&Q] (double x) { return model::evaluatePitchCurve (Q, x); };
    for (auto& lfo : voice.pitchLfos)
    {
        double start = lfo.startTime, end = lfo.endTime;
        const int size = (int) Q.size();
        if (lfo.startAnchor >= 0 && lfo.startAnchor < size && lfo.endAnchor >= 0 && lfo.endAnchor < size)
        {
            start = Q[(size_t) lfo.startAnchor].time;
            end = Q[(size_t) lfo.endAnchor].time;
        }
        else
        {
            if (const int i = nearestIndex (Q, lfo.startTime); i >= 0 && std::abs (Q[(size_t) i].time - lfo.startTime) <= 0.05)
                start = Q[(size_t) i].time;
            if (const int i = nearestIndex (Q, lfo.endTime); i >= 0 && std::abs (Q[(size_t) i].time - lfo.endTime) <= 0.05)
                end = Q[(size_t) i].time;
        }
        // Both ends can snap to one point: an LFO from 0.48 to 0.52 near a point at 0.50 would
        // shrink to nothing, so its own times are kept.
        if (! (start < end))
        {
            start = lfo.startTime;
            end = lfo.endTime;
        }
        lfo.startTime = start;
        lfo.endTime = end;
        lfo.startPitch = curve (start);
        lfo.endPitch = curve (end);
        lfo.generatedPoints = voice::renderLfoToPitchPoints (lfo, curve);
    }
}

void shiftShaped (NoteData& voice, const NoteData& source, double e, const std::vector<PitchPoint>& envelope)
{
    const auto depth = [] (double v) { return std::clamp (v, 0.0, 1.0); };
    auto& points = voice.pitchPoints;
    if (points.empty())
    {
        for (const auto& P : envelope)
            points.push_back (pointFromEnvelope (P, depth (P.pitch) * e, e));
    }
    else
    {
        // Existing points move before envelope points are inserted; the inserted ones already
        // contain their shift and would otherwise get it twice.
        for (auto& p : points)
            p.pitch += depth (model::evaluatePitchCurve (envelope, p.time)) * e;
        for (const auto& P : envelope)
        {
            if (! (P.time > 0.001 && P.time < 0.999))
                continue;
            const bool crowded = std::any_of (points.begin(), points.end(),
                                              [&P] (const PitchPoint& q) { return std::abs (q.time - P.time) <= 0.005; });
            if (crowded)
                continue;
            // The base pitch comes from the untouched source, because the voice's own points are
            // already shifted and not yet sorted again.
            points.push_back (pointFromEnvelope (
                P, depth (P.pitch) * e + model::evaluatePitchCurve (source.pitchPoints, P.time), e));
        }
        std::stable_sort (points.begin(), points.end(),
                          [] (const PitchPoint& a, const PitchPoint& b) { return a.time < b.time; });
    }
    refitLfos (voice);
}
} // namespace

std::vector<double> unisonVoiceOffsets (int n, double x)
{
    std::vector<double> offsets;
    if (n < 2)
        return offsets;
    // An odd count includes the undetuned centre: n = 5 and x = 0.3 give -0.3, -0.15, 0, 0.15,
    // 0.3.
    if (n % 2 == 1)
    {
        const int h = (n - 1) / 2;
        for (int k = h; k >= 1; --k)
            offsets.push_back (-((double) k / h) * x);
        offsets.push_back (0.0);
        for (int k = 1; k <= h; ++k)
            offsets.push_back (((double) k / h) * x);
    }
    else
    {
        // An even count has no centre voice, so odd multiples of x / (n - 1) keep the spacing
        // equal: n = 4 and x = 0.3 give -0.3, -0.1, 0.1, 0.3.
        const int h = n / 2;
        for (int k = h; k >= 1; --k)
            offsets.push_back (-((2.0 * k - 1.0) / (n - 1)) * x);
        for (int k = 1; k <= h; ++k)
            offsets.push_back (((2.0 * k - 1.0) / (n - 1)) * x);
    }
    return offsets;
}

std::vector<NoteData> buildUnisonVoices (const NoteData& note, int voiceCount, double detune,
                                         const std::vector<PitchPoint>& envelope)
{
    // The negated comparison also sends a NaN detune here, as well as a negative one.
    if (voiceCount < 2 || ! (detune >= 0.0001))
    {
        auto single = note;
        single.id = 0;
        return { single };
    }

    std::vector<NoteData> voices;
    for (const double e : unisonVoiceOffsets (voiceCount, detune))
    {
        auto voice = note;
        voice.id = 0;
        voice.groupId = 0;
        // The centre voice of an odd count has offset 0 and needs no shaping, so it takes the flat
        // path even with an envelope.
        if (envelope.empty() || std::abs (e) < 0.0001)
            shiftFlat (voice, e);
        else
            shiftShaped (voice, note, e, envelope);
        voices.push_back (std::move (voice));
    }
    return voices;
}
} // namespace glimmerkey::engines
