// The heard merge of a generator dialog's notes follows edits of the sketch under it: the work of
// following an edit goes with the notes it changed, and a merge the memory does not suffice for
// leaves the merge as it played, tried once per edit rather than on every tick of the timer.
#include "model/NoteSequence.h"
#include "model/sequence/NoteSnapshotReader.h"
#include "processor/PendingMerge.h"
#include "support/AllocationCounter.h"
#include "support/BentSketch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <vector>

using namespace glimmerkey;
using model::NoteData;
using model::NoteSequence;
using processor::PendingMerge;

namespace
{
struct MergeOverSketch
{
    static constexpr int sketchNotes = 3000;

    NoteSequence main, playlist, merge;
    std::atomic<bool> playsFromPlaylist { false };
    PendingMerge pendingMerge { merge, main, playlist, playsFromPlaylist };
    NoteSequence::NoteList pending;
    std::vector<int> ids;

    MergeOverSketch()
    {
        NoteSequence::NoteList notes;
        for (int i = 0; i < sketchNotes; ++i)
            notes.push_back (benchsupport::bentNote (i));
        main.setNotesWithNewIds (notes);
        for (const auto& n : main.copyNotes())
            ids.push_back (n.id);
        for (int i = 0; i < 4; ++i)
            pending.push_back (benchsupport::bentNote (1000 + i));
        pendingMerge.setPendingNotes (pending);
        main.shareNoteCells(); // as the roll looks at the sketch
    }

    /** Checks that the merge is the sketch as it is now, then the pending notes above its ids. */
    void expectMergeFollowsTheSketch (const std::string& label)
    {
        const auto sketch = main.copyNotes();
        const auto merged = merge.copyNotes();
        ASSERT_EQ (merged.size(), sketch.size() + pending.size()) << label;
        int largest = 0;
        bool anySolo = false;
        for (std::size_t i = 0; i < sketch.size(); ++i)
        {
            EXPECT_TRUE (merged[i] == sketch[i]) << label << ": note " << i;
            largest = std::max (largest, sketch[i].id);
            anySolo = anySolo || sketch[i].solo;
        }
        for (std::size_t k = 0; k < pending.size(); ++k)
        {
            const auto& note = merged[sketch.size() + k];
            EXPECT_GT (note.id, largest) << label;
            EXPECT_EQ (note.noteNumber, pending[k].noteNumber) << label;
            EXPECT_EQ (note.solo, anySolo) << label;
        }

        // And the audio thread plays exactly that list.
        model::NoteSnapshotReader reader;
        merge.readSnapshotForAudio (reader);
        EXPECT_TRUE (reader.notes().toVector() == merged) << label << ": what plays";
    }

    std::size_t bytesOfASketchCopy()
    {
        testsupport::HeapHighWater heap;
        const auto copy = main.copyNotes();
        return (std::size_t) heap.peakBytes();
    }
};
} // namespace

TEST (PendingMergeFollow, AnEditThatKeepsTheNotesInPlaceIsFollowedWithoutCopyingTheSketch)
{
    struct Case
    {
        const char* name;
        std::function<void (MergeOverSketch&)> edit;
    };
    const std::vector<Case> cases {
        { "velocity of three notes", [] (MergeOverSketch& m) { for (int k : { 0, 1500, 2999 }) m.main.setNoteVelocity (m.ids[(size_t) k], 7); } },
        { "three notes moved", [] (MergeOverSketch& m) { for (int k : { 3, 4, 2000 }) m.main.moveNote (m.ids[(size_t) k], 70, 9.0); } },
        { "one note's pitch curve", [] (MergeOverSketch& m) { m.main.transposePitchCurve (m.ids[42], 2.0); } },
        // A drag of every note, or Shift+Up over all of them: the merge shares the sketch's new
        // cells instead of copying every changed note's curve.
        { "every note transposed", [] (MergeOverSketch& m) { m.main.rewriteNotes (m.ids, [] (std::size_t, NoteData& n) { ++n.noteNumber; }); } },
        { "every note dragged later", [] (MergeOverSketch& m) { m.main.rewriteNotes (m.ids, [] (std::size_t, NoteData& n) { n.startBeat += 0.25; }); } },
        { "every pitch curve bent", [] (MergeOverSketch& m) {
              m.main.rewriteNotes (m.ids, [] (std::size_t, NoteData& n) { n.pitchPoints[3].pitch += 0.5; });
          } },
    };
    for (const auto& c : cases)
    {
        MergeOverSketch m;
        const auto copyBytes = m.bytesOfASketchCopy();
        c.edit (m);
        m.main.shareNoteCells();
        const auto pendingIdsBefore = m.merge.copyNotes().back().id;
        int64_t peak = 0;
        {
            testsupport::HeapHighWater heap;
            m.pendingMerge.refreshPendingMerge();
            peak = heap.peakBytes();
        }
        // The merge's own publish stays; a copy of every note's curves does not.
        EXPECT_LT ((std::size_t) peak, copyBytes / 3) << c.name << ": a sketch copy is " << copyBytes << " bytes";
        m.expectMergeFollowsTheSketch (c.name);
        EXPECT_EQ (m.merge.copyNotes().back().id, pendingIdsBefore) << c.name;
    }
}

TEST (PendingMergeFollow, EditsThatReshapeTheSketchAreMergedWhole)
{
    struct Case
    {
        const char* name;
        std::function<void (MergeOverSketch&)> edit;
    };
    const std::vector<Case> cases {
        { "every note transposed", [] (MergeOverSketch& m) { m.main.rewriteNotes (m.ids, [] (std::size_t, NoteData& n) { ++n.noteNumber; }); } },
        { "a note added", [] (MergeOverSketch& m) { m.main.addNote (benchsupport::bentNote (7)); } },
        { "a note removed", [] (MergeOverSketch& m) { m.main.removeNote (m.ids[10]); } },
        { "a solo", [] (MergeOverSketch& m) { m.main.rewriteNotes ({ m.ids[5] }, [] (std::size_t, NoteData& n) { n.solo = true; }); } },
        { "renumbered", [] (MergeOverSketch& m) { m.main.replaceAllNotesWithNewIds (m.main.copyNotes()); } },
    };
    for (const auto& c : cases)
    {
        MergeOverSketch m;
        c.edit (m);
        m.pendingMerge.refreshPendingMerge();
        m.expectMergeFollowsTheSketch (c.name);
        // And the edit after it is followed too, from what the first left.
        m.main.setNoteVelocity (m.main.copyNotes().front().id, 9);
        m.pendingMerge.refreshPendingMerge();
        m.expectMergeFollowsTheSketch (std::string (c.name) + ", then a velocity");
    }
}

TEST (PendingMergeFollow, WithoutMemoryTheMergePlaysOnAndTheEditIsTriedOnce)
{
    struct Case
    {
        const char* name;
        std::function<void (MergeOverSketch&)> edit;
    };
    const std::vector<Case> cases {
        { "every note transposed", [] (MergeOverSketch& m) { m.main.rewriteNotes (m.ids, [] (std::size_t, NoteData& n) { ++n.noteNumber; }); } },
        { "a note added", [] (MergeOverSketch& m) { m.main.addNote (benchsupport::bentNote (7)); } },
    };
    for (const auto& c : cases)
    {
        MergeOverSketch m;
        const auto played = m.merge.copyNotes();
        const auto mergeVersion = m.merge.version();
        c.edit (m);
        m.main.shareNoteCells();
        {
            // Larger than one note, far smaller than a list of the sketch's notes.
            testsupport::FailingLargeAllocations failing (4096);
            EXPECT_THROW (m.pendingMerge.refreshPendingMerge(), std::bad_alloc) << c.name;
            // The timer's next ticks do not copy the sketch again for the same edit.
            EXPECT_NO_THROW (m.pendingMerge.refreshPendingMerge()) << c.name;
            EXPECT_NO_THROW (m.pendingMerge.refreshPendingMerge()) << c.name;
        }
        EXPECT_EQ (m.pendingMerge.refusedForMemory(), 1u) << c.name;
        EXPECT_EQ (m.merge.version(), mergeVersion) << c.name;
        EXPECT_TRUE (m.merge.copyNotes() == played) << c.name << ": the merge plays on as it played";
        EXPECT_TRUE (m.pendingMerge.isActive()) << c.name;

        // With memory there again, the next edit brings the merge up to the sketch.
        m.main.setNoteVelocity (m.ids[1], 9);
        m.pendingMerge.refreshPendingMerge();
        m.expectMergeFollowsTheSketch (c.name);
    }
}

TEST (PendingMergeFollow, AMergeRefusedForMemoryIsTriedAgainAfterAPauseWithoutAnotherEdit)
{
    // A host with the window closed runs the refresh from its own timer: nothing else edits the
    // sketch, so the refused edit must be tried again by itself, once memory may be back.
    MergeOverSketch m;
    const auto played = m.merge.copyNotes();
    m.main.addNote (benchsupport::bentNote (7));
    m.main.shareNoteCells();
    {
        testsupport::FailingLargeAllocations failing (4096);
        EXPECT_THROW (m.pendingMerge.refreshPendingMerge(), std::bad_alloc);
    }
    for (int tick = 1; tick < PendingMerge::retryAfterRefreshes; ++tick)
    {
        m.pendingMerge.refreshPendingMerge();
        ASSERT_TRUE (m.merge.copyNotes() == played) << "tried again at once, on refresh " << tick;
    }
    m.pendingMerge.refreshPendingMerge();
    m.expectMergeFollowsTheSketch ("tried again after the pause");
    EXPECT_EQ (m.pendingMerge.refusedForMemory(), 1u);

    // Refused again and again, it goes on waiting between the tries: never on every refresh.
    m.main.addNote (benchsupport::bentNote (8));
    m.main.shareNoteCells();
    {
        testsupport::FailingLargeAllocations failing (4096);
        int tries = 0;
        for (int tick = 0; tick < 3 * PendingMerge::retryAfterRefreshes; ++tick)
        {
            try
            {
                m.pendingMerge.refreshPendingMerge();
            }
            catch (const std::bad_alloc&)
            {
                ++tries;
            }
        }
        EXPECT_EQ (tries, 3);
    }
    for (int tick = 0; tick < PendingMerge::retryAfterRefreshes; ++tick)
        m.pendingMerge.refreshPendingMerge();
    m.expectMergeFollowsTheSketch ("after the memory came back");
}

TEST (PendingMergeFollow, NotesSharingAnIdAreFollowedAtTheirOwnPlaces)
{
    // A sketch read from an outside file may hold an id twice: the merge follows each note where
    // it stands, not the first note with its id.
    MergeOverSketch m;
    auto notes = m.main.copyNotes();
    notes[20].id = notes[10].id;
    m.main.replaceAllNotes (notes);
    m.pendingMerge.refreshPendingMerge();
    m.expectMergeFollowsTheSketch ("an id twice");

    m.main.shareNoteCells();
    m.main.rewriteAllNotes ([] (NoteSequence::NoteList& list) { list[20].velocity = 5; });
    m.pendingMerge.refreshPendingMerge();
    m.expectMergeFollowsTheSketch ("the second of the two edited");
    EXPECT_EQ (m.merge.copyNotes()[20].velocity, 5);
    EXPECT_NE (m.merge.copyNotes()[10].velocity, 5);
}

TEST (PendingMergeFollow, ANewPreviewCostsItsPendingNotesNotTheSketch)
{
    // Every preview of a generator dialog (its opening, each key typed in its equation field)
    // merges new pending notes over the sketch: the sketch's notes go on playing from its own
    // cells, neither copied nor compared, so that a preview over hundreds of thousands of notes
    // costs what its pending notes cost.
    struct Case
    {
        const char* name;
        bool dialogClosedBefore;
    };
    const std::vector<Case> cases {
        { "a key typed in the dialog", false },
        { "the dialog opened again", true },
    };
    for (const auto& c : cases)
    {
        MergeOverSketch m;
        const auto copyBytes = m.bytesOfASketchCopy();
        if (c.dialogClosedBefore)
            m.pendingMerge.clearPendingNotes();
        m.pending.clear();
        for (int i = 0; i < 6; ++i)
            m.pending.push_back (benchsupport::bentNote (2000 + i));
        int64_t allocations = 0, peak = 0;
        {
            testsupport::HeapHighWater heap;
            testsupport::AllocationCounter counted;
            m.pendingMerge.setPendingNotes (m.pending);
            allocations = counted.count();
            peak = heap.peakBytes();
        }
        EXPECT_LT (allocations, MergeOverSketch::sketchNotes / 10) << c.name << ": allocations of a preview";
        EXPECT_LT ((std::size_t) peak, copyBytes / 3) << c.name << ": a sketch copy is " << copyBytes << " bytes";

        // The sketch's part of what plays is the sketch's own notes, not copies of them.
        model::NoteSnapshotReader merged, sketch;
        m.merge.readSnapshotForAudio (merged);
        m.main.readSnapshotForAudio (sketch);
        ASSERT_EQ (merged.notes().size(), sketch.notes().size() + m.pending.size()) << c.name;
        std::size_t shared = 0;
        for (std::size_t i = 0; i < sketch.notes().size(); ++i)
            shared += &merged.notes()[i] == &sketch.notes()[i] ? 1 : 0;
        EXPECT_EQ (shared, sketch.notes().size()) << c.name;
        merged.release();
        sketch.release();
        m.expectMergeFollowsTheSketch (c.name);
    }
}

TEST (PendingMergeFollow, APreviewRefusedForMemoryLeavesTheMergeAsItPlayed)
{
    // Each allocation of a new preview refused in turn: the merge holds and plays what it played,
    // and the preview after it, with the memory there, is heard whole.
    MergeOverSketch m;
    const auto earlier = m.pending;
    NoteSequence::NoteList next;
    for (int i = 0; i < 6; ++i)
        next.push_back (benchsupport::bentNote (2000 + i));
    int refused = 0;
    for (int64_t skipped = 0;; ++skipped)
    {
        const auto held = m.merge.shareNoteCells();
        const auto version = m.merge.version();
        bool threw = false, failed = false;
        {
            testsupport::FailingAllocationAt failing (skipped);
            try
            {
                m.pendingMerge.setPendingNotes (next);
            }
            catch (const std::bad_alloc&)
            {
                threw = true;
            }
            failed = failing.failed();
        }
        if (! failed)
            break; // the preview ran through without a refusal
        if (threw)
        {
            ++refused;
            EXPECT_EQ (m.merge.version(), version) << "allocation " << skipped;
            EXPECT_TRUE (*m.merge.shareNoteCells() == *held) << "allocation " << skipped << ": the merge holds what it played";
        }
        m.pendingMerge.setPendingNotes (earlier); // the earlier preview, for the next allocation's turn
    }
    EXPECT_GT (refused, 0);
    EXPECT_LE (m.pendingMerge.refusedForMemory(), (uint64_t) refused);
    m.pending = next;
    m.expectMergeFollowsTheSketch ("after the refusals");
}
