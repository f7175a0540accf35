/*
 * Turns a typed formula into notes. The text is compiled once and sampled at even beat steps; the
 * spread of the sampled values then sets the vertical scale, so mapping to pitch can only start
 * after the sampling loop. From there the samples either become one note each, or are joined into
 * pieces that each end as a single bending note. One run record carries the compiled formula, the
 * scale and the work budget through all of this, and callers must look at its budget flag after
 * sampling. Failures come back as a message with an empty note list.
 */
#include "engines/equation/EquationGen.h"

#include "engines/equation/EquationCompile.h"
#include "engines/equation/EquationEvaluate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace glimmerkey::engines
{
namespace
{
using EquationGen::Settings;

constexpr double eqNoPitch = std::numeric_limits<double>::quiet_NaN();
constexpr double eqShortestNote = 1.0 / 64.0;
const char* const eqTooComplexMessage = "too complex to sample - shorten the range or simplify";

/** One run of equationToNotes: the compiled text, the y scale and the run's budget. */
struct eqEquationRun
{
    // References, not copies: the settings and the snap function must outlive the run.
    const Settings& s;
    const EquationGen::PitchSnap& snap;
    CompiledEquation eq;
    double yLow = 0.0, yHigh = 0.0;
    std::int64_t visits = 0, samples = 0;
    // Once set it stays set, and later samples return NaN without evaluating anything.
    bool overBudget = false;

    // The sample that crosses the visit limit still returns its value, so a finite result does not
    // prove that the budget held; check overBudget as well.
    double sampleAt (double beat)
    {
        if (overBudget || ++samples > EquationGen::maxRunSamples)
        {
            overBudget = true;
            return eqNoPitch;
        }
        const auto y = equationSampleAt (eq, s, beat);
        visits += std::min<std::int64_t> (eq.visits, maxEquationVisitsPerSample);
        if (visits > EquationGen::maxRunVisits)
            overBudget = true;
        return y;
    }

    // When fitting, yLow lands half a span below the centre and yHigh half a span above. With yLow
    // -1, yHigh 1, centre 60 and span 12, y = 0.5 gives (0.75 - 0.5) * 12 + 60 = 63. Values beyond
    // the two bounds map outside the span and are left to usable().
    double mapYToPitch (double y) const
    {
        if (s.fitToSpan)
        {
            // A flat curve would divide by nearly zero, so it sits on the centre pitch.
            if (yHigh - yLow < 1e-9)
                return s.centrePitch;
            return s.centrePitch + ((y - yLow) / (yHigh - yLow) - 0.5) * s.spanSemitones;
        }
        return y * s.semitonesPerUnit + s.centrePitch;
    }

    // The window is the span plus the clip margin on both sides, cut to 0..127. With the defaults
    // that is 60 ± (6 + 12), so 42..78; without fitting the span counts as 0, giving 48..72.
    bool usable (double p) const
    {
        const auto v = s.fitToSpan ? s.spanSemitones : 0.0;
        return std::isfinite (p) && p >= s.centrePitch - v / 2 - s.clipSemitones && p <= s.centrePitch + v / 2 + s.clipSemitones
               && p >= 0.0 && p <= 127.0;
    }

    double snapPitch (double p) const
    {
        if (s.snapMode == 1)
            return std::round (p);
        // An empty function leaves the pitch unsnapped; calling it would throw.
        if (s.snapMode == 2 && snap)
            return snap (p);
        return p;
    }

    double pitchAtBeat (double beat)
    {
        const auto y = sampleAt (beat);
        return std::isfinite (y) ? mapYToPitch (y) : eqNoPitch;
    }

    // Decides whether a large step between two samples is a steep slope or a real break, by
    // halving the interval until neighbours differ by at most jumpSemitones. A straight rise from
    // 60 to 63 with limit 1 adds 60.75, 61.5 and 62.25. On false, out may hold some points
    // already, so the caller must discard them.
    bool refineJump (double beat0, double pitch0, double beat1, double pitch1, int level, std::vector<PiecePoint>& out)
    {
        if (std::fabs (pitch1 - pitch0) <= s.jumpSemitones)
            return true;
        // A true break never narrows, so the search ends after 12 halvings, at 1/4096 of the first
        // interval.
        if (level > 11 || overBudget)
            return false;
        const auto mid = (beat0 + beat1) / 2;
        const auto midPitch = pitchAtBeat (mid);
        if (! usable (midPitch))
            return false;
        if (! refineJump (beat0, pitch0, mid, midPitch, level + 1, out))
            return false;
        // Pushed between the two recursive calls, which keeps out in beat order. The end points
        // are not added, and the jump tests use the unsnapped pitches.
        out.push_back ({ mid, snapPitch (midPitch) });
        return refineJump (mid, midPitch, beat1, pitch1, level + 1, out);
    }
};

/** Turns a piece into one bending note; false when the note limit refuses it. */
bool eqFlushGlidePiece (std::vector<PiecePoint>& piece, std::vector<model::NoteData>& notes, int velocity)
{
    // A piece with a single point or shorter than 1/64 beat is dropped without counting as a
    // failure. The length test also keeps the division by lengthBeats below away from zero.
    const bool makesNote = piece.size() >= 2 && piece.back().beat - piece.front().beat >= eqShortestNote;
    if (makesNote && notes.size() >= EquationGen::maxNotes)
    {
        piece.clear();
        return false;
    }
    if (makesNote)
    {
        std::vector<double> pitches;
        pitches.reserve (piece.size());
        for (const auto& p : piece)
            pitches.push_back (p.pitch);
        // The median, not the mean, picks the note number, so a brief spike does not pull it away:
        // 60.2, 60.4 and 64 give 60, with bends of 0.2, 0.4 and 4.
        std::sort (pitches.begin(), pitches.end());
        const auto median = pitches[pitches.size() / 2];
        const auto base = (int) std::clamp<long> (std::lround (median), 0L, 127L);

        const auto kept = simplifyPiecePoints (piece, 0.02);
        model::NoteData note;
        note.noteNumber = base;
        note.startBeat = piece.front().beat;
        note.lengthBeats = piece.back().beat - piece.front().beat;
        note.velocity = velocity;
        note.microPitch = 0.0;
        // Times run from 0 to 1 across the note, since simplifying keeps both end points.
        for (const auto& p : kept)
        {
            model::PitchPoint point;
            point.time = (p.beat - note.startBeat) / note.lengthBeats;
            point.pitch = p.pitch - base;
            note.pitchPoints.push_back (point);
        }
        notes.push_back (std::move (note));
    }
    piece.clear();
    return true;
}
} // namespace

std::vector<PiecePoint> simplifyPiecePoints (const std::vector<PiecePoint>& points, double tolerance)
{
    if (points.size() <= 2)
        return points;
    std::vector<char> keep (points.size(), 0);
    keep.front() = keep.back() = 1;
    // Index ranges still to be checked. An explicit stack keeps long pieces from recursing deeply,
    // and the order of ranges does not matter because results are only marked in keep.
    std::vector<std::pair<std::size_t, std::size_t>> stack { { 0, points.size() - 1 } };
    while (! stack.empty())
    {
        const auto [first, last] = stack.back();
        stack.pop_back();
        if (last <= first + 1)
            continue;
        const auto& a = points[first];
        const auto& b = points[last];
        double worst = -1.0;
        std::size_t worstAt = first;
        for (auto i = first + 1; i < last; ++i)
        {
            const auto& p = points[i];
            // Equal beats leave no slope to interpolate, so the distance is then taken from the
            // first pitch.
            const auto distance = b.beat == a.beat ? std::fabs (p.pitch - a.pitch)
                                                   : std::fabs (p.pitch - (a.pitch + (b.pitch - a.pitch) * (p.beat - a.beat) / (b.beat - a.beat)));
            if (distance > worst)
            {
                worst = distance;
                worstAt = i;
            }
        }
        if (worst > tolerance)
        {
            keep[worstAt] = 1;
            stack.push_back ({ first, worstAt });
            stack.push_back ({ worstAt, last });
        }
    }
    std::vector<PiecePoint> out;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (keep[i])
            out.push_back (points[i]);
    return out;
}

EquationGen::Result equationToNotes (const Settings& s, const EquationGen::PitchSnap& snap)
{
    EquationGen::Result result;
    eqEquationRun run { s, snap, equationCompile (s), 0.0, 0.0 };
    if (! run.eq.error.empty() || run.eq.yRoot < 0)
    {
        result.message = equationErrorWithPosition (run.eq);
        return result;
    }
    if (s.lengthBeats <= 0.0 || (! s.beatsMode && s.xTo == s.xFrom))
    {
        result.message = "empty range";
        return result;
    }
    // A NaN length passes the <= 0 test above, since comparisons with NaN are false, and is caught
    // here.
    if (! std::isfinite (s.lengthBeats) || ! std::isfinite (s.xFrom) || ! std::isfinite (s.xTo) || ! std::isfinite (s.startBeat))
    {
        result.message = "range is not a number";
        return result;
    }
    // Also bounds the sample count: at most 4096 * 64 = 262144 in notes mode and 4096 * 48 + 1 =
    // 196609 for glides.
    if (s.lengthBeats > 4096.0)
    {
        result.message = "too long (4096 beats at most)";
        return result;
    }

    // Argument order matters: std::max returns its first argument when that is NaN, so a NaN step
    // survives to the check below.
    const auto step = s.notesMode ? std::max (s.stepBeats, eqShortestNote) : 1.0 / 48.0;
    // A NaN step (an unset field) must not reach the count below.
    if (! std::isfinite (step))
    {
        result.message = "range is not a number";
        return result;
    }
    // Glides need one extra point for the end of the range: 16 beats give 769 points, while notes
    // at step 0.5 give 32. The 1e-9 stops rounding error from adding a step.
    const auto count = (std::size_t) std::max (2.0, std::ceil (s.lengthBeats / step - 1e-9) + (s.notesMode ? 0.0 : 1.0));
    if ((std::int64_t) count > EquationGen::maxRunSamples)
    {
        result.message = eqTooComplexMessage;
        return result;
    }
    std::vector<double> beats (count), ys (count);
    std::vector<double> finite;
    finite.reserve (count);
    for (std::size_t m = 0; m < count; ++m)
    {
        beats[m] = s.startBeat + std::min ((double) m * step, s.lengthBeats);
        ys[m] = run.sampleAt (beats[m]);
        if (std::isfinite (ys[m]))
            finite.push_back (ys[m]);
        if (run.overBudget)
        {
            result.message = eqTooComplexMessage;
            return result;
        }
    }
    if (finite.empty())
    {
        result.message = "the expression has no value anywhere in this x range";
        return result;
    }
    std::sort (finite.begin(), finite.end());
    // Scaling by the 5% and 95% values keeps a few extreme samples, as near a pole of tan, from
    // squashing the rest. With 769 values these are indices 38 and 729.
    const auto quantile = [&finite] (double p)
    {
        const auto n = finite.size();
        return finite[std::min ((std::size_t) std::floor ((double) (n - 1) * p), n - 1)];
    };
    run.yLow = quantile (0.05);
    run.yHigh = quantile (0.95);
    // If the middle 90% is flat, the full range is used, so 98 zeros and two ones still scale over
    // 0..1.
    if (run.yHigh - run.yLow < 1e-9)
    {
        run.yLow = finite.front();
        run.yHigh = finite.back();
    }
    result.yLow = run.yLow;
    result.yHigh = run.yHigh;

    auto& notes = result.notes;
    if (s.notesMode)
    {
        for (std::size_t m = 0; m < count; ++m)
        {
            if (! std::isfinite (ys[m]))
                continue;
            auto p = run.mapYToPitch (ys[m]);
            if (! run.usable (p))
                continue;
            // Snapping comes after the window test, so the window judges the curve itself.
            p = run.snapPitch (p);
            if (notes.size() >= EquationGen::maxNotes)
            {
                notes.clear();
                result.message = "too many notes (4096 at most) - use a longer step";
                return result;
            }
            model::NoteData note;
            note.noteNumber = (int) std::clamp<long> (std::lround (p), 0L, 127L);
            // The remainder after rounding: 60.3 becomes note 60 with +0.3.
            note.microPitch = std::clamp (p - note.noteNumber, -0.5, 0.5);
            note.startBeat = beats[m];
            // The last note is cut at the range end: 16 beats at step 3 leave 1 beat for the note
            // at 15. A leftover under 1/64 beat is skipped below.
            note.lengthBeats = std::min (s.startBeat + s.lengthBeats - beats[m], step);
            note.velocity = s.velocity;
            if (note.lengthBeats >= eqShortestNote)
                notes.push_back (std::move (note));
        }
        if (notes.empty())
            result.message = "no notes: the curve is outside the window everywhere";
        return result;
    }

    std::vector<PiecePoint> piece, refined;
    // NaN here means there is no previous point to connect to, at the start or after a gap.
    double previousBeat = 0.0, previousPitch = eqNoPitch;
    bool overLimit = false;
    for (std::size_t m = 0; m < count && ! overLimit; ++m)
    {
        const auto beat = beats[m];
        auto p = std::isfinite (ys[m]) ? run.mapYToPitch (ys[m]) : eqNoPitch;
        if (std::isnan (p) || ! run.usable (p))
        {
            overLimit = ! eqFlushGlidePiece (piece, notes, s.velocity);
            p = eqNoPitch;
        }
        else if (std::isnan (previousPitch) || s.jumpSemitones <= 0.0 || std::fabs (p - previousPitch) <= s.jumpSemitones)
        {
            piece.push_back ({ beat, run.snapPitch (p) });
        }
        else
        {
            refined.clear();
            if (run.refineJump (previousBeat, previousPitch, beat, p, 0, refined))
            {
                piece.insert (piece.end(), refined.begin(), refined.end());
            }
            else
            {
                // The curve really breaks here: the old piece becomes a note and the current
                // sample starts the next one.
                overLimit = ! eqFlushGlidePiece (piece, notes, s.velocity);
            }
            piece.push_back ({ beat, run.snapPitch (p) });
        }
        // Refining spends budget too, so the flag is checked again and notes already made are
        // thrown away.
        if (run.overBudget)
        {
            notes.clear();
            result.message = eqTooComplexMessage;
            return result;
        }
        previousBeat = beat;
        // Kept unsnapped, so snapping cannot create or hide a jump.
        previousPitch = p;
    }
    // The piece still open at the range end has not been turned into a note yet.
    if (! overLimit)
        overLimit = ! eqFlushGlidePiece (piece, notes, s.velocity);
    if (overLimit)
    {
        notes.clear();
        result.message = "too many notes (4096 at most) - try a smaller x range";
    }
    else if (notes.empty())
    {
        result.message = "no notes: the curve is outside the window everywhere";
    }
    return result;
}

const std::vector<EquationGen::Preset>& equationPresets()
{
    static const std::vector<EquationGen::Preset> presets = []
    {
        constexpr double pi = 3.141592653589793;
        std::vector<EquationGen::Preset> p;
        p.push_back ({ "Sine", "sin(a*x)", 1, 1, -2 * pi, 2 * pi, false, 0, false });
        p.push_back ({ "Tan storm", "tan(x^2/b)", 1, 3, -6, 6, false, 0, false });
        p.push_back ({ "Broken saw", "x mod 4 < 2 ? sqrt(|x|)/2 - 1 : (x^2+1)/(3x)", 1, 1, -12, 4, false, 0, false });
        p.push_back ({ "Staircase", "floor(x)", 1, 1, -4, 4, false, 0, false });
        p.push_back ({ "Spiral", "x*sin(a*x)", 3, 1, -6, 6, false, 0, false });
        // Each whole beat restarts the decay: y falls from 4.4 - 2.3 = 2.1 towards -2.3, then
        // leaps back up. The x range stays 0, 0 because x counts beats here.
        p.push_back ({ "808 Kicks", "y = K(x mod 1)\nK(d) = 4.4e^(-11d) - 2.3", 1, 1, 0, 0, true, 8, false });
        p.push_back ({ "Jersey Club",
                       "y = { K(u mod 1) if u < 2.75,  K(u - 2.75) if u < 3.5,  K(u - 3.5) otherwise }\nu = x mod 4\n"
                       "K(d) = 4.6e^(-12d) - 2.3",
                       1, 1, 0, 0, true, 16, false });
        p.push_back ({ "Hardtekk",
                       "y = { K(2x mod 1) if floor(x) mod 4 = 3,  K(x mod 1) if x mod 1 < 1/2,  -1.3 otherwise }\n"
                       "K(d) = 4.6e^(-12d) - 2.3",
                       1, 1, 0, 0, true, 16, false });
        p.push_back ({ "Phonk 808",
                       "y = { -1.6 + 1.8(u - 3.5) if u >= 3.5,  3e^(-5(x mod 2)) - 1.6 + w otherwise }\nu = x mod 4\n"
                       "w = 0.04 sin(12 pi x)",
                       1, 1, 0, 0, true, 16, false });
        p.push_back ({ "Psy Bass", "y = { K(x mod 1) if x mod 1 < 1/4,  -1.15 if (4x mod 1) < 0.6 }\nK(d) = 4.5e^(-12d) - 2.2", 1, 1,
                       0, 0, true, 16, false });
        p.push_back ({ "Acid Line", "y = -1 + m(2)/4 + m(4) * m(1) + m(8)/12\nm(k) = floor(k x) mod 2", 1, 1, 0, 0, true, 16, false });
        p.push_back ({ "Trance Arp",
                       "y = 0.5 + (7m + 12h(1 - m))/12 - (floor(x/4) mod 2)/4\nn = floor(4x),  m = n mod 2,  h = floor((n mod 4)/2)\n"
                       "defined for (4x mod 1) < 0.7",
                       1, 1, 0, 0, true, 16, false });
        // p passes whole numbers at x = 4, 5.66, 6.93 and 8, so the falls come ever faster.
        p.push_back ({ "Build-Up", "y = 1.2 - 2(p mod 1) + x/8\np = x^2/16", 1, 1, 0, 0, true, 16, false });
        p.push_back ({ "Phonk Melody", "y = c[floor(2x) mod 16]/12\nc = (0, 3, 7, 3, 12, 10, 7, 5, 0, 3, 7, 10, 8, 7, 3, 2)", 1, 1, 0,
                       0, true, 16, true });
        return p;
    }();
    return presets;
}
} // namespace glimmerkey::engines
