#include "model/NoteExpansion.h"

#include "model/ChoppedPart.h"
#include "model/ChoppedPartsMemo.h"
#include "model/CurveEvaluation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace glimmerkey::model
{
namespace
{
    constexpr int leadInPart = 0;
    constexpr int tailPart = 1;
    constexpr int firstSlicePart = 2;

    bool hasPitchContent (const NoteData& n) noexcept
    {
        return ! n.pitchPoints.empty() || ! n.pitchLfos.empty();
    }

    /** Sets the fields every expanded part inherits from its chopped source, and its own place. */
    void inheritFrom (NoteData& n, const NoteData& source, double start, double length, int velocity, int id)
    {
        inheritChoppedNote (n, source, start, length, velocity);
        n.id = id;
    }

    /** A plain note carrying the fields every expanded part inherits from its chopped source. */
    NoteData derivedNote (const NoteData& source, double start, double length, int velocity, int id)
    {
        NoteData n;
        inheritFrom (n, source, start, length, velocity, id);
        return n;
    }

    /** out[index] (appended when the list is that short) becomes the derived note, with empty
        curves that keep the storage the record had: a list expanded again allocates nothing for
        the parts it had before. With `overParts`, the list holds only records written as parts
        before (or blank ones), which keep every field a part does not inherit at its default.
        Advances index. */
    NoteData& writeDerivedNote (std::vector<NoteData>& out, size_t& index, const NoteData& source, double start,
                                double length, int velocity, int id, bool overParts = false)
    {
        if (index == out.size())
            out.emplace_back();
        auto& part = out[index++];
        // A record that held a part already (a whole note kept whole is chopped, a part never is)
        // needs only the inherited fields: rebuilding the whole note costs more than the part.
        // The curves the source has keep their points, which the part's cut writes over whole
        // (zeroing them first would write every point twice); those it lacks are emptied.
        if (overParts && ! part.chopOn)
        {
            inheritFrom (part, source, start, length, velocity, id);
            if (! hasPitchContent (source))
                part.pitchPoints.clear();
            for (int kind = 0; kind < 3; ++kind)
                if (source.expressionCurve (kind).empty())
                    part.expressionCurve (kind).clear();
            return part;
        }
        auto pitch = std::move (part.pitchPoints);
        auto pressure = std::move (part.pressurePoints);
        auto slide = std::move (part.slidePoints);
        auto pan = std::move (part.panPoints);
        part = derivedNote (source, start, length, velocity, id);
        pitch.clear();
        pressure.clear();
        slide.clear();
        pan.clear();
        part.pitchPoints = std::move (pitch);
        part.pressurePoints = std::move (pressure);
        part.slidePoints = std::move (slide);
        part.panPoints = std::move (pan);
        return part;
    }

    void sampledPitchCurve (const NoteData& source, const PitchCurveShape& shape, double a, double b,
                            std::vector<PitchPoint>& points)
    {
        const int n = std::clamp ((int) std::floor ((b - a) * 128.0), 8, 256);
        points.resize ((size_t) n + 1); // a refilled part's points are kept: each is written whole below
        // The samples rise through the note: without LFOs a walk along the curve gives the
        // values pitchAtNormalized gives, without a search for each.
        PitchCurveWalker walk (source.pitchPoints, shape);
        const bool walking = source.pitchLfos.empty();
        // Each sample is written in place, every field: the records hold whatever they held.
        auto* out = points.data();
        for (int j = 0; j <= n; ++j)
        {
            const double t = (double) j / n;
            const double x = a + t * (b - a);
            auto& sample = out[j];
            sample.time = t;
            sample.pitch = walking ? walk.at (! (x >= 0.0) ? 0.0 : std::min (x, 1.0)) : source.pitchAtNormalized (x);
            sample.handleInX = sample.handleInY = sample.handleOutX = sample.handleOutY = 0.0;
            sample.broken = sample.original = false;
        }
    }

    void straightPitchCurve (std::vector<PitchPoint>& points, double from, double to)
    {
        points.assign (2, PitchPoint {});
        points[0].time = 0.0;
        points[0].pitch = from;
        points[1].time = 1.0;
        points[1].pitch = to;
    }

    void straightPitchCurve (const NoteData& source, double a, double b, std::vector<PitchPoint>& points)
    {
        straightPitchCurve (points, source.pitchAtNormalized (a), source.pitchAtNormalized (b));
    }

    /** Whether the pitch the note plays at a is its curve's own value there: no LFO replaces it
        and a needs no clamping. */
    bool playsCurveValueAt (const NoteData& source, double a) noexcept
    {
        if (! (a >= 0.0 && a <= 1.0))
            return false;
        return std::all_of (source.pitchLfos.begin(), source.pitchLfos.end(),
                            [] (const PitchLfo& lfo) { return lfo.generatedPoints.empty(); });
    }

    /** The straight line when the curve between a and b is linear (the values the check found
        are the ones played where nothing overrides them), else the sampled curve. */
    void linearOrSampledPitch (NoteData& part, const NoteData& source, const PitchCurveShape& shape,
                               LinearStretches& stretches, const std::vector<PitchLfo>& lfos, double a, double b)
    {
        double va = 0.0, vb = 0.0;
        if (! stretches.isLinear (lfos, a, b, 0.005, va, vb))
            sampledPitchCurve (source, shape, a, b, part.pitchPoints);
        else if (playsCurveValueAt (source, a) && playsCurveValueAt (source, b))
            straightPitchCurve (part.pitchPoints, va, vb);
        else
            straightPitchCurve (source, a, b, part.pitchPoints);
    }

    /** Lead-in and tail: a straight line where the curve is straight, else the sampled curve. */
    void setEdgePitch (NoteData& part, const NoteData& source, const PitchCurveShape& shape, LinearStretches& stretches,
                       double a, double b)
    {
        if (! hasPitchContent (source))
            return;
        linearOrSampledPitch (part, source, shape, stretches, source.pitchLfos, a, b);
    }

    void setSlicePitch (NoteData& part, const NoteData& source, const PitchCurveShape& shape, LinearStretches& stretches,
                        double f, double e)
    {
        if (! hasPitchContent (source))
            return;
        if (! source.chop.followCurve)
        {
            straightPitchCurve (source, f, e, part.pitchPoints);
            return;
        }
        bool lfoOverlaps = false;
        for (const auto& lfo : source.pitchLfos)
            if (! lfo.generatedPoints.empty() && e > lfo.startTime && f < lfo.endTime)
                lfoOverlaps = true;

        static const std::vector<PitchLfo> noLfos;
        if (lfoOverlaps)
            sampledPitchCurve (source, shape, f, e, part.pitchPoints);
        else
            linearOrSampledPitch (part, source, shape, stretches, noLfos, f, e);
    }

    void cutExpressionCurves (NoteData& part, const NoteData& source, double a, double b)
    {
        for (int kind = 0; kind < 3; ++kind)
            if (! source.expressionCurve (kind).empty())
                extractSubCurve (source.expressionCurve (kind), a, b, part.expressionCurve (kind));
    }

    int sliceVelocityOf (const NoteData& source, double centre)
    {
        const auto& env = source.chop.velocityEnv;
        if (env.empty())
            return source.velocity;

        double factor = 1.0;
        if (centre <= env.front().time)
            factor = env.front().value;
        else if (centre >= env.back().time)
            factor = env.back().value;
        else
        {
            for (size_t i = 0; i + 1 < env.size(); ++i)
            {
                const auto& a = env[i];
                const auto& b = env[i + 1];
                if (a.time <= centre && centre <= b.time)
                {
                    const double d = b.time - a.time;
                    const double f = d > 0.0001 ? (centre - a.time) / d : 0.0;
                    factor = a.value + (b.value - a.value) * f;
                    break;
                }
            }
        }
        factor = ! (factor >= 0.0) ? 0.0 : std::min (factor, 1.0);
        return (int) std::clamp (std::lround (source.velocity * factor), 1L, 127L);
    }

    struct Slice
    {
        double from = 0.0;
        double to = 0.0;
    };

    /** How many slices the chop cuts: its rhythm's ranges, else the spans between its cuts. */
    size_t sliceCount (const NoteData& q) noexcept
    {
        const auto& chop = q.chop;
        if (chop.mode > 0 && ! chop.rhythmRanges.empty())
            return chop.rhythmRanges.size();
        return chop.sliceTimes.size() >= 2 ? chop.sliceTimes.size() - 1 : 0;
    }

    /** Slice k as fractions of the note. */
    Slice sliceAt (const NoteData& q, size_t k) noexcept
    {
        const auto& chop = q.chop;
        const double rs = chop.rangeStart;
        const double d = chop.rangeEnd - rs;
        if (chop.mode > 0 && ! chop.rhythmRanges.empty())
            return { rs + chop.rhythmRanges[k].start * d, rs + chop.rhythmRanges[k].end * d };
        return { rs + d * chop.sliceTimes[k], rs + d * chop.sliceTimes[k + 1] };
    }

    /** Whether an envelope gives every time the same value: no points or one, or points that all
        hold the same finite value (the line between two of them adds a zero to it). */
    bool envelopeIsFlat (const std::vector<AutomationPoint>& env) noexcept
    {
        if (env.size() < 2)
            return true;
        return std::all_of (env.begin(), env.end(), [&env] (const AutomationPoint& p) {
            return std::isfinite (p.time) && std::isfinite (p.value) && samePartBits (p.value, env.front().value);
        });
    }

    /** Walks the parts a chopped note with slices plays, in their order: its lead-in, its slices
        and its tail. onPart (part number, start, length, velocity, from, to, isSlice), with from
        and to the part's span as fractions of the note. A flat gap or velocity envelope (the
        dialog's own) is read once for all the slices. */
    template <bool withVelocity = true, typename OnPart>
    void forEachChoppedPart (const NoteData& q, size_t slices, OnPart&& onPart)
    {
        const double s = q.startBeat;
        const double length = q.lengthBeats;
        const double rs = q.chop.rangeStart;
        const double re = q.chop.rangeEnd;
        const double d = re - rs;

        if (rs > 0.001)
            onPart (leadInPart, s, rs * length, q.velocity, 0.0, rs, false);

        const bool flatGap = envelopeIsFlat (q.chop.gapEnv);
        const double everyGap = flatGap ? q.chop.gapAt (0.5) : 0.0;
        const bool flatVelocity = withVelocity && envelopeIsFlat (q.chop.velocityEnv);
        const int everyVelocity = flatVelocity ? chopSliceVelocity (q, 0.5) : q.velocity;
        for (size_t k = 0; k < slices; ++k)
        {
            const auto [f, g] = sliceAt (q, k);
            if (! (g - f >= 0.001))
                continue;
            const double centre = d > 0.001 ? ((f + g) / 2.0 - rs) / d : 0.5;
            // (A centre that is not a number finds no stretch of an envelope: read as ever.)
            const bool finiteCentre = std::isfinite (centre);
            const double z = flatGap && finiteCentre ? everyGap : q.chop.gapAt (centre);
            const double w = (g - f) * (1.0 - z);
            if (! (w >= 0.001))
                continue;
            const int velocity = ! withVelocity                ? q.velocity
                                 : flatVelocity && finiteCentre ? everyVelocity
                                                                : chopSliceVelocity (q, centre);
            onPart (firstSlicePart + (int) k, s + f * length, w * length, velocity, f, f + w, true);
        }

        if (re < 0.999)
            onPart (tailPart, s + re * length, (1.0 - re) * length, q.velocity, re, 1.0, false);
    }

    void fillPartCurves (NoteData& part, const NoteData& q, const PitchCurveShape& shape, LinearStretches& stretches,
                         double from, double to, bool isSlice)
    {
        if (isSlice)
            setSlicePitch (part, q, shape, stretches, from, to);
        else
            setEdgePitch (part, q, shape, stretches, from, to);
        cutExpressionCurves (part, q, from, to);
    }

    /** Writes the parts of q from out[index] on. */
    void expandChoppedNote (const NoteData& q, std::vector<NoteData>& out, size_t& index, ExpandedNoteIds& ids)
    {
        const size_t slices = sliceCount (q);
        if (slices == 0)
        {
            // Nothing to cut: the note plays whole. No lead-in either, or its start would sound twice.
            assignOrAppend (out, index, q);
            return;
        }
        const PitchCurveShape shape (q.pitchPoints);
        LinearStretches stretches (q.pitchPoints, shape);
        forEachChoppedPart (q, slices, [&] (int partNumber, double start, double length, int velocity, double from, double to, bool isSlice) {
            auto& part = writeDerivedNote (out, index, q, start, length, velocity, ids.idFor (q.id, partNumber));
            fillPartCurves (part, q, shape, stretches, from, to, isSlice);
        });
    }
} // namespace

int chopSliceVelocity (const NoteData& source, double x)
{
    return sliceVelocityOf (source, x);
}

size_t mostChoppedParts (const NoteData& chopped) noexcept
{
    return std::max (chopped.chop.sliceTimes.size(), chopped.chop.rhythmRanges.size()) + 3;
}

void assignOrAppend (std::vector<NoteData>& out, size_t& index, const NoteData& note)
{
    if (index < out.size())
        out[index] = note;
    else
        out.push_back (note);
    ++index;
}

void appendChoppedNoteExpansion (const NoteData& chopped, std::vector<NoteData>& out, ExpandedNoteIds& ids)
{
    // Room for every slice and the parts around the range at once: no regrowth copying notes.
    out.reserve (out.size() + mostChoppedParts (chopped));
    size_t index = out.size();
    expandChoppedNote (chopped, out, index, ids);
}

void expandChoppedNoteInto (const NoteData& chopped, std::vector<NoteData>& out, ExpandedNoteIds& ids)
{
    out.reserve (mostChoppedParts (chopped));
    size_t index = 0;
    expandChoppedNote (chopped, out, index, ids);
    out.resize (index);
}

size_t planChoppedNote (const NoteData& chopped, ExpandedNoteIds& ids, std::vector<int>& partIds,
                        std::vector<double>& partStarts)
{
    const size_t slices = sliceCount (chopped);
    if (slices == 0)
    {
        // Nothing to cut: the note plays whole, with its own id.
        partIds.push_back (chopped.id);
        partStarts.push_back (chopped.startBeat);
        return 1;
    }
    size_t count = 0;
    forEachChoppedPart<false> (chopped, slices, [&] (int partNumber, double start, double, int, double, double, bool) {
        partIds.push_back (ids.idFor (chopped.id, partNumber));
        partStarts.push_back (start);
        ++count;
    });
    return count;
}

namespace
{
    /** What the note's expression curve of that kind gives every part, when that is the same
        whatever the part's span: nothing, or the same value at both ends. */
    ChoppedPartsMemo::Curve curveEveryPartTakes (const NoteData& source, int kind, double& value) noexcept
    {
        const auto& points = source.expressionCurve (kind);
        if (points.empty())
            return ChoppedPartsMemo::Curve::empty;
        if (points.size() == 2 && samePartBits (points[0].value, points[1].value))
        {
            value = points[0].value;
            return ChoppedPartsMemo::Curve::flat;
        }
        return ChoppedPartsMemo::Curve::unknown;
    }

    /** Whether the line of a flat two-point curve keeps its value's bits wherever it is cut: between
        two equal values at finite times it adds a zero to the value, which keeps its bits unless
        it is -0 or not finite. The same for every part of a note: found once. */
    bool flatLineKeepsItsBits (const std::vector<AutomationPoint>& points, double value) noexcept
    {
        const bool finiteTimes = std::all_of (points.begin(), points.end(), [] (const AutomationPoint& p) { return std::isfinite (p.time); });
        return finiteTimes && std::isfinite (value) && ! (value == 0.0 && std::signbit (value));
    }

    /** Whether the cut of a flat two-point curve between a and b is its value at both ends and
        no point between (what extractSubCurve then writes); `keepsBits` is flatLineKeepsItsBits. */
    bool cutIsFlat (const std::vector<AutomationPoint>& points, double value, bool keepsBits, double a, double b) noexcept
    {
        if (! (b - a >= 0.0001))
            return false;
        const double after = a + 0.001, before = b - 0.001;
        for (const auto& p : points)
            if (p.time > after && p.time < before)
                return false;
        if (keepsBits)
            return true;
        return samePartBits (linearCurveValue (points, a), value) && samePartBits (linearCurveValue (points, b), value);
    }
} // namespace

void writeChoppedNote (const NoteData& chopped, std::vector<NoteData>& out, const int* partIds)
{
    ChoppedPartsMemo memo;
    writeChoppedNote (chopped, out, partIds, memo);
}

void writeChoppedNote (const NoteData& chopped, std::vector<NoteData>& out, const int* partIds, ChoppedPartsMemo& memo)
{
    using Curve = ChoppedPartsMemo::Curve;
    const size_t slices = sliceCount (chopped);
    if (slices == 0)
    {
        if (! out.empty())
            out.front() = chopped;
        memo.records = 0;
        return;
    }
    // The records the memo speaks for: a list that shrank since holds fewer.
    const size_t remembered = std::min (memo.records, out.size());
    const bool inheritsSame = remembered > 0 && memo.sourceId == chopped.id && inheritsAlike (memo.inherited, chopped);
    Curve curves[3];
    double flatValues[3] = { 0.0, 0.0, 0.0 };
    bool known[3]; // the remembered records hold this curve's cut already
    bool allFlat[3] = { true, true, true };
    const std::vector<AutomationPoint>* curvePoints[3] = { &chopped.pressurePoints, &chopped.slidePoints, &chopped.panPoints };
    bool keepsBits[3] = { false, false, false };
    for (int kind = 0; kind < 3; ++kind)
    {
        curves[kind] = curveEveryPartTakes (chopped, kind, flatValues[kind]);
        keepsBits[kind] = curves[kind] == Curve::flat && flatLineKeepsItsBits (*curvePoints[kind], flatValues[kind]);
        known[kind] = inheritsSame && curves[kind] != Curve::unknown && memo.curves[kind] == curves[kind]
                      && (curves[kind] != Curve::flat || samePartBits (memo.flatValues[kind], flatValues[kind]));
    }
    const bool pitched = hasPitchContent (chopped);

    size_t index = 0;
    const PitchCurveShape shape (chopped.pitchPoints);
    LinearStretches stretches (chopped.pitchPoints, shape);
    forEachChoppedPart (chopped, slices, [&] (int, double start, double length, int velocity, double from, double to, bool isSlice) {
        if (index == out.size())
            return;
        const int id = partIds[index];
        const bool rememberedRecord = index < remembered && inheritsSame;
        // The records a chop refills were last touched steps ago: the lines of a record a part
        // writes are fetched three parts ahead, and its curves two ahead (the record is in by then).
        if (index + 3 < out.size())
        {
            const char* ahead = (const char*) &out[index + 3];
            __builtin_prefetch (ahead + offsetof (NoteData, noteNumber), 1);
            __builtin_prefetch (ahead + offsetof (NoteData, id), 1);
            if (! rememberedRecord)
                for (const size_t offset : { offsetof (NoteData, slidePoints), offsetof (NoteData, pressureEdited),
                                             offsetof (NoteData, outputChannel) })
                    __builtin_prefetch (ahead + offset, 1);
        }
        if (index + 2 < out.size())
        {
            const auto& next = out[index + 2];
            if (const auto* curve = next.pitchPoints.data(); curve != nullptr)
                __builtin_prefetch (curve, 1);
            for (int kind = 0; kind < 3; ++kind)
                if (const auto* curve = next.expressionCurve (kind).data(); curve != nullptr && ! (rememberedRecord && known[kind]))
                    __builtin_prefetch (curve, 1);
        }
        NoteData* part = nullptr;
        if (rememberedRecord)
        {
            // It holds a part of this note: only its place, velocity and id are its own.
            part = &out[index++];
            part->startBeat = start;
            part->lengthBeats = length;
            part->velocity = velocity;
            part->id = id;
            if (! pitched)
                part->pitchPoints.clear();
            for (int kind = 0; kind < 3; ++kind)
                if (curves[kind] == Curve::empty && ! known[kind])
                    part->expressionCurve (kind).clear();
        }
        else
        {
            part = &writeDerivedNote (out, index, chopped, start, length, velocity, id, true);
        }
        if (isSlice)
            setSlicePitch (*part, chopped, shape, stretches, from, to);
        else
            setEdgePitch (*part, chopped, shape, stretches, from, to);
        for (int kind = 0; kind < 3; ++kind)
        {
            if (curves[kind] == Curve::empty)
                continue;
            const auto& points = *curvePoints[kind];
            const bool flat = curves[kind] == Curve::flat && cutIsFlat (points, flatValues[kind], keepsBits[kind], from, to);
            allFlat[kind] = allFlat[kind] && flat;
            if (! (flat && rememberedRecord && known[kind]))
                extractSubCurve (points, from, to, part->expressionCurve (kind));
        }
    });

    // What every record written now holds; the remembered ones after them still hold it when
    // nothing the memo keeps has changed.
    bool unchanged = inheritsSame;
    for (int kind = 0; kind < 3; ++kind)
    {
        const Curve now = curves[kind] == Curve::flat && ! allFlat[kind] ? Curve::unknown : curves[kind];
        unchanged = unchanged && now == memo.curves[kind] && (now != Curve::flat || samePartBits (memo.flatValues[kind], flatValues[kind]));
        memo.curves[kind] = now;
        memo.flatValues[kind] = flatValues[kind];
    }
    if (! inheritsSame)
    {
        inheritChoppedNote (memo.inherited, chopped, 0.0, 0.0, 0);
        memo.sourceId = chopped.id;
    }
    memo.records = unchanged ? std::max (remembered, index) : index;
}

bool containsChoppedNotes (const std::vector<NoteData>& notes) noexcept
{
    return std::any_of (notes.begin(), notes.end(), [] (const NoteData& n) { return n.chopOn; });
}

void expandNotesForExport (const std::vector<NoteData>& notes, std::vector<NoteData>& out, ExpandedNoteIds& ids)
{
    out.reserve (notes.size() * 2);
    size_t index = 0;
    for (const auto& q : notes)
    {
        if (q.chopOn)
            expandChoppedNote (q, out, index, ids);
        else
            assignOrAppend (out, index, q);
    }
    out.resize (index);
}

void expandNotesForExport (const std::vector<NoteData>& notes, std::vector<NoteData>& out)
{
    ExpandedNoteIds ids;
    ids.beginPass();
    expandNotesForExport (notes, out, ids);
}

std::vector<NoteData> expandNotesForExport (const std::vector<NoteData>& notes)
{
    std::vector<NoteData> out;
    expandNotesForExport (notes, out);
    return out;
}

} // namespace glimmerkey::model
