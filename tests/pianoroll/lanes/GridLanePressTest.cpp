// Pressure, slide and pan edited inside the grid with the Pencil: a point of the primary note's
// curve drags (one undo step, the note sounding with its expression), a press in its lane band
// adds a point, a press on another note only picks it, and a press on nothing says how to get
// back to placing notes.
#include "model/NoteSequence.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/lanes/GridLaneGeometry.h"
#include "pianoroll/support/RollBench.h"
#include "prefs/ThemeStore.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;
namespace model = glimmerkey::model;
namespace gl = glimmerkey::pianoroll::gridlanes;

namespace gridlanepresstest
{
const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
// With Alt held the time of a press or drag isn't snapped, so tests can aim between the grid's
// beats and still predict where the point lands.
const juce::ModifierKeys altLeft (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);

// Drives the roll with the Pencil chosen and one expression lane in edit. A test writes notes and
// curves straight into the sequence, ticks the bench, then turns a lane position into a pixel and
// presses there. Results are read back from the sequence and the undo depth, while the pixels come
// from the roll's own notes, so an edit made directly to the sequence needs a tick before the next
// pixel is worked out.
class GridLanes : public ::testing::Test
{
protected:
    // The processor is left out by default; only the test that listens to posted MIDI asks for
    // one.
    explicit GridLanes (bool withProcessor = false) : bench ({ 1000, 700, 1.0f, withProcessor })
    {
        bench.showAround (4.0, 64.0);
        bench.state().tool.tool = pr::toolPencil;
    }

    // Adds a note two beats long whose pressure rises from 0.2 to 0.6 at its middle and falls
    // back. Point times are fractions of the note, so for a start at beat 4 the middle point lies
    // at beat 5. The tick comes last because shown() looks the note up in the roll.
    int curvedNote (int pitch, double start)
    {
        const int id = bench.addNote (pitch, start, 2.0);
        bench.sequence().setPressurePoints (id, { { 0.0, 0.2 }, { 0.5, 0.6 }, { 1.0, 0.2 } });
        bench.tick();
        return id;
    }
    // Sets the selection directly rather than by a press, so no press handling or undo step gets
    // into what the test measures. The id goes into both the set of notes and primaryId.
    void makePrimary (int id)
    {
        auto& selection = bench.state().selection;
        selection.clear();
        selection.notes.insert (id);
        selection.primaryId = id;
    }
    // Dereferences the lookup unchecked, so the id must already be among the roll's notes.
    const model::NoteData& shown (int id) { return *bench.roll().context().model.notes().findById (id); }
    // The kind picks the curve: 0 pressure, 1 slide, 2 pan. These numbers differ from the lane
    // numbers in expressionLaneInEdit.
    juce::Point<int> pointOf (int id, int index, int kind = 0)
    {
        return gl::pointPosition (bench.geometry(), shown (id), kind, index).roundToInt();
    }
    /** The pixel at fraction t along the note, `value` up its lane. */
    juce::Point<int> laneAt (int id, double t, double value)
    {
        const auto g = bench.geometry();
        const auto& n = shown (id);
        // For a note at beat 4 lasting 2 beats, t = 0.3 gives beat 4.6. Fractions outside 0 to 1
        // are let through, which lets a drag aim beyond the note's end.
        const float x = g.beatToX (n.startBeat + t * n.lengthBeats);
        // A full value is five rows above the baseline, so 0.4 is two rows up. Rounding to a whole
        // pixel shifts both time and value a little, which is why values placed this way are
        // mostly checked with a tolerance.
        return juce::Point<float> (x, gl::baselineY (g, n) - (float) value * 5.0f * g.rowHeight()).roundToInt();
    }
    // Returns a copy, so a curve saved before a press can be compared with the one after it.
    std::vector<model::AutomationPoint> pressure (int id) { return bench.note (id)->pressurePoints; }

    RollBench bench;
};

class GridLanesHeard : public GridLanes
{
protected:
    GridLanesHeard() : GridLanes (true) {}
};

TEST (GridLaneGeometry, TheLaneSitsOnTheLowestPitchTheCurveReachesAndSpansFiveRows)
{
    RollBench bench ({ 1000, 700 });
    bench.showAround (4.0, 64.0);
    const auto g = bench.geometry();
    model::NoteData note;
    note.noteNumber = 64;
    note.startBeat = 4.0;
    note.lengthBeats = 2.0;
    const float plain = gl::baselineY (g, note);
    EXPECT_FLOAT_EQ (plain, g.noteRowToY (64) + g.rowHeight() * 0.5f);
    // Only the lowest pitch matters: 64 - 3 = 61 sets the baseline, and the rise to +2 has no
    // effect on it.
    note.pitchPoints = { { 0.0, 0.0 }, { 0.5, -3.0 }, { 1.0, 2.0 } };
    EXPECT_FLOAT_EQ (gl::baselineY (g, note), g.noteRowToY (61) + g.rowHeight() * 0.5f) << "the curve dips three semitones";

    struct Case { float rowsUp; double value; };
    // Five rows make 1.0, so 2.5 rows give 0.5. Seven rows up and two rows below the baseline
    // check that the value is held at 1 and 0.
    for (const auto c : { Case { 5.0f, 1.0 }, Case { 7.0f, 1.0 }, Case { 2.5f, 0.5 }, Case { 0.0f, 0.0 }, Case { -2.0f, 0.0 } })
        EXPECT_NEAR (gl::valueFromDrag (g, note, gl::baselineY (g, note) - c.rowsUp * g.rowHeight()), c.value, 1e-6) << c.rowsUp;

    // The note still has its dipping curve, so the band is measured from row 61. It reaches half a
    // row below the baseline, 5.5 rows in height altogether.
    const auto band = gl::band (g, note);
    EXPECT_FLOAT_EQ (band.getX(), g.beatToX (4.0));
    EXPECT_FLOAT_EQ (band.getWidth(), 2.0f * g.pixelsPerBeat());
    EXPECT_FLOAT_EQ (band.getY(), gl::baselineY (g, note) - 5.0f * g.rowHeight());
    EXPECT_FLOAT_EQ (band.getBottom(), gl::baselineY (g, note) + 0.5f * g.rowHeight());
    EXPECT_EQ (gl::curveKindOfLane (1), 2); // pan
    EXPECT_EQ (gl::curveKindOfLane (2), 0); // pressure
    EXPECT_EQ (gl::curveKindOfLane (3), 1); // slide
    // Lane 0 has no curve, which -1 reports.
    EXPECT_EQ (gl::curveKindOfLane (0), -1);
}

TEST_F (GridLanesHeard, APointOfThePrimaryNoteDragsAsOneStepWhileTheNoteSoundsWithItsExpression)
{
    const int id = curvedNote (64, 4.0);
    makePrimary (id);
    bench.state().tool.expressionLaneInEdit = 2;
    // The result is dropped on purpose: messages posted so far must not count among the five
    // expected from the press.
    bench.postedMidi();
    const int depth = bench.undoDepth();

    bench.pressAt (pointOf (id, 1));
    const auto heard = bench.postedMidi();
    // Stops the test here if the count is wrong, since the lines below index all five messages.
    // Their order matters too: wheel, pan, slide and pressure come before the note-on, so the note
    // starts with its expression already set.
    ASSERT_EQ (heard.size(), 5u);
    EXPECT_TRUE (heard[0].isPitchWheel());
    // 8192 is the centre of the 14-bit pitch wheel, meaning no bend.
    EXPECT_EQ (heard[0].getPitchWheelValue(), 8192);
    EXPECT_TRUE (heard[1].isController() && heard[1].getControllerNumber() == 10);
    EXPECT_TRUE (heard[2].isController() && heard[2].getControllerNumber() == 74);
    ASSERT_TRUE (heard[3].isChannelPressure());
    // 0.6 * 127 = 76.2, sent as 76.
    EXPECT_EQ (heard[3].getChannelPressureValue(), juce::roundToInt (0.6 * 127)) << "the curve's value at the point";
    ASSERT_TRUE (heard[4].isNoteOn());
    EXPECT_EQ (heard[4].getNoteNumber(), 64);
    EXPECT_EQ (heard[4].getChannel(), 16);
    EXPECT_EQ (heard[4].getVelocity(), 80);

    // Up to five rows above the baseline, and along the note past its right neighbour.
    bench.dragToPoint (laneAt (id, 1.2, 1.3), altLeft);
    auto points = pressure (id);
    ASSERT_EQ (points.size(), 3u);
    EXPECT_DOUBLE_EQ (points[1].value, 1.0);
    EXPECT_NEAR (points[1].time, 0.999, 1e-9) << "kept 0.001 inside its neighbour";
    EXPECT_DOUBLE_EQ (points[0].value, 0.2);
    bench.release();
    EXPECT_EQ (bench.undoDepth(), depth + 1);
    bool ended = false;
    // Looks through all messages, because the note-off may come with others.
    for (const auto& m : bench.postedMidi())
        ended = ended || (m.isNoteOff() && m.getNoteNumber() == 64);
    EXPECT_TRUE (ended) << "the release ends the sounding note";

    bench.typeKey ("Ctrl+Z");
    EXPECT_DOUBLE_EQ (pressure (id)[1].value, 0.6);
}

TEST_F (GridLanes, APressInThePrimaryNotesBandAddsAPointAndDragsIt)
{
    const int id = curvedNote (64, 4.0);
    makePrimary (id);
    bench.state().tool.expressionLaneInEdit = 2;
    const int depth = bench.undoDepth();

    // Above the note, inside its five-row band, off the grid's beats (Alt: not snapped).
    bench.pressAt (laneAt (id, 0.3, 0.4), altLeft);
    auto points = pressure (id);
    ASSERT_EQ (points.size(), 4u);
    EXPECT_NEAR (points[1].time, 0.3, 0.01);
    EXPECT_NEAR (points[1].value, 0.4, 0.05);
    bench.dragToPoint (laneAt (id, 0.3, 0.8), altLeft);
    EXPECT_NEAR (pressure (id)[1].value, 0.8, 0.05) << "the drag takes the point it added";
    bench.release();
    EXPECT_EQ (bench.undoDepth(), depth + 1) << "the added point and its drag are one step";

    // Without Alt the time lands on the grid's snap.
    bench.pressAt (laneAt (id, 0.81, 0.5));
    bench.release();
    points = pressure (id);
    ASSERT_EQ (points.size(), 5u);
    const double beat = 4.0 + points[3].time * 2.0;
    // Multiplying by 4 turns quarter beats into whole numbers, so a snapped beat is unchanged by
    // the rounding.
    EXPECT_NEAR (beat, std::round (beat * 4.0) / 4.0, 1e-9) << "snapped to the grid";
}

TEST_F (GridLanes, PressesOnAnotherNoteOnlyPickItAndANoteLessPressSaysHowToPlaceNotes)
{
    const int a = curvedNote (64, 4.0);
    // Same pitch as the first note but starting two beats after it ends, so the two bands never
    // overlap.
    const int b = curvedNote (64, 8.0);
    makePrimary (a);
    bench.state().tool.expressionLaneInEdit = 2;
    const int depth = bench.undoDepth();
    const auto before = pressure (b);

    // A lane point of a note that is not primary: it becomes primary, nothing else.
    bench.pressAt (pointOf (b, 1));
    // The drag goes on after the press that picked the note, to show that the same gesture can't
    // also move the point.
    bench.dragToPoint (laneAt (b, 0.5, 1.0));
    bench.release();
    EXPECT_EQ (bench.state().selection.primaryId, b);
    EXPECT_TRUE (bench.state().selection.notes.contains (b));
    EXPECT_EQ (pressure (b), before);
    EXPECT_EQ (bench.undoDepth(), depth);

    // The band of a note that is not primary picks it too, adding nothing.
    bench.pressAt (laneAt (a, 0.3, 0.4), altLeft);
    bench.release();
    EXPECT_EQ (bench.state().selection.primaryId, a);
    EXPECT_EQ (pressure (a).size(), 3u);

    // Empty grid: the warning, no change.
    bench.pressOnGrid (7.0, 58.0); // between the notes, below their bands
    bench.release();
    EXPECT_EQ (bench.state().panels.warning.title, "Switch to Pitch mode to place notes");
    EXPECT_EQ (bench.state().panels.warning.detail, "Press Alt+1 or click the Pitch lane button");
    EXPECT_EQ (bench.sequence().copyNotes().size(), 2u);
    EXPECT_EQ (bench.undoDepth(), depth);

    // The second press of a double click does nothing.
    bench.pressAt (laneAt (a, 0.3, 0.4), altLeft, 2);
    bench.release();
    EXPECT_EQ (pressure (a).size(), 3u);
}

TEST_F (GridLanes, EachLaneEditsItsOwnCurveAndWithoutAProcessorTheDragStillRuns)
{
    const int id = bench.addNote (64, 4.0, 2.0);
    // Both curves are flat at 0.5, so a result of 0.9 can only come from the drag.
    bench.sequence().setSlidePoints (id, { { 0.0, 0.5 }, { 1.0, 0.5 } });
    bench.sequence().setPanPoints (id, { { 0.0, 0.5 }, { 1.0, 0.5 } });
    bench.tick();
    makePrimary (id);
    const auto pressureBefore = pressure (id);
    struct Case { int lane, kind; };
    // Pairs each lane number with its curve kind: lane 3 is slide (1), lane 1 is pan (2).
    for (const auto c : { Case { 3, 1 }, Case { 1, 2 } })
    {
        SCOPED_TRACE (c.lane);
        bench.state().tool.expressionLaneInEdit = c.lane;
        bench.pressAt (pointOf (id, 1, c.kind));
        bench.dragToPoint (laneAt (id, 1.0, 0.9), altLeft);
        bench.release();
        EXPECT_NEAR (bench.note (id)->expressionCurve (c.kind)[1].value, 0.9, 0.05);
    }
    // Read again by name after both drags: this shows that the kinds lead to the right curves and
    // that the later pan drag left the slide value alone.
    EXPECT_NEAR (bench.note (id)->slidePoints[1].value, 0.9, 0.05);
    EXPECT_NEAR (bench.note (id)->panPoints[1].value, 0.9, 0.05);
    EXPECT_EQ (pressure (id), pressureBefore) << "the pressure curve is not the one in edit";
}
TEST_F (GridLanes, InTheSlideLaneOnlyTheCurveCountsNotTheStraightLineBetweenItsPoints)
{
    // A curve that bows away from the straight line between its two points.
    const int id = bench.addNote (64, 4.0, 2.0);
    model::PitchPoint first, last;
    first.time = 0.0;
    first.handleOutX = 0.5;
    last.time = 1.0;
    last.pitch = 12.0;
    last.handleInX = -0.5;
    bench.sequence().setPitchPoints (id, { first, last });
    // Gives both curves the same two points through member function pointers, so the point counts
    // below differ only by what each press does.
    for (const auto set : { &model::NoteSequence::setPressurePoints, &model::NoteSequence::setSlidePoints })
        (bench.sequence().*set) (id, { { 0.0, 0.5 }, { 1.0, 0.5 } });
    bench.tick();
    makePrimary (id);
    // On the straight line a fifth of the way along, well off the curve.
    const auto g = bench.geometry();
    const float x = g.beatToX (4.0 + 0.2 * 2.0);
    // The straight line from 64 to 76 passes 66.4 a fifth of the way along. The half row moves
    // from the row's edge to its centre.
    const float y = g.pitchToY (64.0 + 0.2 * 12.0) + g.rowHeight() * 0.5f;
    const auto& context = bench.roll().context();
    // The last argument asks for the drawn curve only. Both assertions set up the case: unless the
    // two answers differ at this spot, the presses below would prove nothing.
    ASSERT_EQ (pr::hits::noteIdAt (context, x, y, false), id) << "the straight line counts as the note";
    ASSERT_EQ (pr::hits::noteIdAt (context, x, y, true), -1) << "the curve itself is elsewhere";
    const juce::Point<int> press (juce::roundToInt (x), juce::roundToInt (y));

    // Pressure: a press on the note, which only keeps it primary.
    bench.state().tool.expressionLaneInEdit = 2;
    bench.pressAt (press, altLeft);
    bench.release();
    EXPECT_EQ (bench.note (id)->pressurePoints.size(), 2u);
    // Slide: not on the note, but inside its lane band: a new point.
    bench.state().tool.expressionLaneInEdit = 3;
    // The spot is 2.4 rows above the baseline at 64, so it lies within the five rows of the band.
    bench.pressAt (press, altLeft);
    bench.release();
    EXPECT_EQ (bench.note (id)->slidePoints.size(), 3u);
}
TEST_F (GridLanes, ARightStrokeErasesTheLanePointsItPassesButNeverTheFirstAsOneStep)
{
    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    const int id = bench.addNote (64, 4.0, 2.0);
    // All values are equal, so a level stroke at 0.5 runs through every point on its way.
    bench.sequence().setPressurePoints (id, { { 0.0, 0.5 }, { 0.25, 0.5 }, { 0.5, 0.5 }, { 0.75, 0.5 }, { 1.0, 0.5 } });
    bench.tick();
    bench.state().tool.expressionLaneInEdit = 2;
    const int depth = bench.undoDepth();

    // The first point stays; a press on the second takes it.
    bench.pressAt (pointOf (id, 0), right);
    bench.release();
    EXPECT_EQ (pressure (id).size(), 5u);
    bench.pressAt (pointOf (id, 1), right);
    bench.release();
    ASSERT_EQ (pressure (id).size(), 4u);
    EXPECT_DOUBLE_EQ (pressure (id)[1].time, 0.5);
    // One step for two presses: the press on the first point, which erased nothing, left no undo
    // step.
    EXPECT_EQ (bench.undoDepth(), depth + 1);

    // A stroke along the lane takes every point it passes, in one step.
    bench.pressAt (laneAt (id, 0.4, 0.5), right);
    bench.dragToPoint (laneAt (id, 1.0, 0.5), right, 24);
    bench.release();
    ASSERT_EQ (pressure (id).size(), 1u);
    EXPECT_DOUBLE_EQ (pressure (id)[0].time, 0.0);
    EXPECT_EQ (bench.undoDepth(), depth + 2);
    bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (pressure (id).size(), 4u);
}
TEST_F (GridLanes, TheHandShowsOverAPointOfTheCurveInEditAndThePencilElsewhere)
{
    const int a = curvedNote (64, 4.0);
    const int b = bench.addNote (67, 4.5, 1.0);
    bench.sequence().setSlidePoints (b, { { 0.0, 0.5 }, { 0.5, 0.3 }, { 1.0, 0.5 } });
    bench.tick();
    makePrimary (a);
    const auto& hand = pr::RollCursors::sharedHand();
    const auto& context = bench.roll().context();
    // Built with the current note colour, since the pencil cursor depends on it and the comparison
    // needs the same one.
    const auto pencil = pr::rollcursors::of (context).pencil (context.services.themes->currentNoteColour());
    struct Case { int lane, kind, note; };
    // The second case hovers over a slide point of b while a is primary, so the hand doesn't
    // depend on the point's note being primary.
    for (const auto c : { Case { 2, 0, a }, Case { 3, 1, b } })
    {
        SCOPED_TRACE (c.lane);
        bench.state().tool.expressionLaneInEdit = c.lane;
        bench.moveToPoint (pointOf (c.note, 1, c.kind));
        EXPECT_EQ (bench.roll().getMouseCursor(), hand) << "a press there takes the point";
        // Beat 4.5, 4.75 rows above a's baseline. In the slide lane this is only 0.75 of a row
        // below b's first point, yet it already counts as off the points.
        bench.moveToPoint (laneAt (a, 0.25, 0.95));
        EXPECT_EQ (bench.roll().getMouseCursor(), pencil) << "off the points the tool's own cursor";
    }
}
} // namespace gridlanepresstest
