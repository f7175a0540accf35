// The Pencil with the Add Pitch Points modifier (Alt) on empty grid: the press adds a pitch point
// to the primary note where it lies (drawing the note out to a press after its end) or, with no
// primary note, makes a tiny note carrying one point; the point is the only one selected, and a
// drag from it that leaves the press by 8 px pulls its handles. One undo step for it all.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using glimmerkey::test::RollBench;

namespace addpointpress
{
const juce::ModifierKeys altLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
const juce::ModifierKeys altShiftLeft =
    juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier | juce::ModifierKeys::shiftModifier);

/** A roll on eighth notes with one plain note (60, beats 4..6), primary and selected. */
struct PrimaryNote
{
    RollBench bench { { 1000, 600 } };
    int id = -1;

    PrimaryNote()
    {
        bench.showAround (3.0, 60.0);
        bench.state().grid.gridSetting = 4; // eighths
        id = bench.addNote (60, 4.0, 2.0);
        bench.sequence().clearHistory();
        bench.state().selection.selectOnly (id);
        bench.tick();
    }
    glimmerkey::model::NoteData note() { return *bench.note (id); }
    /** The point of the note at a curve time (within a pixel's worth), or null. */
    const glimmerkey::model::PitchPoint* pointNear (const glimmerkey::model::NoteData& n, double t)
    {
        for (const auto& p : n.pitchPoints)
            if (std::abs (p.time - t) < 0.01)
                return &p;
        return nullptr;
    }
};
} // namespace addpointpress

TEST (AddPointPress, AnAltPressOffTheNoteAddsAPointToThePrimaryNote)
{
    using namespace addpointpress;
    struct Case
    {
        const char* name;
        double beat, pitch;
        juce::ModifierKeys mods;
        double lengthAfter, pointTime, pointPitch;
    };
    const Case cases[] = {
        { "above its middle: a point there, the offset on a semitone", 5.03, 63.2, altLeft, 2.0, 0.5, 3.0 },
        { "after its end: the note reaches the press", 7.0, 58.0, altLeft, 3.0, 1.0, -2.0 },
        { "Shift: the beat off the grid", 5.3, 62.0, altShiftLeft, 2.0, 0.65, 2.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PrimaryNote roll;
        roll.bench.pressOnGrid (c.beat, c.pitch, c.mods);
        roll.bench.release();
        const auto n = roll.note();
        EXPECT_NEAR (n.lengthBeats, c.lengthAfter, 1e-6);
        const auto* added = roll.pointNear (n, c.pointTime);
        ASSERT_NE (added, nullptr) << "a point at the press";
        EXPECT_NEAR (added->pitch, c.pointPitch, 1e-6);
        const auto& selected = roll.bench.state().selection.points;
        EXPECT_EQ (selected.size(), 1u);
        EXPECT_TRUE (selected.contains (roll.id, (int) (added - n.pitchPoints.data()))) << "the new point alone is selected";
        EXPECT_EQ (roll.bench.undoDepth(), 1);
        roll.bench.typeKey ("Ctrl+Z");
        EXPECT_TRUE (roll.note().pitchPoints.empty());
        EXPECT_NEAR (roll.note().lengthBeats, 2.0, 1e-9);
    }
}

TEST (AddPointPress, WithNoPrimaryNoteTheAltPressMakesATinyNoteWithOnePoint)
{
    RollBench bench ({ 1000, 600 });
    bench.showAround (3.0, 60.0);
    bench.state().grid.gridSetting = 4;
    bench.pressOnGrid (5.03, 62.0, addpointpress::altLeft);
    bench.release();
    const auto notes = bench.sequence().copyNotes();
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (notes[0].noteNumber, 62);
    EXPECT_NEAR (notes[0].startBeat, 5.0, 1e-9) << "on the grid";
    EXPECT_NEAR (notes[0].lengthBeats, 1.0 / 32.0, 1e-9);
    ASSERT_EQ (notes[0].pitchPoints.size(), 1u);
    EXPECT_EQ (notes[0].pitchPoints[0].time, 0.0);
    EXPECT_EQ (bench.state().selection.primaryId, notes[0].id);
    EXPECT_EQ (bench.undoDepth(), 1);
}

TEST (AddPointPress, ADragFromTheNewPointPullsItsHandlesOnceItLeavesThePressBy8Px)
{
    using namespace addpointpress;
    struct Case
    {
        const char* name;
        juce::Point<int> by;
        bool pulled;
        bool outUp; ///< the out handle points up (the pointer went right and up), else the in handle does
    };
    const Case cases[] = {
        { "7 px: the point stays as it is", { 7, 0 }, false, false },
        { "right and up: the out handle follows the pointer", { 40, -30 }, true, true },
        { "left and up: the in handle follows the pointer", { -40, -30 }, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PrimaryNote roll;
        const auto from = roll.bench.pointAt (5.0, 62.0);
        roll.bench.pressAt (from, altLeft);
        roll.bench.dragToPoint (from + c.by, altLeft, 6);
        roll.bench.release();
        const auto n = roll.note();
        const auto* p = roll.pointNear (n, 0.5);
        ASSERT_NE (p, nullptr);
        EXPECT_NEAR (p->pitch, 2.0, 1e-6) << "the point itself does not move";
        const bool hasHandles = p->handleOutX != 0.0 || p->handleInX != 0.0;
        EXPECT_EQ (hasHandles, c.pulled);
        if (c.pulled)
        {
            EXPECT_GT (c.outUp ? p->handleOutY : p->handleInY, 0.0);
            EXPECT_GT (p->handleOutX, 0.0);
            EXPECT_LT (p->handleInX, 0.0);
        }
        EXPECT_EQ (roll.bench.undoDepth(), 1) << "the point and its pull are one step";
        roll.bench.typeKey ("Ctrl+Z");
        EXPECT_TRUE (roll.note().pitchPoints.empty());
    }

    PrimaryNote escaped;
    const auto from = escaped.bench.pointAt (5.0, 62.0);
    escaped.bench.pressAt (from, altLeft);
    escaped.bench.dragToPoint (from + juce::Point<int> (40, -30), altLeft, 6);
    escaped.bench.typeKey ("Escape");
    escaped.bench.release();
    EXPECT_TRUE (escaped.note().pitchPoints.empty()) << "Escape takes back the point and its pull";
    EXPECT_EQ (escaped.bench.undoDepth(), 0);
}
