/*
 * Warps one note through the free transform's mesh and writes the outcome over a result note. The
 * pitch curve becomes a list of samples in content space, which are mapped, put in time order,
 * thinned in refit mode and turned back into pitch points relative to a new start, length and note
 * number. Those three must be settled first, because the data stored as 0..1 positions follows
 * through warpNotePosition, which divides by them. An index map from old to new pitch points lets
 * LFO and chop ranges stay on their anchors. When the note has selected points, only those and, in
 * a refit, the curve beside them go through the mesh.
 */
#include "pianoroll/transform/MeshNoteWarp.h"

#include "model/CurveEvaluation.h"
#include "platform/ThreadScratch.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace glimmerkey::pianoroll
{
namespace
{
using Point = FreeTransformState::Point;

// One place on the pitch curve on its way through the warp: either a source pitch point or an
// extra curve sample that a refit or a note without points needs.
struct WarpSample
{
    // Position in the source note, used to sort the samples; it keeps its source value after the
    // mapping.
    double t = 0.0;
    // Content position (absolute beat, pitch in semitones), first in the source and then
    // overwritten with the warped place.
    Point at;
    model::PitchPoint point;
    bool isPoint = false;
    int sourceIndex = -1;
    // Set for samples the refit's simplification may not drop.
    bool forced = false;
    // Share of the mesh's displacement this sample takes: 1 follows the mesh fully, 0 stays put,
    // values between blend.
    double weight = 1.0;
    bool handled = false; ///< a source point with handles: inVec and outVec carry them
    Point inVec, outVec;
};

// Handles count as present when one offset differs from exactly 0. A point without them skips the
// mapping of handle ends, so its handles stay zero even under a curved mesh.
bool hasHandles (const model::PitchPoint& p) noexcept
{
    return p.handleInX != 0.0 || p.handleInY != 0.0 || p.handleOutX != 0.0 || p.handleOutY != 0.0;
}

// NaN fails the first comparison and so comes out as 0.
double clamp01 (double x) noexcept { return x > 0.0 ? (x < 1.0 ? x : 1.0) : 0.0; }

/** The mesh's map of a content point (the box normalised as the note warp reads it). */
Point meshMap (const FreeTransformState& mesh, Point p, bool curved) noexcept
{
    // A box 4..8 beats wide puts beat 6 at u = 0.5. The 1e-6 floor keeps a box with no width or
    // height from dividing by zero.
    return mesh.mapPointWith ((p.x - mesh.x0) / std::max (mesh.x1 - mesh.x0, 1e-6),
                              (p.y - mesh.y0) / std::max (mesh.y1 - mesh.y0, 1e-6), curved);
}

// Asks anyCurved() on each call, so it suits single lookups; the sample loop passes the answer in
// instead.
Point meshMap (const FreeTransformState& mesh, Point p) noexcept { return meshMap (mesh, p, mesh.anyCurved()); }

// Rises from 0 to 1 with zero slope at both ends, so a partly moved segment eases in and out: z =
// 0.25 gives 2.5 * 0.0625 = 0.156.
double smoothStep (double z) noexcept { return (3.0 - 2.0 * z) * z * z; }

/** A source pitch-point index carried into the result, -1 when it did not survive. */
int translate (const std::vector<int>& map, int index) noexcept
{
    return index >= 0 && index < (int) map.size() ? map[(size_t) index] : -1;
}

/** The anchored range (LFO or chop) of a transformed note: by the new indices of its anchors
    when both survive in order, else by warped times. */
template <typename SetAnchored, typename SetWarped>
void carryRange (const NoteWarpContext& w, const std::vector<int>& map, int startAnchor, int endAnchor, double startT,
                 double endT, SetAnchored&& anchored, SetWarped&& warped)
{
    // In a reversed note the later anchor comes first. With five surviving points, anchors 1 and 3
    // translate to 3 and 1, and the swap restores 1 and 3.
    int a = translate (map, startAnchor), b = translate (map, endAnchor);
    if (w.reversed)
        std::swap (a, b);
    // Two anchors that landed on the same point fail a < b and fall through to the times as well.
    if (a >= 0 && b >= 0 && a < b)
    {
        anchored (a, b);
        return;
    }
    // The times are warped from the source range, and a reversed note gives them back in
    // descending order.
    double t0 = warpNotePosition (w, startT), t1 = warpNotePosition (w, endT);
    if (t1 < t0)
        std::swap (t0, t1);
    warped (t0, t1);
}
/** Buffers one warp reuses for the next (a drag warps thousands of notes per step). */
struct WarpScratch
{
    std::vector<WarpSample> samples;
    std::vector<bool> forcedKeep, keep, forced;
    std::vector<double> xs, ys, previousFixed, nextFixed;
    std::vector<int> indexMap;
    std::vector<model::PitchPoint> newPoints;
};

// The buffers may still hold the previous warp's contents, so transformNoteInto clears or assigns
// each one before reading it.
WarpScratch& warpScratch()
{
    thread_local platform::ThreadScratch<WarpScratch> scratch;
    return scratch.get();
}
} // namespace

// Turns t into a beat, finds where that beat goes and expresses it relative to the new note. In
// points mode the beat itself stays put: for a note at beat 8 with length 4 whose first point was
// pulled to beat 7, giving length 5, t = 0.5 is still beat 10 and becomes (2 + 8 - 7) / 5 = 0.6.
double warpNotePosition (const NoteWarpContext& w, double t) noexcept
{
    const double len = w.length, start = w.source.startBeat;
    double result;
    if (w.pointsMode)
        result = (len * t + start - w.newStart) / w.newLength;
    else
        // A reversed note is already mirrored by the mesh here: its first beat maps to its end.
        result = (meshMap (w.mesh, { start + len * t, w.basePitch }).x - w.newStart) / w.newLength;
    // Results outside the new note are held at its ends; a non-finite one becomes 0.
    return std::isfinite (result) ? clamp01 (result) : 0.0;
}

// Works in place on a curve that still carries source times. An unedited curve is left exactly as
// it is.
void warpExpressionCurve (const NoteWarpContext& w, std::vector<model::AutomationPoint>& curve, bool edited)
{
    if (! edited)
        return;
    for (auto& p : curve)
    {
        p.time = warpNotePosition (w, p.time);
        p.handleInX = p.handleInY = p.handleOutX = p.handleOutY = 0.0;
    }
    const auto earlier = [] (const auto& a, const auto& b) { return a.time < b.time; };
    // A reversed note or a folded mesh can leave the times out of order. The stable sort keeps the
    // relative order of points clamped to the same time.
    if (! std::is_sorted (curve.begin(), curve.end(), earlier))
        std::stable_sort (curve.begin(), curve.end(), earlier);
}

// Works on index ranges between kept samples: each range is compared with the straight line
// joining its ends and split at its worst sample if that lies too far off. With xs 0, 0.5, 1, ys
// 0, 0.3, 0 and tolerance 0.02 the middle one stays; with a middle y of 0.01 it goes. The xs must
// not descend.
std::vector<bool> simplifyCurveSamples (const std::vector<double>& xs, const std::vector<double>& ys,
                                        const std::vector<bool>& forcedKeep, double tolerance)
{
    const int n = (int) std::min (xs.size(), ys.size());
    std::vector<bool> keep ((size_t) n, false);
    if (n == 0)
        return keep;
    keep.front() = keep.back() = true;
    // A forced list shorter than the samples is allowed; the rest count as not forced.
    for (int i = 0; i < n && i < (int) forcedKeep.size(); ++i)
        if (forcedKeep[(size_t) i])
            keep[(size_t) i] = true;

    std::vector<std::pair<int, int>> work;
    int previous = 0;
    for (int i = 1; i < n; ++i)
        if (keep[(size_t) i])
        {
            // The starting ranges run between neighbouring forced samples, so no line is fitted
            // across one of them.
            work.emplace_back (previous, i);
            previous = i;
        }
    while (! work.empty())
    {
        const auto [a, b] = work.back();
        work.pop_back();
        // Neighbouring samples have nothing between them to test.
        if (b - a < 2)
            continue;
        const double span = xs[(size_t) b] - xs[(size_t) a];
        int worst = -1;
        double largest = -1.0;
        for (int i = a + 1; i < b; ++i)
        {
            // Where both ends share nearly the same x, the line has no usable slope and the height
            // of the first end stands in for it.
            const double line = span > 1e-12
                                    ? ys[(size_t) a] + (ys[(size_t) b] - ys[(size_t) a]) * (xs[(size_t) i] - xs[(size_t) a]) / span
                                    : ys[(size_t) a];
            const double deviation = std::abs (ys[(size_t) i] - line);
            if (deviation > largest)
            {
                largest = deviation;
                worst = i;
            }
        }
        if (worst >= 0 && largest > tolerance)
        {
            // Both halves are shorter than the range they replace, so the work runs out. The order
            // in which ranges are taken does not affect the outcome.
            keep[(size_t) worst] = true;
            work.emplace_back (a, worst);
            work.emplace_back (worst, b);
        }
    }
    return keep;
}

model::NoteData transformNoteThroughMesh (const FreeTransformState& state, const model::NoteData& source,
                                          std::vector<int>* indexMap)
{
    model::NoteData result;
    transformNoteInto (state, source, result, indexMap);
    return result;
}

// `result` must be a different object from `source`: warpNotePosition still reads the source's
// start after the result's start has been written.
void transformNoteInto (const FreeTransformState& state, const model::NoteData& source, model::NoteData& result,
                        std::vector<int>* indexMapOut)
{
    auto& scratch = warpScratch();
    const double len = std::max (source.lengthBeats, 1e-6);
    const double base = source.effectivePitch();
    const double start = source.startBeat;
    const bool refit = state.mode == 1;
    const auto& points = source.pitchPoints;
    const int count = (int) points.size();
    // An empty selection set counts as none, so the whole note is transformed.
    const auto selectedFound = state.selectedPoints.find (source.id);
    const std::set<int>* selected = selectedFound != state.selectedPoints.end() && ! selectedFound->second.empty()
                                        ? &selectedFound->second
                                        : nullptr;
    const bool pointsMode = selected != nullptr;
    auto isSelected = [&] (int k) { return ! pointsMode || selected->count (k) != 0; };

    // Points that must survive a refit: the ends, the LFO anchors and the chop range's anchors.
    auto& forcedKeep = scratch.forcedKeep;
    // A kept anchor still has an index in the result, which is what lets carryRange hold a range
    // to its points.
    forcedKeep.assign ((size_t) count, false);
    if (count > 0)
        forcedKeep.front() = forcedKeep.back() = true;
    auto force = [&] (int index) {
        if (index >= 0 && index < count)
            forcedKeep[(size_t) index] = true;
    };
    for (const auto& lfo : source.pitchLfos)
    {
        force (lfo.startAnchor);
        force (lfo.endAnchor);
    }
    if (source.chopOn)
    {
        force (source.chop.rangeStartAnchor);
        force (source.chop.rangeEndAnchor);
    }

    auto& samples = scratch.samples;
    samples.clear();
    auto addCurveSample = [&] (double t, double offset, double weight) {
        WarpSample s;
        s.t = t;
        s.at = { start + t * len, base + offset };
        s.weight = weight;
        samples.push_back (s);
    };
    // Refits sample 16 times per beat, rounded up.
    const int perBeat = (int) std::ceil (len * 16.0);
    if (count == 0)
    {
        // A note without pitch points is treated as a flat line at its base pitch. Its two ends
        // give the later steps a start, a length and a note number to read.
        addCurveSample (0.0, 0.0, 1.0);
        samples.back().forced = true;
        addCurveSample (1.0, 0.0, 1.0);
        samples.back().forced = true;
        if (refit)
        {
            const int n = std::min (perBeat, 64);
            for (int i = 1; i < n; ++i)
                addCurveSample ((double) i / n, 0.0, 1.0);
        }
    }
    else
    {
        for (int k = 0; k < count; ++k)
        {
            WarpSample s;
            s.t = points[(size_t) k].time;
            s.at = { start + s.t * len, base + points[(size_t) k].pitch };
            s.point = points[(size_t) k];
            s.isPoint = true;
            s.sourceIndex = k;
            // In points mode every source point is forced, so a refit can add points there but not
            // remove any.
            s.forced = forcedKeep[(size_t) k] || pointsMode;
            s.weight = isSelected (k) ? 1.0 : 0.0;
            samples.push_back (s);
        }
        if (refit)
        {
            for (int k = 0; k + 1 < count; ++k)
            {
                const bool a = isSelected (k), b = isSelected (k + 1);
                // A segment with neither end selected gets no extra samples and keeps its own
                // points only.
                if (! a && ! b)
                    continue;
                const double t0 = points[(size_t) k].time, t1 = points[(size_t) k + 1].time;
                // Half a beat gives 8 steps and so 7 samples between the points; from 4 beats on
                // the cap of 64 steps applies.
                const int v = std::min ((int) std::ceil ((t1 - t0) * len * 16.0), 64);
                for (int i = 1; i < v; ++i)
                {
                    const double z = (double) i / v;
                    const double t = t0 + (t1 - t0) * z;
                    // Between a selected and an unselected point the displacement fades, reaching
                    // full strength at the selected end and nothing at the other.
                    const double weight = a && b ? 1.0 : (b ? smoothStep (z) : 1.0 - smoothStep (z));
                    addCurveSample (t, model::evaluatePitchCurve (points, t), weight);
                }
            }
            // A single point has no segment to sample, so the samples run over the note up to t =
            // 1.
            if (! pointsMode && count == 1)
            {
                const int n = std::min (std::max (perBeat, 1), 64);
                for (int i = 1; i <= n; ++i)
                {
                    const double t = std::min ((double) i / n, 1.0);
                    addCurveSample (t, model::evaluatePitchCurve (points, t), 1.0);
                }
            }
        }
    }
    // Points come in time order and so do the curve samples of a plain move: sorting (which takes
    // a buffer of its own) is for the refit's samples, appended after the points.
    const auto earlier = [] (const WarpSample& a, const WarpSample& b) { return a.t < b.t; };
    if (! std::is_sorted (samples.begin(), samples.end(), earlier))
        std::stable_sort (samples.begin(), samples.end(), earlier);
    const bool curved = state.anyCurved();

    for (auto& s : samples)
    {
        const Point sourceAt = s.at;
        const bool handled = s.isPoint && hasHandles (s.point);
        const Point in { s.point.handleInX * len, s.point.handleInY };
        const Point out { s.point.handleOutX * len, s.point.handleOutY };
        if (s.weight > 0.0)
        {
            const Point mapped = meshMap (state, sourceAt, curved);
            // A partial weight moves the sample along the straight line from its source place to
            // its mapped place.
            s.at = s.weight < 1.0 ? sourceAt + (mapped - sourceAt) * s.weight : mapped;
        }
        s.handled = handled;
        if (handled)
        {
            if (s.weight <= 0.0)
            {
                s.inVec = in;
                s.outVec = out;
            }
            else
            {
                // Handles are offsets, so their ends are mapped as points and then measured from
                // the warped point. This lets them turn and stretch with the mesh.
                s.inVec = meshMap (state, sourceAt + in, curved) - s.at;
                s.outVec = meshMap (state, sourceAt + out, curved) - s.at;
            }
        }
    }

    // A mesh that went non-finite (a node dragged to infinity, a collapsed box) warps nothing:
    // the note stays as it was rather than taking NaN beats into the sketch.
    const auto finitePoint = [] (Point p) { return std::isfinite (p.x) && std::isfinite (p.y); };
    if (! std::all_of (samples.begin(), samples.end(), [&] (const WarpSample& s) {
            return finitePoint (s.at) && finitePoint (s.inVec) && finitePoint (s.outVec);
        }))
    {
        if (indexMapOut != nullptr)
        {
            // The note is returned unchanged, so every source point keeps its own index.
            indexMapOut->resize ((size_t) count);
            for (int k = 0; k < count; ++k)
                (*indexMapOut)[(size_t) k] = k;
        }
        result = source;
        return;
    }

    bool reversed = false;
    if (! pointsMode)
    {
        // The note counts as turned around when its first sample lands later than its last.
        // Reversing the list then restores time order, and the incoming and outgoing handles trade
        // places.
        if (samples.size() >= 2 && samples.front().at.x > samples.back().at.x)
        {
            reversed = true;
            std::reverse (samples.begin(), samples.end());
            for (auto& s : samples)
                std::swap (s.inVec, s.outVec);
        }
    }
    else
    {
        // A moved point stays between its unmoved neighbours: points mode never reorders a curve.
        const int n = (int) samples.size();
        // For each sample, the beats of the nearest unmoved samples before and after it; the
        // values of ±1e9 mean there is none on that side.
        auto& previousFixed = scratch.previousFixed;
        auto& nextFixed = scratch.nextFixed;
        previousFixed.assign ((size_t) n, -1e9);
        nextFixed.assign ((size_t) n, 1e9);
        double last = -1e9;
        for (int i = 0; i < n; ++i)
        {
            previousFixed[(size_t) i] = last;
            if (samples[(size_t) i].weight <= 0.0)
                last = samples[(size_t) i].at.x;
        }
        last = 1e9;
        for (int i = n - 1; i >= 0; --i)
        {
            nextFixed[(size_t) i] = last;
            if (samples[(size_t) i].weight <= 0.0)
                last = samples[(size_t) i].at.x;
        }
        for (int i = 0; i < n; ++i)
        {
            auto& s = samples[(size_t) i];
            // With unmoved points at beats 1 and 2, a point dragged to beat 2.5 stops at 1.999.
            // Neighbours less than 0.002 beats apart leave no room, and the limit is skipped.
            const double lo = previousFixed[(size_t) i] + 0.001, hi = nextFixed[(size_t) i] - 0.001;
            if (s.weight > 0.0 && lo <= hi)
                s.at.x = juce::jlimit (lo, hi, s.at.x);
        }
    }
    // Forces strictly rising beats where the mesh folds or limits coincide: 2.0, 1.8, 2.1 becomes
    // 2.0, 2.0001, 2.1. The simplification and the new point times rely on this order.
    for (size_t i = 1; i < samples.size(); ++i)
        samples[i].at.x = std::max (samples[i].at.x, samples[i - 1].at.x + 1e-4);

    const double firstBeat = samples.front().at.x, lastBeat = samples.back().at.x;
    const double newStart = std::max (std::isfinite (firstBeat) ? firstBeat : source.startBeat, 0.0);
    double newLen = lastBeat - firstBeat;
    newLen = std::isfinite (newLen) ? std::max (newLen, model::NoteData::minimumLength) : source.lengthBeats;
    // The note number comes from the first sample, which in a reversed note is the old last one. A
    // first pitch of 62.4 without micro pitch gives note 62, and the remaining 0.4 goes into the
    // first point's offset.
    const double firstPitch = samples.front().at.y - source.microPitch;
    const int noteNumber = std::isfinite (firstPitch) ? (int) juce::jlimit (0.0, 127.0, std::round (firstPitch)) : source.noteNumber;

    auto& keep = scratch.keep;
    keep.assign (samples.size(), true);
    if (refit)
    {
        auto& xs = scratch.xs;
        auto& ys = scratch.ys;
        auto& forced = scratch.forced;
        xs.clear();
        ys.clear();
        forced.clear();
        for (const auto& s : samples)
        {
            xs.push_back ((s.at.x - newStart) / newLen);
            ys.push_back (s.at.y);
            forced.push_back (s.forced);
        }
        // Times are relative to the new note and heights are in semitones, so a dropped sample
        // lies within 0.02 semitones of the line that replaces it.
        keep = simplifyCurveSamples (xs, ys, forced, 0.02);
    }

    auto& indexMap = scratch.indexMap;
    indexMap.assign ((size_t) count, -1);
    auto& newPoints = scratch.newPoints;
    newPoints.clear();
    for (size_t i = 0; i < samples.size(); ++i)
    {
        if (! keep[i])
            continue;
        const auto& s = samples[i];
        model::PitchPoint p;
        p.time = clamp01 ((s.at.x - newStart) / newLen);
        // Subtracting the rounded note number and the micro pitch keeps note number, micro pitch
        // and offset adding up to the warped pitch.
        p.pitch = s.at.y - noteNumber - source.microPitch;
        if (s.isPoint && s.handled)
        {
            p.handleInX = s.inVec.x / newLen;
            p.handleInY = s.inVec.y;
            p.handleOutX = s.outVec.x / newLen;
            p.handleOutY = s.outVec.y;
        }
        if (s.isPoint)
        {
            p.broken = s.point.broken;
            p.original = s.point.original;
            // Source points the refit dropped keep their -1 here.
            indexMap[(size_t) s.sourceIndex] = (int) newPoints.size();
        }
        newPoints.push_back (p);
    }
    if (! newPoints.empty())
    {
        // The curve has to span the whole note, also when the minimum length stretched the note
        // past its last sample.
        newPoints.front().time = 0.0;
        newPoints.back().time = 1.0;
    }
    // A trailing automatic end point keeps its mark only while it still holds the curve's value.
    for (int i = (int) newPoints.size() - 1; i >= 1 && newPoints[(size_t) i].original; --i)
        if (std::abs (model::evaluatePitchCurve (newPoints, newPoints[(size_t) i].time) - newPoints[(size_t) i].pitch) > 0.001)
            newPoints[(size_t) i].original = false;
    // A note that had no points goes back to having none if its line is still flat at the note
    // number. A shift that leaves 0.4 semitones over keeps its points.
    if (count == 0
        && std::all_of (newPoints.begin(), newPoints.end(), [] (const model::PitchPoint& p) { return std::abs (p.pitch) <= 1e-6; }))
        newPoints.clear();

    result = source; // assigning over a previous warp reuses its storage
    result.startBeat = newStart;
    result.lengthBeats = newLen;
    result.noteNumber = noteNumber;
    // Copied rather than moved, so the scratch buffer keeps its storage for the next note.
    result.pitchPoints.assign (newPoints.begin(), newPoints.end());
    const auto& np = result.pitchPoints;

    // Holds references to the source and the mesh, so it must not outlive this call.
    const NoteWarpContext w { source, len, newStart, newLen, state, base, pointsMode, reversed };
    warpExpressionCurve (w, result.pressurePoints, source.pressureEdited);
    warpExpressionCurve (w, result.slidePoints, source.slideEdited);
    warpExpressionCurve (w, result.panPoints, source.panEdited);

    for (auto& lfo : result.pitchLfos)
    {
        carryRange (
            w, indexMap, lfo.startAnchor, lfo.endAnchor, lfo.startTime, lfo.endTime,
            [&] (int a, int b) {
                lfo.startAnchor = a;
                lfo.endAnchor = b;
                // Times and pitches are read back from the new points, so the range agrees with
                // its anchors exactly.
                lfo.startTime = np[(size_t) a].time;
                lfo.endTime = np[(size_t) b].time;
                lfo.startPitch = np[(size_t) a].pitch;
                lfo.endPitch = np[(size_t) b].pitch;
            },
            [&] (double t0, double t1) {
                // Without both anchors the range stands on its times alone, and its end pitches
                // are read off the new curve.
                lfo.startAnchor = lfo.endAnchor = -1;
                lfo.startTime = t0;
                lfo.endTime = t1;
                lfo.startPitch = model::evaluatePitchCurve (np, t0);
                lfo.endPitch = model::evaluatePitchCurve (np, t1);
            });
        lfo.generatedPoints.clear();
    }
    for (auto& lfo : result.expressionLfos)
    {
        double t0 = warpNotePosition (w, lfo.startTime), t1 = warpNotePosition (w, lfo.endTime);
        if (t1 < t0)
            std::swap (t0, t1);
        lfo.startTime = t0;
        lfo.endTime = t1;
        // The index map covers pitch points only, so these ranges go by time and give up their
        // anchors.
        lfo.startAnchor = lfo.endAnchor = -1;
        for (auto& p : lfo.generatedPoints)
            p.time = warpNotePosition (w, p.time);
        // A reversed note leaves the warped points in descending order.
        std::stable_sort (lfo.generatedPoints.begin(), lfo.generatedPoints.end(),
                          [] (const auto& a, const auto& b) { return a.time < b.time; });
    }
    if (result.chopOn)
    {
        auto& chop = result.chop;
        carryRange (
            w, indexMap, chop.rangeStartAnchor, chop.rangeEndAnchor, chop.rangeStart, chop.rangeEnd,
            [&] (int a, int b) {
                chop.rangeStartAnchor = a;
                chop.rangeEndAnchor = b;
                chop.rangeStart = np[(size_t) a].time;
                chop.rangeEnd = np[(size_t) b].time;
            },
            [&] (double t0, double t1) {
                chop.rangeStartAnchor = chop.rangeEndAnchor = -1;
                chop.rangeStart = t0;
                chop.rangeEnd = t1;
            });
        // The slices are marks inside the note and follow the same warp as the range; sorting
        // restores their order after a reversal.
        for (auto& t : chop.sliceTimes)
            t = warpNotePosition (w, t);
        std::sort (chop.sliceTimes.begin(), chop.sliceTimes.end());
        for (auto& range : chop.rhythmRanges)
        {
            range.start = warpNotePosition (w, range.start);
            range.end = warpNotePosition (w, range.end);
            // Reversing an evenly mapped note turns 0.2..0.5 into 0.8..0.5, so the ends are
            // swapped before the ranges are sorted by start.
            if (range.end < range.start)
                std::swap (range.start, range.end);
        }
        std::sort (chop.rhythmRanges.begin(), chop.rhythmRanges.end(),
                   [] (const auto& a, const auto& b) { return a.start < b.start; });
    }

    // These two are absolute beats, not 0..1 positions, so they go through the mesh directly at
    // the base pitch. Points mode leaves them at their source values.
    if (! pointsMode)
    {
        if (source.soundEndBeat > 0.0)
        {
            const double mapped = meshMap (state, { source.soundEndBeat, base }).x;
            // The sound's end is held inside the new note, while the curve origin below may lie
            // outside it.
            result.soundEndBeat = std::isfinite (mapped) ? juce::jlimit (newStart, newStart + newLen, mapped) : source.soundEndBeat;
        }
        if (source.curveOriginBeat >= 0.0)
        {
            const double mapped = meshMap (state, { source.curveOriginBeat, base }).x;
            result.curveOriginBeat = std::isfinite (mapped) ? mapped : source.curveOriginBeat;
        }
    }
    // Copied out of the scratch buffer; for a source without pitch points the caller receives an
    // empty list.
    if (indexMapOut != nullptr)
        indexMapOut->assign (indexMap.begin(), indexMap.end());
}
} // namespace glimmerkey::pianoroll
