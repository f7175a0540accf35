// Removing stacked duplicates: only a close match goes (start and length each within 1/32 beat,
// the same sounding pitch along the note), a ghosted copy goes before a real note, and a set of
// several identical notes keeps one. The searches here fit in a frame's work, so the removal the
// note menu runs ends before it returns.
#include "model/NoteSequence.h"
#include "pianoroll/commands/NoteCommands.h"
#include "pianoroll/commands/NoteMenu.h"
#include "pianoroll/commands/StackedCopiesRemoval.h"
#include "pianoroll/core/NoteIdSet.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace stackedremoval
{
/** Runs Remove duplicates and gives how many notes went, checking that the toast says so: over
    every note through the note menu's item, among `limit` as the item does for a selection. */
int removeDuplicates (RollBench& bench, const pr::NoteIdSet& limit)
{
    const int before = bench.sequence().noteCount();
    if (limit.empty())
    {
        pr::NoteMenuContext menu;
        menu.noteId = bench.sequence().copyNotes().front().id;
        pr::notecommands::run (bench.roll().context(), menu, pr::notemenu::removeDuplicates);
    }
    else
        pr::stackedcopies::removeDuplicates (bench.roll().context(), limit);
    const int removed = before - bench.sequence().noteCount();
    EXPECT_EQ (bench.toast(), removed == 0 ? juce::String ("No duplicates to remove")
                                           : "Removed " + juce::String (removed) + (removed == 1 ? " duplicate note" : " duplicate notes"));
    return removed;
}

struct Placed
{
    double start, length;
    bool ghosted = false;
    double bendAtMiddle = 0.0; ///< a pitch curve 0 -> this -> 0 (semitones); 0: flat
};

TEST (StackedDuplicatesRemoval, OnlyACloseMatchGoesAndAGhostedCopyGoesFirst)
{
    struct Case
    {
        const char* what;
        std::vector<Placed> notes;
        int removed;
        int keptReal; ///< how many of the notes left are not ghosted
    };
    const Case cases[] = {
        { "starts 1.0 and 1.02, lengths 1.0 and 1.01", { { 1.0, 1.0 }, { 1.02, 1.01 } }, 1, 1 },
        { "starts 1.0 and 1.05", { { 1.0, 1.0 }, { 1.05, 1.0 } }, 0, 2 },
        { "curves 0.4 semitone apart at the middle", { { 1.0, 1.0 }, { 1.0, 1.0, false, 0.4 } }, 0, 2 },
        { "a note under one three times as long", { { 1.0, 3.0 }, { 1.0, 1.0 } }, 0, 2 },
        { "a real note and a ghosted copy on it", { { 1.0, 1.0 }, { 1.0, 1.0, true } }, 1, 1 },
        { "a ghosted copy listed first", { { 1.0, 1.0, true }, { 1.0, 1.0 } }, 1, 1 },
        { "three identical notes", { { 2.0, 1.0 }, { 2.0, 1.0 }, { 2.0, 1.0 } }, 2, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RollBench bench;
        for (const auto& n : c.notes)
        {
            const int id = bench.addNote (60, n.start, n.length);
            auto note = *bench.note (id);
            note.ghosted = n.ghosted;
            if (n.bendAtMiddle != 0.0)
            {
                glimmerkey::model::PitchPoint a, b, e;
                b.time = 0.5;
                b.pitch = n.bendAtMiddle;
                e.time = 1.0;
                note.pitchPoints = { a, b, e };
            }
            bench.sequence().replaceNote (id, note);
        }
        bench.tick();
        EXPECT_EQ (removeDuplicates (bench, {}), c.removed);
        const auto left = bench.sequence().copyNotes();
        EXPECT_EQ ((int) left.size(), (int) c.notes.size() - c.removed);
        EXPECT_EQ ((int) std::count_if (left.begin(), left.end(), [] (const auto& n) { return ! n.ghosted; }), c.keptReal);
        EXPECT_EQ (bench.undoDepth(), c.removed > 0 ? 1 : 0);
    }
}

TEST (StackedDuplicatesRemoval, ALimitToTheKeptNoteOfAPairRemovesNothing)
{
    RollBench bench;
    const int a = bench.addNote (60, 1.0, 1.0);
    const int b = bench.addNote (60, 1.0, 1.0);
    bench.tick();
    // Of two identical unselected notes the earlier in the list is the one lying underneath.
    EXPECT_EQ (removeDuplicates (bench, pr::NoteIdSet { b }), 0);
    EXPECT_EQ (bench.sequence().noteCount(), 2);
    EXPECT_EQ (removeDuplicates (bench, pr::NoteIdSet { a }), 1);
    EXPECT_TRUE (bench.note (b).has_value());
}
// The roll keeps its search of the stacked notes between asks (the note menu asks twice as it
// opens): every edit and every change of selection between two asks is seen by the next.
TEST (StackedDuplicatesRemoval, TheStackedNotesAskedForFollowEachEditAndSelectionBetweenAsks)
{
    RollBench bench;
    const int a = bench.addNote (60, 1.0, 1.0);
    const int b = bench.addNote (60, 1.0, 1.0);
    bench.addNote (64, 8.0, 1.0);
    bench.tick();
    const auto& context = bench.roll().context();
    // The roll's bench runs the search's jobs at once: the answer is always known.
    const auto stacked = [&] { return pr::notecommands::stackedDuplicateIds (context).value_or (pr::NoteIdSet { -1 }); };
    EXPECT_EQ (stacked(), (pr::NoteIdSet { a, b }));
    EXPECT_EQ (stacked(), (pr::NoteIdSet { a, b })) << "a second ask with nothing changed";

    auto moved = *bench.note (b);
    moved.startBeat = 4.0;
    bench.sequence().replaceNote (b, moved);
    bench.tick();
    EXPECT_TRUE (stacked().empty()) << "the copy moved off its partner";

    moved.startBeat = 1.0;
    bench.sequence().replaceNote (b, moved);
    bench.tick();
    EXPECT_EQ (stacked(), (pr::NoteIdSet { a, b })) << "the copy moved back";

    // A chosen note is kept: with the earlier one selected, the later is the copy that goes.
    bench.state().selection.notes = pr::NoteIdSet { a };
    bench.state().selection.primaryId = a;
    EXPECT_EQ (removeDuplicates (bench, {}), 1);
    EXPECT_TRUE (bench.note (a).has_value());
    EXPECT_FALSE (bench.note (b).has_value());
    bench.tick();
    EXPECT_TRUE (stacked().empty()) << "after the removal";
    EXPECT_EQ (removeDuplicates (bench, {}), 0);
}
} // namespace stackedremoval
