// A dialog over every note of a big sketch steps aside and back around each undo beside it and
// each Apply. Both used to index every note of the sketch by id, node by node, several times a
// step (seconds over 200,000 bent notes, and memory the step may not find): the memory a step asks
// for must follow the notes that change, not the sketch, and the rule it keeps stays the same.
#include "model/NoteSequence.h"
#include "pianoroll/sessions/EditSession.h"
#include "pianoroll/sessions/SessionFixtures.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

using namespace glimmerkey;
using namespace glimmerkey::test::sessions;
using glimmerkey::pianoroll::EditSession;

TEST (EditSessionAtScale, SteppingAsideAndBackAsksMemoryForTheNotesThatChangeNotForTheSketch)
{
    constexpr int count = 20000;
    constexpr int previewedCount = 8;
    struct Case
    {
        const char* name;
        /** The change between the step aside and the step back, over the notes' ids in order. */
        std::function<void (model::NoteSequence&, const std::vector<int>&)> change;
    };
    const std::vector<Case> cases {
        { "nothing", [] (model::NoteSequence&, const std::vector<int>&) {} },
        { "a note the preview left as it was is moved",
          [] (model::NoteSequence& s, const std::vector<int>& ids) { s.moveNote (ids[count / 2], 70, 3.0); } },
        { "a previewed note is moved", [] (model::NoteSequence& s, const std::vector<int>& ids) { s.moveNote (ids[1], 70, 3.0); } },
        { "the first note is deleted (every other note moves up a place)",
          [] (model::NoteSequence& s, const std::vector<int>& ids) { s.removeNote (ids[0]); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        model::NoteSequence sequence;
        NoteList notes;
        for (int i = 0; i < count; ++i)
            notes.push_back (curvedNote (40 + i % 48, i * 0.25));
        sequence.replaceAllNotesWithNewIds (std::move (notes));
        const auto opening = sequence.copyNotes();
        std::vector<int> ids;
        for (const auto& n : opening)
            ids.push_back (n.id);

        // Over every note, as Q's dialog over a whole selection; the preview moves only a few.
        EditSession session { sequence, opening };
        session.preview (
            [] (const NoteList& snapshot) {
                auto out = snapshot;
                for (int i = 0; i < previewedCount; ++i)
                    out[(std::size_t) i].startBeat += 0.5;
                return out;
            },
            false);
        const auto previewed = sequence.copyNotes();

        std::int64_t asideAllocations = 0, backAllocations = 0;
        NoteList changed;
        {
            model::NoteSequence::BatchScope batch (sequence);
            {
                testsupport::AllocationCounter counter;
                session.stepAside();
                asideAllocations = counter.count();
            }
            EXPECT_EQ (sequence.copyNotes(), opening) << "stepped aside: the notes as they were at opening";
            c.change (sequence, ids);
            changed = sequence.copyNotes();
            {
                testsupport::AllocationCounter counter;
                session.reapplyPreview();
                backAllocations = counter.count();
            }
        }
        // The preview comes back over every note that holds its opening copy; a note the change
        // gave other content keeps it.
        std::map<int, model::NoteData> previewById;
        for (const auto& n : previewed)
            previewById[n.id] = n;
        std::map<int, model::NoteData> openingById;
        for (const auto& n : opening)
            openingById[n.id] = n;
        auto expected = changed;
        for (auto& n : expected)
            if (n == openingById[n.id])
                n = previewById[n.id];
        EXPECT_EQ (sequence.copyNotes(), expected);

        // A few dozen allocations per note written (its copy, its cell, its curves) and a few per
        // step; an index of the sketch would be one per note.
        const std::int64_t bound = 64 * (previewedCount + 1) + 512;
        EXPECT_LT (asideAllocations, bound);
        EXPECT_LT (backAllocations, bound);
    }
}
