// A plain left press on a pitch-curve segment lights it while the button is down; the release
// selects the segment with its two end points (Shift keeps the selection as it was), also when a
// tool without a segment press of its own (here the Stamp, which picks the note) takes the click.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace segmentarmingtests
{
const juce::ModifierKeys left = juce::ModifierKeys::leftButtonModifier;
const juce::ModifierKeys shiftLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);

glimmerkey::model::PitchPoint at (double time)
{
    glimmerkey::model::PitchPoint p;
    p.time = time;
    return p;
}

/** A note (60, beats 4..8) with points at 0, 0.5 and 1; another note's point already selected. */
struct ArmingRoll
{
    RollBench bench { { 1000, 600 } };
    int id = -1, other = -1;

    explicit ArmingRoll (int tool)
    {
        bench.state().tool.tool = tool;
        bench.showAround (1.0, 60.0);
        id = bench.addNote (60, 4.0, 4.0);
        bench.sequence().setPitchPoints (id, { at (0), at (0.5), at (1) });
        other = bench.addNote (67, 1.0, 1.0);
        bench.sequence().setPitchPoints (other, { at (0), at (1) });
        bench.tick();
        bench.state().selection.points.insert (other, 1);
    }
    const pr::RollSelection& selection() { return bench.state().selection; }
};

TEST (SegmentArming, AClickOnASegmentSelectsItWithItsPointsAndShiftKeepsTheSelection)
{
    struct Case
    {
        const char* what;
        int tool;
        double beat;
        juce::ModifierKeys mods;
        int segment; // -1: the selection stays as it was
    };
    const Case cases[] = {
        { "first segment", pr::toolStamp, 4.9, left, 0 },
        { "second segment", pr::toolStamp, 7.1, left, 1 },
        { "Shift: no segment selected", pr::toolStamp, 4.9, shiftLeft, -1 },
        { "on a pitch point: no segment", pr::toolStamp, 6.0, left, -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ArmingRoll r (c.tool);
        r.bench.pressOnNote (c.beat, 60.0, c.mods);
        if (c.segment >= 0)
        {
            EXPECT_EQ (r.selection().activeSegmentNote, r.id) << "lit while held";
            EXPECT_EQ (r.selection().activeSegmentIndex, c.segment);
        }
        if (c.mods.isShiftDown())
            r.bench.input().mouseUp (r.bench.pointAt (c.beat, 60.0), c.mods.withoutMouseButtons()); // Shift still held
        else
            r.bench.release();
        EXPECT_EQ (r.selection().activeSegmentNote, -1) << "forgotten at the release";
        if (c.segment < 0)
        {
            EXPECT_TRUE (r.selection().segments.empty());
            continue;
        }
        EXPECT_EQ (r.selection().primaryId, r.id);
        EXPECT_FALSE (r.selection().points.contains (r.other, 1));
        EXPECT_EQ (r.selection().points.size(), 2u);
        EXPECT_TRUE (r.selection().points.contains (r.id, c.segment));
        EXPECT_TRUE (r.selection().points.contains (r.id, c.segment + 1));
        EXPECT_TRUE (r.selection().isSegmentSelected (r.id, c.segment));
        EXPECT_EQ (r.bench.undoDepth(), 0) << "a click moves nothing";
    }
}

TEST (SegmentArming, ARightPressOrAPressOffTheCurveArmsNothing)
{
    ArmingRoll r (pr::toolStamp);
    r.bench.pressOnNote (4.9, 60.0, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (r.selection().activeSegmentNote, -1);
    r.bench.release();
    r.bench.pressOnGrid (10.0, 60.0);
    EXPECT_EQ (r.selection().activeSegmentNote, -1);
    r.bench.release();
}
} // namespace segmentarmingtests
