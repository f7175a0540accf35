#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using glimmerkey::test::RollBench;

namespace
{
/** Two notes at beats 5 and 6, both selected, the playhead at 12, and a loop from 4 to 8. */
struct LoopRoll
{
    RollBench bench;
    int a = -1, b = -1;

    LoopRoll()
    {
        a = bench.addNote (60, 5.0, 1.0);
        b = bench.addNote (64, 6.0, 1.0);
        auto& s = bench.state().selection;
        s.notes.insert (a);
        s.notes.insert (b);
        s.primaryId = a;
        bench.state().tool.markerBeat = 12.0; // where play starts, and Paste lands
        setLoop (4.0, 8.0);
        bench.showAround (4.5, 62.0);
        // The flash draws only in a window on screen: the request is what the bench can see.
        auto& flash = bench.roll().context().hooks.flashNotes;
        flash = [this, drawn = flash] (const std::vector<int>& ids) {
            flashed.insert (flashed.end(), ids.begin(), ids.end());
            drawn (ids);
        };
    }

    std::vector<int> flashed;

    void setLoop (double start, double end)
    {
        auto& roll = bench.roll();
        roll.loopStartBeat = start;
        roll.loopEndBeat = end;
        roll.loopMarkerGhosted = false;
    }

    std::vector<double> selectedStarts()
    {
        std::vector<double> starts;
        for (int id : bench.state().selection.notes)
            starts.push_back (bench.note (id)->startBeat);
        std::sort (starts.begin(), starts.end());
        return starts;
    }
};
} // namespace

TEST (NoteKeysLoopRange, CopyKeepsEachNotesDistanceToTheLoopStart)
{
    struct Case
    {
        const char* name;
        bool loopOn;
        double loopStart, loopEnd;
        std::vector<double> pasted; // starts after a paste at the playhead (12)
    };
    const Case cases[] = {
        { "loop on", true, 4.0, 8.0, { 13.0, 14.0 } },
        { "loop off", false, 4.0, 8.0, { 12.0, 13.0 } },
        { "a loop that runs backwards counts as none", true, 8.0, 4.0, { 12.0, 13.0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LoopRoll r;
        r.setLoop (c.loopStart, c.loopEnd);
        r.bench.roll().loopMarkerGhosted = ! c.loopOn;
        ASSERT_TRUE (r.bench.typeKey ("Ctrl+C"));
        ASSERT_TRUE (r.bench.typeKey ("Ctrl+V"));
        EXPECT_EQ (r.selectedStarts(), c.pasted);
        EXPECT_EQ (r.bench.undoDepth(), 1);
    }
}

TEST (NoteKeysLoopRange, APasteNeverLandsBeforeTheSongStart)
{
    // Copied from a loop starting after the notes: their starts are negative in the clipboard.
    LoopRoll r;
    r.setLoop (10.0, 14.0);
    r.bench.state().tool.markerBeat = 0.0; // where play starts, and Paste lands
    r.bench.typeKey ("Ctrl+C");
    r.bench.typeKey ("Ctrl+V");
    const auto starts = r.selectedStarts();
    ASSERT_EQ (starts.size(), 2u);
    EXPECT_DOUBLE_EQ (starts[0], 0.0);
    EXPECT_DOUBLE_EQ (starts[1], 1.0); // their distance kept
}

TEST (NoteKeysLoopRange, DuplicateStepsByTheLoopLength)
{
    LoopRoll r;
    ASSERT_TRUE (r.bench.typeKey ("Ctrl+B"));
    EXPECT_EQ (r.selectedStarts(), (std::vector<double> { 9.0, 10.0 }));
    ASSERT_TRUE (r.bench.typeKey ("Ctrl+Shift+B"));
    EXPECT_EQ (r.selectedStarts(), (std::vector<double> { 5.0, 6.0 }));
    EXPECT_EQ (r.bench.sequence().noteCount(), 6); // the two, their copies after and before

    // Eight beats (the loop 0..8) before beat 5 is before the song start: refused, nothing changes.
    LoopRoll early;
    early.bench.roll().loopStartBeat = 0.0;
    early.bench.roll().loopEndBeat = 8.0;
    const int depth = early.bench.undoDepth();
    EXPECT_TRUE (early.bench.typeKey ("Ctrl+Shift+B"));
    EXPECT_EQ (early.bench.undoDepth(), depth);
    EXPECT_EQ (early.bench.roll().statusLine().text, "No room before the song start for a copy");
}

TEST (NoteKeysLoopRange, DeselectAllSwitchesTheLoopOff)
{
    LoopRoll r;
    ASSERT_TRUE (r.bench.typeKey ("Ctrl+D"));
    EXPECT_TRUE (r.bench.state().selection.notes.empty());
    EXPECT_TRUE (r.bench.roll().loopMarkerGhosted);
    // With the loop off, a copy measures from the notes again.
    r.bench.state().selection.notes.insert (r.b);
    r.bench.typeKey ("Ctrl+C");
    r.bench.typeKey ("Ctrl+V");
    EXPECT_EQ (r.selectedStarts(), (std::vector<double> { 12.0 }));
}

TEST (NoteKeysLoopRange, CutAndDeleteFlashTheNotesTheyRemove)
{
    for (const char* key : { "Ctrl+X", "Delete", "Backspace" })
    {
        SCOPED_TRACE (key);
        LoopRoll r;
        const int other = r.bench.addNote (70, 1.0, 1.0);
        ASSERT_TRUE (r.bench.typeKey (key));
        // The two removed notes flash, not the one left.
        auto flashed = r.flashed;
        std::sort (flashed.begin(), flashed.end());
        EXPECT_EQ (flashed, (std::vector<int> { r.a, r.b }));
        EXPECT_FALSE (r.bench.note (r.a).has_value());
        EXPECT_TRUE (r.bench.note (other).has_value());
        EXPECT_EQ (r.bench.undoDepth(), 1);
    }
}

TEST (NoteKeysLoopRange, NothingSelectedFlashesNothing)
{
    LoopRoll r;
    r.bench.state().selection.notes.clear();
    r.bench.state().selection.primaryId = -1;
    EXPECT_TRUE (r.bench.typeKey ("Ctrl+X"));
    EXPECT_TRUE (r.bench.typeKey ("Delete"));
    EXPECT_TRUE (r.flashed.empty());
    EXPECT_EQ (r.bench.undoDepth(), 0);
    EXPECT_EQ (r.bench.sequence().noteCount(), 2);
}
