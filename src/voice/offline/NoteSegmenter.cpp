#include "voice/offline/NoteSegmenter.h"

#include "model/CurveEvaluation.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace glimmerkey::voice
{
namespace
{
using Track = std::vector<NoteSegmenter::PitchSample>;

/** The first frame of `track` at or after `seconds`. */
Track::const_iterator firstFrameFrom (const Track& track, double seconds)
{
    return std::lower_bound (track.begin(), track.end(), seconds, [] (const NoteSegmenter::PitchSample& p, double t) { return p.seconds < t; });
}

/** The median pitch of the frames of `track` from `a` to `b` seconds, or nothing where there are
    none. `scratch` keeps its memory from call to call. */
std::optional<double> medianPitchBetween (const Track& track, double a, double b, std::vector<double>& scratch)
{
    scratch.clear();
    for (auto it = firstFrameFrom (track, a); it != track.end() && it->seconds <= b; ++it)
        scratch.push_back (it->pitch);
    if (scratch.empty())
        return std::nullopt;
    std::nth_element (scratch.begin(), scratch.begin() + (long) scratch.size() / 2, scratch.end());
    return scratch[scratch.size() / 2];
}

/** The part of `note` between note times a and b (0..1), as its own note on `semitone`. */
model::NoteData slice (const model::NoteData& note, double a, double b, int semitone)
{
    model::NoteData part = note;
    part.noteNumber = std::clamp (semitone, 0, 127);
    part.startBeat = note.startBeat + a * note.lengthBeats;
    part.lengthBeats = std::max ((b - a) * note.lengthBeats, model::NoteData::minimumLength);
    const double shift = note.noteNumber - part.noteNumber;
    const double span = std::max (b - a, 1e-9);

    part.pitchPoints.clear();
    for (const auto& p : note.pitchPoints)
        if (p.time >= a - 1e-9 && p.time <= b + 1e-9)
        {
            auto q = p;
            q.time = std::clamp ((p.time - a) / span, 0.0, 1.0);
            q.pitch = p.pitch + shift;
            part.pitchPoints.push_back (q);
        }
    if (part.pitchPoints.empty() || part.pitchPoints.front().time > 0.0)
    {
        model::PitchPoint first;
        first.pitch = model::evaluatePitchCurve (note.pitchPoints, a) + shift;
        part.pitchPoints.insert (part.pitchPoints.begin(), first);
    }
    for (int kind = 0; kind < 3; ++kind)
    {
        auto& curve = part.expressionCurve (kind);
        curve.clear();
        for (const auto& c : note.expressionCurve (kind))
            if (c.time >= a - 1e-9 && c.time <= b + 1e-9)
            {
                auto q = c;
                q.time = std::clamp ((c.time - a) / span, 0.0, 1.0);
                curve.push_back (q);
            }
    }
    part.fillDefaultExpressionCurves();
    return part;
}
} // namespace

std::vector<model::NoteData> NoteSegmenter::split (const std::vector<model::NoteData>& notes, double secondsPerBeat,
                                                   const std::vector<PitchSample>& track, const Options& options)
{
    std::vector<model::NoteData> out;
    std::vector<PitchSample> inside;
    std::vector<double> around;
    for (const auto& note : notes)
    {
        const double begin = note.startBeat * secondsPerBeat;
        const double seconds = note.lengthBeats * secondsPerBeat;
        inside.clear();
        for (auto it = firstFrameFrom (track, begin); it != track.end() && it->seconds <= begin + seconds; ++it)
            inside.push_back (*it);
        if (inside.size() < 3 || seconds <= 2.0 * options.minimumSeconds)
        {
            out.push_back (note);
            continue;
        }

        // The semitone each measurement's neighbourhood sits on.
        std::vector<int> semitone (inside.size());
        for (size_t i = 0; i < inside.size(); ++i)
        {
            around.clear();
            for (const auto& q : inside)
                if (std::abs (q.seconds - inside[i].seconds) <= options.smoothingSeconds / 2.0)
                    around.push_back (q.pitch);
            std::nth_element (around.begin(), around.begin() + (long) around.size() / 2, around.end());
            semitone[i] = (int) std::lround (around[around.size() / 2]);
        }

        // Runs of one semitone, in note time; a run shorter than the minimum joins the run before it.
        struct Run
        {
            double start;
            int semitone;
        };
        std::vector<Run> runs;
        for (size_t i = 0; i < inside.size(); ++i)
            if (runs.empty() || semitone[i] != runs.back().semitone)
                runs.push_back ({ std::clamp ((inside[i].seconds - begin) / seconds, 0.0, 1.0), semitone[i] });
        const double minimum = options.minimumSeconds / seconds;
        std::vector<Run> kept;
        for (size_t r = 0; r < runs.size(); ++r)
        {
            const double end = r + 1 < runs.size() ? runs[r + 1].start : 1.0;
            if (end - runs[r].start >= minimum || kept.empty())
            {
                if (! kept.empty() && kept.back().semitone == runs[r].semitone)
                    continue;
                kept.push_back (runs[r]);
            }
        }
        // A scoop into the first pitch belongs to the note it leads into.
        if (kept.size() > 1 && kept[1].start < minimum)
            kept.erase (kept.begin());
        if (kept.size() <= 1)
        {
            out.push_back (note);
            continue;
        }
        // The first part keeps the engine's note and onset.
        kept.front().start = 0.0;
        kept.front().semitone = note.noteNumber;
        for (size_t r = 0; r < kept.size(); ++r)
            out.push_back (slice (note, kept[r].start, r + 1 < kept.size() ? kept[r + 1].start : 1.0, kept[r].semitone));
    }
    return out;
}

namespace
{
/** Re-expresses a note's curves after its start moved by `earlier` beats and its length became `length`. */
void refit (model::NoteData& note, double earlier, double length)
{
    const double oldLength = note.lengthBeats;
    auto remap = [&] (double t) { return std::clamp ((earlier + t * oldLength) / length, 0.0, 1.0); };
    const double firstPitch = model::evaluatePitchCurve (note.pitchPoints, 0.0);
    std::vector<model::PitchPoint> pitch;
    for (const auto& p : note.pitchPoints)
        if (p.time * oldLength <= length - earlier + 1e-9)
        {
            auto q = p;
            q.time = remap (p.time);
            pitch.push_back (q);
        }
    if (pitch.empty() || pitch.front().time > 0.0)
    {
        model::PitchPoint start;
        start.pitch = firstPitch; // held, not a rise from zero
        pitch.insert (pitch.begin(), start);
    }
    note.pitchPoints = std::move (pitch);
    for (int kind = 0; kind < 3; ++kind)
    {
        auto& curve = note.expressionCurve (kind);
        std::vector<model::AutomationPoint> kept;
        for (const auto& c : curve)
            if (c.time * oldLength <= length - earlier + 1e-9)
            {
                auto q = c;
                q.time = remap (c.time);
                kept.push_back (q);
            }
        curve = std::move (kept);
    }
    note.fillDefaultExpressionCurves();
    note.startBeat -= earlier;
    note.lengthBeats = length;
}
} // namespace

void NoteSegmenter::alignOnsets (std::vector<model::NoteData>& notes, double secondsPerBeat, const std::vector<PitchSample>& track,
                                 double maxEarlierSeconds, double maxBlendSeconds)
{
    constexpr double maxGapSeconds = 0.02, minimumHoldSeconds = 0.02;
    for (size_t n = 0; n < notes.size(); ++n)
    {
        auto& note = notes[n];
        const double start = note.startBeat * secondsPerBeat;
        // The semitone the note settles on: where the engine started it with a bend from the note
        // before, its first pitch is still that note's, and the walk back would run through it.
        const double pitch = std::round (note.noteNumber + model::evaluatePitchCurve (note.pitchPoints, 0.5));
        // The engine decides on a note only once its attack is loud and steady, so its onset comes
        // late wherever the pitch was already there: after a pause, as far back as the pitch held
        // without a break; right after another note, also through the move from that note's pitch.
        // A repeat of the same pitch is left alone: the pitch cannot tell it from the ringing of the
        // note before.
        const bool follows = n > 0 && notes[n - 1].endBeat() * secondsPerBeat >= start - 0.05;
        if (n > 0 && notes[n - 1].noteNumber == note.noteNumber)
            continue;
        double floorSeconds = 0.0;
        if (n > 0)
            floorSeconds = follows ? notes[n - 1].startBeat * secondsPerBeat + 0.05 : notes[n - 1].endBeat() * secondsPerBeat;
        // While the note before still rings, the tracker can hold a period that fits both notes
        // (a pitch on neither) for as long as that release lasts: a slow attack under a long
        // release, as a choir's, reads so for a quarter of a second and more. Those frames belong
        // to the new note however long they last; the new pitch alone is trusted only near the start.
        const double newPitchFloor = std::max (floorSeconds, start - maxEarlierSeconds);
        const double blendFloor = std::max (floorSeconds, start - std::max (maxEarlierSeconds, maxBlendSeconds));
        auto it = firstFrameFrom (track, start);
        double earliest = start;
        const double pitchBefore = follows ? notes[n - 1].noteNumber + model::evaluatePitchCurve (notes[n - 1].pitchPoints, 0.5) : 0.0;
        // The old note's own semitone counts too: its bend can be off where the engine followed a
        // slip of the tracker.
        const double semitoneBefore = follows ? notes[n - 1].noteNumber : 0.0;
        auto onOldPitch = [pitchBefore, semitoneBefore] (double p) {
            return std::abs (p - pitchBefore) < 0.5 || std::abs (p - semitoneBefore) < 0.5;
        };
        bool onNewPitch = true;
        double reached = start; // the last frame walked, for the gap test
        while (it != track.begin())
        {
            const auto previous = std::prev (it);
            if (reached - previous->seconds > maxGapSeconds)
                break;
            onNewPitch = onNewPitch && std::abs (previous->pitch - pitch) < 0.5;
            if (previous->seconds < (onNewPitch || ! follows ? newPitchFloor : blendFloor))
                break;
            if (! onNewPitch && ! follows)
                break;
            if (! onNewPitch && onOldPitch (previous->pitch))
            {
                // Inside the blend the old pitch shows through for a few frames now and then; the
                // note before is back only where its pitch holds.
                auto held = previous;
                while (held != track.begin() && onOldPitch (std::prev (held)->pitch)
                       && held->seconds - std::prev (held)->seconds <= maxGapSeconds)
                    --held;
                if (previous->seconds - held->seconds >= minimumHoldSeconds || held == track.begin())
                    break;
                reached = held->seconds;
                it = held;
                continue;
            }
            earliest = reached = previous->seconds;
            it = previous;
        }
        const double earlier = (start - earliest) / secondsPerBeat;
        if (earlier <= 1e-9)
            continue;
        refit (note, earlier, note.lengthBeats + earlier);
        if (n > 0 && notes[n - 1].endBeat() > note.startBeat)
        {
            auto& before = notes[n - 1];
            refit (before, 0.0, std::max (note.startBeat - before.startBeat, model::NoteData::minimumLength));
        }
    }
}

namespace
{
/** Valleys in the level of every analysis frame (sorted by time). */
class LevelValleyFinder
{
public:
    using Iterator = std::vector<NoteSegmenter::LevelSample>::const_iterator;

    explicit LevelValleyFinder (const std::vector<NoteSegmenter::LevelSample>& l) : levels (l) {}

    Iterator at (double seconds) const
    {
        return std::lower_bound (levels.begin(), levels.end(), seconds,
                                 [] (const NoteSegmenter::LevelSample& l, double t) { return l.seconds < t; });
    }
    Iterator end() const noexcept { return levels.end(); }

    double loudestIn (double from, double to) const
    {
        double loudest = -1e9;
        for (auto it = at (from); it != levels.end() && it->seconds <= to; ++it)
            loudest = std::max (loudest, it->decibels);
        return loudest;
    }

    /** How deep the level falls into the frame at `it` within `fallSpan` before it and rises out of
        it within `riseSpan` after it (the smaller of the two); 0 unless it is the lowest within 15 ms. */
    double depth (Iterator it, double fallSpan, double riseSpan) const
    {
        constexpr double lowestSpan = 0.015;
        const double t = it->seconds;
        if (! std::all_of (at (t - lowestSpan), at (t + lowestSpan),
                           [&] (const NoteSegmenter::LevelSample& l) { return l.decibels >= it->decibels; }))
            return 0.0;
        return std::min (loudestIn (t - fallSpan, t), loudestIn (t, t + riseSpan)) - it->decibels;
    }

private:
    const std::vector<NoteSegmenter::LevelSample>& levels;
};
} // namespace

void NoteSegmenter::alignToAttacks (std::vector<model::NoteData>& notes, double secondsPerBeat, const std::vector<LevelSample>& levels,
                                    double maxEarlierSeconds, double minimumDepthDb)
{
    constexpr double followGapSeconds = 0.05, minimumSpan = 0.015, fallSpan = 0.1, riseSpan = 0.08;
    const LevelValleyFinder valleys (levels);
    for (size_t n = 1; n < notes.size(); ++n)
    {
        auto& note = notes[n];
        auto& before = notes[n - 1];
        const double start = note.startBeat * secondsPerBeat;
        if (before.endBeat() * secondsPerBeat < start - followGapSeconds)
            continue; // after a pause the attack rises out of the silence, not out of a valley
        const double floorSeconds = std::max (start - maxEarlierSeconds, before.startBeat * secondsPerBeat + minimumSpan + fallSpan / 2.0);
        double valley = start, deepest = 1e9;
        for (auto it = valleys.at (floorSeconds); it != valleys.end() && it->seconds < start; ++it)
            if (it->decibels <= deepest && valleys.depth (it, fallSpan, riseSpan) >= minimumDepthDb)
            {
                valley = it->seconds;
                deepest = it->decibels;
            }
        const double earlier = (start - valley) / secondsPerBeat;
        if (earlier <= 1e-9)
            continue;
        refit (note, earlier, note.lengthBeats + earlier);
        if (before.endBeat() > note.startBeat)
            refit (before, 0.0, std::max (note.startBeat - before.startBeat, model::NoteData::minimumLength));
    }
}

std::vector<model::NoteData> NoteSegmenter::splitAtReattacks (const std::vector<model::NoteData>& notes, double secondsPerBeat,
                                                              const std::vector<LevelSample>& levels, const Options& options,
                                                              double minimumDepthDb, double belowTypicalDb)
{
    constexpr double edgeSpan = 0.1, typicalSpan = 0.3;
    const LevelValleyFinder valleys (levels);
    std::vector<model::NoteData> out;
    std::vector<double> around;
    for (const auto& note : notes)
    {
        const double begin = note.startBeat * secondsPerBeat;
        const double seconds = note.lengthBeats * secondsPerBeat;
        std::vector<double> cuts; // note times 0..1
        double lastCut = begin;
        for (auto it = valleys.at (begin + options.minimumSeconds);
             it != valleys.end() && it->seconds < begin + seconds - options.minimumSeconds; ++it)
        {
            const double t = it->seconds;
            if (t - lastCut < options.minimumSeconds || valleys.depth (it, edgeSpan, edgeSpan) < minimumDepthDb)
                continue;
            around.clear();
            for (auto a = valleys.at (t - typicalSpan); a != valleys.end() && a->seconds <= t + typicalSpan; ++a)
                around.push_back (a->decibels);
            std::nth_element (around.begin(), around.begin() + (long) around.size() / 2, around.end());
            if (around[around.size() / 2] - it->decibels < belowTypicalDb)
                continue;
            cuts.push_back ((t - begin) / seconds);
            lastCut = t;
        }
        if (cuts.empty())
        {
            out.push_back (note);
            continue;
        }
        cuts.insert (cuts.begin(), 0.0);
        cuts.push_back (1.0);
        for (size_t c = 0; c + 1 < cuts.size(); ++c)
            out.push_back (slice (note, cuts[c], cuts[c + 1], note.noteNumber));
    }
    return out;
}

namespace
{
/** Whether the frames over the last 30 ms of `note` sit (in their median) on its own semitone. */
bool endsOnOwnSemitone (const model::NoteData& note, double secondsPerBeat, const std::vector<NoteSegmenter::PitchSample>& track,
                        std::vector<double>& heard)
{
    constexpr double endSpan = 0.03;
    const double end = note.endBeat() * secondsPerBeat;
    const auto median = medianPitchBetween (track, std::max (note.startBeat * secondsPerBeat, end - endSpan), end, heard);
    return median && std::abs (*median - note.noteNumber) < 0.5;
}
} // namespace

void NoteSegmenter::joinMisreadNotes (std::vector<model::NoteData>& notes, double secondsPerBeat, const std::vector<PitchSample>& track)
{
    constexpr double followGapSeconds = 0.02;
    std::vector<double> heard;
    for (size_t n = 1; n < notes.size();)
    {
        auto& before = notes[n - 1];
        const auto& note = notes[n];
        const auto median = medianPitchBetween (track, note.startBeat * secondsPerBeat, note.endBeat() * secondsPerBeat, heard);
        const bool follows = note.startBeat - before.endBeat() <= followGapSeconds / secondsPerBeat;
        if (! median || ! follows || note.noteNumber == before.noteNumber
            || std::abs (*median - before.noteNumber) >= 0.5 || std::abs (*median - note.noteNumber) < 1.0)
        {
            ++n;
            continue;
        }
        // Where the frames have come onto the note's own semitone by its end and the note after it
        // carries on that semitone without a pause, it was that note's slow attack heard under the
        // old note's release, and the engine broke the new pitch in two where its level dipped: the
        // note after it starts at its start. Joined to the old note instead, the new pitch would
        // start as late as the break.
        if (n + 1 < notes.size() && notes[n + 1].noteNumber == note.noteNumber
            && notes[n + 1].startBeat - note.endBeat() <= followGapSeconds / secondsPerBeat
            && endsOnOwnSemitone (note, secondsPerBeat, track, heard))
        {
            auto& after = notes[n + 1];
            const double earlier = after.startBeat - note.startBeat;
            refit (after, earlier, after.lengthBeats + earlier);
            notes.erase (notes.begin() + (long) n);
            continue;
        }
        // The old note rings on to the end of the misread one; its bends and expression hold.
        refit (before, 0.0, note.endBeat() - before.startBeat);
        notes.erase (notes.begin() + (long) n);
    }
}

void NoteSegmenter::followTrack (std::vector<model::NoteData>& notes, double secondsPerBeat, const std::vector<PitchSample>& track,
                                 const Options& options)
{
    constexpr double strayLimit = 1.0, octaveSlack = 0.5;
    std::vector<double> around;
    for (auto& note : notes)
    {
        const double begin = note.startBeat * secondsPerBeat;
        const double seconds = note.lengthBeats * secondsPerBeat;
        for (auto& point : note.pitchPoints)
        {
            const double t = begin + point.time * seconds;
            const auto median = medianPitchBetween (track, t - options.smoothingSeconds / 2.0, t + options.smoothingSeconds / 2.0, around);
            if (! median)
                continue; // nothing heard here: the engine's bend is all there is
            double heard = *median;
            for (const double octave : { -12.0, 12.0 })
                if (std::abs (heard + octave - note.noteNumber) < octaveSlack)
                    heard += octave;
            // Only where the voice is heard on the note's own semitone: elsewhere (a slide, the
            // note before still ringing) the bend may well be right and the frames not.
            if (std::abs (heard - note.noteNumber) <= strayLimit && std::abs (note.noteNumber + point.pitch - heard) > strayLimit)
                point.pitch = heard - note.noteNumber;
        }
    }
}
} // namespace glimmerkey::voice
