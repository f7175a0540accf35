// Which notes stand on an earlier note's start, kept from the notes alone for the velocity lane:
// a note on a start already taken stacks, one on its own start does not, and a sketch whose notes
// share an id leaves the starts to the lane (a flag per id would hide one note's own stem behind
// the other's stack).
#include "model/NoteData.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/lanes/StemStacks.h"
#include "pianoroll/lanes/StemStarts.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using glimmerkey::pianoroll::RollNotes;

glimmerkey::model::NoteData noteAt (int id, double start)
{
    glimmerkey::model::NoteData n;
    n.id = id;
    n.noteNumber = 60 + id % 12;
    n.startBeat = start;
    n.lengthBeats = 0.5;
    return n;
}

RollNotes rollNotesOf (const std::vector<glimmerkey::model::NoteData>& list)
{
    RollNotes::Cells cells;
    for (const auto& n : list)
        cells.push_back (std::make_shared<const glimmerkey::model::NoteData> (n));
    RollNotes notes;
    notes.assign (cells);
    return notes;
}
} // namespace

TEST (StemStacks, ANoteOnAStartTakenBeforeItStacksAndNotesSharingAnIdLeaveTheStartsToTheLane)
{
    glimmerkey::pianoroll::StemStarts starts;
    {
        const auto notes = rollNotesOf ({ noteAt (1, 0.0), noteAt (2, 0.0), noteAt (3, 1.0), noteAt (4, 0.0) });
        glimmerkey::pianoroll::StemStacks stacks;
        ASSERT_TRUE (stacks.refresh (notes, notes.size(), starts));
        EXPECT_FALSE (stacks.stacked (1));
        EXPECT_TRUE (stacks.stacked (2));
        EXPECT_FALSE (stacks.stacked (3));
        EXPECT_TRUE (stacks.stacked (4));
    }
    {
        // Note 2's copy stands on note 1's start; note 2 itself has a start of its own.
        const auto notes = rollNotesOf ({ noteAt (1, 0.0), noteAt (2, 2.0), noteAt (2, 0.0) });
        glimmerkey::pianoroll::StemStacks stacks;
        EXPECT_FALSE (stacks.refresh (notes, notes.size(), starts));
        EXPECT_FALSE (stacks.stacked (2)) << "the stem of note 2 on its own start would be hidden";
        EXPECT_FALSE (stacks.refresh (notes, notes.size(), starts)) << "the same notes asked again";
    }
}
