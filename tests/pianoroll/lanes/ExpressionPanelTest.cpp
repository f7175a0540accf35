// The expression panel through the roll bench: its bar, the velocity, curve and CC lanes, what a
// press and a drag change in the model (one undo step each), and what the panel paints.
#include "model/CCAutomationLane.h"
#include "model/CurveEvaluation.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/LaneGestures.h"
#include "pianoroll/lanes/LaneValueMapping.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/support/RollBench.h"
#include "support/ReviewPicture.h"
#include "uikit/UiStyleKit.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace expressionpanel
{
// Opens the panel and paints once, since hit areas exist only after a paint. The helpers build on
// that: they press at the centre of a painted area, then paint again, so the next step reads the
// layout that the press produced.
class Panel : public ::testing::Test
{
protected:
    explicit Panel (RollBench::Options options = { 1000, 700 }) : bench (options)
    {
        bench.roll().setExpressionPanelOpen (true);
        bench.paintReport();
    }

    pr::LanesState& lanes() { return bench.roll().registries().folderStates.get<pr::LanesState>(); }
    pr::RollState& state() { return bench.state(); }
    // Worked out anew at each call, because resizing the panel moves and stretches the lane.
    juce::Rectangle<float> laneArea() { return bench.geometry().expressionLaneArea().toFloat(); }
    juce::Point<int> at (float x, float y) { return { juce::roundToInt (x), juce::roundToInt (y) }; }
    // Turns a beat and a value into the nearest pixel. What a press there writes can therefore
    // differ slightly from the numbers asked for, hence the tolerances in the tests that read
    // points back.
    juce::Point<int> laneAt (double beat, double value)
    {
        return at (bench.geometry().beatToX (beat), pr::expressionValueToY (value, laneArea()));
    }
    // The area is taken by value, as the press may lay the bar out again and overwrite the
    // rectangle it came from. A failed ASSERT leaves this helper only; the calling test goes on.
    void click (juce::Rectangle<float> area, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        ASSERT_FALSE (area.isEmpty());
        bench.pressAt (at (area.getCentreX(), area.getCentreY()), mods);
        bench.release();
        bench.paintReport();
    }
    // Tabs are numbered as the lane kinds are: 0 velocity, 1 pressure, 2 slide, 3 pan. Kind 4, a
    // CC lane, is reached through its chip with showCcLane.
    void showTab (int tab)
    {
        click (lanes().areas.tabs[(size_t) tab]);
        ASSERT_EQ (state().panels.expression.laneKind, tab);
    }
    // Writes to the sequence directly, which records no undo step, so tests can count steps from
    // 0. The sync hands the lane to the roll's model and the paint gives it a chip.
    int addCcLane (int controller, std::vector<glimmerkey::model::AutomationPoint> points)
    {
        auto& seq = bench.sequence();
        const int id = seq.addCCLane (controller, "");
        seq.setCCLanePoints (id, points);
        bench.roll().context().model.syncLanes();
        bench.paintReport();
        return id;
    }
    // Chips are matched to lanes by position: chip i belongs to lane i of the model. The two
    // closing checks catch a lane id without a lane as well as a click that missed.
    void showCcLane (int laneId)
    {
        const auto& lanesNow = bench.roll().context().model.lanes();
        for (size_t i = 0; i < lanesNow.size(); ++i)
            if (lanesNow[i].laneId == laneId)
            {
                // A chip the row does not show is brought in with the row's arrows, as a person does.
                for (int step = 0; step < 20 && ! lanes().areas.tabViewport.contains (lanes().areas.ccChips[i].getCentre()); ++step)
                {
                    // A chip right of the row's middle needs the second arrow, one left of it the
                    // first. Both are read again at each pass because the click has scrolled the
                    // row; 20 passes bound the loop if the chip cannot be reached.
                    const bool right = lanes().areas.ccChips[i].getCentreX() > lanes().areas.tabViewport.getCentreX();
                    click (lanes().areas.tabScrollArrows[right ? 1 : 0]);
                }
                click (lanes().areas.ccChips[i]);
            }
        ASSERT_EQ (state().panels.expression.laneKind, 4);
        ASSERT_EQ (state().panels.expression.laneId, laneId);
    }
    // Reads the sequence, not the roll's synced copy, so it sees what an edit stored. An unknown
    // id gives an empty list, just as a lane without points does.
    std::vector<glimmerkey::model::AutomationPoint> ccPoints (int laneId)
    {
        for (const auto& l : bench.sequence().copyCCLanes())
            if (l.laneId == laneId)
                return l.points;
        return {};
    }

    RollBench bench;
};

TEST_F (Panel, TheBarTogglesThePanelAndPicksTabs)
{
    // A reference, so the checks further down see the latest layout; the toggle is copied, as its
    // rectangle is used for the first click.
    const auto& a = lanes().areas;
    const auto toggle = a.toggle;
    ASSERT_FALSE (toggle.isEmpty());
    click (toggle);
    EXPECT_FALSE (state().panels.expression.open);
    bench.tick (10);
    bench.paintReport();
    EXPECT_TRUE (lanes().areas.tabs[0].isEmpty()) << "a collapsed bar lays out no tabs";
    click (lanes().areas.toggle);
    EXPECT_TRUE (state().panels.expression.open);
    bench.tick (10);
    bench.paintReport();

    // The order ends on 0 because the checks after the loop expect the velocity tab to be showing.
    for (int tab : { 2, 3, 1, 0 })
    {
        SCOPED_TRACE (tab);
        showTab (tab);
    }
    // On velocity only REC; on the curve lanes SIMP, REC and SNAP; LOCK only on a CC lane.
    EXPECT_TRUE (a.simplify.isEmpty());
    EXPECT_FALSE (a.rec.isEmpty());
    EXPECT_TRUE (a.snap.isEmpty());
    showTab (1);
    EXPECT_FALSE (a.simplify.isEmpty());
    EXPECT_FALSE (a.snap.isEmpty());
    EXPECT_TRUE (a.lock.isEmpty());
    // A lane without a single point is enough to get a chip and the LOCK button.
    const int id = addCcLane (7, {});
    showCcLane (id);
    EXPECT_FALSE (lanes().areas.lock.isEmpty());

    click (lanes().areas.snap);
    EXPECT_TRUE (lanes().expressionSnap);
    click (lanes().areas.lock);
    EXPECT_TRUE (lanes().ccLockToNotes);
    click (lanes().areas.rec);
    EXPECT_TRUE (lanes().ccLaneRecArm[id]);
    EXPECT_EQ (bench.undoDepth(), 0) << "the bar edits nothing";
}

TEST_F (Panel, ADeletedCcLaneFallsBackToVelocity)
{
    const int id = addCcLane (11, { { 0.0, 0.2 }, { 4.0, 0.8 } });
    showCcLane (id);
    // Removes the lane while the panel still holds its id. What is painted must fall back, since
    // the id no longer leads to a lane.
    bench.sequence().setCCLanes ({});
    bench.roll().context().model.syncLanes();
    bench.paintReport();
    EXPECT_FALSE (lanes().areas.velocityModes[0].isEmpty()) << "the Strike chip shows: velocity is shown";
    EXPECT_TRUE (lanes().areas.ccChips.empty());
}

// The stroke runs at one height from beat 1 to beat 3, so the stem at beat 2 is crossed in passing
// and must take the value too, not just the stems at the two ends.
TEST_F (Panel, AVelocityStrokePaintsEveryStemItCrossesInOneStep)
{
    showTab (0);
    const int a = bench.addNote (60, 1.0, 1.0), b = bench.addNote (64, 2.0, 1.0), c = bench.addNote (67, 3.0, 1.0);
    bench.paintReport();
    const auto lane = laneArea();
    const float y = pr::velocityToY (30, lane);
    bench.pressAt (at (bench.geometry().beatToX (1.0), y));
    bench.dragToPoint (at (bench.geometry().beatToX (3.0), y), juce::ModifierKeys::leftButtonModifier, 8);
    bench.release();
    for (int id : { a, b, c })
        EXPECT_EQ (bench.note (id)->velocity, 30) << id;
    // One step for three notes; adding the notes recorded none.
    EXPECT_EQ (bench.undoDepth(), 1);
    bench.typeKey ("Ctrl+Z");
    for (int id : { a, b, c })
        EXPECT_EQ (bench.note (id)->velocity, 100) << id;

    // Away from every stem: nothing changes and no undo step is recorded.
    bench.pressAt (at (bench.geometry().beatToX (6.0), y));
    bench.release();
    // The undo above brought the depth from 1 back to 0, so a step recorded by the empty press
    // would show here as 1.
    EXPECT_EQ (bench.undoDepth(), 0);
}

TEST_F (Panel, AVelocityStrokeWithASelectionPaintsOnlyTheSelectedStemsAndNeverAGhost)
{
    showTab (0);
    const int a = bench.addNote (60, 1.0, 1.0), b = bench.addNote (64, 2.0, 1.0), c = bench.addNote (67, 3.0, 1.0);
    bench.sequence().setNoteGhosted (c, true);
    // The ghost flag was set in the sequence; without the sync the roll would still treat the note
    // as an ordinary one.
    bench.roll().context().model.syncNotes();
    const float y = pr::velocityToY (30, laneArea());
    const auto stroke = [&] {
        // Paints first, so that each stroke starts from a roll that has seen the latest selection
        // and ghost flag.
        bench.paintReport();
        bench.pressAt (at (bench.geometry().beatToX (1.0), y));
        bench.dragToPoint (at (bench.geometry().beatToX (3.0), y), juce::ModifierKeys::leftButtonModifier, 8);
        bench.release();
    };
    state().selection.notes.clear();
    state().selection.notes.insert (b);
    state().selection.primaryId = b;
    // The stroke crosses three stems and may change one: the note at beat 1 is not selected, and
    // the one at beat 3 is a ghost.
    stroke();
    EXPECT_EQ (bench.note (a)->velocity, 100) << "not selected";
    EXPECT_EQ (bench.note (b)->velocity, 30);
    EXPECT_EQ (bench.note (c)->velocity, 100) << "a ghost";

    // Without a selection every stem but the ghost's.
    state().selection.notes.clear();
    state().selection.primaryId = -1;
    // The second stroke follows the same path. The first note now goes from 100 to 30, which shows
    // that the selection was what held it back, while the ghost stays at 100.
    stroke();
    EXPECT_EQ (bench.note (a)->velocity, 30);
    EXPECT_EQ (bench.note (c)->velocity, 100);
}

// Two notes share beat 2, with velocities 100 and 40, so their dots stand in one column at
// different heights. Looking up a dot gives the note's id, or -1 where none can be taken.
TEST_F (Panel, OfUnselectedNotesOnOneBeatOnlyTheFirstDotCanBeTakenUntilTheOtherIsSelected)
{
    showTab (0);
    const int first = bench.addNote (60, 2.0, 1.0), second = bench.addNote (64, 2.0, 1.0);
    bench.sequence().setNoteVelocity (second, 40);
    bench.roll().context().model.syncNotes();
    bench.paintReport();
    const auto& context = bench.roll().context();
    const float x = bench.geometry().beatToX (2.0);
    const auto lane = laneArea();
    EXPECT_EQ (pr::velocityDotAt (context, x + 3.0f, pr::velocityToY (100, lane)), first);
    EXPECT_EQ (pr::velocityDotAt (context, x + 3.0f, pr::velocityToY (40, lane)), -1) << "hidden behind the first";
    state().selection.notes.insert (second);
    state().selection.primaryId = second;
    // The probe is 11 px to the right and 14 px below the dot's centre, much further off than the
    // 3 px used for the unselected dots.
    EXPECT_EQ (pr::velocityDotAt (context, x + 11.0f, pr::velocityToY (40, lane) + 14.0f), second) << "the selection's wider reach";
    EXPECT_EQ (pr::velocityDotAt (context, x, lane.getY() - 2.0f), -1) << "outside the lane";

    // A press past the stem's reach but on the selected dot sets that note's velocity.
    bench.pressAt (at (x + 11.0f, pr::velocityToY (40, lane)));
    bench.release();
    EXPECT_EQ (bench.note (second)->velocity, 40);
    // The press at the dot's own height left 40 as it was. Six pixels higher is another value, so
    // the change shows that the press reached this note, while its neighbour on the same beat
    // keeps 100.
    bench.pressAt (at (x + 11.0f, pr::velocityToY (40, lane) - 6.0f));
    bench.release();
    EXPECT_NE (bench.note (second)->velocity, 40);
    EXPECT_EQ (bench.note (first)->velocity, 100);
}

TEST_F (Panel, ReleaseModeSetsOnlyTheReleaseVelocity)
{
    showTab (0);
    const int id = bench.addNote (60, 1.0, 1.0);
    bench.paintReport();
    // The second chip chooses the release mode; the first is Strike. The same press then writes
    // the other velocity field, and 100 has to remain in the strike one.
    click (lanes().areas.velocityModes[1]);
    ASSERT_EQ (lanes().velocityLaneMode, 1);
    bench.pressAt (at (bench.geometry().beatToX (1.0), pr::velocityToY (120, laneArea())));
    bench.release();
    EXPECT_EQ (bench.note (id)->releaseVelocity, 120);
    EXPECT_EQ (bench.note (id)->velocity, 100);
}

// The notes start together but last 2 and 4 beats. Point times run from 0 to 1 along a note, so
// the drag to beat 2.5 is (2.5 - 1) / 2 = 0.75 on the first, and 0.75 on the other means beat 4.
TEST_F (Panel, APressInACurveLaneMakesAPointThatTheDragPlaces)
{
    const int id = bench.addNote (60, 1.0, 2.0);
    const int other = bench.addNote (64, 1.0, 4.0);
    state().selection.primaryId = id;
    state().selection.notes.insert (id);
    state().selection.notes.insert (other);
    showTab (1);
    // Counted beforehand, so the test does not depend on how many points a new note starts with.
    const auto before = bench.note (id)->pressurePoints.size();
    bench.pressAt (laneAt (2.0, 0.3));
    bench.dragToPoint (laneAt (2.5, 0.7));
    bench.release();
    const auto note = *bench.note (id);
    ASSERT_EQ (note.pressurePoints.size(), before + 1);
    bool found = false;
    for (const auto& p : note.pressurePoints)
        found |= std::abs (p.time - 0.75) < 0.02 && std::abs (p.value - 0.7) < 0.02;
    EXPECT_TRUE (found) << "the new point follows the drag to 3/4 of the note at 0.7";
    // The other selected note got the point too, and it followed the drag to the same relative
    // place along it.
    bool copied = false;
    const auto otherNote = *bench.note (other);
    for (const auto& p : otherNote.pressurePoints)
        copied |= std::abs (p.time - 0.75) < 0.02 && std::abs (p.value - 0.7) < 0.02;
    EXPECT_TRUE (copied);
    // Both notes' new points, and the drag that placed them, are one step.
    EXPECT_EQ (bench.undoDepth(), 1);
    bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (bench.note (id)->pressurePoints.size(), before);
}

TEST_F (Panel, SnappedPointsLandOnTheGridAndTheLaneStep)
{
    const int id = bench.addNote (60, 0.0, 4.0);
    state().selection.primaryId = id;
    showTab (2);
    click (lanes().areas.snap);
    bench.pressAt (laneAt (1.02, 0.62));
    bench.release();
    bool snapped = false;
    const auto note = *bench.note (id);
    // The pressed value, 0.62, is almost midway between 0.5 and 0.75 (the middle is 0.625), so a
    // pixel's rounding can send it either way and both are accepted.
    for (const auto& p : note.slidePoints)
        snapped |= std::abs (p.value - 0.5) < 1e-9 || std::abs (p.value - 0.75) < 1e-9;
    EXPECT_TRUE (snapped) << "a 150 px lane snaps values to quarters";
}

// Points stay in time order, so the one made between beats 0 and 8 has index 1, also after its
// drag to beat 5.
TEST_F (Panel, CcPointsAreMadeDraggedAndDeleted)
{
    const int id = addCcLane (1, { { 0.0, 0.2 }, { 8.0, 0.8 } });
    showCcLane (id);
    bench.pressAt (laneAt (4.0, 0.5));
    bench.dragToPoint (laneAt (5.0, 0.9));
    bench.release();
    auto points = ccPoints (id);
    ASSERT_EQ (points.size(), 3u);
    EXPECT_NEAR (points[1].time, 5.0, 0.05);
    EXPECT_NEAR (points[1].value, 0.9, 0.02);
    EXPECT_EQ (bench.undoDepth(), 1);

    // A right press on a point deletes it while two or more remain.
    bench.pressAt (laneAt (points[1].time, points[1].value), juce::ModifierKeys::rightButtonModifier);
    bench.release();
    EXPECT_EQ (ccPoints (id).size(), 2u);
    EXPECT_EQ (bench.undoDepth(), 2);
    bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (ccPoints (id).size(), 3u);
}

TEST_F (Panel, ADraggedCcPointStopsJustShortOfItsNeighbours)
{
    // Held a thousandth of a beat inside its neighbours, the point never shares a time with one,
    // so the lane keeps its order and the value between them stays a slope, not a jump.
    struct Case
    {
        const char* what;
        int index;
        // Where the drag heads, in beats, and where the point must end up. The stops come from the
        // neighbours' times and not from the pixel under the pointer, so the comparison can be
        // exact to 1e-9.
        double toBeat, expected;
    };
    // The points lie at beats 0.5, 2, 6 and 8. Point 1 dragged to 7 meets its neighbour at 6 and
    // stops at 5.999; point 2 dragged back to 1 stops at 2.001. The first point has no left
    // neighbour, so beat 0 is its limit.
    const Case cases[] = {
        { "a middle point past its right neighbour", 1, 7.0, 6.0 - 0.001 },
        { "a middle point past its left neighbour", 2, 1.0, 2.0 + 0.001 },
        { "the first point past its neighbour", 0, 3.0, 2.0 - 0.001 },
        { "the first point before beat 0", 0, -2.0, 0.0 },
        { "the last point before its neighbour", 3, 5.0, 6.0 + 0.001 },
    };
    const auto alt = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const int id = addCcLane (1, { { 0.5, 0.2 }, { 2.0, 0.4 }, { 6.0, 0.6 }, { 8.0, 0.8 } });
        showCcLane (id);
        const auto before = ccPoints (id)[(size_t) c.index];
        bench.pressAt (laneAt (before.time, before.value));
        bench.dragToPoint (laneAt (c.toBeat, 0.5), alt);
        bench.release();
        const auto after = ccPoints (id);
        ASSERT_EQ (after.size(), 4u);
        EXPECT_NEAR (after[(size_t) c.index].time, c.expected, 1e-9);
        // Takes the lane away again, so the next case begins with the same four points in the one
        // lane there is.
        bench.sequence().removeCCLane (id);
        bench.roll().context().model.syncLanes();
    }
}

TEST_F (Panel, EscapeDuringACcDragPutsThePointBack)
{
    const int id = addCcLane (1, { { 0.0, 0.2 }, { 4.0, 0.4 }, { 8.0, 0.8 } });
    showCcLane (id);
    bench.pressAt (laneAt (4.0, 0.4));
    bench.dragToPoint (laneAt (4.5, 0.9));
    // Checked before the release: the drag already writes to the sequence as it moves, so Escape
    // has something to put back.
    EXPECT_NEAR (ccPoints (id)[1].value, 0.9, 0.02);
    bench.typeKey ("Escape");
    // The button comes up after Escape. That late release must neither move the point again nor
    // record a step.
    bench.release();
    EXPECT_NEAR (ccPoints (id)[1].value, 0.4, 1e-9);
    EXPECT_EQ (bench.undoDepth(), 0);
}

TEST_F (Panel, ThePanelsTopEdgeResizesIt)
{
    const auto lane = laneArea();
    const int before = state().panels.expression.height;
    // The edge lies 18 px above the lane, with the ruler between them. Pressing 1 px below the
    // edge and dragging to 59 px above it is a move of 60 px, and the height must grow by as much.
    bench.pressAt (at (500.0f, lane.getY() - 18.0f + 1.0f));
    bench.dragToPoint (at (500.0f, lane.getY() - 18.0f - 59.0f));
    bench.release();
    EXPECT_EQ (state().panels.expression.height, before + 60);
    EXPECT_EQ (bench.undoDepth(), 0);

    // Between 60 and 400 px, however far the edge goes.
    for (const float far : { -2000.0f, 2000.0f })
    {
        SCOPED_TRACE (far);
        // Read again for each direction, because the drag before it has moved the edge.
        const float edge = laneArea().getY() - 18.0f + 1.0f;
        bench.pressAt (at (500.0f, edge));
        bench.dragToPoint (at (500.0f, edge + far));
        bench.release();
        if (far < 0.0f)
            EXPECT_LE (state().panels.expression.height, 400);
        else
            EXPECT_EQ (state().panels.expression.height, 60);
    }
}

//==============================================================================
// What the panel paints, read back from the rendered image.
juce::Colour pixel (const juce::Image& image, juce::Point<int> p) { return image.getPixelAt (p.x, p.y); }

// Adds up the differences of red, green and blue and ignores alpha, so the tolerance is a total
// over the three channels, not a limit for one.
bool near (juce::Colour a, juce::Colour b, int tolerance = 40)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

TEST_F (Panel, SelectedVelocityStemsAreDrawnAtTheirVelocity)
{
    showTab (0);
    const int id = bench.addNote (60, 2.0, 1.0);
    state().selection.primaryId = id;
    bench.sequence().setNoteVelocity (id, 90);
    bench.roll().context().model.syncNotes();
    const auto image = bench.render();
    const auto lane = laneArea();
    const int x = juce::roundToInt (bench.geometry().beatToX (2.0));
    const auto dot = at ((float) x, pr::velocityToY (90, lane));
    EXPECT_TRUE (near (pixel (image, dot), juce::Colour (0xff38bdf8))) << pixel (image, dot).toDisplayString (true);
    // Above the dot the lane shows its background, not the stem.
    EXPECT_FALSE (near (pixel (image, dot.translated (0, -20)), juce::Colour (0xff38bdf8)));
}

TEST_F (Panel, TheCcCurveIsDrawnThroughTheLanesValues)
{
    const int id = addCcLane (74, { { 0.0, 0.2 }, { 16.0, 0.2 } });
    showCcLane (id);
    lanes().ccSelection.owner = id;
    lanes().ccSelection.indexes = { 0 };
    const auto image = bench.render();
    // A flat curve at 0.2: the stroke in the lane's colour at that height, midway along.
    const auto colour = juce::Colour (bench.roll().context().model.lanes().front().colour);
    const auto onCurve = laneAt (6.0, 0.2);
    bool drawn = false;
    // A pixel either way allows for the rounding of the line's height. The check at 0.8 that
    // follows makes sure that the loose tolerance does not match the bare background too.
    for (int dy = -1; dy <= 1; ++dy)
        drawn |= near (pixel (image, onCurve.translated (0, dy)), colour, 120); // stroked at 80 % over the lane
    EXPECT_TRUE (drawn) << pixel (image, onCurve).toDisplayString (true) << " vs " << colour.toDisplayString (true)
                        << " lane " << laneArea().toString() << " at " << onCurve.toString();
    EXPECT_FALSE (near (pixel (image, laneAt (6.0, 0.8)), colour, 120));
}

// Three lanes are rendered in turn: the dense wave, the sparse one and a flat lane at 0. The last
// shows the background, so a column's fill can be told from no fill at all.
TEST_F (Panel, ADenseCcLaneIsPaintedWhereItsValuesAreLikeASparseOne)
{
    // The same slow wave twice: a point every 0.002 beat (thousands per lane width, painted column
    // by column) and a point every half beat (painted as a path). In each column what is drawn
    // starts at the wave's height and the soft fill under it looks the same.
    const auto valueAt = [] (double beat) { return 0.5 + 0.3 * std::sin (beat * 0.4); };
    // A step of 0.5 gives 65 points over 32 beats, a step of 0.002 about 16,000. The small
    // addition to the limit keeps rounding in the running sum from dropping the last point.
    const auto wave = [&] (double step) {
        std::vector<glimmerkey::model::AutomationPoint> points;
        for (double b = 0.0; b <= 32.0 + 1e-9; b += step)
            points.push_back ({ b, valueAt (b) });
        return points;
    };
    const auto E = laneArea();
    // The topmost pixel of the column that differs from the lane's empty top.
    const auto topDrawn = [&] (const juce::Image& image, int x) {
        const float empty = image.getPixelAt (x, (int) E.getY() + 3).getBrightness();
        for (int y = (int) E.getY() + 4; y < (int) E.getBottom(); ++y)
            if (std::abs (image.getPixelAt (x, y).getBrightness() - empty) > 0.15f)
                return y;
        return -1;
    };
    const int dense = addCcLane (74, wave (0.002));
    const int sparse = addCcLane (75, wave (0.5));
    const int flat = addCcLane (76, { { 0.0, 0.0 }, { 32.0, 0.0 } });
    // Gives the three lanes one colour. Each could otherwise have its own, and the brightness
    // comparison would measure the colours rather than the two ways of painting.
    auto both = bench.sequence().copyCCLanes();
    both[1].colour = both[2].colour = both.front().colour;
    bench.sequence().setCCLanes (both);
    bench.roll().context().model.syncLanes();
    showCcLane (dense);
    const auto denseImage = bench.render();
    showCcLane (sparse);
    const auto sparseImage = bench.render();
    state().panels.expression.laneId = flat; // its chip may lie past the end of the tab row
    bench.paintReport();
    const auto emptyImage = bench.render(); // nothing above the value-0 line

    const auto g = bench.geometry();
    int compared = 0, sameFill = 0, filled = 0;
    for (int x = (int) E.getX() + 40; x < (int) E.getRight() - 40; x += 7)
    {
        SCOPED_TRACE (x);
        // The beat at the middle of the pixel column, not at its left edge, as the wave's height
        // is compared with what fills that column.
        const double beat = g.xToBeat ((float) x + 0.5f);
        const float y = pr::expressionValueToY (valueAt (beat), E);
        // The dense lane's dots (one every few pixels) sit on the line: at most their radius above.
        const int top = topDrawn (denseImage, x);
        EXPECT_GE (top, (int) y - 5);
        EXPECT_LE (top, (int) y + 1);
        // Away from the sparse lane's dots its line is as high.
        const double nearestPoint = std::round (beat * 2.0) / 2.0;
        if (std::abs (g.beatToX (nearestPoint) - (float) x) > 6.0f)
        {
            const int sparseTop = topDrawn (sparseImage, x);
            EXPECT_GE (sparseTop, (int) y - 2);
            EXPECT_LE (sparseTop, (int) y + 1);
        }
        ++compared;
        // Twelve pixels below the line, clear of the stroke and the dots, where just the fill
        // should show.
        const auto fillA = denseImage.getPixelAt (x, (int) y + 12), fillB = sparseImage.getPixelAt (x, (int) y + 12);
        const auto none = emptyImage.getPixelAt (x, (int) y + 12);
        sameFill += std::abs (fillA.getBrightness() - fillB.getBrightness()) <= 0.04f ? 1 : 0;
        // Equal fills could also mean that neither lane is filled, so both must be at least 4
        // levels greener than the flat lane's picture at the same pixel.
        filled += fillA.getGreen() >= none.getGreen() + 4 && fillB.getGreen() >= none.getGreen() + 4 ? 1 : 0;
    }
    // Guards the two totals below, which would agree trivially if the loop had looked at no
    // columns.
    ASSERT_GE (compared, 50);
    EXPECT_EQ (sameFill, compared) << "the fill under the line";
    EXPECT_EQ (filled, compared) << "both lanes are filled under their line";
}

// The points are 0.01 beat apart and rise from 0 to 1 over each hundred, so many of them share a
// pixel column. The press falls between points 200 and 201 and must add one point rather than take
// hold of a near one.
TEST_F (Panel, AHundredThousandPointLanePaintsAndEditsWithoutTrouble)
{
    std::vector<glimmerkey::model::AutomationPoint> points;
    for (int i = 0; i < 100000; ++i)
        points.push_back ({ i * 0.01, (i % 100) / 99.0 });
    const int id = addCcLane (1, points);
    showCcLane (id);
    bench.render();
    bench.pressAt (laneAt (2.005, 0.5));
    bench.release();
    EXPECT_EQ (ccPoints (id).size(), 100001u);
}

// MIDI controllers run from 0 to 127. One number above and one below that range must still be laid
// out, both without points.
TEST_F (Panel, ControllersBeyondTheMidiRangeStillGetAChip)
{
    addCcLane (200, {});
    addCcLane (-1, {});
    bench.paintReport();
    EXPECT_EQ (lanes().areas.ccChips.size(), 2u);
}
} // namespace expressionpanel

//==============================================================================
// The ruler's range and cursor, the lane clipboard and the deletion key.
namespace expressionpanel
{
TEST_F (Panel, ACcRangeCopiesAndPastesAtTheCursor)
{
    const int id = addCcLane (1, { { 0.0, 0.0 }, { 1.0, 1.0 }, { 2.0, 0.0 }, { 8.0, 0.5 }, { 9.0, 0.5 }, { 12.0, 0.5 } });
    showCcLane (id);
    // Half of the ruler's 18 px above the lane, so presses land in its middle, away from the
    // resize edge.
    const float rulerY = laneArea().getY() - 9.0f;
    const auto x = [&] (double beat) { return bench.geometry().beatToX (beat); };
    bench.pressAt (at (x (0.0), rulerY), juce::ModifierKeys::rightButtonModifier);
    bench.dragToPoint (at (x (2.0), rulerY), juce::ModifierKeys::rightButtonModifier);
    bench.release();
    ASSERT_TRUE (lanes().ccTimeRange.on);
    // The range may be kept in the direction it was dragged, so its length is compared without its
    // sign.
    EXPECT_NEAR (std::abs (lanes().ccTimeRange.b1 - lanes().ccTimeRange.b0), 2.0, 1e-9);
    EXPECT_TRUE (bench.typeKey ("Ctrl+C"));
    EXPECT_EQ (lanes().clipboard.points.size(), 3u);

    // A plain click on the ruler sets the cursor and takes the range away. Paste then has one
    // place to start from: beat 8.
    bench.pressAt (at (x (8.0), rulerY));
    bench.release();
    ASSERT_TRUE (lanes().ccTimeCursor.on);
    EXPECT_FALSE (lanes().ccTimeRange.on);
    EXPECT_TRUE (bench.typeKey ("Ctrl+V"));
    const auto points = ccPoints (id);
    // Beats 8..10 now hold the copied ramp; the point at 9 inside that span went, 12 stayed.
    // Kept: 0, 1, 2, 8 and 12; pasted: 8 (pushed to 8.002 off the kept point), 9 and 10.
    ASSERT_EQ (points.size(), 8u);
    // Indexes 0 to 3 are the kept points at 0, 1, 2 and 8, which makes index 4 the first pasted
    // one.
    EXPECT_NEAR (points[4].time, 8.002, 1e-9);
    EXPECT_NEAR (points.back().time, 12.0, 1e-9);
    bool peak = false;
    for (const auto& p : points)
        peak |= std::abs (p.time - 9.0) < 1e-9 && std::abs (p.value - 1.0) < 1e-9;
    EXPECT_TRUE (peak) << "the copied peak lands at beat 9";
    EXPECT_EQ (bench.undoDepth(), 1);
}

TEST_F (Panel, PastedValuesOutsideTheLaneRangeAreClamped)
{
    const int id = addCcLane (1, { { 0.0, 0.5 }, { 16.0, 0.5 } });
    showCcLane (id);
    lanes().clipboard.kind = 4;
    lanes().clipboard.span = 1.0;
    // Written into the clipboard by hand, as copying from a lane would not give such values: one
    // below the range, one above it, one that is not a number and one ordinary.
    lanes().clipboard.points = { { 0.0, -3.0 }, { 0.5, 127.0 }, { 0.7, std::numeric_limits<double>::quiet_NaN() }, { 1.0, 0.25 } };
    lanes().ccTimeCursor = { true, 4.0 };
    EXPECT_TRUE (bench.typeKey ("Ctrl+V"));
    const auto points = ccPoints (id);
    // Two points were there and four are pasted, yet 5 remain: the one that is not a number is
    // dropped, the other two odd ones are clamped. Had it stayed, it would also fail both
    // comparisons below, as NaN compares false.
    ASSERT_EQ (points.size(), 5u);
    for (const auto& p : points)
    {
        EXPECT_GE (p.value, 0.0);
        EXPECT_LE (p.value, 1.0);
    }
}

TEST_F (Panel, DeleteRemovesSelectedLanePointsButKeepsTwo)
{
    const int id = addCcLane (1, { { 0.0, 0.1 }, { 1.0, 0.2 }, { 2.0, 0.3 }, { 3.0, 0.4 } });
    showCcLane (id);
    lanes().ccSelection.owner = id;
    // Three of four are selected. Deleting them all would leave one point, so the deletion stops
    // while two are left.
    lanes().ccSelection.indexes = { 0, 1, 2 };
    EXPECT_TRUE (bench.typeKey ("Delete"));
    EXPECT_EQ (ccPoints (id).size(), 2u);
    EXPECT_EQ (bench.undoDepth(), 1);
}

TEST_F (Panel, ANoteRangeCopiesIntoAnotherNotesCurve)
{
    const int a = bench.addNote (60, 0.0, 4.0), b = bench.addNote (62, 8.0, 4.0);
    bench.sequence().setPressurePoints (a, { { 0.0, 0.0 }, { 0.5, 1.0 }, { 1.0, 0.0 } });
    bench.roll().context().model.syncNotes();
    state().selection.primaryId = a;
    showTab (1);
    // A range on a note belongs to that note's id and runs in parts of its length: 0.25 to 0.75 is
    // beats 1 to 3 here and has the peak at 0.5 in its middle.
    lanes().noteTimeRange = { true, a, 0.25, 0.75 };
    EXPECT_TRUE (bench.typeKey ("Ctrl+C"));
    state().selection.primaryId = b;
    // The target range names the other note and covers its whole length. The middle of the copied
    // range must come out at the middle of this one.
    lanes().noteTimeRange = { true, b, 0.0, 1.0 };
    EXPECT_TRUE (bench.typeKey ("Ctrl+V"));
    const auto note = *bench.note (b);
    // Stays 0 when no point lies at 0.5, so a paste that did nothing fails as well.
    double peak = 0.0;
    for (const auto& p : note.pressurePoints)
        if (std::abs (p.time - 0.5) < 1e-9)
            peak = p.value;
    EXPECT_NEAR (peak, 1.0, 1e-9);
}
} // namespace expressionpanel

#include "pianoroll/lanes/LaneHoverHints.h"

namespace expressionpanel
{
TEST_F (Panel, HoverHintsFollowTheLaneAndTheSelection)
{
    const auto inLane = laneArea().getCentre();
    showTab (0);
    EXPECT_EQ (pr::expressionPanelHint (bench.roll().context(), inLane), "Velocity  |  Click/Drag: Set velocity  |  Ctrl+A: Select all");
    showTab (1);
    EXPECT_TRUE (pr::expressionPanelHint (bench.roll().context(), inLane).endsWith ("Select a note to edit expression"));
    const int a = bench.addNote (60, 0.0, 2.0), b = bench.addNote (62, 0.0, 2.0);
    state().selection.primaryId = a;
    // The point selection names its owner, here the primary note. The set of selected notes is
    // still empty, so the hint speaks of points.
    lanes().exprSelection.owner = a;
    lanes().exprSelection.indexes = { 0, 1, 2 };
    EXPECT_EQ (pr::expressionPanelHint (bench.roll().context(), inLane),
               "Pressure / Z (Aftertouch)  |  3 pts selected  |  RClick: Add LFO  |  Del: Delete  |  Drag: Move")
        << "Ctrl+C copies a ruler range or the notes, never the points: the hint does not offer it";
    showTab (2);
    lanes().exprSelection.indexes = { 0 };
    // With two notes selected the hint describes painting onto both, even though a point is still
    // selected: the notes come before the points.
    state().selection.notes.insert (a);
    state().selection.notes.insert (b);
    EXPECT_EQ (pr::expressionPanelHint (bench.roll().context(), inLane),
               "Slide / Y (CC74)  |  2 notes selected  |  Click + drag: paint the point onto ALL of them (one Undo)  |  Select one note to edit it alone");
    EXPECT_EQ (pr::expressionPanelHint (bench.roll().context(), lanes().areas.snap.getCentre()), "Snap expression points to beat grid");
    EXPECT_EQ (pr::expressionPanelHint (bench.roll().context(), lanes().areas.tabs[3].getCentre()),
               "Pan / MPE X  |  Left-right stereo position (CC10 or MPE X-axis)");
}
//==============================================================================
// Clicks that reset handles: a segment straightened, a handle removed, on a CC lane and on a
// note's curve; a drag of the same keeps what it made.
namespace
{
// Handles are offsets from their point, the in handle to the left and hence negative. With time
// 0.5, value 0.5 and 0.25 either way they end at times 0.25 and 0.75, both at value 0.6. A length
// of 0 still leaves the 0.1 in height.
glimmerkey::model::AutomationPoint curved (double time, double value, double in, double out)
{
    glimmerkey::model::AutomationPoint p;
    p.time = time;
    p.value = value;
    p.handleInX = -in;
    p.handleInY = 0.1;
    p.handleOutX = out;
    p.handleOutY = 0.1;
    p.broken = true;
    return p;
}

const juce::ModifierKeys altLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
} // namespace

TEST_F (Panel, AnAltClickOnACcSegmentStraightensItAndADragBendsIt)
{
    for (const bool drag : { false, true })
    {
        SCOPED_TRACE (drag ? "drag" : "click");
        // Each pass adds its own lane and leaves the earlier one standing, so the lane is looked
        // up by id and the undo depth is compared with its value before the press.
        const int id = addCcLane (1, { curved (0.0, 0.2, 0.0, 1.0), curved (8.0, 0.6, 1.0, 0.0) });
        showCcLane (id);
        double value = 0.0;
        for (const auto& lane : bench.roll().context().model.lanes())
            if (lane.laneId == id)
                value = lane.valueAt (4.0);
        const auto p = laneAt (4.0, value);
        const int depth = bench.undoDepth();
        bench.pressAt (p, altLeft);
        if (drag)
            bench.dragToPoint (p + juce::Point<int> (0, -30), altLeft);
        bench.release();
        const auto points = ccPoints (id);
        ASSERT_EQ (points.size(), 2u);
        if (drag)
            EXPECT_NE (points[0].handleOutY, 0.0) << "a drag bends";
        else
        {
            // A segment is shaped by two handles, the out handle of its left point and the in
            // handle of its right one, so straightening it must clear both.
            EXPECT_EQ (points[0].handleOutX, 0.0);
            EXPECT_EQ (points[0].handleOutY, 0.0);
            EXPECT_EQ (points[1].handleInX, 0.0);
            EXPECT_EQ (points[1].handleInY, 0.0);
        }
        EXPECT_EQ (bench.undoDepth(), depth + 1);
    }
}

TEST_F (Panel, AnAltClickOnANotesCurveSegmentStraightensIt)
{
    const int id = bench.addNote (60, 0.0, 8.0);
    auto note = *bench.note (id);
    note.pressurePoints = { curved (0.0, 0.2, 0.0, 0.2), curved (1.0, 0.6, 0.2, 0.0) };
    bench.sequence().replaceNote (id, note);
    state().selection.primaryId = id;
    state().selection.notes.insert (id);
    bench.tick();
    showTab (1);
    // The curve runs from 0 to 1 along the note, so 0.5 of its 8 beats is beat 4, where the press
    // goes.
    const double value = glimmerkey::model::evaluateExpressionCurve (bench.note (id)->pressurePoints, 0.5);
    bench.pressAt (laneAt (4.0, value), altLeft);
    bench.release();
    const auto points = bench.note (id)->pressurePoints;
    ASSERT_EQ (points.size(), 2u);
    EXPECT_EQ (points[0].handleOutX, 0.0);
    EXPECT_EQ (points[0].handleOutY, 0.0);
    EXPECT_EQ (points[1].handleInX, 0.0);
    EXPECT_EQ (points[1].handleInY, 0.0);
}

TEST_F (Panel, AnAltClickOnAHandleRemovesItAndLeavesTheOther)
{
    struct Case
    {
        const char* what;
        int tab; // 1 pressure, 4 a CC lane
    };
    for (const auto& c : { Case { "a CC lane point's handle", 4 }, Case { "a pressure point's handle", 1 } })
    {
        SCOPED_TRACE (c.what);
        const auto middle = curved (0.5, 0.5, 0.25, 0.25);
        int owner = -1;
        if (c.tab == 4)
        {
            // The same shape in the CC lane's own units. Times and handles are beats there, not
            // parts of a note, so 0.5 becomes beat 4 and the handles reach one beat either way.
            auto beatsMiddle = middle;
            beatsMiddle.time = 4.0;
            beatsMiddle.handleInX = -1.0;
            beatsMiddle.handleOutX = 1.0;
            owner = addCcLane (7, { { 0.0, 0.5 }, beatsMiddle, { 8.0, 0.5 } });
            showCcLane (owner);
        }
        else
        {
            owner = bench.addNote (60, 0.0, 8.0);
            auto note = *bench.note (owner);
            note.pressurePoints = { { 0.0, 0.5 }, middle, { 1.0, 0.5 } };
            bench.sequence().replaceNote (owner, note);
            state().selection.primaryId = owner;
            state().selection.notes.insert (owner);
            bench.tick();
            showTab (1);
        }
        // The point selected, so its handles show and can be taken.
        auto& selection = c.tab == 4 ? lanes().ccSelection : lanes().exprSelection;
        selection.owner = owner;
        selection.indexes = { 1 };
        bench.paintReport();
        const auto geo = bench.geometry();
        // Pixels for one unit of time: a beat on a CC lane, the whole 8-beat note on a curve. A
        // handle of 0.25 on the note thus ends two beats to the right of its point.
        const float unit = c.tab == 4 ? geo.pixelsPerBeat() : geo.pixelsPerBeat() * 8.0f;
        const auto point = laneAt (4.0, 0.5);
        // The lane's height stands for a span of 1.1 in value, so a handle 0.1 high ends 0.1 / 1.1
        // of the height above its point: about 14 px in a lane of 150.
        const juce::Point<int> outHandle { point.x + juce::roundToInt (unit * (c.tab == 4 ? 1.0f : 0.25f)),
                                           point.y - juce::roundToInt (laneArea().getHeight() * 0.1f / 1.1f) };
        const int depth = bench.undoDepth();
        bench.pressAt (outHandle, altLeft);
        bench.release();
        const auto points = c.tab == 4 ? ccPoints (owner) : bench.note (owner)->pressurePoints;
        ASSERT_EQ (points.size(), 3u);
        EXPECT_EQ (points[1].handleOutX, 0.0);
        EXPECT_EQ (points[1].handleOutY, 0.0);
        EXPECT_NE (points[1].handleInX, 0.0) << "the other handle stays";
        EXPECT_EQ (bench.undoDepth(), depth + 1);
        // Leaves nothing selected for the next case, which uses the other selection.
        selection.clear();
    }
}

TEST_F (Panel, ASelectedPressurePointsHandleEndsInTheStarShapedDiamond)
{
    const int id = bench.addNote (60, 0.0, 8.0);
    auto note = *bench.note (id);
    auto middle = curved (0.5, 0.5, 0.25, 0.25);
    middle.broken = false;
    middle.handleInX = middle.handleInY = 0.0; // the out handle alone
    note.pressurePoints = { { 0.0, 0.5 }, middle, { 1.0, 0.5 } };
    bench.sequence().replaceNote (id, note);
    state().selection.primaryId = id;
    state().selection.notes.insert (id);
    bench.tick();
    showTab (1);
    const auto E = laneArea();
    const auto geo = bench.geometry();
    const float x0 = geo.beatToX (0.0), x1 = geo.beatToX (8.0);
    // Kept in fractions of a pixel, unlike the points used for presses: the expected handle is
    // drawn here and compared pixel by pixel, so rounding would shift its smooth edges.
    const juce::Point<float> point (x0 + (x1 - x0) * 0.5f, pr::expressionValueToY (0.5, E));
    const juce::Point<float> end (point.x + (x1 - x0) * 0.25f, point.y - E.getHeight() * 0.1f / 1.1f);

    // Unselected, the point shows no handle: that picture with a handle drawn on it in either shape
    // is what the lane should show.
    const auto plain = bench.render();
    lanes().exprSelection.owner = id;
    lanes().exprSelection.indexes = { 1 };
    bench.paintReport();
    const auto shown = bench.render();
    const juce::Colour orange (0xfff97316);
    // Draws the handle as the lane should: a half-transparent orange line, then the filled tip,
    // then its white outline. The tip's shape is the one thing that differs between the two
    // expected pictures.
    const auto withHandle = [&] (const juce::Path& tip) {
        // A real copy, because JUCE images share their pixels when assigned; drawing on a shared
        // one would spoil the plain picture for the second shape.
        auto image = plain.createCopy();
        juce::Graphics g (image);
        g.reduceClipRegion (E.toNearestInt());
        juce::Path line;
        line.startNewSubPath (point);
        line.lineTo (end);
        g.setColour (orange.withAlpha ((juce::uint8) 128));
        g.strokePath (line, juce::PathStrokeType (1.0f));
        g.setColour (orange.withAlpha ((juce::uint8) 204));
        g.fillPath (tip);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 217));
        g.strokePath (tip, juce::PathStrokeType (1.0f));
        return image;
    };
    // The straight-sided counterpart with the same 3.8 px reach, so size cannot decide the
    // comparison.
    juce::Path rhombus;
    rhombus.addQuadrilateral (end.x, end.y - 3.8f, end.x + 3.8f, end.y, end.x, end.y + 3.8f, end.x - 3.8f, end.y);
    const auto star = withHandle (glimmerkey::uikit::diamondPath (end, 3.8f)), plainDiamond = withHandle (rhombus);
    // Sums the colour differences over the 13 by 13 pixels around the handle's end, where the
    // shapes differ.
    const auto distance = [&] (const juce::Image& other) {
        int sum = 0;
        for (int y = (int) end.y - 6; y <= (int) end.y + 6; ++y)
            for (int x = (int) end.x - 6; x <= (int) end.x + 6; ++x)
            {
                const auto a = shown.getPixelAt (x, y), b = other.getPixelAt (x, y);
                sum += std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
            }
        return sum;
    };
    const auto nearEnd = juce::Rectangle<int> ((int) end.x - 24, (int) end.y - 16, 48, 32);
    glimmerkey::test::writeReviewPicture (shown.getClippedImage (nearEnd).rescaled (48 * 8, 32 * 8, juce::Graphics::lowResamplingQuality),
                                          "pressure-handle-star.png");
    // Being nearer to the star is not enough: its distance must be under half of the other's, so
    // small differences in smoothing cannot settle it.
    EXPECT_LT (distance (star), distance (plainDiamond) / 2);
    EXPECT_NE (distance (plain), 0) << "the handle is drawn";
}

// The notes cover beats 0 to 2 and 4 to 6, with the first one selected. Beat 5 is the middle of
// the second, as far as can be from both its points, so the segment is what the pointer finds.
TEST_F (Panel, TheLaneShowsHowToEditTheCurveOfANoteThatIsNotSelected)
{
    const int a = bench.addNote (60, 0.0, 2.0), b = bench.addNote (62, 4.0, 2.0);
    for (const int id : { a, b })
    {
        auto note = *bench.note (id);
        note.pressurePoints = { { 0.0, 0.3 }, { 1.0, 0.3 } };
        bench.sequence().replaceNote (id, note);
    }
    bench.tick();
    state().selection.primaryId = a;
    state().selection.notes.insert (a);
    showTab (1);
    // Over the unselected note's flat curve, away from its points.
    bench.moveToPoint (laneAt (5.0, 0.3));
    EXPECT_EQ (state().hover.hoverHelp, "Segment  |  Alt+Drag: Bend curve  |  Alt+Click: clear its handles  |  Click: Add point");
    // And its click does what the hint says: the note is taken and the point added to it.
    bench.pressAt (laneAt (5.0, 0.3));
    bench.release();
    // One click does two things: it makes the second note the primary one and gives it a third
    // point. The note that was selected before keeps its two.
    EXPECT_EQ (state().selection.primaryId, b);
    EXPECT_EQ (bench.note (b)->pressurePoints.size(), 3u);
    EXPECT_EQ (bench.note (a)->pressurePoints.size(), 2u);
}
} // namespace expressionpanel
