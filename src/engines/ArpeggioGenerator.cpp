/*
 * Turns a selection of notes into an arpeggio. A grid runs from the earliest start to the latest
 * end; at each grid time the held notes, repeated over the octaves, form the candidates from which
 * the pattern picks one step. The collected steps then become either one note each, optionally
 * with the source's curves sampled into it, or a single long note whose pitch curve glides through
 * them all. Steps point into the caller's list, so that list must stay unchanged until the notes
 * are built.
 */
#include "engines/ArpeggioGenerator.h"

#include "model/CurveEvaluation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

namespace glimmerkey::engines
{
using model::AutomationPoint;
using model::NoteData;
using model::PitchPoint;

namespace
{
// One chosen step, in beats. The source is borrowed from the caller's notes, and the octave counts
// upwards from the source's own pitch.
struct ArpStep
{
    double start, length;
    const NoteData* source;
    int octave;
    int velocity;
};

// A negative curve origin means none is set, and the curves then count from the note's start.
double originOf (const NoteData& n) { return n.curveOriginBeat >= 0.0 ? n.curveOriginBeat : n.startBeat; }

// Takes x as a fraction of the note. The first pitch LFO in the list that covers x and has points
// replaces the drawn curve; the two are not added.
double effectivePitch (const NoteData& n, double x)
{
    for (const auto& lfo : n.pitchLfos)
        if (lfo.startTime <= x && x <= lfo.endTime && ! lfo.generatedPoints.empty())
            return model::evaluatePitchCurve (lfo.generatedPoints, x);
    return model::evaluatePitchCurve (n.pitchPoints, x);
}

// Converts a beat to a place on the curve: with origin 4 and length 2, beat 5 reads the curve at
// 0.5. Beats outside the note read its nearest end, and a note too short to divide by counts as
// unbent.
double pitchAtTime (const NoteData& n, double T)
{
    if (n.lengthBeats < 1e-4)
        return 0.0;
    return effectivePitch (n, std::clamp ((T - originOf (n)) / n.lengthBeats, 0.0, 1.0));
}

// Works like the pitch lookup, but an LFO must also match the kind. A note with neither curve nor
// LFOs gives a resting value: 1.0 for kind 0, 0.5 for the others.
double expressionAt (const NoteData& n, int kind, double T)
{
    const auto& curve = n.expressionCurve (kind);
    if (curve.empty() && n.expressionLfos.empty())
        return kind == 0 ? 1.0 : 0.5;
    const double x = n.lengthBeats > 0.0 ? std::clamp ((T - originOf (n)) / n.lengthBeats, 0.0, 1.0) : 0.0;
    for (const auto& lfo : n.expressionLfos)
        if (lfo.type == kind && lfo.startTime <= x && x <= lfo.endTime && ! lfo.generatedPoints.empty())
            return model::evaluateExpressionCurve (lfo.generatedPoints, x);
    return model::evaluateExpressionCurve (curve, x);
}

AutomationPoint expressionPoint (double t, double v) { return { t, v, 0, 0, 0, 0, false }; }

// Maps the running step counter to one of c candidates. The random engine advances only for
// pattern 5 with at least two candidates, so the same seed and notes repeat the same sequence.
int patternIndex (int pattern, int counter, int c, std::mt19937& random)
{
    if (c < 2)
        return 0;
    // The up-down period leaves out the repeated ends: with c = 4 it is 6, giving 0, 1, 2, 3, 2, 1
    // and then 0 again.
    const int n = counter, d = std::max (1, 2 * c - 2);
    const auto upDown = [&] {
        const int h = n % d;
        return h < c ? h : d - h;
    };
    int index = 0;
    switch (pattern)
    {
        case 0: index = n % c; break;
        case 1: index = c - 1 - n % c; break;
        case 2: index = upDown(); break;
        case 3: index = c - 1 - upDown(); break;
        case 4:
        {
            // Alternates from the outside inwards: four candidates give 0, 3, 1, 2.
            const int k = n % c;
            index = k % 2 == 0 ? k / 2 : c - 1 - k / 2;
            break;
        }
        case 5: index = (int) (random() % (std::uint32_t) c); break;
        default: index = 0; break;
    }
    return std::clamp (index, 0, c - 1);
}

/** The notes held at a time that only moves forward, in the order of the list given (by pitch):
    a step asks for how many there are and for the n-th, over selections of tens of thousands of
    notes and as many steps, so the notes come in and go out once each (two sweeps in time order)
    and the n-th is found in a Fenwick tree over the list's places instead of a walk of the list. */
class HeldNotes
{
public:
    // Keeps a reference to the list, which must outlive this object and keep its order.
    explicit HeldNotes (const std::vector<const NoteData*>& notes)
        : list (notes), tree (notes.size() + 1, 0), gone (notes.size(), false), inTree (notes.size(), false)
    {
        for (std::size_t i = 0; i < notes.size(); ++i)
            // A start or an end that is not a number holds at no time.
            if (! std::isnan (notes[i]->startBeat) && ! std::isnan (endOf (*notes[i])))
                byStart.push_back (i);
        byEnd = byStart;
        // Both sorts rely on the NaN filter above, since NaN compares as unordered and would break
        // the strict ordering std::sort requires.
        std::sort (byStart.begin(), byStart.end(), [&notes] (std::size_t a, std::size_t b) { return notes[a]->startBeat < notes[b]->startBeat; });
        std::sort (byEnd.begin(), byEnd.end(), [&notes] (std::size_t a, std::size_t b) { return endOf (*notes[a]) < endOf (*notes[b]); });
        // Ends as the largest power of two not above the list's size (4 for six notes), the first
        // stride of the search in nth.
        for (top = 1; top * 2 <= notes.size(); top *= 2) {}
    }

    /** Held at x: started at or before it and not ended at or before it. */
    void moveTo (double x)
    {
        // Ends are swept before starts, so a note lying wholly between two calls is marked gone
        // and never enters the tree. Neither sweep steps back, so x must not decrease from call to
        // call.
        for (; ended < byEnd.size() && endOf (*list[byEnd[ended]]) <= x; ++ended)
        {
            const auto i = byEnd[ended];
            gone[i] = true;
            if (inTree[i])
                change (i, -1);
        }
        for (; started < byStart.size() && list[byStart[started]]->startBeat <= x; ++started)
            if (! gone[byStart[started]])
                change (byStart[started], +1);
    }

    int count() const noexcept { return held; }

    /** The place in the list of the n-th held note (0 is the first). */
    std::size_t nth (int n) const noexcept
    {
        // Walks down the tree to the longest prefix holding at most n notes; the wanted note is
        // the next place. With places 0, 2 and 3 of four held, n = 1 skips the first two places
        // and returns 2. n must be below count().
        std::size_t at = 0;
        int left = n;
        for (std::size_t step = top; step > 0; step /= 2)
            if (at + step < tree.size() && tree[at + step] <= left)
            {
                at += step;
                left -= tree[at];
            }
        return at; // tree places count from 1
    }

private:
    static double endOf (const NoteData& n) { return n.startBeat + n.lengthBeats; }

    void change (std::size_t i, int by)
    {
        inTree[i] = by > 0;
        held += by;
        // The added term is the lowest set bit of the place, so 6 moves on to 8, updating the sums
        // that cover it.
        for (std::size_t at = i + 1; at < tree.size(); at += at & (~at + 1))
            tree[at] += by;
    }

    const std::vector<const NoteData*>& list;
    std::vector<int> tree;
    std::vector<bool> gone;
    std::vector<bool> inTree;
    std::vector<std::size_t> byStart, byEnd;
    std::size_t started = 0, ended = 0, top = 1;
    int held = 0;
};

// Needs at least one step. Pitch is written as semitone offsets from one central note number,
// which keeps the bends in both directions small.
NoteData glideNote (const std::vector<ArpStep>& steps, double M, double last, const ArpSettings& settings)
{
    int lowest = 127 + 48, highest = -48;
    for (const auto& s : steps)
    {
        const int n = s.source->noteNumber + 12 * s.octave;
        lowest = std::min (lowest, n);
        highest = std::max (highest, n);
    }
    const int centre = std::clamp ((lowest + highest) / 2, 0, 127);

    const auto& firstStep = steps.front();
    auto note = arpNoteFrom (*firstStep.source);
    note.noteNumber = centre;
    const double S = firstStep.start;
    const double V = std::max (last - S, 0.01);
    note.startBeat = S;
    note.lengthBeats = V;
    note.velocity = firstStep.velocity;

    // The glide time is a share of the grid step: 0.5 of a 0.25 beat step is 0.125 beats. The
    // floor keeps it above zero.
    const double W = std::max (std::clamp (settings.glide, 0.0, 1.0) * M, 0.002);
    auto& pitch = note.pitchPoints;
    const auto addPoint = [&pitch, S, V] (double T, double value) {
        double t = std::clamp ((T - S) / V, 0.0, 1.0);
        // Curve times must rise, so a point at or before the previous one is moved just after it,
        // up to the end of the note.
        if (! pitch.empty() && pitch.back().time >= t)
            t = std::min (pitch.back().time + 1e-4, 1.0);
        pitch.push_back ({ t, value, 0, 0, 0, 0, false, false });
    };

    double previousEnd = S, previousPitch = 0.0;
    for (size_t k = 0; k < steps.size(); ++k)
    {
        const auto& s = steps[k];
        const double offset = 12.0 * s.octave + s.source->noteNumber - centre;
        const double end = s.start + s.length;
        // Holds the previous pitch until the glide begins, but never begins it before the previous
        // step has ended. For an end at 0.125, a start at 0.25 and a glide of 0.2, it begins at
        // 0.125, not 0.05.
        if (k > 0)
            addPoint (std::max (s.start - W, previousEnd), previousPitch);
        addPoint (s.start, pitchAtTime (*s.source, s.start) + offset);
        const double endValue = pitchAtTime (*s.source, end) + offset;
        addPoint (end, endValue);
        previousPitch = endValue;
        previousEnd = end;
    }
    if (pitch.back().time < 1.0)
        pitch.push_back ({ 1.0, previousPitch, 0, 0, 0, 0, false, false });
    pitch.front().time = 0.0;
    pitch.back().time = 1.0;

    for (const auto& s : steps)
    {
        const double t = std::clamp ((s.start - S) / V, 0.0, 1.0);
        for (int kind = 0; kind < 3; ++kind)
            note.expressionCurve (kind).push_back (expressionPoint (t, expressionAt (*s.source, kind, s.start)));
    }
    // The points sit at step starts only, so the first and last values are extended to cover the
    // whole note.
    for (int kind = 0; kind < 3; ++kind)
    {
        auto& curve = note.expressionCurve (kind);
        if (curve.empty())
            continue;
        if (curve.front().time > 0.0)
        {
            auto first = curve.front();
            first.time = 0.0;
            curve.insert (curve.begin(), first);
        }
        if (curve.back().time < 1.0)
        {
            auto lastPoint = curve.back();
            lastPoint.time = 1.0;
            curve.push_back (lastPoint);
        }
    }
    return note;
}
} // namespace

// Callers append to the curves emptied here, and set the pitch, start, length and velocity that
// are still the source's.
NoteData arpNoteFrom (const NoteData& source)
{
    NoteData note = source;
    note.id = -1;
    note.pitchPoints.clear();
    note.pressurePoints.clear();
    note.slidePoints.clear();
    note.panPoints.clear();
    note.pitchLfos.clear();
    note.chopOn = false;
    note.chop = {};
    note.groupId = 0;
    return note;
}

// Writes nine evenly spaced samples. With hold, the source's whole pitch curve is squeezed into
// the step; without it, only the stretch sounding under the step is read. For a source over beats
// 0 to 4 and a step from 1 to 1.5, that is all four beats against half a beat.
void sampleStepExpression (const NoteData& source, double start, double length, bool hold, NoteData& target)
{
    std::vector<PitchPoint> pitch;
    double largest = 0.0;
    for (int i = 0; i <= 8; ++i)
    {
        const double d = i / 8.0;
        double T, value;
        if (hold)
        {
            T = source.startBeat + d * source.lengthBeats;
            value = effectivePitch (source, std::clamp (d, 0.0, 1.0));
        }
        else
        {
            T = start + d * length;
            value = pitchAtTime (source, T);
        }
        pitch.push_back ({ d, value, 0, 0, 0, 0, false, false });
        largest = std::max (largest, std::abs (value));
        for (int kind = 0; kind < 3; ++kind)
            target.expressionCurve (kind).push_back (expressionPoint (d, expressionAt (source, kind, T)));
    }
    // A pitch that stays within 0.005 semitones of zero leaves the target's pitch points
    // untouched.
    if (largest > 0.005)
        target.pitchPoints = std::move (pitch);
}

std::vector<NoteData> arpeggiate (const std::vector<NoteData>& notes, const ArpSettings& settings)
{
    std::vector<NoteData> output;
    // Written as a negation so that a NaN rate is refused along with zero and negative ones.
    if (notes.empty() || ! (settings.rateBeats > 0.0))
        return output;

    // A rate of 0.5 beats becomes 0.75 with tuplet 1 and a third of a beat with tuplet 2.
    double M = settings.rateBeats;
    if (settings.tuplet == 1)
        M *= 1.5;
    else if (settings.tuplet == 2)
        M *= 2.0 / 3.0;

    double first = notes.front().startBeat, last = notes.front().startBeat + notes.front().lengthBeats;
    for (const auto& n : notes)
    {
        first = std::min (first, n.startBeat);
        last = std::max (last, n.startBeat + n.lengthBeats);
    }

    // By pitch, as places in the caller's list: a copy of every note with its curves to sort was
    // most of the work of a preview over a big selection.
    std::vector<const NoteData*> sorted;
    sorted.reserve (notes.size());
    for (const auto& n : notes)
        sorted.push_back (&n);
    std::stable_sort (sorted.begin(), sorted.end(), [] (const NoteData* a, const NoteData* b) {
        return a->noteNumber != b->noteNumber ? a->noteNumber < b->noteNumber : a->microPitch < b->microPitch;
    });

    std::mt19937 random (settings.seed);
    const int octaves = std::clamp (settings.octaves, 1, 4);
    // The shift is at most 0.33 of a grid step, so a swung start stays before the next grid time.
    const double swingShift = std::clamp (settings.swing, 0.0, 0.66) * M * 0.5;
    const double gateLength = std::max (M * settings.gate, 0.01);
    int counter = 0;

    std::vector<ArpStep> steps;
    HeldNotes held (sorted);
    for (int k = 0; k < maxArpeggioSteps; ++k)
    {
        // Multiplied from the start rather than summed, so rounding errors do not build up over
        // many steps.
        const double t = first + (double) k * M;
        if (! (t < last - 0.001))
            break;

        // The small lead lets in a note that starts a hair late, such as 1.0005 for the step at
        // 1.0, and drops one about to end.
        held.moveTo (t + 0.001);
        // A gap uses up grid time but not the counter, so the pattern resumes where it stopped.
        if (held.count() == 0)
            continue;

        const int s = held.count();
        const int c = s * octaves;
        // The index runs through the held notes once per octave: with three notes and two octaves,
        // index 4 is the second note, one octave up.
        const int index = patternIndex (settings.pattern, counter, c, random);
        const int octave = index / s;
        const NoteData* source = sorted[held.nth (index % s)];

        const bool swung = counter % 2 != 0;
        const double start = swung ? t + swingShift : t;
        // A swung step gives up its shift in length, so it ends where an unswung one would. No
        // step runs past the selection's end.
        const double length = std::min (swung ? gateLength - swingShift : gateLength, last - start);
        if (length < 0.01)
        {
            // A step too short to sound still counts, which keeps the pattern and the swing
            // alternation in place.
            ++counter;
            continue;
        }

        int velocity = source->velocity;
        if (settings.velocityMode == 1)
            velocity = 100;
        else if (settings.velocityMode == 2)
            velocity = counter % c == 0 ? std::min (velocity + 25, 127) : std::max (velocity - 12, 1);

        steps.push_back ({ start, length, source, octave, velocity });
        ++counter;
    }
    if (steps.empty())
        return output;

    if (settings.expression == 3)
    {
        output.push_back (glideNote (steps, M, last, settings));
        return output;
    }

    output.reserve (steps.size());
    for (const auto& s : steps)
    {
        auto note = arpNoteFrom (*s.source);
        // Octaves above the range collapse onto the top note: 120 plus one octave gives 127.
        note.noteNumber = std::clamp (s.source->noteNumber + 12 * s.octave, 0, 127);
        note.startBeat = s.start;
        note.lengthBeats = s.length;
        note.velocity = s.velocity;
        if (settings.expression == 1 || settings.expression == 2)
            sampleStepExpression (*s.source, s.start, s.length, settings.expression == 2, note);
        output.push_back (std::move (note));
    }
    return output;
}
} // namespace glimmerkey::engines
