// Presses and drags a user can make that the roll must survive: outside the grid, on a window
// one pixel wide, at the ends of the MIDI range, far along the timeline, a drag that leaves the
// window. The roll stays consistent and every edit stays one undo step.
#include "pianoroll/core/RollState.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

#include <set>

using glimmerkey::test::RollBench;

namespace editrobustness
{
/** Ids are unique, notes are inside the MIDI range, start at or after beat 0 and have a length. */
void expectConsistent (RollBench& bench)
{
    std::set<int> ids;
    for (const auto& n : bench.sequence().copyNotes())
    {
        EXPECT_TRUE (ids.insert (n.id).second) << "id " << n.id << " twice";
        EXPECT_GE (n.noteNumber, 0);
        EXPECT_LE (n.noteNumber, 127);
        EXPECT_GE (n.startBeat, 0.0);
        EXPECT_GT (n.lengthBeats, 0.0);
        EXPECT_TRUE (std::isfinite (n.startBeat) && std::isfinite (n.lengthBeats) && std::isfinite (n.microPitch));
    }
}

TEST (NoteEditRobustness, PressesOutsideTheGridMakeNoNote)
{
    RollBench bench ({ 1000, 600 });
    bench.showAround (2.0, 60.0);
    const auto grid = bench.geometry().noteGridArea();
    const juce::Point<int> outside[] = {
        { (int) grid.getCentreX(), (int) grid.getY() - 5 }, // the ruler
        { 2, (int) grid.getCentreY() },                      // the keys
        { -30, -30 },                                         // off the window
        { 5000, 5000 },
    };
    for (const auto at : outside)
    {
        SCOPED_TRACE (at.toString());
        bench.pressAt (at);
        bench.dragToPoint (at + juce::Point<int> (40, 40));
        bench.release();
    }
    EXPECT_EQ (bench.sequence().noteCount(), 0);
    EXPECT_EQ (bench.undoDepth(), 0);
    expectConsistent (bench);
}

TEST (NoteEditRobustness, AWindowOnePixelWideTakesPressesWithoutHarm)
{
    for (const auto size : { juce::Point<int> (1, 1), juce::Point<int> (1, 600), juce::Point<int> (1000, 1) })
    {
        SCOPED_TRACE (size.toString());
        RollBench bench ({ size.x, size.y });
        bench.addNote (60, 0.0, 1.0);
        bench.pressAt ({ 0, 0 });
        bench.dragToPoint ({ 3, 3 });
        bench.release();
        bench.pressAt ({ size.x - 1, size.y - 1 }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier));
        bench.dragToPoint ({ -10, -10 });
        bench.release();
        expectConsistent (bench);
        EXPECT_LE (bench.undoDepth(), 2);
    }
}

TEST (NoteEditRobustness, NotesAtTheEndsOfTheMidiRangeStayInsideIt)
{
    struct Case
    {
        double pitch, dragBy;
        int expected;
    };
    for (const auto c : { Case { 0.0, -5.0, 0 }, Case { 127.0, 5.0, 127 }, Case { 1.0, -3.0, 0 }, Case { 126.0, 4.0, 127 } })
    {
        SCOPED_TRACE (c.pitch);
        RollBench bench ({ 1000, 600 });
        bench.showAround (2.0, c.pitch);
        bench.pressOnGrid (4.0, c.pitch);
        bench.release();
        ASSERT_EQ (bench.sequence().noteCount(), 1);
        EXPECT_EQ (bench.sequence().copyNotes()[0].noteNumber, (int) c.pitch);
        const int id = bench.sequence().copyNotes()[0].id;
        bench.pressOnNote (4.3, c.pitch);
        bench.dragNoteBodyBy (0.0, c.dragBy);
        bench.release();
        EXPECT_EQ (bench.note (id)->noteNumber, c.expected);
        EXPECT_EQ (bench.undoDepth(), c.expected == (int) c.pitch ? 1 : 2);
        expectConsistent (bench);
    }
}

TEST (NoteEditRobustness, EditsFarAlongTheTimelineWork)
{
    RollBench bench ({ 1000, 600 });
    // A sketch that reaches past beat 100,000, seen some 32 beats at a time there.
    const int far = bench.addNote (48, 100020.0, 1.0);
    bench.roll().restoreView (100000.0f, 0.0f, 100021.0f / 32.0f, bench.state().view.zoomY);
    bench.showAround (100000.0, 60.0);
    bench.pressOnGrid (100002.0, 60.0);
    bench.dragTo (100003.0, 62.0);
    bench.release();
    ASSERT_EQ (bench.sequence().noteCount(), 2);
    const auto note = bench.sequence().copyNotes()[1];
    EXPECT_EQ (note.noteNumber, 62);
    EXPECT_NEAR (note.startBeat, 100003.0, 1e-6);
    bench.pressOnNote (100003.5, 62.0);
    bench.dragNoteBodyBy (1.0, 0.0);
    bench.release();
    EXPECT_NEAR (bench.note (note.id)->startBeat, 100004.0, 1e-6);
    EXPECT_NEAR (bench.note (far)->startBeat, 100020.0, 1e-9);
    EXPECT_EQ (bench.undoDepth(), 2);
}

TEST (NoteEditRobustness, ADragThatEndsOutsideTheWindowIsStillOneUndoStep)
{
    RollBench bench ({ 1000, 600 });
    bench.showAround (2.0, 60.0);
    const int id = bench.addNote (60, 4.0, 1.0);
    bench.pressOnNote (4.3, 60.0);
    bench.dragToPoint ({ 1400, -300 });
    bench.dragToPoint ({ -400, 900 });
    bench.release();
    expectConsistent (bench);
    EXPECT_EQ (bench.sequence().noteCount(), 1);
    EXPECT_EQ (bench.undoDepth(), 1);
    bench.sequence().undo();
    EXPECT_EQ (bench.note (id)->noteNumber, 60);
    EXPECT_NEAR (bench.note (id)->startBeat, 4.0, 1e-9);

    // A new note dragged out of the window, and a band dragged out of it.
    bench.pressOnGrid (8.0, 60.0);
    bench.dragToPoint ({ 2000, 2000 });
    bench.release();
    bench.pressOnGrid (3.0, 70.0, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier));
    bench.dragToPoint ({ -500, 3000 });
    bench.release();
    expectConsistent (bench);
    EXPECT_EQ (bench.sequence().noteCount(), 2);
    EXPECT_FALSE (bench.state().overlays.band.active);
}
} // namespace editrobustness
