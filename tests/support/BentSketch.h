#pragma once

#include "processor/GlimmerkeyAudioProcessor.h"

#include <cmath>
#include <cstddef>
#include <utility>

namespace glimmerkey::benchsupport
{
/** A bent note as a take leaves it: a pitch curve of a dozen points with handles. */
inline model::NoteData bentNote (int i)
{
    model::NoteData n;
    n.noteNumber = 40 + i % 48;
    n.startBeat = i * 0.125;
    n.lengthBeats = 0.5;
    for (int k = 0; k < 12; ++k)
        n.pitchPoints.push_back ({ k / 11.0, std::sin (i * 0.3 + k) * 1.5, -0.02, 0.0, 0.02, 0.0, false, false });
    return n;
}

/** `count` bent notes pasted over themselves, as a Ctrl+A, Ctrl+V leaves them: the originals, then
    a copy of each. `shape (note, index, copy)` may change each note before it is kept. */
template <typename Shape>
model::NoteSequence::NoteList bentNotesPastedOverThemselves (int count, Shape&& shape)
{
    model::NoteSequence::NoteList notes;
    notes.reserve ((std::size_t) count * 2);
    for (int copy = 0; copy < 2; ++copy)
        for (int i = 0; i < count; ++i)
        {
            auto n = bentNote (i);
            shape (n, i, copy);
            notes.push_back (std::move (n));
        }
    return notes;
}

inline model::NoteSequence::NoteList bentNotesPastedOverThemselves (int count)
{
    return bentNotesPastedOverThemselves (count, [] (model::NoteData&, int, int) {});
}

/** The bytes of a sketch file holding `notes`, as the app saves it (a .gk holds the state block
    as it is). */
inline juce::MemoryBlock sketchFileOf (const model::NoteSequence::NoteList& notes)
{
    GlimmerkeyAudioProcessor writer;
    writer.getMainSequence().setNotesWithNewIds (notes);
    juce::MemoryBlock block;
    writer.getStateInformation (block);
    return block;
}

/** The bytes of a sketch file of `count` bent notes. */
inline juce::MemoryBlock bentSketch (int count)
{
    model::NoteSequence::NoteList notes;
    notes.reserve ((size_t) count);
    for (int i = 0; i < count; ++i)
        notes.push_back (bentNote (i));
    return sketchFileOf (notes);
}
} // namespace glimmerkey::benchsupport
