#include "theory/NoteRetuning.h"

#include "model/NoteSequence.h"
#include "theory/TheoryMath.h"
#include "theory/TuningApplication.h"

namespace glimmerkey::theory
{
namespace
{
/** A plain [start, end) test, without the boundary tolerances of noteCoversBeat. */
bool otherNoteStartsUnder (const std::vector<model::NoteData>& notes, const model::NoteData& note)
{
    for (const auto& other : notes)
        if (other.id != note.id && other.startBeat <= note.startBeat
            && note.startBeat < other.startBeat + other.lengthBeats)
            return true;
    return false;
}

bool otherNoteCovers (const std::vector<model::NoteData>& notes, int ownId, double u, bool atEnd)
{
    for (const auto& other : notes)
        if (other.id != ownId && noteCoversBeat (other, u, ownId, atEnd))
            return true;
    return false;
}
} // namespace

bool tuneNoteToTuning (model::NoteSequence& sequence, int noteId, const TuningDefinition& tuning,
                       const std::vector<model::NoteData>& notes, double referenceHz, int root,
                       const std::optional<std::set<int>>& points)
{
    if (points.has_value() && points->empty())
        return false;

    const auto current = sequence.copyNotes();
    const model::NoteData* found = nullptr;
    for (const auto& n : current)
        if (n.id == noteId)
        {
            found = &n;
            break;
        }
    if (found == nullptr)
        return false;

    const auto& note = *found;
    const int nn = note.noteNumber;
    const double s = tuning.referenceOffsetSemitones (referenceHz);
    const bool rootDependent = tuning.rootDependent;

    int r;
    if (! rootDependent)
        r = 0;
    else if (root >= 0)
        r = pitchClassOf (root);
    else if (otherNoteStartsUnder (notes, note))
        r = bassPitchClassAt (notes, note.startBeat, noteId, s, false);
    else
        r = pitchClassOf (nn);

    const auto offsetOf = [&] (int key, int keyRoot)
    {
        if (rootDependent && pitchClassOf (key) == keyRoot)
            return s;
        return tuning.centsOffset (key, keyRoot, referenceHz) / 100.0;
    };

    model::NoteSequence::BatchScope batch (sequence);

    if (note.pitchPoints.empty())
    {
        const double h = offsetOf (nn, r);
        if (points.has_value() || std::abs (h) <= 1e-4)
            return false;
        sequence.insertPitchPoint (noteId, 0.0, h);
        sequence.insertPitchPoint (noteId, 1.0, h);
        return true;
    }

    bool flat = true;
    for (const auto& point : note.pitchPoints)
        flat = flat && std::abs (point.pitch - note.pitchPoints.front().pitch) <= 1e-6;

    bool moved = false;
    if (! points.has_value() && flat)
    {
        const int k = soundingKey (note, s);
        const double target = k - nn + offsetOf (k, r);
        for (size_t j = 0; j < note.pitchPoints.size(); ++j)
            if (std::abs (note.pitchPoints[j].pitch - target) > 1e-4)
            {
                sequence.movePitchPoint (noteId, (int) j, note.pitchPoints[j].time, target);
                moved = true;
            }
        return moved;
    }

    // Each point's root first, from the curve as it was before any move.
    std::vector<int> roots (note.pitchPoints.size(), 0);
    for (size_t j = 0; j < note.pitchPoints.size(); ++j)
    {
        const auto& point = note.pitchPoints[j];
        if (! rootDependent)
            roots[j] = 0;
        else if (root >= 0)
            roots[j] = pitchClassOf (root);
        else
        {
            const double u = note.startBeat + point.time * note.lengthBeats;
            const bool atEnd = note.lengthBeats > 0.0 && u >= note.startBeat + note.lengthBeats - 1e-9;
            roots[j] = otherNoteCovers (notes, noteId, u, atEnd) ? bassPitchClassAt (notes, u, noteId, s, atEnd)
                                                                 : pitchClassOf (roundToInt32 (nn + point.pitch - s));
        }
    }

    for (size_t j = 0; j < note.pitchPoints.size(); ++j)
    {
        if (points.has_value() && points->count ((int) j) == 0)
            continue;
        const auto& point = note.pitchPoints[j];
        const int k = roundToInt32 (nn + point.pitch - s);
        const double pitch = (rootDependent && pitchClassOf (k) == roots[j])
                                 ? k - nn + s
                                 : tuning.nearestTunedOffset (nn, nn + point.pitch, roots[j], referenceHz);
        if (std::abs (pitch - point.pitch) > 1e-4)
        {
            sequence.movePitchPoint (noteId, (int) j, point.time, pitch);
            moved = true;
        }
    }
    return moved;
}
} // namespace glimmerkey::theory
