// An edit of thousands of notes near the address-space limit: with no room left for its new
// cells, the C library's heaps cannot grow and each small block maps a page of its own, so the
// edit held the window for seconds before it failed or went through. It is refused at once,
// leaving the sketch and its history as they were; an edit of a few notes still goes through.
#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "platform/AddressSpaceProbe.h"

#include "support/TwoPointBends.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <vector>

using namespace glimmerkey::model;

namespace
{
/** The process as near its limit as the soaks' address-space cap leaves it. */
struct AddressSpaceLeft
{
    explicit AddressSpaceLeft (std::size_t bytes) { glimmerkey::platform::leaveOnlyAddressSpaceForTesting (bytes); }
    ~AddressSpaceLeft() { glimmerkey::platform::leaveOnlyAddressSpaceForTesting (0); }
};

/** Moves the first `count` notes a beat later as one edit; false when it was refused. */
bool moveFirst (NoteSequence& seq, const std::vector<NoteData>& notes, std::size_t count)
{
    try
    {
        EditTransaction edit (seq);
        for (std::size_t k = 0; k < count && k < notes.size(); ++k)
            seq.moveNote (notes[k].id, notes[k].noteNumber, notes[k].startBeat + 1.0);
        edit.commit();
        seq.copyNotes(); // what reads the edit's cells
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}
} // namespace

TEST (EditRoom, AnEditOfThousandsOfNotesWithoutRoomForTheirCellsIsRefusedWhileOneOfAFewGoesThrough)
{
    NoteSequence seq;
    glimmerkey::testsupport::fillWithTwoPointBends (seq, 3000);
    const auto before = seq.copyNotes();
    {
        const AddressSpaceLeft nearTheLimit (std::size_t { 64 } << 20);
        EXPECT_FALSE (moveFirst (seq, before, before.size())) << "the edit of every note went ahead";
        EXPECT_TRUE (seq.copyNotes() == before) << "the refused edit stayed in the sketch";
        EXPECT_EQ (seq.undoDepth(), 0);

        // A few notes (a delete or a move to make room) still edit at the limit.
        EXPECT_TRUE (moveFirst (seq, before, 10));
        EXPECT_EQ (seq.undoDepth(), 1);
        EXPECT_EQ (seq.copyNotes()[0].startBeat, before[0].startBeat + 1.0);
    }
    // With the room there, the same edit of every note goes through.
    EXPECT_TRUE (moveFirst (seq, before, before.size()));
    EXPECT_EQ (seq.undoDepth(), 2);
    EXPECT_EQ (seq.copyNotes().back().startBeat, before.back().startBeat + 1.0);
}

// Room for an edit's cells is not room for the frame after it: an edit that took the last of the
// address space left the window's next paint none, and the renderer's unchecked allocations of
// that paint (or of one running beside the edit) ended the app. An edit of many notes leaves the
// room the window's paints keep, or is refused as one without room for its cells is.
TEST (EditRoom, AnEditOfThousandsOfNotesThatWouldLeaveLessThanThePaintsKeepIsRefused)
{
    constexpr std::size_t mb = std::size_t { 1 } << 20;
    // What the roll's own frame asks before it paints.
    glimmerkey::platform::keepAddressSpaceForPaints (64 * mb);
    NoteSequence seq;
    glimmerkey::testsupport::fillWithTwoPointBends (seq, 3000);
    const auto before = seq.copyNotes();
    // A new heap's 128 MB and room to spare for 3,000 notes' cells (under a megabyte), but not
    // the paints' room beside them.
    {
        const AddressSpaceLeft roomForTheCellsOnly (128 * mb + 32 * mb);
        EXPECT_FALSE (moveFirst (seq, before, before.size())) << "the edit took the room of the frame after it";
        EXPECT_TRUE (seq.copyNotes() == before);
        EXPECT_EQ (seq.undoDepth(), 0);
    }
    {
        const AddressSpaceLeft roomForBoth (128 * mb + 32 * mb + 64 * mb);
        EXPECT_TRUE (moveFirst (seq, before, before.size()));
        EXPECT_EQ (seq.undoDepth(), 1);
    }
}
