#pragma once

#include "model/NoteData.h"

namespace glimmerkey::model
{
/** Gives a note copy a new start (at least 0) and length (at least 1/64 beat), re-expressing its
    curve times, LFO spans and chop range for the new span: what NoteSequence::setNoteTiming does
    to the stored note. */
void retimeNote (NoteData& note, double startBeat, double lengthBeats);
/** Gives a note copy a new length (at least 1/64 beat) with its start kept, re-expressing its
    curve times, LFO spans and chop range (curves left unedited become flat): what
    NoteSequence::setNoteLength does to the stored note. */
void relengthNote (NoteData& note, double lengthBeats);
} // namespace glimmerkey::model
