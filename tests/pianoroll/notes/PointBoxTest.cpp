// The box round selected pitch points: a band with the Point tool selects points, the box's
// handles scale them and its centre moves them, each drag one undo step.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/notes/SelectionBoxes.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace boxes = glimmerkey::pianoroll::selectionBoxes;

namespace pointboxtest
{
const juce::ModifierKeys left = juce::ModifierKeys::leftButtonModifier;
const juce::ModifierKeys shiftLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
const juce::ModifierKeys altLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);

// Time is a fraction of the note's length and pitch is in semitones from the note's key, so on a
// note of key 60 from beat 4 to 8, pointAt (0.5, 2.0) lies at beat 6, pitch 62. The other fields
// keep their defaults.
glimmerkey::model::PitchPoint pointAt (double time, double pitch)
{
    glimmerkey::model::PitchPoint p;
    p.time = time;
    p.pitch = pitch;
    return p;
}

/** Middle C from beat 4 to 8 with points at its start (0), middle (+2) and end (0). */
struct BentRoll
{
    RollBench bench { { 1000, 600 } };
    // Holds -1 until the constructor adds the note; the helpers below pass it on, so they need the
    // constructor to have run.
    int id = -1;

    BentRoll()
    {
        bench.showAround (2.0, 61.0);
        id = bench.addNote (60, 4.0, 4.0);
        bench.sequence().setPitchPoints (id, { pointAt (0.0, 0.0), pointAt (0.5, 2.0), pointAt (1.0, 0.0) });
        // The points are written straight to the sequence, while box() reads the roll's own copy
        // of the notes, so the copy is refreshed before anything is measured.
        bench.roll().syncModelSnapshot();
    }
    // Replaces the selected points with the given indices into the note's points. The group flag
    // is a separate field that a test sets itself.
    void selectPoints (std::initializer_list<int> indices)
    {
        auto& selection = bench.state().selection;
        selection.clearPoints();
        for (int i : indices)
            selection.points.insert (id, i);
    }
    std::vector<glimmerkey::model::PitchPoint> points() { return bench.note (id)->pitchPoints; }
    // Worked out afresh from the present geometry, selection and tool, so a rectangle fetched
    // before one of them changes is stale. An empty rectangle means no box is shown.
    juce::Rectangle<float> box()
    {
        const auto g = bench.roll().context().surface.geometry();
        return boxes::pointSelectionBox (g, bench.roll().context().model.notes(), bench.state().selection,
                                         bench.state().tool.tool, boxes::pointBoxMargin (g, bench.state().look.noteWidthFactor));
    }
};

TEST (PointBox, ShowsForThreePointsOrTwoGroupedAndIsHitWithinSixPixels)
{
    BentRoll roll;
    roll.bench.state().tool.tool = glimmerkey::pianoroll::toolPencil;
    roll.selectPoints ({ 0, 2 });
    EXPECT_TRUE (roll.box().isEmpty()) << "two points with the Pencil need the group flag";
    roll.bench.state().tool.tool = glimmerkey::pianoroll::toolPoint;
    EXPECT_FALSE (roll.box().isEmpty()) << "the Point tool shows two points while no segment is selected";
    // The tool is still the Point tool here, so the selected segment alone makes the two-point box
    // go away.
    roll.bench.state().selection.segments.insert (roll.id, 0);
    EXPECT_TRUE (roll.box().isEmpty());

    roll.bench.state().tool.tool = glimmerkey::pianoroll::toolPencil;
    roll.selectPoints ({ 0, 1, 2 });
    const auto box = roll.box();
    ASSERT_FALSE (box.isEmpty());
    const auto g = roll.bench.roll().context().surface.geometry();
    const auto& notes = roll.bench.roll().context().model.notes();
    const auto& selection = roll.bench.state().selection;
    const float margin = boxes::pointBoxMargin (g, roll.bench.state().look.noteWidthFactor);
    // Offsets from the box's top left corner, with the handle expected there. Six pixels off on
    // both axes still gives handle 0, while seven on a single axis misses it, whether along the
    // top edge or above the corner.
    const struct
    {
        float dx, dy;
        int handle;
    } cases[] = { { 6.0f, 6.0f, 0 }, { 7.0f, 0.0f, -1 }, { 0.0f, -7.0f, -1 } };
    for (const auto& c : cases)
        EXPECT_EQ (boxes::pointSelectionBoxHandleAt (g, notes, selection, glimmerkey::pianoroll::toolPencil, margin, box.getX() + c.dx,
                                                     box.getY() + c.dy),
                   c.handle)
            << c.dx << ", " << c.dy;
    // The middle of the box answers 8, a separate index from the corner's 0.
    EXPECT_EQ (boxes::pointSelectionBoxHandleAt (g, notes, selection, glimmerkey::pianoroll::toolPencil, margin, box.getCentreX(),
                                                 box.getCentreY()),
               8);

    // Two points on one spot: the box is widened to 12 x 12 round them, its centre on them.
    roll.bench.sequence().setPitchPoints (roll.id, { pointAt (0.0, 0.0), pointAt (0.5, 1.0), pointAt (0.5, 1.0) });
    roll.bench.roll().syncModelSnapshot();
    roll.selectPoints ({ 1, 2 });
    roll.bench.state().selection.groupPointSelection = true;
    const auto tiny = roll.box();
    // Time 0.5 of a four-beat note from beat 4 is beat 6, and one semitone above key 60 is pitch
    // 61.
    const auto spot = roll.bench.pointAt (6.0, 61.0);
    // Without the widening, two points on one spot would span no area of their own. The centre
    // below may be a pixel off because the bench gives whole pixels.
    EXPECT_GE (tiny.getWidth(), 12.0f);
    EXPECT_NEAR (tiny.getCentreX(), (float) spot.x, 1.0f);
    EXPECT_NEAR (tiny.getCentreY(), (float) spot.y, 1.0f);
}

TEST (PointBox, TheCentreMovesOnlyTheSelectedPointsAndTheNoteGrowsToHoldThem)
{
    BentRoll roll;
    roll.selectPoints ({ 0, 1 });
    roll.bench.state().selection.groupPointSelection = true;
    // The box spans beats 4..6 and pitches 60..62: its centre is beat 5, pitch 61.
    roll.bench.pressAt (roll.bench.pointAt (5.0, 61.0));
    // One beat left and one semitone up from the press. The first point goes from beat 4 to 3, so
    // the note's start follows it to 3 and its length becomes 5 to keep the end at beat 8.
    roll.bench.dragTo (4.0, 62.0);
    roll.bench.release();
    const auto note = roll.bench.note (roll.id);
    ASSERT_TRUE (note.has_value());
    EXPECT_NEAR (note->startBeat, 3.0, 1e-6) << "the first point went a beat before the note's start";
    EXPECT_NEAR (note->lengthBeats, 5.0, 1e-6);
    const auto points = note->pitchPoints;
    ASSERT_EQ (points.size(), 3u);
    // Times are fractions of the new length, so they are turned back into beats before comparing:
    // the middle point at beat 5 now has time (5 - 3) / 5 = 0.4, and the end point still has 1.0.
    EXPECT_NEAR (points[0].time * 5.0 + 3.0, 3.0, 1e-6);
    // Pitch gets a tenth of a semitone of slack because the pointer lands on whole pixels.
    EXPECT_NEAR (points[0].pitch, 1.0, 0.1);
    EXPECT_NEAR (points[1].time * 5.0 + 3.0, 5.0, 1e-6);
    EXPECT_NEAR (points[1].pitch, 3.0, 0.1);
    EXPECT_NEAR (points[2].time * 5.0 + 3.0, 8.0, 1e-6) << "the unselected end point keeps its beat";
    EXPECT_NEAR (points[2].pitch, 0.0, 1e-6);
    EXPECT_EQ (roll.bench.undoDepth(), 1);

    // A single undo has to bring back both the note's start and the points' pitches, since growing
    // the note belongs to the same step as moving the points.
    roll.bench.typeKey ("Ctrl+Z");
    EXPECT_NEAR (roll.bench.note (roll.id)->startBeat, 4.0, 1e-9);
    EXPECT_NEAR (roll.points()[1].pitch, 2.0, 1e-9);
}

TEST (PointBox, AHandleScalesTheSelectedPointsFromTheOppositeEdge)
{
    // Each handle moves its edges to the pointer; the points keep their places inside the box.
    const struct
    {
        const char* name;
        double grabBeat, grabPitch; // the handle's place: the box's edge or middle
        double toBeat, toPitch;
        double beats[3], pitches[3];
    } cases[] = {
        { "right", 8.0, 61.0, 6.0, 61.0, { 4.0, 5.0, 6.0 }, { 0.0, 2.0, 0.0 } },
        { "top", 6.0, 62.0, 6.0, 64.0, { 4.0, 6.0, 8.0 }, { 0.0, 4.0, 0.0 } },
        { "left", 4.0, 61.0, 2.0, 61.0, { 2.0, 5.0, 8.0 }, { 0.0, 2.0, 0.0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        BentRoll roll;
        roll.bench.showAround (2.0, 61.0);
        roll.selectPoints ({ 0, 1, 2 });
        const auto box = roll.box();
        const auto grab = roll.bench.pointAt (c.grabBeat, c.grabPitch);
        // Onto the box's edge where the handle is drawn.
        const juce::Point<int> handle { c.grabBeat == 8.0 ? (int) std::lround (box.getRight()) : c.grabBeat == 4.0 ? (int) std::lround (box.getX()) : grab.x,
                                        c.grabPitch == 62.0 ? (int) std::lround (box.getY()) : grab.y };
        roll.bench.pressAt (handle);
        const auto to = roll.bench.pointAt (c.toBeat, c.toPitch);
        // The target is shifted by the same offset as the press, so the pointer travels exactly
        // the pixels between the grab place and the wanted beat and pitch.
        roll.bench.dragToPoint ({ to.x + (handle.x - grab.x), to.y + (handle.y - grab.y) });
        roll.bench.release();
        const auto note = roll.bench.note (roll.id);
        ASSERT_TRUE (note.has_value());
        ASSERT_EQ (note->pitchPoints.size(), 3u);
        const double pxPerBeat = roll.bench.roll().context().surface.geometry().pixelsPerBeat();
        const double pxPerRow = roll.bench.roll().context().surface.geometry().rowHeight();
        for (int i = 0; i < 3; ++i)
        {
            const auto& p = note->pitchPoints[(size_t) i];
            // Comparing absolute beats keeps the check independent of how the note's start and
            // length came out. The slack is one and a half pixels, converted to beats here and to
            // semitones below.
            EXPECT_NEAR (note->startBeat + p.time * note->lengthBeats, c.beats[i], 1.5 / pxPerBeat) << i;
            EXPECT_NEAR (p.pitch, c.pitches[i], 1.5 / pxPerRow) << i;
        }
        EXPECT_EQ (roll.bench.undoDepth(), 1);
    }
}

TEST (PointBox, ThePointToolsBandSelectsPointsButNeverAGhostsAndShiftAdds)
{
    BentRoll roll;
    auto& bench = roll.bench;
    bench.state().tool.tool = glimmerkey::pianoroll::toolPoint;
    const int ghost = bench.addNote (62, 4.5, 1.0);
    // The ghost's points lie at beats 4.5 and 5.5, pitch 62, well inside the first band, so a
    // count of one afterwards shows that they were passed over.
    bench.sequence().setPitchPoints (ghost, { pointAt (0.0, 0.0), pointAt (1.0, 0.0) });
    bench.sequence().setNoteGhosted (ghost, true);
    bench.roll().syncModelSnapshot();

    // Round the start point and the ghost's points, above and left of the rest.
    bench.pressOnGrid (3.5, 63.0);
    // The band stops at beat 5.6, short of the middle point at beat 6.
    bench.dragTo (5.6, 59.0);
    EXPECT_TRUE (bench.state().overlays.band.selectsPoints);
    bench.dragTo (4.5, 59.0); // pulled back: still only the start point
    bench.release();
    // A reference, so the checks after the second band read the live selection and not a copy.
    auto& selection = bench.state().selection;
    EXPECT_EQ (selection.points.size(), 1u);
    EXPECT_TRUE (selection.points.contains (roll.id, 0));
    EXPECT_FALSE (bench.state().overlays.band.active);
    EXPECT_EQ (bench.sequence().noteCount(), 2) << "the Point tool's press makes no note";
    // Selecting is not an undo step, and the setup edits made directly on the sequence are not
    // counted either.
    EXPECT_EQ (bench.undoDepth(), 0);

    // This band goes round the end point at beat 8 alone. With Shift held the start point stays
    // selected, which makes two.
    bench.pressOnGrid (7.5, 63.0, shiftLeft);
    bench.dragTo (8.5, 59.0, shiftLeft);
    bench.release();
    EXPECT_EQ (selection.points.size(), 2u);
    EXPECT_TRUE (selection.points.contains (roll.id, 2));

    // Three points selected: the box is drawn.
    selection.points.insert (roll.id, 1);
    // The paint report is read after a render, so that it covers the selection just made.
    bench.render();
    EXPECT_TRUE (bench.paintReport().contains ("drawPointSelectionBoundingBox"));
}
} // namespace pointboxtest
