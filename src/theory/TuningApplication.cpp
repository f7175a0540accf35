#include "theory/TuningApplication.h"

#include "theory/TheoryMath.h"

namespace glimmerkey::theory
{
namespace
{
bool hasBentCurve (const model::NoteData& note)
{
    if (note.pitchPoints.empty())
        return false;
    const double first = note.pitchPoints.front().pitch;
    for (const auto& point : note.pitchPoints)
        if (std::abs (point.pitch - first) > 1e-6)
            return true;
    return false;
}
} // namespace

bool noteCoversBeat (const model::NoteData& note, double b, int ownNoteId, bool atEnd)
{
    const double s = note.startBeat, e = note.startBeat + note.lengthBeats;
    if (note.id == ownNoteId)
        return s <= b && b <= e;
    if (! atEnd)
        return s - 1e-9 <= b && b < e - 1e-9;
    return s + 1e-9 < b && b <= e + 1e-9;
}

int soundingKey (const model::NoteData& note, double referenceOffset)
{
    if (note.pitchPoints.empty())
        return note.noteNumber;
    const double v = note.pitchPoints.front().pitch;
    if (std::abs (v) <= 0.5 || std::abs (v - referenceOffset) <= 0.5)
        return note.noteNumber;
    return roundToInt32 (note.noteNumber + v - referenceOffset);
}

int bassPitchClassAt (const std::vector<model::NoteData>& notes, double beat, int ownNoteId, double referenceOffset,
                      bool atEnd)
{
    BassSearch bass;
    for (const auto& note : notes)
        bass.consider (note, beat, ownNoteId, referenceOffset, atEnd);
    return bass.pitchClass;
}

void BassSearch::consider (const model::NoteData& note, double beat, int ownNoteId, double referenceOffset, bool atEnd)
{
    if (! noteCoversBeat (note, beat, ownNoteId, atEnd))
        return;

    const double bend = note.pitchAt (beat);
    const double first = note.pitchPoints.empty() ? 0.0 : note.pitchPoints.front().pitch;

    double pitch;
    int key;
    if (hasBentCurve (note) || std::abs (bend - first) >= 1e-9)
    {
        // A bent curve, or an LFO moving a flat one: the pitch sounding right now.
        pitch = note.noteNumber + bend - referenceOffset;
        key = roundToInt32 (pitch);
    }
    else
    {
        key = soundingKey (note, referenceOffset);
        pitch = key;
    }

    if (pitch < lowest)
    {
        lowest = pitch;
        pitchClass = pitchClassOf (key);
    }
}

bool otherNoteCoversBeat (const std::vector<model::NoteData>& notes, double beat, const model::NoteData& note)
{
    const bool atEnd = note.lengthBeats > 0.0 && beat >= note.startBeat + note.lengthBeats - 1e-9;
    for (const auto& other : notes)
        if (other.id != note.id && noteCoversBeat (other, beat, note.id, atEnd))
            return true;
    return false;
}
} // namespace glimmerkey::theory
