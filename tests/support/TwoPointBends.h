#pragma once

#include "model/NoteSequence.h"

namespace glimmerkey::testsupport
{
/** Fills `seq` with `count` notes half a beat apart, each bent by a two-point pitch curve, and
    clears its history: a sketch for the model's tests that needs no processor. */
inline void fillWithTwoPointBends (model::NoteSequence& seq, int count)
{
    model::NoteSequence::NoteList notes;
    for (int i = 0; i < count; ++i)
    {
        model::NoteData n;
        n.noteNumber = 40 + i % 36;
        n.startBeat = i * 0.5;
        n.lengthBeats = 1.0;
        n.pitchPoints = { model::PitchPoint {}, model::PitchPoint {} };
        n.pitchPoints[1].time = 1.0;
        n.pitchPoints[1].pitch = 0.25 * (i % 5);
        notes.push_back (n);
    }
    seq.setNotesWithNewIds (notes);
    seq.clearHistory();
}
} // namespace glimmerkey::testsupport
