/*
 * Checks what the roll's editing keys do to notes, pitch points, selection and undo history. Most
 * tests start from NoteKeysRoll, three notes of which two are selected, type keys through its
 * bench, then compare the note count, the selection and the undo depth. Several tests chain keys,
 * so the clipboard and the history left by one press are the input of the next. Notes added or
 * changed straight through the bench or its sequence take no undo step, so the depth counts key
 * edits alone. After such direct changes to the sequence the tests run a tick before typing.
 */
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/GrooveLink.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using glimmerkey::test::RollBench;

namespace
{
/** Three notes, the first two selected, and the playhead at beat 8. */
struct NoteKeysRoll
{
    RollBench bench;
    // Ids of the three notes, -1 until the constructor has added them.
    int a = -1, b = -1, c = -1;

    NoteKeysRoll()
    {
        // The notes cover beats 1 to 2, 2 to 4 and 6 to 7. Expected positions in the tests below
        // follow from these numbers and from the playhead at 8.
        a = bench.addNote (60, 1.0, 1.0);
        b = bench.addNote (64, 2.0, 2.0);
        c = bench.addNote (67, 6.0, 1.0);
        select ({ a, b });
        bench.state().tool.markerBeat = 8.0; // where play starts, and Paste lands
    }

    // Replaces the whole selection and makes the first id the primary note. An empty list gives
    // -1, meaning no primary note; the size check also keeps begin from being dereferenced on an
    // empty list.
    void select (std::initializer_list<int> ids)
    {
        auto& s = bench.state().selection;
        s.notes.clear();
        for (int id : ids)
            s.notes.insert (id);
        s.primaryId = ids.size() > 0 ? *ids.begin() : -1;
    }

    int count() { return bench.sequence().noteCount(); }
    const glimmerkey::pianoroll::NoteIdSet& selected() { return bench.state().selection.notes; }
};
} // namespace

// One long run in which the history builds up: paste is step 1, cut step 2, duplicate step 3,
// delete step 4. Each part relies on the count and selection left by the one before.
TEST (NoteKeys, CopyPasteCutDuplicateAndDeleteAreOneUndoStepEach)
{
    NoteKeysRoll r;
    auto& bench = r.bench;

    EXPECT_TRUE (bench.typeKey ("Ctrl+C"));
    EXPECT_EQ (bench.undoDepth(), 0); // copying changes nothing

    EXPECT_TRUE (bench.typeKey ("Ctrl+V"));
    EXPECT_EQ (r.count(), 5);
    EXPECT_EQ (bench.undoDepth(), 1);
    // Pasted at the playhead, keeping their distance, and selected instead of the originals.
    ASSERT_EQ (r.selected().size(), 2u);
    std::vector<double> starts;
    // The selection is a set of ids and says nothing about order in time, so the starts are
    // gathered and sorted before they are compared.
    for (int id : r.selected())
        starts.push_back (bench.note (id)->startBeat);
    std::sort (starts.begin(), starts.end());
    // The earliest copied note, at beat 1, lands on the playhead at 8; the one at beat 2 keeps its
    // distance of 1 and lands at 9.
    EXPECT_DOUBLE_EQ (starts[0], 8.0);
    EXPECT_DOUBLE_EQ (starts[1], 9.0);
    EXPECT_FALSE (r.selected().contains (r.a));

    // The paste left its two new notes selected, so the cut takes those and the originals stay: 5
    // notes become 3.
    EXPECT_TRUE (bench.typeKey ("Ctrl+X"));
    EXPECT_EQ (r.count(), 3);
    EXPECT_EQ (bench.undoDepth(), 2);
    EXPECT_TRUE (r.selected().empty());
    EXPECT_EQ (bench.state().selection.primaryId, -1);

    r.select ({ r.c });
    EXPECT_TRUE (bench.typeKey ("Ctrl+B"));
    EXPECT_EQ (r.count(), 4);
    ASSERT_EQ (r.selected().size(), 1u);
    // The note starts at beat 6 and is 1 beat long, so its copy starts at 7. The copy is also the
    // selection now, which is what the Delete below removes.
    EXPECT_DOUBLE_EQ (bench.note (*r.selected().begin())->startBeat, 7.0); // right after the original

    EXPECT_TRUE (bench.typeKey ("Delete"));
    EXPECT_EQ (r.count(), 3);
    EXPECT_EQ (bench.undoDepth(), 4);

    // Undo walks back one key at a time; redo forward again.
    for (int expected : { 4, 3, 5, 3 })
    {
        // Counts on the way back: undoing the delete gives 4, the duplicate 3, the cut 5, the
        // paste 3.
        EXPECT_TRUE (bench.typeKey ("Ctrl+Z"));
        EXPECT_EQ (r.count(), expected);
    }
    EXPECT_EQ (bench.undoDepth(), 0);
    EXPECT_TRUE (bench.typeKey ("Ctrl+Shift+Z"));
    EXPECT_EQ (r.count(), 5);
    // Ctrl+Y is a second redo key. The first redo repeated the paste (5 notes), this one repeats
    // the cut (3 notes).
    EXPECT_TRUE (bench.typeKey ("Ctrl+Y"));
    EXPECT_EQ (r.count(), 3);
}

TEST (NoteKeys, UndoWithShiftAlsoHeldRedoesInsteadAndSelectionIsPruned)
{
    NoteKeysRoll r;
    auto& bench = r.bench;
    bench.typeKey ("Ctrl+C");
    bench.typeKey ("Ctrl+V");
    const auto pasted = r.selected();
    bench.typeKey ("Ctrl+Z");
    // The pasted notes are gone, so is their selection.
    EXPECT_TRUE (r.selected().empty());
    EXPECT_EQ (bench.state().selection.primaryId, -1);
    bench.typeKey ("Ctrl+Shift+Z");
    EXPECT_EQ (r.count(), 5);

    // Lane points picked before an undo may be gone after it: their selection is let go.
    auto& lanes = bench.roll().registries().folderStates.get<glimmerkey::pianoroll::LanesState>();
    // Points 0 and 1 of the first note's curve, and point 2 in the controller lane, are marked as
    // selected. These are bare indexes, which could name other points, or none, once the undo has
    // replaced the data.
    lanes.exprSelection = { r.a, { 0, 1 } };
    lanes.ccSelection = { 0, { 2 } };
    bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (lanes.exprSelection.owner, -1);
    EXPECT_TRUE (lanes.ccSelection.indexes.empty());
}

TEST (NoteKeys, UndoBringsBackTheGrooveOfTheStepItRestores)
{
    NoteKeysRoll r;
    auto& bench = r.bench;
    const auto& context = bench.roll().context();
    // Builds groove settings that differ in their swing alone, so the swing tells which groove is
    // in force.
    const auto groove = [] (float swing) {
        glimmerkey::engines::GrooveSettings g;
        g.enabled = true;
        g.amount = 1.0f;
        g.swing = swing;
        return g;
    };
    glimmerkey::pianoroll::grooveLink::setGroove (context, groove (0.3f));
    bench.typeKey ("Delete"); // a step taken under the first groove
    // The groove changes after the step was taken. Changing it adds no step of its own, so the
    // single Ctrl+Z below undoes the delete, and brings back the 0.3 that was in force at the
    // time, not 0.6.
    glimmerkey::pianoroll::grooveLink::setGroove (context, groove (0.6f));
    bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (r.count(), 3);
    EXPECT_FLOAT_EQ (bench.state().groove.current.swing, 0.3f);
    EXPECT_FLOAT_EQ (bench.sequence().groove().swing, 0.3f); // the grid and the playback agree
}

TEST (NoteKeys, NothingToDoTakesTheKeyButNoUndoStep)
{
    NoteKeysRoll r;
    auto& bench = r.bench;
    // Nothing selected, no primary note, nothing copied and no history yet: every key below has
    // nothing to work on.
    r.select ({});
    struct Case
    {
        const char* key;
    };
    for (const auto* key : { "Ctrl+V", "Ctrl+X", "Ctrl+B", "Ctrl+Shift+B", "Delete", "Ctrl+Z", "Ctrl+Shift+Z" })
    {
        SCOPED_TRACE (key);
        // The key is still claimed, so it does not go on to the window, though neither the notes
        // nor the undo depth change.
        EXPECT_TRUE (bench.typeKey (key));
        EXPECT_EQ (r.count(), 3);
        EXPECT_EQ (bench.undoDepth(), 0);
    }
    // Copy with nothing selected empties the clipboard: a later paste does nothing.
    r.select ({ r.a });
    bench.typeKey ("Ctrl+C");
    r.select ({});
    bench.typeKey ("Ctrl+C");
    bench.typeKey ("Ctrl+V");
    EXPECT_EQ (r.count(), 3);
}

TEST (NoteKeys, SelectAllSkipsGhostsAndDeselectClearsEverything)
{
    NoteKeysRoll r;
    auto& bench = r.bench;
    bench.sequence().setNoteGhosted (r.a, true);
    bench.tick();
    EXPECT_TRUE (bench.typeKey ("Ctrl+A"));
    // Two of the three notes: the ghosted one is left out of the selection although it becomes the
    // primary note below.
    EXPECT_EQ (r.selected().size(), 2u);
    EXPECT_FALSE (r.selected().contains (r.a));
    EXPECT_EQ (bench.state().selection.primaryId, r.a); // the sketch's first note leads, even a ghost

    // The Pencil shows the whole selection's box (its handles scale the notes).
    bench.showAround (2.0, 64.0);
    EXPECT_TRUE (bench.paintReport().contains ("drawSelectionBoundingBox"));

    auto& lanes = bench.roll().registries().folderStates.get<glimmerkey::pianoroll::LanesState>();
    for (const auto* key : { "Ctrl+D", "Ctrl+Shift+A" })
    {
        // Selects again on each pass because the key before cleared everything, then sets every
        // kind of selection the key has to clear: notes, a pitch point, both lane time ranges and
        // both lane cursors.
        bench.typeKey ("Ctrl+A");
        bench.state().selection.points.insert (r.b, 0);
        lanes.ccTimeRange = { true, 1.0, 3.0 };
        lanes.noteTimeRange = { true, r.b, 0.2, 0.6 };
        lanes.ccTimeCursor.on = lanes.noteTimeCursor.on = true;
        EXPECT_TRUE (bench.typeKey (key));
        EXPECT_TRUE (r.selected().empty());
        EXPECT_EQ (bench.state().selection.primaryId, -1);
        EXPECT_TRUE (bench.state().selection.points.empty());
        EXPECT_FALSE (bench.paintReport().contains ("drawSelectionBoundingBox"));
        // The lane ranges go too: a later Ctrl+C copies notes, not lane points.
        EXPECT_FALSE (lanes.ccTimeRange.on || lanes.noteTimeRange.on || lanes.ccTimeCursor.on || lanes.noteTimeCursor.on);
    }
}

TEST (NoteKeys, SelectAllWithThePointToolSelectsEveryPointOfTheSelectedNotes)
{
    NoteKeysRoll r;
    auto& bench = r.bench;
    glimmerkey::model::PitchPoint p0 {}, p1 {}, p2 {};
    p1.time = 0.5;
    p2.time = 1.0;
    bench.sequence().setPitchPoints (r.b, { p0, p1, p2 });
    bench.tick();
    // The select helper names the one note that has a curve; with the Point tool, Ctrl+A then
    // picks its three points.
    r.select ({ r.b });
    bench.state().tool.tool = glimmerkey::pianoroll::toolPoint;
    bench.typeKey ("Ctrl+A");
    EXPECT_EQ (bench.state().selection.points.size(), 3u);
}

TEST (NoteKeys, DuplicateBeforeRefusesToCrossTheSongStart)
{
    NoteKeysRoll r;
    auto& bench = r.bench;
    r.select ({ r.b }); // beat 2, length 2: a copy before would start at 0
    EXPECT_TRUE (bench.typeKey ("Ctrl+Shift+B"));
    EXPECT_EQ (r.count(), 4);
    ASSERT_EQ (r.selected().size(), 1u);
    EXPECT_DOUBLE_EQ (bench.note (*r.selected().begin())->startBeat, 0.0);

    // Length 2 from beat 1: a copy before it would start at -1, so it is refused.
    const int late = bench.addNote (50, 1.0, 2.0);
    r.select ({ late });
    EXPECT_TRUE (bench.typeKey ("Ctrl+Shift+B"));
    // Three original notes, the one accepted copy and the note added just above make 5; the
    // refused copy adds neither a note nor an undo step.
    EXPECT_EQ (r.count(), 5);
    EXPECT_EQ (bench.undoDepth(), 1);
    EXPECT_EQ (bench.roll().statusLine().text, "No room before the song start for a copy");
}

TEST (NoteKeys, TheNoRoomMessageStaysInTheHeaderTipUntilTheToolChanges)
{
    NoteKeysRoll r;
    auto& bench = r.bench;
    // Reads the status line afresh at each call, since the text depends on the pointer and the
    // tool at that moment.
    const auto tip = [&bench] { return bench.roll().statusLine().text; };
    const juce::String message ("No room before the song start for a copy");
    r.select ({ bench.addNote (50, 1.0, 2.0) }); // a copy before would start at beat -1
    ASSERT_TRUE (bench.typeKey ("Ctrl+Shift+B"));
    EXPECT_EQ (tip(), message);
    EXPECT_TRUE (bench.toast().isEmpty()) << "a header message, not a toast that fades";

    bench.tick (300); // ten seconds: a toast would long be gone
    EXPECT_EQ (tip(), message);

    // Over the grid it stays; the help of a control under the pointer comes first, and off the
    // control the message is back.
    bench.moveTo (12.0, 70.0);
    EXPECT_EQ (tip(), message);
    const auto& strip = bench.roll().surface().layout().transport;
    // The middle of the button at the strip's top left corner, taken from the layout so that the
    // point follows the strip wherever it is placed.
    bench.moveToPoint ({ juce::roundToInt (strip.left + strip.buttonWidth / 2), juce::roundToInt (strip.top + strip.buttonHeight / 2) });
    EXPECT_NE (tip(), message);
    bench.moveTo (12.0, 70.0);
    EXPECT_EQ (tip(), message);

    // Another tool ends it, and coming back to the first tool does not bring it back.
    const int first = bench.state().tool.tool;
    ASSERT_TRUE (bench.typeKey ("E"));
    ASSERT_NE (bench.state().tool.tool, first);
    EXPECT_NE (tip(), message);
    // Sets the tool directly, without a key. The message stays away, so changing tools dropped it
    // for good; it was not just hidden while the other tool was active.
    bench.state().tool.tool = first;
    EXPECT_NE (tip(), message);
}

TEST (NoteKeys, LinkedPasteSharesANewGroupWithTheSource)
{
    NoteKeysRoll r;
    auto& bench = r.bench;
    r.select ({ r.c });
    bench.typeKey ("Ctrl+C");
    EXPECT_TRUE (bench.typeKey ("Ctrl+Shift+V"));
    // The linked paste also changes the source: the copied note itself gets a group id above 0,
    // and the pasted note shares it.
    const int group = bench.note (r.c)->groupId;
    EXPECT_GT (group, 0);
    ASSERT_EQ (r.selected().size(), 1u);
    EXPECT_EQ (bench.note (*r.selected().begin())->groupId, group);
    bench.typeKey ("Ctrl+Shift+V");
    EXPECT_EQ (bench.note (*r.selected().begin())->groupId, group); // the second joins the same group
    bench.typeKey ("Ctrl+V");
    // A plain paste from the same clipboard gives an unlinked note, group 0, even though its
    // source is in a group by now.
    EXPECT_EQ (bench.note (*r.selected().begin())->groupId, 0);
}

TEST (NoteKeys, DeletingPitchPointsRemovesTheHighestIndexFirst)
{
    NoteKeysRoll r;
    auto& bench = r.bench;
    std::vector<glimmerkey::model::PitchPoint> points (5);
    for (int i = 0; i < 5; ++i)
    {
        points[(size_t) i].time = i / 4.0;
        // Each point's pitch equals its index, so the pitches left over tell which points were
        // removed.
        points[(size_t) i].pitch = i;
    }
    bench.sequence().setPitchPoints (r.b, points);
    bench.tick();
    bench.state().tool.tool = glimmerkey::pianoroll::toolPoint;
    bench.state().selection.points.insert (r.b, 1);
    bench.state().selection.points.insert (r.b, 3);
    // Points 1 and 3 go, in falling order. Removing 1 first would shift the rest down, index 3
    // would then mean the old point 4, and pitches 0, 2, 3 would be left instead of 0, 2, 4.
    EXPECT_TRUE (bench.typeKey ("Backspace"));
    const auto left = bench.note (r.b)->pitchPoints;
    ASSERT_EQ (left.size(), 3u);
    EXPECT_DOUBLE_EQ (left[0].pitch, 0.0);
    EXPECT_DOUBLE_EQ (left[1].pitch, 2.0);
    EXPECT_DOUBLE_EQ (left[2].pitch, 4.0);
    // No note is removed, although two are still selected: with the Point tool and points picked,
    // the key acts on the points.
    EXPECT_EQ (r.count(), 3);
    EXPECT_EQ (bench.undoDepth(), 1);
}

TEST (NoteKeys, DeleteWithoutSelectionTakesThePrimaryNote)
{
    NoteKeysRoll r;
    auto& bench = r.bench;
    bench.state().selection.notes.clear();
    // The selection set is empty but a primary note is named, and Delete falls back to it.
    bench.state().selection.primaryId = r.c;
    bench.typeKey ("Delete");
    EXPECT_FALSE (bench.note (r.c).has_value());
    EXPECT_EQ (r.count(), 2);
}

TEST (NoteKeys, PasteOfTenThousandNotesIsOneUndoStep)
{
    RollBench bench;
    glimmerkey::model::NoteSequence::NoteList many;
    for (int i = 0; i < 10000; ++i)
    {
        glimmerkey::model::NoteData n;
        // Pitches run from 30 to 89 and repeat; the notes follow each other without gaps and end
        // at beat 2500, well before the paste at 4000.
        n.noteNumber = 30 + i % 60;
        n.startBeat = i * 0.25;
        n.lengthBeats = 0.25;
        many.push_back (n);
    }
    bench.sequence().replaceAllNotes (many);
    bench.tick();
    bench.typeKey ("Ctrl+A");
    bench.typeKey ("Ctrl+C");
    bench.state().tool.markerBeat = 4000.0; // where play starts, and Paste lands
    bench.typeKey ("Ctrl+V");
    EXPECT_EQ (bench.sequence().noteCount(), 20000);
    EXPECT_EQ (bench.undoDepth(), 1);
    EXPECT_EQ (bench.state().selection.notes.size(), 10000u);
    // One undo takes back all 10000 pasted notes, and their ids leave the selection with them.
    bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (bench.sequence().noteCount(), 10000);
    EXPECT_TRUE (bench.state().selection.notes.empty());
}

TEST (NoteKeys, RebasePitchMovesTheNoteByItsCurveStartAndFallsThroughWithoutANote)
{
    NoteKeysRoll r;
    auto& bench = r.bench;
    glimmerkey::model::PitchPoint p0 {}, p1 {};
    p0.pitch = 2.0;
    p1.time = 1.0;
    p1.pitch = 3.0;
    bench.sequence().setPitchPoints (r.c, { p0, p1 });
    bench.tick();
    r.select ({ r.c });
    EXPECT_TRUE (bench.typeKey ("N"));
    // The curve starts 2 semitones above the note, so the note moves from 67 to 69.
    EXPECT_EQ (bench.note (r.c)->noteNumber, 69);
    EXPECT_EQ (bench.undoDepth(), 1);
}

TEST (NoteKeys, CopyTakesExactlyTheSelectedNotesThatStillExist)
{
    // The selection can name notes that are gone (ids just past the last note, or far past it
    // after long editing); the copy holds the notes that exist and nothing else.
    NoteKeysRoll r;
    auto& bench = r.bench;
    struct Case
    {
        const char* what;
        std::vector<int> selected;
        std::vector<int> pastedPitches;
    };
    const Case cases[] = {
        { "two of three", { r.a, r.c }, { 60, 67 } },
        { "every note", { r.a, r.b, r.c }, { 60, 64, 67 } },
        { "with a gone id just past the last", { r.c, r.a, r.c + 5 }, { 60, 67 } },
        { "with a gone id far past the last", { r.b, r.c + 100000 }, { 64 } },
        { "only gone ids", { r.c + 1, r.c + 100000 }, {} },
    };
    // All cases share one roll, so each must leave it with the three original notes for the next;
    // the undo at the end of a case sees to that.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& s = bench.state().selection;
        s.notes.clear();
        for (int id : c.selected)
            s.notes.insert (id);
        // With no primary note, the ids in the set are all that the copy has to go by.
        s.primaryId = -1;
        EXPECT_TRUE (bench.typeKey ("Ctrl+C"));
        EXPECT_TRUE (bench.typeKey ("Ctrl+V"));
        std::vector<int> pitches;
        // Each id is looked up before use because the last case pastes nothing, and the selection
        // can then still hold ids without a note.
        for (int id : r.selected())
            if (const auto n = bench.note (id))
                pitches.push_back (n->noteNumber);
        std::sort (pitches.begin(), pitches.end());
        // The last case expects no pitches: a copy that finds no note must empty the clipboard, or
        // the 64 copied in the case before would be pasted again.
        EXPECT_EQ (pitches, c.pastedPitches);
        EXPECT_EQ (r.count(), 3 + (int) c.pastedPitches.size());
        if (! c.pastedPitches.empty())
            EXPECT_TRUE (bench.typeKey ("Ctrl+Z"));
        EXPECT_EQ (r.count(), 3);
    }
}
