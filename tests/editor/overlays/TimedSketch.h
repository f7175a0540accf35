#pragma once

#include "model/NoteSequence.h"

namespace glimmerkey::test
{
/** Two notes added one by one (two note-list rebuilds), the first chopped so that its expansion
    is timed too; returns the plain note. */
inline model::NoteData addChoppedAndPlainNote (model::NoteSequence& sequence)
{
    model::NoteData chopped;
    chopped.noteNumber = 60;
    chopped.lengthBeats = 4.0;
    chopped.chopOn = true;
    chopped.chop.sliceTimes = { 0.0, 0.25, 0.5, 0.75, 1.0 };
    sequence.addNote (chopped);
    model::NoteData plain;
    plain.noteNumber = 64;
    sequence.addNote (plain);
    return plain;
}
} // namespace glimmerkey::test
