#include "theory/NoteRetuning.h"

#include "model/NoteSequence.h"
#include "theory/TheoryMath.h"
#include "theory/TuningApplication.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace glimmerkey::theory
{
namespace
{
/** The bass questions as walks over a caller's list of notes: one note's retune asks few. */
class BassListLookup final : public BassLookup
{
public:
    BassListLookup (const std::vector<model::NoteData>& list, double offset) : notes (list), referenceOffset (offset) {}

    bool otherSoundsAtStart (const model::NoteData& note) const override
    {
        for (const auto& other : notes)
            if (other.id != note.id && other.startBeat <= note.startBeat
                && note.startBeat < other.startBeat + other.lengthBeats)
                return true;
        return false;
    }

    bool otherCovers (double u, int ownId, bool atEnd) const override
    {
        for (const auto& other : notes)
            if (other.id != ownId && noteCoversBeat (other, u, ownId, atEnd))
                return true;
        return false;
    }

    int pitchClassAt (double beat, int ownId, bool atEnd) const override
    {
        return bassPitchClassAt (notes, beat, ownId, referenceOffset, atEnd);
    }

private:
    const std::vector<model::NoteData>& notes;
    double referenceOffset;
};
} // namespace

bool tuneNoteDataToTuning (model::NoteData& note, const TuningDefinition& tuning,
                           const std::vector<model::NoteData>& notes, double referenceHz, int root,
                           const std::optional<std::set<int>>& points)
{
    const BassListLookup bass (notes, tuning.referenceOffsetSemitones (referenceHz));
    return tuneNoteDataToTuning (note, tuning, bass, referenceHz, root, points);
}

bool tuneNoteDataToTuning (model::NoteData& note, const TuningDefinition& tuning, const BassLookup& bass,
                           double referenceHz, int root, const std::optional<std::set<int>>& points)
{
    if (points.has_value() && points->empty())
        return false;

    const int noteId = note.id;
    const int nn = note.noteNumber;
    const double s = tuning.referenceOffsetSemitones (referenceHz);
    const bool rootDependent = tuning.rootDependent;

    // The root at the note's start serves only a note tuned whole (no curve, or a flat one): a
    // bent note's points each ask their own, so asking this one too was a bass search wasted per
    // note (and for a point at the start, the same question twice).
    const auto noteRoot = [&]
    {
        if (! rootDependent)
            return 0;
        if (root >= 0)
            return pitchClassOf (root);
        if (bass.otherSoundsAtStart (note))
            return bass.pitchClassAt (note.startBeat, noteId, false);
        return pitchClassOf (nn);
    };

    const auto offsetOf = [&] (int key, int keyRoot)
    {
        if (rootDependent && pitchClassOf (key) == keyRoot)
            return s;
        return tuning.centsOffset (key, keyRoot, referenceHz) / 100.0;
    };

    auto& pp = note.pitchPoints;
    if (pp.empty())
    {
        if (points.has_value())
            return false;
        const double h = offsetOf (nn, noteRoot());
        if (std::abs (h) <= 1e-4)
            return false;
        model::PitchPoint first, last;
        first.time = 0.0;
        first.pitch = h;
        last.time = 1.0;
        last.pitch = h;
        pp.push_back (first);
        pp.push_back (last);
        return true;
    }

    bool flat = true;
    for (const auto& point : pp)
        flat = flat && std::abs (point.pitch - pp.front().pitch) <= 1e-6;

    bool moved = false;
    if (! points.has_value() && flat)
    {
        const int k = soundingKey (note, s);
        const double target = k - nn + offsetOf (k, noteRoot());
        for (auto& point : pp)
            if (std::abs (point.pitch - target) > 1e-4)
            {
                point.pitch = target;
                moved = true;
            }
        return moved;
    }

    // Each point's root first, from the curve as it was before any move. Only the points that
    // move need one: a search of the notes sounding with each point of a long drawn curve, for
    // the one point a drag step snaps, was most of the step's work.
    // Held on the stack for the usual curves: a whole selection's retune tunes every bent note.
    constexpr size_t rootsOnStack = 32;
    int stackRoots[rootsOnStack] {};
    std::vector<int> heapRoots;
    int* roots = stackRoots;
    if (pp.size() > rootsOnStack)
    {
        heapRoots.assign (pp.size(), 0);
        roots = heapRoots.data();
    }
    for (size_t j = 0; j < pp.size(); ++j)
    {
        if (points.has_value() && points->count ((int) j) == 0)
            continue;
        const auto& point = pp[j];
        if (! rootDependent)
            roots[j] = 0;
        else if (root >= 0)
            roots[j] = pitchClassOf (root);
        else
        {
            const double u = note.startBeat + point.time * note.lengthBeats;
            const bool atEnd = note.lengthBeats > 0.0 && u >= note.startBeat + note.lengthBeats - 1e-9;
            roots[j] = bass.otherCovers (u, noteId, atEnd) ? bass.pitchClassAt (u, noteId, atEnd)
                                                           : pitchClassOf (roundToInt32 (nn + point.pitch - s));
        }
    }

    for (size_t j = 0; j < pp.size(); ++j)
    {
        if (points.has_value() && points->count ((int) j) == 0)
            continue;
        auto& point = pp[j];
        const int k = roundToInt32 (nn + point.pitch - s);
        const double pitch = (rootDependent && pitchClassOf (k) == roots[j])
                                 ? k - nn + s
                                 : tuning.nearestTunedOffset (nn, nn + point.pitch, roots[j], referenceHz);
        if (std::abs (pitch - point.pitch) > 1e-4)
        {
            point.pitch = pitch;
            moved = true;
        }
    }
    return moved;
}

bool tuneNoteToTuning (model::NoteSequence& sequence, int noteId, const TuningDefinition& tuning,
                       const std::vector<model::NoteData>& notes, double referenceHz, int root,
                       const std::optional<std::set<int>>& points)
{
    if (points.has_value() && points->empty())
        return false;
    const auto found = sequence.findNote (noteId);
    if (! found.has_value())
        return false;

    auto tuned = *found;
    if (! tuneNoteDataToTuning (tuned, tuning, notes, referenceHz, root, points))
        return false;

    // The rule only rewrites values or, for a note without a curve, adds a flat one: replay that
    // as the sequence's own point edits so their bookkeeping (anchors, end points) runs.
    model::NoteSequence::BatchScope batch (sequence);
    const auto& before = found->pitchPoints;
    if (before.empty())
    {
        for (const auto& point : tuned.pitchPoints)
            sequence.insertPitchPoint (noteId, point.time, point.pitch);
        return true;
    }
    for (size_t j = 0; j < before.size() && j < tuned.pitchPoints.size(); ++j)
        if (tuned.pitchPoints[j].pitch != before[j].pitch)
            sequence.movePitchPoint (noteId, (int) j, before[j].time, tuned.pitchPoints[j].pitch);
    return true;
}
} // namespace glimmerkey::theory
