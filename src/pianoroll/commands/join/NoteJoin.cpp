#include "pianoroll/commands/join/NoteJoin.h"

#include "model/CurveEvaluation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace glimmerkey::pianoroll::join
{
namespace
{
enum EventKind
{
    noteStart = 0,
    noteEnd = 1,
    pitchPointEvent = 2
};

struct JoinEvent
{
    double time = 0.0;
    double pitch = 0.0;
    int kind = noteStart;
    int note = 0;
    int point = -1;
    bool atOwnEnd = false; // a pitch point at its note's end: heard while the note still sounds
};

struct OutputPoint
{
    model::PitchPoint point;
    bool copied = false;
};

bool& laneEdited (model::NoteData& n, int kind) noexcept
{
    return kind == 0 ? n.pressureEdited : kind == 1 ? n.slideEdited : n.panEdited;
}

bool laneEdited (const model::NoteData& n, int kind) noexcept
{
    return kind == 0 ? n.pressureEdited : kind == 1 ? n.slideEdited : n.panEdited;
}

/** Events sorted by time; events closer than 0.001 beat keep starts before ends before points,
    except a note's own point at its end, which goes first: the note still sounds there, so its
    last value is heard and taken over by whatever starts or falls back at that time. */
void sortEvents (std::vector<JoinEvent>& events)
{
    const auto rank = [] (const JoinEvent& e) { return e.atOwnEnd ? -1 : e.kind; };
    std::stable_sort (events.begin(), events.end(), [] (const JoinEvent& a, const JoinEvent& b) { return a.time < b.time; });
    const auto byRank = [&rank] (const JoinEvent& a, const JoinEvent& b) { return rank (a) < rank (b); };
    for (size_t first = 0; first < events.size();)
    {
        size_t last = first + 1;
        while (last < events.size() && events[last].time - events[last - 1].time <= 0.001)
            ++last;
        // Most runs are one event, or in order already: a stable sort takes a buffer of its own
        // each time, which over a whole big selection was an allocation per note.
        const auto from = events.begin() + (std::ptrdiff_t) first, to = events.begin() + (std::ptrdiff_t) last;
        if (! std::is_sorted (from, to, byRank))
            std::stable_sort (from, to, byRank);
        first = last;
    }
}

/** Sorts a list stably: a short one (a chord's notes, the voices near it) by insertion, with no
    buffer of its own, a long one as std::stable_sort does. */
template <typename T, typename Less>
void sortSmallStably (std::vector<T>& items, Less less)
{
    if (items.size() > 16)
    {
        std::stable_sort (items.begin(), items.end(), less);
        return;
    }
    for (size_t i = 1; i < items.size(); ++i)
        for (size_t j = i; j > 0 && less (items[j], items[j - 1]); --j)
            std::swap (items[j], items[j - 1]);
}

/** Pitch-point event times with their notes, sorted by time. */
using PointTimes = std::vector<std::pair<double, int>>;

/** Whether a pitch-point event lies within `distance` beats of `beat`. */
bool pointEventNear (const PointTimes& pointTimes, double beat, double distance)
{
    const auto at = std::lower_bound (pointTimes.begin(), pointTimes.end(), std::make_pair (beat - distance, -1));
    return at != pointTimes.end() && at->first <= beat + distance;
}

/** Whether a pitch-point event of a note other than `note` lies within `distance` beats of `beat`. */
bool otherNotesPointNear (const PointTimes& pointTimes, double beat, double distance, int note)
{
    for (auto at = std::lower_bound (pointTimes.begin(), pointTimes.end(), std::make_pair (beat - distance, -1));
         at != pointTimes.end() && at->first <= beat + distance; ++at)
        if (at->second != note)
            return true;
    return false;
}

void dropNearDuplicates (std::vector<OutputPoint>& points)
{
    std::stable_sort (points.begin(), points.end(),
                      [] (const OutputPoint& a, const OutputPoint& b) { return a.point.time < b.point.time; });
    // Each point is weighed against the last one kept: of two close together a made point gives
    // way to a copied one (the later one when both are made), and two copied points both stay.
    // Kept in one pass: erasing each one where it stood moved every point after it, which over
    // a join of a whole big sketch was the square of its points.
    size_t kept = 0;
    for (size_t i = 0; i < points.size(); ++i)
    {
        if (kept == 0 || std::abs (points[i].point.time - points[kept - 1].point.time) > 0.001)
            points[kept++] = points[i];
        else if (! points[kept - 1].copied)
            points[kept - 1] = points[i];
        else if (points[i].copied)
            points[kept++] = points[i];
    }
    points.resize (kept);
}

/** The pitch LFOs of the joined notes, moved into the new note's time and pitch. */
std::vector<model::PitchLfo> carriedLfos (const NoteRefs& notes, double newStart, double newLength)
{
    std::vector<model::PitchLfo> out;
    const double base = notePitch (*notes.front());
    const auto norm = [&] (double beat) { return std::clamp ((beat - newStart) / newLength, 0.0, 1.0); };
    for (const auto* note : notes)
    {
        const auto& n = *note;
        if (n.lengthBeats <= 0.0)
            continue;
        const double relative = notePitch (n) - base;
        const double scale = n.lengthBeats / newLength;
        for (auto lfo : n.pitchLfos)
        {
            lfo.startTime = norm (n.startBeat + n.lengthBeats * lfo.startTime);
            lfo.endTime = norm (n.startBeat + n.lengthBeats * lfo.endTime);
            lfo.startPitch += relative;
            lfo.endPitch += relative;
            lfo.startAnchor = lfo.endAnchor = -1;
            for (auto& p : lfo.generatedPoints)
            {
                p = movedIntoJoin (p, norm (n.startBeat + n.lengthBeats * p.time), scale);
                p.pitch += relative;
            }
            out.push_back (std::move (lfo));
        }
    }
    return out;
}
} // namespace

double transitionLength (const JoinSettings& settings, int eventIndex, std::uint32_t seed) noexcept
{
    if (! settings.randomize)
        return settings.transitionBeats;
    std::uint32_t h = ((std::uint32_t) eventIndex * 0x9E3779B1u) ^ seed;
    h = (h ^ (h >> 16)) * 0x45D9F3Bu;
    h = (h ^ (h >> 16)) * 0x45D9F3Bu;
    h = h ^ (h >> 16);
    return settings.randomMin + ((double) (h & 0xFFFFu) / 65535.0) * (settings.randomMax - settings.randomMin);
}

std::uint32_t voiceSeed (int voiceIndex, std::uint32_t seed) noexcept
{
    return ((std::uint32_t) (voiceIndex + 1) * 0x9E3779B9u) ^ seed;
}

void mergeExpressionLane (model::NoteData& joined, const std::vector<const model::NoteData*>& notes, int kind,
                          double newStart, double newLength)
{
    if (std::none_of (notes.begin(), notes.end(), [kind] (const model::NoteData* n) { return laneEdited (*n, kind); }))
        return;
    std::vector<model::AutomationPoint> merged;
    for (const auto* n : notes)
    {
        if (! laneEdited (*n, kind))
            continue;
        const double scale = n->lengthBeats / newLength;
        for (const auto& p : n->expressionCurve (kind))
            merged.push_back (movedIntoJoin (p, std::clamp ((n->startBeat + n->lengthBeats * p.time - newStart) / newLength, 0.0, 1.0), scale));
    }
    if (merged.empty())
        return;
    std::stable_sort (merged.begin(), merged.end(), [] (const auto& a, const auto& b) { return a.time < b.time; });
    if (merged.front().time > 0.001)
        merged.insert (merged.begin(), model::AutomationPoint { 0.0, merged.front().value });
    if (merged.back().time < 0.999)
        merged.push_back (model::AutomationPoint { 1.0, merged.back().value });
    joined.expressionCurve (kind) = std::move (merged);
    laneEdited (joined, kind) = true;
}

void takeAttributes (model::NoteData& joined, const model::NoteData& first, const model::NoteData& last)
{
    joined.velocity = first.velocity;
    joined.hasCustomColours = first.hasCustomColours;
    joined.colourA = first.colourA;
    joined.colourB = first.colourB;
    joined.outputChannel = first.outputChannel;
    joined.lineWidth = first.lineWidth;
    joined.hasPointColour = first.hasPointColour;
    joined.pointColour = first.pointColour;
    joined.expressionColour = first.expressionColour;
    joined.expressionGradient = first.expressionGradient;
    joined.expressionGradientStops = first.expressionGradientStops;
    joined.expressionCCLane = first.expressionCCLane;
    joined.releaseVelocity = last.releaseVelocity;
}

std::optional<model::NoteData> joinNotes (std::vector<model::NoteData> notes, const JoinSettings& settings, std::uint32_t seed)
{
    NoteRefs refs;
    refs.reserve (notes.size());
    for (const auto& n : notes)
        refs.push_back (&n);
    return joinNotesInPlace (std::move (refs), settings, seed);
}

std::optional<model::NoteData> joinNotesInPlace (NoteRefs notes, const JoinSettings& settings, std::uint32_t seed)
{
    std::stable_sort (notes.begin(), notes.end(), [] (const auto* a, const auto* b) { return a->startBeat < b->startBeat; });
    if (notes.size() < 2)
        return std::nullopt;
    double newStart = notes.front()->startBeat, newEnd = newStart;
    for (const auto* n : notes)
    {
        newStart = std::min (newStart, n->startBeat);
        newEnd = std::max (newEnd, n->startBeat + n->lengthBeats);
    }
    const double newLength = newEnd - newStart;
    if (! (newLength > 0.0) || ! std::isfinite (newLength))
        return std::nullopt;
    const auto norm = [&] (double beat) { return (beat - newStart) / newLength; };
    const double base = notePitch (*notes.front());
    const auto relative = [&] (int l) { return notePitch (*notes[(size_t) l]) - base; };

    // Sized once: over a whole big selection these are millions of events, which grown one by
    // one were moved a dozen times over.
    std::size_t points = 0;
    for (const auto* n : notes)
        points += n->pitchPoints.size();
    std::vector<JoinEvent> events;
    events.reserve (2 * notes.size() + points);
    PointTimes pointTimes;
    pointTimes.reserve (points);
    for (int l = 0; l < (int) notes.size(); ++l)
    {
        const auto& n = *notes[(size_t) l];
        const double r = relative (l);
        const double end = n.startBeat + n.lengthBeats;
        events.push_back ({ n.startBeat, r, noteStart, l, -1 });
        events.push_back ({ end, r, noteEnd, l, -1 });
        for (int m = 0; m < (int) n.pitchPoints.size(); ++m)
        {
            const double beat = n.startBeat + n.lengthBeats * n.pitchPoints[(size_t) m].time;
            events.push_back ({ beat, r + n.pitchPoints[(size_t) m].pitch, pitchPointEvent, l, m, std::abs (end - beat) <= 0.001 });
            pointTimes.emplace_back (beat, l);
        }
    }
    sortEvents (events);
    std::sort (pointTimes.begin(), pointTimes.end());

    std::vector<OutputPoint> out;
    const auto add = [&out] (double time, double value, bool copied = false) {
        OutputPoint p;
        p.point.time = time;
        p.point.pitch = value;
        p.copied = copied;
        out.push_back (p);
    };
    double current = notes.front()->pitchPoints.empty() ? 0.0 : notes.front()->pitchPoints.front().pitch;
    double lastTransition = newStart;
    bool firstStart = true;
    std::vector<int> active;
    // The copies of the points the note on top had at its very end, while a slide may still
    // start there: the slide then takes the note's place from that time on.
    std::vector<std::ptrdiff_t> endCopies;
    double endCopyBeat = 0.0;
    const auto slideReplacesEndCopiesAt = [&] (double x) {
        if (std::abs (endCopyBeat - x) <= 0.001)
            for (auto at = endCopies.rbegin(); at != endCopies.rend(); ++at)
                out.erase (out.begin() + *at);
        endCopies.clear();
    };
    // The pitch a slide starting at beat `w` leaves from: the curve of the note sounding there,
    // which may still be on its way to the value it reaches at its end.
    const auto pitchAtSlideStart = [&] (int sounding, double w) {
        const auto& n = *notes[(size_t) sounding];
        if (n.pitchPoints.empty() || ! (n.lengthBeats > 0.0) || w < n.startBeat || w > n.startBeat + n.lengthBeats)
            return current;
        return relative (sounding) + model::evaluatePitchCurve (n.pitchPoints, (w - n.startBeat) / n.lengthBeats);
    };

    for (int i = 0; i < (int) events.size(); ++i)
    {
        const auto& e = events[(size_t) i];
        const auto& note = *notes[(size_t) e.note];
        const double x = e.time;
        const double earliest = lastTransition + 0.001;
        const auto transitionStart = [&] (double d) { return std::min (x, std::max ({ earliest, newStart, x - d })); };
        if (e.kind == noteStart)
        {
            const int sounding = active.empty() ? -1 : active.back();
            active.push_back (e.note);
            const double a = relative (e.note);
            if (firstStart)
            {
                if (note.pitchPoints.empty())
                {
                    add (norm (x), a);
                    current = a;
                }
                firstStart = false;
                continue;
            }
            if (std::abs (a - current) <= 0.01)
                continue;
            const double d = transitionLength (settings, i, seed);
            const double w = transitionStart (d);
            slideReplacesEndCopiesAt (x);
            if (norm (w) > 0.001 && norm (w) < 0.999 && ! pointEventNear (pointTimes, w, std::max (0.5 * d, 0.005)))
                add (norm (w), sounding >= 0 ? pitchAtSlideStart (sounding, w) : current);
            const bool pointAtStart = ! note.pitchPoints.empty()
                                      && std::abs (note.startBeat + note.lengthBeats * note.pitchPoints.front().time - x) <= 0.05;
            if (! pointAtStart)
                add (std::clamp (norm (x), 0.001, 0.999), a);
            lastTransition = x;
            current = a;
        }
        else if (e.kind == noteEnd)
        {
            // Only the end of the note on top lets the pitch fall back; a note ending under it
            // leaves the top note's own curve sounding.
            const bool wasOnTop = ! active.empty() && active.back() == e.note;
            if (const auto at = std::find (active.begin(), active.end(), e.note); at != active.end())
                active.erase (at);
            if (active.empty() || ! wasOnTop)
                continue;
            const double v = relative (active.back());
            if (std::abs (v - current) <= 0.01)
                continue;
            const double w = transitionStart (transitionLength (settings, i, seed));
            slideReplacesEndCopiesAt (x);
            if (! pointEventNear (pointTimes, w, 0.05))
                add (std::clamp (norm (w), 0.001, 0.999), pitchAtSlideStart (e.note, w));
            // The ending note's own points stop with it: they cannot carry the pitch it falls back to.
            if (! otherNotesPointNear (pointTimes, x, 0.05, e.note))
                add (std::clamp (norm (x), 0.001, 0.999), v);
            lastTransition = x;
            current = v;
        }
        else if (! active.empty() && active.back() == e.note && e.point >= 0 && e.point < (int) note.pitchPoints.size())
        {
            auto copy = movedIntoJoin (note.pitchPoints[(size_t) e.point], std::clamp (norm (x), 0.0, 1.0), note.lengthBeats / newLength);
            copy.pitch = e.pitch;
            out.push_back ({ copy, true });
            current = e.pitch;
            if (! e.atOwnEnd)
                endCopies.clear();
            else
            {
                endCopies.push_back ((std::ptrdiff_t) out.size() - 1);
                endCopyBeat = x;
            }
        }
    }
    add (1.0, current);
    dropNearDuplicates (out);

    model::NoteData joined;
    joined.noteNumber = notes.front()->noteNumber;
    joined.microPitch = notes.front()->microPitch;
    joined.startBeat = newStart;
    joined.lengthBeats = newLength;
    for (const auto& p : out)
        joined.pitchPoints.push_back (p.point);

    for (int kind = 0; kind < 3; ++kind)
        mergeExpressionLane (joined, notes, kind, newStart, newLength);

    joined.pitchLfos = carriedLfos (notes, newStart, newLength);
    if (! joined.pitchLfos.empty())
        joined.reanchorLfos();
    takeAttributes (joined, *notes.front(), *notes.back());
    return joined;
}

std::vector<std::vector<model::NoteData>> separateVoices (const std::vector<model::NoteData>& sortedNotes)
{
    NoteRefs refs;
    refs.reserve (sortedNotes.size());
    for (const auto& n : sortedNotes)
        refs.push_back (&n);
    std::vector<std::vector<model::NoteData>> out;
    for (const auto& voice : separateVoicesInPlace (refs))
    {
        auto& notes = out.emplace_back();
        notes.reserve (voice.size());
        for (const auto* n : voice)
            notes.push_back (*n);
    }
    return out;
}

std::vector<NoteRefs> separateVoicesInPlace (const NoteRefs& sorted)
{
    struct Voice
    {
        NoteRefs notes;
        double endBeat = 0.0, endPitch = 0.0, lastLength = 0.0;
    };
    const auto startPitch = [] (const model::NoteData& n) {
        return notePitch (n) + (n.pitchPoints.empty() ? 0.0 : n.pitchPoints.front().pitch);
    };
    std::vector<Voice> voices;
    // What starting a new voice costs a note. A voice that ended that many beats or more before a
    // chord can never take a note of it (the gap alone costs as much), nor of any later chord: it
    // leaves `live`, so that each chord weighs the voices near it rather than every voice so far,
    // which over a long sketch was the square of its notes.
    constexpr double newVoiceCost = 14.0;
    std::vector<int> live;
    enum Move
    {
        skip,
        newVoice,
        carryOn
    };
    // Each chord's working lists, kept from one chord to the next: made anew per chord, they
    // were a dozen allocations for every chord of the sketch.
    std::vector<const model::NoteData*> cluster;
    std::vector<int> candidates, assigned;
    std::vector<double> cost;
    std::vector<Move> move;
    for (size_t i = 0; i < sorted.size();)
    {
        const double s = sorted[i]->startBeat;
        size_t end = i + 1;
        while (end < sorted.size() && sorted[end]->startBeat <= s + 0.02)
            ++end;
        cluster.assign (sorted.begin() + (std::ptrdiff_t) i, sorted.begin() + (std::ptrdiff_t) end);
        sortSmallStably (cluster, [&] (const auto* a, const auto* b) { return startPitch (*a) < startPitch (*b); });

        live.erase (std::remove_if (live.begin(), live.end(),
                                    [&] (int v) { return voices[(size_t) v].endBeat <= s - newVoiceCost; }),
                    live.end());
        candidates.clear();
        for (const int v : live)
        {
            const auto& voice = voices[(size_t) v];
            if (voice.endBeat <= s + std::clamp (0.2 * voice.lastLength, 0.02, 0.25))
                candidates.push_back (v);
        }
        sortSmallStably (candidates, [&] (int a, int b) { return voices[(size_t) a].endPitch < voices[(size_t) b].endPitch; });

        const size_t m = cluster.size(), k = candidates.size();
        // The tables of this chord, row by row: cost[at (a, b)] is at a * (k + 1) + b.
        cost.assign ((m + 1) * (k + 1), 0.0);
        move.assign ((m + 1) * (k + 1), skip);
        const auto at = [k] (size_t a, size_t b) { return a * (k + 1) + b; };
        for (size_t a = 0; a <= m; ++a)
            for (size_t b = 0; b <= k; ++b)
            {
                if (a == 0 && b == 0)
                    continue;
                double best = b >= 1 ? cost[at (a, b - 1)] : 1.0e300;
                Move chosen = skip;
                if (a >= 1 && cost[at (a - 1, b)] + newVoiceCost < best)
                {
                    best = cost[at (a - 1, b)] + newVoiceCost;
                    chosen = newVoice;
                }
                if (a >= 1 && b >= 1)
                {
                    const auto& voice = voices[(size_t) candidates[b - 1]];
                    const auto& note = *cluster[a - 1];
                    const double c = cost[at (a - 1, b - 1)] + std::abs (startPitch (note) - voice.endPitch)
                                     + std::max (0.0, note.startBeat - voice.endBeat);
                    if (c < best)
                    {
                        best = c;
                        chosen = carryOn;
                    }
                }
                cost[at (a, b)] = best;
                move[at (a, b)] = chosen;
            }

        assigned.assign (m, -1);
        for (size_t a = m, b = k; a > 0 || b > 0;)
        {
            const auto mv = move[at (a, b)];
            if (mv == carryOn)
            {
                assigned[a - 1] = candidates[b - 1];
                --a;
                --b;
            }
            else if (mv == newVoice)
                --a;
            else
                --b;
        }
        for (size_t a = 0; a < m; ++a)
        {
            if (assigned[a] < 0)
            {
                voices.emplace_back();
                assigned[a] = (int) voices.size() - 1;
                live.push_back (assigned[a]);
            }
            auto& voice = voices[(size_t) assigned[a]];
            const auto& note = *cluster[a];
            voice.notes.push_back (&note);
            voice.endBeat = note.startBeat + note.lengthBeats;
            voice.endPitch = notePitch (note) + (note.pitchPoints.empty() ? 0.0 : note.pitchPoints.back().pitch);
            voice.lastLength = note.lengthBeats;
        }
        i = end;
    }
    std::vector<NoteRefs> out;
    out.reserve (voices.size());
    for (auto& v : voices)
        out.push_back (std::move (v.notes));
    return out;
}
} // namespace glimmerkey::pianoroll::join
