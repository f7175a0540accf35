// The Add Pitch Points modifier on a note without a curve: the press first gives the note a flat
// curve, so the curve's own presses can bend or point it; that flat curve belongs to the press's
// one undo step, and goes again when nothing used it.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

#include <cmath>

using glimmerkey::test::RollBench;

namespace flatcurvepresstest
{
using Mods = juce::ModifierKeys;

const Mods altLeft (Mods::leftButtonModifier | Mods::altModifier);

/** Middle C from beat 4, two beats long, on a one-beat grid; `points` a curve it starts with. */
struct PlainNote
{
    RollBench bench { { 1000, 600 } };
    int id = -1;
    glimmerkey::model::NoteData before;

    explicit PlainNote (std::vector<glimmerkey::model::PitchPoint> points = {})
    {
        bench.showAround (2.0, 62.0);
        bench.state().grid.gridSetting = 1;
        bench.state().grid.pitchSnap = true;
        id = bench.addNote (60, 4.0, 2.0);
        if (! points.empty())
            bench.sequence().setPitchPoints (id, points);
        bench.sequence().clearHistory();
        before = *bench.note (id);
    }

    bool unchanged() { return *bench.note (id) == before; }
};

glimmerkey::model::PitchPoint pointAt (double time, double pitch)
{
    glimmerkey::model::PitchPoint p;
    p.time = time;
    p.pitch = pitch;
    return p;
}

TEST (FlatCurvePress, AnAltDragBendsAPlainNoteAndOneUndoGivesTheNoteBackExactly)
{
    struct Case
    {
        const char* what;
        std::vector<glimmerkey::model::PitchPoint> points;
    };
    const Case cases[] = {
        { "no curve", {} },
        { "a single point", { pointAt (0.0, 0.5) } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PlainNote f (c.points);
        // The flat curve holds the single point's value (the note's own pitch without one).
        const double flatAt = f.before.pitchPoints.empty() ? 0.0 : f.before.pitchPoints.front().pitch;
        f.bench.pressOnGrid (5.0, 60.0 + flatAt, altLeft);
        f.bench.dragTo (5.0, 62.0 + flatAt, altLeft);
        f.bench.release();
        const auto bent = *f.bench.note (f.id);
        ASSERT_EQ (bent.pitchPoints.size(), 2u) << "the flat curve's two ends";
        EXPECT_NEAR (bent.pitchPoints.front().pitch, flatAt, 1e-9);
        EXPECT_NEAR (bent.pitchPoints.back().pitch, flatAt, 1e-9);
        EXPECT_GT (bent.pitchPoints.front().handleOutY, 0.5) << "the segment bends up towards the pointer";
        EXPECT_EQ (f.bench.undoDepth(), 1) << "the flat curve and the bend are one step";

        f.bench.typeKey ("Ctrl+Z");
        EXPECT_TRUE (f.unchanged()) << "one undo puts the note back as it was";
        EXPECT_EQ (f.bench.undoDepth(), 0);
        f.bench.typeKey ("Ctrl+Shift+Z");
        EXPECT_EQ (*f.bench.note (f.id), bent) << "redo brings the bend back whole";
    }
}

TEST (FlatCurvePress, EscapeDuringTheBendLeavesTheNoteAndTheHistoryAsTheyWere)
{
    PlainNote f;
    f.bench.pressOnGrid (5.0, 60.0, altLeft);
    f.bench.dragTo (5.0, 62.0, altLeft);
    f.bench.typeKey ("Escape");
    f.bench.release();
    EXPECT_TRUE (f.unchanged());
    EXPECT_EQ (f.bench.undoDepth(), 0);
}

TEST (FlatCurvePress, AnAltClickOnTheLineAddsAPointOnTheFlatCurveInOneStep)
{
    PlainNote g;
    g.bench.pressOnGrid (5.0, 60.0, altLeft);
    g.bench.release();
    const auto note = *g.bench.note (g.id);
    ASSERT_EQ (note.pitchPoints.size(), 3u);
    EXPECT_NEAR (note.pitchPoints[1].time, 0.5, 1e-9);
    EXPECT_NEAR (note.pitchPoints.back().pitch, 0.0, 1e-9) << "the flat curve's end keeps the note's pitch";
    EXPECT_FALSE (note.pitchPoints[0].broken) << "a click bends nothing";
    EXPECT_EQ (g.bench.undoDepth(), 1);
    g.bench.typeKey ("Ctrl+Z");
    EXPECT_TRUE (g.unchanged());
}

TEST (FlatCurvePress, ThePointToolsAltPressOnAPlainNoteWorksTheSame)
{
    struct Case
    {
        const char* what;
        bool drag;
        size_t points; ///< a click adds one to the flat curve's two ends; a drag bends them
    };
    const Case cases[] = { { "click", false, 3 }, { "drag", true, 2 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PlainNote f;
        f.bench.state().tool.tool = glimmerkey::pianoroll::toolPoint;
        f.bench.pressOnGrid (5.0, 60.0, altLeft);
        if (c.drag)
            f.bench.dragTo (5.0, 62.0, altLeft);
        f.bench.release();
        EXPECT_EQ (f.bench.note (f.id)->pitchPoints.size(), c.points);
        EXPECT_EQ (f.bench.undoDepth(), 1);
        f.bench.typeKey ("Ctrl+Z");
        EXPECT_TRUE (f.unchanged());
    }
}
} // namespace flatcurvepresstest
