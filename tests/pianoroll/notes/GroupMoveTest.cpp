// A selection made as a group (select-all, a Pencil band, an undo) moves as one block: by whole
// grid steps in time, so notes off the grid stay as far off it, and by whole rows.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/support/RollBench.h"
#include "processor/GlimmerkeyAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

using glimmerkey::test::RollBench;

namespace groupmovetest
{
using Mods = juce::ModifierKeys;

/** Two notes on a one-beat grid, one of them a quarter beat off it, all selected with Ctrl+A. */
struct Group
{
    RollBench bench { { 1000, 600 } };
    int onGrid = -1, offGrid = -1;

    Group()
    {
        bench.showAround (0.0, 62.0);
        bench.state().grid.gridSetting = 1;
        onGrid = bench.addNote (60, 2.0, 1.0);
        offGrid = bench.addNote (64, 4.25, 1.0);
        bench.typeKey ("Ctrl+A");
    }
};

TEST (GroupMove, TheWholeSelectionMovesByGridStepsAndRowsAsOneUndoStep)
{
    struct Case
    {
        const char* what;
        Mods mods;
        double beats; ///< how far the pointer goes
        double moved; ///< how far the notes go
    };
    const Case cases[] = {
        { "snapped: the travel rounds to whole steps", Mods (Mods::leftButtonModifier), 1.3, 1.0 },
        { "Alt: as far as the pointer", Mods (Mods::leftButtonModifier | Mods::altModifier), 1.5, 1.5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Group f;
        f.bench.pressOnNote (2.5, 60, c.mods);
        f.bench.dragNoteBodyBy (c.beats, 2.0);
        f.bench.release();
        const auto a = f.bench.note (f.onGrid), b = f.bench.note (f.offGrid);
        EXPECT_NEAR (a->startBeat, 2.0 + c.moved, 0.02);
        EXPECT_NEAR (b->startBeat, 4.25 + c.moved, 0.02) << "the off-grid note keeps its distance to the grid";
        EXPECT_EQ (a->noteNumber, 62);
        EXPECT_EQ (b->noteNumber, 66);
        EXPECT_EQ (f.bench.undoDepth(), 1);
        f.bench.typeKey ("Ctrl+Z");
        EXPECT_DOUBLE_EQ (f.bench.note (f.offGrid)->startBeat, 4.25);
        EXPECT_EQ (f.bench.note (f.offGrid)->noteNumber, 64);
    }
}

TEST (GroupMove, ShiftMovesCopiesAndEscapePutsEverythingBack)
{
    Group f;
    f.bench.pressOnNote (2.5, 60, Mods (Mods::leftButtonModifier | Mods::shiftModifier));
    f.bench.dragNoteBodyBy (2.0, 0.0);
    f.bench.release();
    EXPECT_EQ (f.bench.sequence().noteCount(), 4);
    EXPECT_DOUBLE_EQ (f.bench.note (f.offGrid)->startBeat, 4.25) << "the sources stay";
    EXPECT_EQ (f.bench.state().selection.notes.size(), 2u) << "the copies are the selection";
    EXPECT_FALSE (f.bench.state().selection.isSelected (f.onGrid));

    Group g;
    g.bench.pressOnNote (2.5, 60);
    g.bench.dragNoteBodyBy (2.0, 1.0);
    g.bench.typeKey ("Escape");
    g.bench.release();
    EXPECT_DOUBLE_EQ (g.bench.note (g.onGrid)->startBeat, 2.0);
    EXPECT_EQ (g.bench.undoDepth(), 0);
}

TEST (GroupMove, AnEndEdgeStillResizesAndAPressThatMissesEndsTheGroup)
{
    Group f;
    const auto box = f.bench.noteBox (f.onGrid);
    // On the first note's end edge: the note press resizes the selected notes instead.
    f.bench.pressAt ({ (int) box.getRight() - 1, (int) box.getCentreY() });
    f.bench.dragTo (4.0, 60.0);
    f.bench.release();
    EXPECT_NEAR (f.bench.note (f.onGrid)->lengthBeats, 2.0, 1e-9);
    EXPECT_DOUBLE_EQ (f.bench.note (f.onGrid)->startBeat, 2.0);

    // A press beside the notes (a new note) ends the group: the next press moves one note only.
    f.bench.pressOnGrid (8.0, 70.0);
    f.bench.release();
    f.bench.state().selection.notes.insert (f.onGrid);
    f.bench.state().selection.notes.insert (f.offGrid);
    f.bench.pressOnNote (4.5, 64);
    f.bench.dragNoteBodyBy (0.6, 0.0);
    f.bench.release();
    EXPECT_DOUBLE_EQ (f.bench.note (f.offGrid)->startBeat, 5.0) << "a note move snaps the note's own start";
}
/** Gives the note a curve that rises one semitone over its first `end` of the note and stays there. */
void bend (RollBench& bench, int id, double end)
{
    glimmerkey::model::PitchPoint a, b;
    b.time = end;
    b.pitch = 1.0;
    bench.sequence().setPitchPoints (id, { a, b });
    bench.tick();
}

TEST (GroupMove, BentNotesMoveAsTheGroupWhereverTheirCurvesEnd)
{
    // Two bent notes a quarter beat off a one-beat grid, each curve ending halfway: a press on
    // either one's body (away from its points), wherever the other's curve ends, moves both by
    // whole steps.
    for (const double pressed : { 4.75, 7.75 })
    {
        SCOPED_TRACE (pressed);
        RollBench bench { { 1000, 600 } };
        bench.showAround (0.0, 62.0);
        bench.state().grid.gridSetting = 1;
        const int first = bench.addNote (60, 4.25, 2.0), second = bench.addNote (64, 7.25, 2.0);
        bend (bench, first, 0.5);
        bend (bench, second, 0.5);
        bench.typeKey ("Ctrl+A");
        ASSERT_TRUE (bench.state().selection.groupSelection);
        bench.pressOnNote (pressed, pressed < 6.0 ? 60 : 64);
        bench.dragNoteBodyBy (1.0, 0.0);
        bench.release();
        EXPECT_DOUBLE_EQ (bench.note (first)->startBeat, 5.25) << "the notes keep their distance to the grid";
        EXPECT_DOUBLE_EQ (bench.note (second)->startBeat, 8.25);
        EXPECT_EQ (bench.undoDepth(), 1);
    }
}

TEST (GroupMove, ABentNotesTailIsItsOwnAndEveryOtherPressMovesTheGroup)
{
    // A long bent note whose curve ends at a quarter of it, and two plain notes a quarter beat off
    // the grid on other rows, right and left of where that curve ends. A press on either plain
    // note is a group move (whole grid steps: the notes keep their distance to the grid); only a
    // press on the bent note's own tail is left to the Pencil's note press, which resizes it.
    struct Case
    {
        const char* what;
        double pressBeat;
        int pressPitch;
        bool groupMove;
    };
    const Case cases[] = {
        { "on a note left of the curve's end", 1.5, 67, true },
        { "on a note right of the curve's end, on another row", 5.5, 64, true },
        { "on the bent note's own tail", 6.0, 60, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RollBench bench { { 1000, 600 } };
        bench.showAround (0.0, 62.0);
        bench.state().grid.gridSetting = 1;
        const int bent = bench.addNote (60, 0.0, 8.0);
        glimmerkey::model::PitchPoint a, b;
        b.time = 0.25;
        bench.sequence().setPitchPoints (bent, { a, b });
        const int early = bench.addNote (67, 1.25, 1.0);
        const int late = bench.addNote (64, 5.25, 1.0);
        bench.tick();

        bench.typeKey ("Ctrl+A");
        ASSERT_TRUE (bench.state().selection.groupSelection);
        bench.pressOnNote (c.pressBeat, c.pressPitch);
        bench.dragNoteBodyBy (1.0, 0.0);
        bench.release();
        if (c.groupMove)
        {
            EXPECT_DOUBLE_EQ (bench.note (early)->startBeat, 2.25);
            EXPECT_DOUBLE_EQ (bench.note (late)->startBeat, 6.25);
            EXPECT_DOUBLE_EQ (bench.note (bent)->startBeat, 1.0);
            EXPECT_DOUBLE_EQ (bench.note (bent)->lengthBeats, 8.0);
        }
        else
        {
            EXPECT_DOUBLE_EQ (bench.note (bent)->startBeat, 0.0);
            EXPECT_NEAR (bench.note (bent)->lengthBeats, 9.0, 1e-9) << "the tail press resizes the bent note";
            EXPECT_DOUBLE_EQ (bench.note (late)->startBeat, 5.25);
        }
        EXPECT_EQ (bench.undoDepth(), 1);
    }
}
} // namespace groupmovetest

namespace groupmoveaudition
{
TEST (GroupMove, AOneNoteGroupSoundsOnThePreviewChannelUntilTheRelease)
{
    RollBench bench ({ 1000, 600, 1.0f, true });
    bench.showAround (0.0, 62.0);
    bench.addNote (60, 2.0, 1.0);
    bench.typeKey ("Ctrl+A");
    bench.postedMidi();
    bench.pressOnNote (2.5, 60);
    bool on = false, off = false;
    for (const auto& m : bench.postedMidi())
        on = on || (m.getChannel() == 16 && m.isNoteOn() && m.getNoteNumber() == 60);
    EXPECT_TRUE (on);
    bench.dragNoteBodyBy (1.0, 0.0);
    bench.release();
    for (const auto& m : bench.postedMidi())
        off = off || (m.getChannel() == 16 && m.isNoteOff() && m.getNoteNumber() == 60);
    EXPECT_TRUE (off) << "the release silences the preview";
}

TEST (GroupMove, TheHeldPreviewVoicesBendWithTheRowsTheGroupMoves)
{
    struct Case
    {
        const char* what;
        std::vector<int> pitches;  ///< notes at beat 2, all selected
        std::vector<int> channels; ///< the voices the press sounds
    };
    const Case cases[] = {
        { "one note: the preview channel", { 60 }, { 16 } },
        { "a chord: a channel per note", { 60, 64 }, { 2, 3 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RollBench bench ({ 1000, 600, 1.0f, true });
        bench.showAround (0.0, 62.0);
        for (const int p : c.pitches)
            bench.addNote (p, 2.0, 1.0);
        bench.typeKey ("Ctrl+A");
        bench.postedMidi();
        bench.pressOnNote (2.5, 60);
        std::map<int, int> pressBend;
        for (const auto& m : bench.postedMidi())
            if (m.isPitchWheel())
                pressBend[m.getChannel()] = m.getPitchWheelValue();
        const auto lastBends = [&bench] {
            std::map<int, int> last;
            for (const auto& m : bench.postedMidi())
                if (m.isPitchWheel())
                    last[m.getChannel()] = m.getPitchWheelValue();
            return last;
        };
        const int range = bench.processor()->pitchBendRange();
        const int twoRows = (int) std::lround (8192.0 / range * 2.0);

        bench.dragNoteBodyBy (0.0, 2.0);
        auto up = lastBends();
        for (const int channel : c.channels)
        {
            SCOPED_TRACE (channel);
            ASSERT_EQ (pressBend.count (channel), 1u) << "the press sounded this voice";
            ASSERT_EQ (up.count (channel), 1u) << "the move bent it";
            EXPECT_EQ (up[channel], pressBend[channel] + twoRows);
        }
        bench.dragNoteBodyBy (0.0, 0.0);
        auto back = lastBends();
        for (const int channel : c.channels)
            EXPECT_EQ (back[channel], pressBend[channel]) << "back on the press rows, back to the press bend";
        bench.release();
    }
}
} // namespace groupmoveaudition
