#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/transform/FreeTransformInput.h"
#include "pianoroll/transform/FreeTransformSession.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/transform/TransformStates.h"
#include "prefs/Preferences.h"
#include "support/AllocationCounter.h"
#include "support/BentSketch.h"

#include <gtest/gtest.h>

#include <cmath>

namespace glimmerkey::test
{
namespace
{
using Point = pianoroll::FreeTransformState::Point;

juce::ModifierKeys ctrlLeftButton()
{
    return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
}

/** A roll with two notes, both selected by a Ctrl box, ready for Ctrl+T. */
struct TransformRoll
{
    RollBench bench { { 1000, 600 } };
    int first = -1, second = -1;

    TransformRoll()
    {
        bench.showAround (0.0, 62.0);
        first = bench.addNote (60, 2.0, 1.0);
        second = bench.addNote (64, 4.0, 2.0);
        bench.pressOnGrid (1.5, 67.0, ctrlLeftButton());
        bench.dragTo (6.5, 58.0, ctrlLeftButton());
        bench.release();
    }

    const pianoroll::FreeTransformState& mesh() { return pianoroll::freeTransformOf (bench.roll().context()); }

    /** Where a mesh node is on screen. */
    juce::Point<int> nodeAt (int col, int row)
    {
        const auto screen = pianoroll::meshScreenMapping (bench.geometry());
        return screen.toScreen (mesh().node (col, row)).roundToInt();
    }

    void dragPoint (juce::Point<int> from, juce::Point<int> to, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        bench.moveToPoint (from);
        bench.pressAt (from, mods);
        bench.dragToPoint (to, mods);
        bench.release();
    }

    juce::String hint() { return bench.state().hover.hoverHelp; }
};
} // namespace

TEST (FreeTransformRoll, OpensOnTheSelectionAndRefusesWithout)
{
    RollBench empty ({ 1000, 600 });
    empty.addNote (60, 2.0, 1.0);
    EXPECT_TRUE (empty.typeKey ("Ctrl+T"));
    EXPECT_FALSE (pianoroll::freeTransformOf (empty.roll().context()).open);
    EXPECT_EQ (empty.state().hover.hoverHelp, "Select notes first - Free Transform works on a selection");

    TransformRoll roll;
    EXPECT_TRUE (roll.bench.typeKey ("Ctrl+T"));
    ASSERT_TRUE (roll.mesh().open);
    EXPECT_TRUE (roll.hint().startsWith ("Free Transform  |  drag a node"));
    // The box spans the two notes: beats 2..6, pitches 60..64.
    EXPECT_DOUBLE_EQ (roll.mesh().x0, 2.0);
    EXPECT_DOUBLE_EQ (roll.mesh().x1, 6.0);
    EXPECT_DOUBLE_EQ (roll.mesh().y0, 60.0);
    EXPECT_DOUBLE_EQ (roll.mesh().y1, 64.0);
    EXPECT_EQ (roll.bench.undoDepth(), 0); // nothing changes until the mesh does
}

TEST (FreeTransformRoll, ADragMovesTheNotesLiveAndApplyIsOneUndoStep)
{
    TransformRoll roll;
    auto& bench = roll.bench;
    const auto before = bench.note (roll.second);
    bench.typeKey ("Ctrl+T");
    // Drag inside the mesh: the whole selection moves two beats later and two semitones up.
    const auto from = bench.pointAt (3.0, 61.0), to = bench.pointAt (5.0, 63.0);
    roll.dragPoint (from, to);
    EXPECT_NEAR (bench.note (roll.first)->startBeat, 4.0, 1e-9);
    EXPECT_EQ (bench.note (roll.first)->noteNumber, 62);
    EXPECT_NEAR (bench.note (roll.second)->startBeat, 6.0, 1e-9);
    EXPECT_EQ (bench.undoDepth(), 0); // live, but not a step yet

    EXPECT_TRUE (bench.typeKey ("Return"));
    EXPECT_FALSE (roll.mesh().open);
    EXPECT_EQ (bench.undoDepth(), 1);
    bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (*bench.note (roll.second), *before);
    EXPECT_NEAR (bench.note (roll.first)->startBeat, 2.0, 1e-9);
}

TEST (FreeTransformRoll, TheWindowsUndoStepsTheMeshAndAClosedRollPutsTheNotesBack)
{
    TransformRoll roll;
    auto& bench = roll.bench;
    const auto a = *bench.note (roll.first);
    EXPECT_FALSE (pianoroll::freetransform::takeHistoryStep (bench.roll().context(), false)); // none open: the sketch's own
    bench.typeKey ("Ctrl+T");
    roll.dragPoint (bench.pointAt (3.0, 61.0), bench.pointAt (5.0, 63.0));
    ASSERT_NEAR (bench.note (roll.first)->startBeat, 4.0, 1e-9);
    // The header's undo takes back the drag as one mesh step, the transform stays open.
    EXPECT_TRUE (pianoroll::freetransform::takeHistoryStep (bench.roll().context(), false));
    EXPECT_TRUE (roll.mesh().open);
    EXPECT_EQ (*bench.note (roll.first), a);
    EXPECT_TRUE (pianoroll::freetransform::takeHistoryStep (bench.roll().context(), true));
    EXPECT_NEAR (bench.note (roll.first)->startBeat, 4.0, 1e-9);
    EXPECT_EQ (bench.undoDepth(), 0);

    // The window closes with the transform open: the notes go back, nothing is recorded.
    bench.closeRoll();
    EXPECT_EQ (*bench.sequence().findNote (roll.first), a);
    EXPECT_EQ (bench.sequence().undoDepth(), 0);
}

TEST (FreeTransformRoll, CancelPutsEverythingBackWithoutAStep)
{
    TransformRoll roll;
    auto& bench = roll.bench;
    const auto a = *bench.note (roll.first), b = *bench.note (roll.second);
    bench.typeKey ("Ctrl+T");
    roll.dragPoint (roll.nodeAt (1, 1), bench.pointAt (9.0, 70.0));
    EXPECT_NE (*bench.note (roll.second), b);
    EXPECT_TRUE (bench.typeKey ("Escape"));
    EXPECT_EQ (*bench.note (roll.first), a);
    EXPECT_EQ (*bench.note (roll.second), b);
    EXPECT_EQ (bench.undoDepth(), 0);
    EXPECT_FALSE (roll.mesh().open);
}

TEST (FreeTransformRoll, MeshStepsUndoInsideTheTransformAndKeysWait)
{
    TransformRoll roll;
    auto& bench = roll.bench;
    bench.typeKey ("Ctrl+T");
    bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (roll.hint(), "Nothing to undo in this transform  |  Esc: cancel it entirely");

    // A click on a node without moving leaves no mesh step behind.
    const auto corner = roll.nodeAt (1, 1);
    roll.dragPoint (corner, corner);
    EXPECT_TRUE (roll.mesh().undoSteps.empty());

    const auto movedTo = bench.pointAt (8.0, 66.0);
    roll.dragPoint (corner, movedTo);
    const double movedStart = bench.note (roll.second)->lengthBeats;
    EXPECT_GT (movedStart, 2.0);
    bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (roll.hint(), "Undo (mesh step)");
    EXPECT_NEAR (bench.note (roll.second)->lengthBeats, 2.0, 1e-9);
    bench.typeKey ("Ctrl+Y");
    EXPECT_NEAR (bench.note (roll.second)->lengthBeats, movedStart, 1e-9);

    bench.typeKey ("Tab");
    EXPECT_EQ (roll.mesh().mode, 1);
    bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (roll.mesh().mode, 0);

    // Other keys wait for the transform to end: Delete only explains itself.
    EXPECT_TRUE (bench.typeKey ("Delete"));
    EXPECT_TRUE (bench.note (roll.first).has_value());
    EXPECT_TRUE (roll.hint().startsWith ("Delete removes the slices"));
    EXPECT_TRUE (bench.typeKey ("A"));
    EXPECT_TRUE (roll.mesh().open);
}

TEST (FreeTransformRoll, ShiftDragOfABorderMirrorsTheOppositeBorder)
{
    TransformRoll roll;
    auto& bench = roll.bench;
    bench.typeKey ("Ctrl+T");
    // The right border, grabbed half-way up, dragged one beat right with Shift: the left border
    // goes one beat left, so both notes spread out around the middle.
    const auto right = roll.nodeAt (1, 0), rightTop = roll.nodeAt (1, 1);
    const juce::Point<int> onLine { right.x, (right.y + rightTop.y) / 2 };
    const juce::Point<int> target { bench.pointAt (7.0, 62.0).x, onLine.y };
    const auto shiftLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    roll.dragPoint (onLine, target, shiftLeft);
    EXPECT_NEAR (roll.mesh().node (0, 0).x, 1.0, 1e-9);
    EXPECT_NEAR (roll.mesh().node (1, 1).x, 7.0, 1e-9);
    bench.typeKey ("Return");
    EXPECT_NEAR (bench.note (roll.first)->startBeat, 1.0, 1e-9);
    EXPECT_NEAR (bench.note (roll.second)->endBeat(), 7.0, 1e-9);
    EXPECT_EQ (bench.undoDepth(), 1);
}

TEST (FreeTransformRoll, AltClicksSliceTheMeshAndRightClickRemovesThem)
{
    TransformRoll roll;
    auto& bench = roll.bench;
    bench.typeKey ("Ctrl+T");
    const auto altLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
    // Inside the mesh: one vertical and one horizontal slice through the click.
    const auto inside = bench.pointAt (4.0, 62.0);
    roll.dragPoint (inside, inside, altLeft);
    EXPECT_EQ (roll.mesh().cols(), 3);
    EXPECT_EQ (roll.mesh().rows(), 3);
    // A right-click on the interior node removes both of its slices again.
    const auto middle = roll.nodeAt (1, 1);
    roll.dragPoint (middle, middle, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (roll.mesh().cols(), 2);
    EXPECT_EQ (roll.mesh().rows(), 2);
    EXPECT_EQ (bench.undoDepth(), 0);
}

TEST (FreeTransformRoll, DrawsTheMeshAndItsCommandBar)
{
    TransformRoll roll;
    auto& bench = roll.bench;
    bench.typeKey ("Ctrl+T");
    const auto& report = bench.paintReport();
    ASSERT_TRUE (report.contains ("drawFreeTransform"));
    const auto image = bench.render();
    // Every corner is a white square on the notes.
    for (const auto& [c, r] : { std::pair { 0, 0 }, std::pair { 1, 0 }, std::pair { 0, 1 }, std::pair { 1, 1 } })
    {
        const auto at = roll.nodeAt (c, r);
        const auto pixel = image.getPixelAt (at.x, at.y);
        EXPECT_GT (pixel.getBrightness(), 0.9f) << "corner " << c << "," << r;
    }
    // The bar sits above the mesh, inside the grid, and its APPLY button applies.
    const auto apply = roll.mesh().applyRect;
    ASSERT_FALSE (apply.isEmpty());
    EXPECT_LT (roll.mesh().barRect.getBottom(), (float) roll.nodeAt (0, 1).y);
    roll.dragPoint (bench.pointAt (3.0, 61.0), bench.pointAt (4.0, 61.0));
    const auto click = apply.getCentre().roundToInt();
    roll.dragPoint (click, click);
    EXPECT_FALSE (roll.mesh().open);
    EXPECT_EQ (bench.undoDepth(), 1);
    EXPECT_FALSE (bench.paintReport().contains ("drawFreeTransform"));
}
} // namespace glimmerkey::test

namespace glimmerkey::test
{
TEST (FreeTransformRoll, ShiftRotationSnapsToFifteenDegreesAndShowsItsAngle)
{
    TransformRoll roll;
    auto& bench = roll.bench;
    bench.typeKey ("Ctrl+T");
    const auto corner = roll.nodeAt (1, 1);
    const juce::Point<int> zone { corner.x + 14, corner.y - 14 }; // outside the corner, 9..26 px away
    const auto shiftLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    bench.moveToPoint (zone);
    bench.pressAt (zone, shiftLeft);
    bench.dragToPoint ({ zone.x - 40, zone.y - 60 }, shiftLeft);
    const double angle = roll.mesh().shownAngle;
    EXPECT_NE (angle, 0.0);
    EXPECT_NEAR (std::remainder (angle, 15.0), 0.0, 1e-6);
    EXPECT_TRUE (bench.paintReport().contains ("drawFreeTransform"));
    bench.release();
    EXPECT_EQ (roll.mesh().shownAngle, 0.0);
    // A rotated flat note gets a pitch curve along its slope.
    EXPECT_FALSE (bench.note (roll.first)->pitchPoints.empty());
    bench.typeKey ("Return");
    EXPECT_EQ (bench.undoDepth(), 1);
}

TEST (FreeTransformRoll, AltDragCurvesANodeWithMirroredTwinsAndAltClickStraightens)
{
    TransformRoll roll;
    auto& bench = roll.bench;
    bench.typeKey ("Ctrl+T");
    const auto altLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
    const auto corner = roll.nodeAt (0, 1);
    roll.dragPoint (corner, { corner.x + 40, corner.y }, altLeft);
    const auto h = roll.mesh().handlesAt (0, 1);
    ASSERT_TRUE (h.curved);
    EXPECT_GT (h.hOut.x, 0.0);
    EXPECT_EQ (h.hIn, -h.hOut); // the twin mirrors the pulled handle
    // Alt+click on the curved node straightens it again.
    roll.dragPoint (corner, corner, altLeft);
    EXPECT_FALSE (roll.mesh().handlesAt (0, 1).curved);
}

TEST (FreeTransformRoll, CtrlInvertsTheSnapWhileDraggingANode)
{
    for (const bool ctrl : { false, true })
    {
        SCOPED_TRACE (ctrl);
        TransformRoll roll;
        auto& bench = roll.bench;
        bench.typeKey ("Ctrl+T");
        ASSERT_TRUE (roll.mesh().snapTime && roll.mesh().snapPitch);
        const auto mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | (ctrl ? juce::ModifierKeys::ctrlModifier : 0));
        const auto target = bench.pointAt (7.37, 65.0);
        roll.dragPoint (roll.nodeAt (1, 1), { target.x, target.y - 3 }, mods);
        const auto node = roll.mesh().node (1, 1);
        if (ctrl)
        {
            EXPECT_GT (std::abs (node.y - std::round (node.y)), 0.01);
        }
        else
        {
            EXPECT_DOUBLE_EQ (node.y, 65.0);
            EXPECT_NEAR (node.x, 7.37, 0.5); // on the roll's grid near the pointer
            EXPECT_NE (node.x, bench.geometry().xToBeat ((float) target.x));
        }
    }
}

TEST (FreeTransformRoll, PointsWithThePointToolMoveAloneAndStaySelected)
{
    RollBench bench ({ 1000, 600 });
    bench.showAround (0.0, 62.0);
    const int id = bench.addNote (60, 2.0, 4.0);
    {
        auto note = *bench.note (id);
        note.pitchPoints = { { 0.0, 0.0 }, { 0.25, 1.0 }, { 0.75, 4.0 }, { 1.0, 0.0 } };
        bench.sequence().replaceNote (id, note);
        bench.tick();
    }
    auto& state = bench.state();
    state.tool.tool = pianoroll::toolPoint;
    // One point alone gets a box 0.25 beat wide around it and a semitone high.
    state.selection.points.insert (id, 1);
    EXPECT_TRUE (bench.typeKey ("Ctrl+T"));
    ASSERT_TRUE (pianoroll::freeTransformOf (bench.roll().context()).open);
    EXPECT_TRUE (state.hover.hoverHelp.startsWith ("Free Transform (points)"));
    EXPECT_NEAR (pianoroll::freeTransformOf (bench.roll().context()).x1 - pianoroll::freeTransformOf (bench.roll().context()).x0, 0.25, 1e-9);
    EXPECT_NEAR (pianoroll::freeTransformOf (bench.roll().context()).y1 - pianoroll::freeTransformOf (bench.roll().context()).y0, 1.0, 1e-9);
    bench.typeKey ("Escape");

    // Two points: moving everything up two semitones raises those two only, and they stay selected.
    state.selection.points.insert (id, 1);
    state.selection.points.insert (id, 2);
    bench.typeKey ("Ctrl+T");
    ASSERT_TRUE (pianoroll::freeTransformOf (bench.roll().context()).open);
    const auto screen = pianoroll::meshScreenMapping (bench.geometry());
    const auto inside = screen.toScreen ({ 4.0, 62.5 }).roundToInt();
    const auto rowHeight = bench.geometry().rowHeight();
    bench.moveToPoint (inside);
    bench.pressAt (inside);
    bench.dragToPoint ({ inside.x, juce::roundToInt ((float) inside.y - 2.0f * rowHeight) });
    bench.release();
    bench.typeKey ("Return");
    const auto out = *bench.note (id);
    ASSERT_EQ (out.pitchPoints.size(), 4u);
    EXPECT_NEAR (out.pitchPoints[0].pitch, 0.0, 1e-9);
    EXPECT_NEAR (out.pitchPoints[1].pitch, 3.0, 1e-9);
    EXPECT_NEAR (out.pitchPoints[2].pitch, 6.0, 1e-9);
    EXPECT_NEAR (out.pitchPoints[3].pitch, 0.0, 1e-9);
    EXPECT_TRUE (state.selection.points.contains (id, 1));
    EXPECT_TRUE (state.selection.points.contains (id, 2));
    EXPECT_EQ (bench.undoDepth(), 1);
}

TEST (FreeTransformRoll, HoverExplainsWhatIsUnderThePointer)
{
    TransformRoll roll;
    auto& bench = roll.bench;
    bench.typeKey ("Ctrl+T");
    bench.moveToPoint (roll.nodeAt (1, 1));
    EXPECT_TRUE (roll.hint().startsWith ("Drag node  |  Shift: mirror"));
    bench.moveTo (4.0, 62.0);
    EXPECT_EQ (roll.hint(), "Drag to move the whole selection  |  Enter: apply  |  Esc: cancel");
    bench.moveToPoint (roll.mesh().applyRect.getCentre().roundToInt());
    EXPECT_EQ (roll.hint(), "Apply the transform (Enter)");
}
} // namespace glimmerkey::test

namespace glimmerkey::test
{
TEST (FreeTransformRoll, TheBarMovesBelowAMeshAtTheTopAndItsHintCanBeDismissed)
{
    TransformRoll roll;
    auto& bench = roll.bench;
    auto* prefs = bench.roll().context().services.preferences;
    ASSERT_NE (prefs, nullptr);
    prefs->shiftScaleHintDismissed2 = false;
    bench.typeKey ("Ctrl+T");
    const float meshTop = (float) roll.nodeAt (0, 1).y;
    EXPECT_LT (roll.mesh().barRect.getBottom(), meshTop);
    ASSERT_FALSE (roll.mesh().hintCloseRect.isEmpty());
    // The close box hides the hint for good: the bar then sits 30 px above the mesh.
    const auto close = roll.mesh().hintCloseRect.getCentre().roundToInt();
    roll.dragPoint (close, close);
    EXPECT_TRUE (prefs->shiftScaleHintDismissed2);
    EXPECT_TRUE (roll.mesh().hintRect.isEmpty());
    bench.moveTo (4.0, 62.0);
    EXPECT_NEAR (roll.mesh().barRect.getBottom(), meshTop - 30.0f, 1.0f);

    // Scrolled so that the mesh's top meets the grid's top, the bar goes below the mesh's top edge.
    bench.typeKey ("Escape");
    bench.showAround (0.0, 48.0);
    bench.typeKey ("Ctrl+T");
    ASSERT_TRUE (roll.mesh().open);
    const float top = (float) roll.nodeAt (0, 1).y;
    EXPECT_NEAR (roll.mesh().barRect.getY(), std::min (top + 16.0f, bench.geometry().noteGridArea().getBottom() - 40.0f), 1.0f);
    prefs->shiftScaleHintDismissed2 = false;
}
} // namespace glimmerkey::test

namespace glimmerkey::test
{
TEST (FreeTransformRoll, AOneRowMeshMovesWholeFromItsMiddle)
{
    RollBench bench ({ 1000, 700 });
    bench.showAround (0.0, 62.0);
    const int id = bench.addNote (62, 2.0, 1.0);
    const auto ctrlLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    bench.pressOnGrid (1.5, 64.0, ctrlLeft);
    bench.dragTo (3.5, 60.0, ctrlLeft);
    bench.release();
    bench.typeKey ("Ctrl+T");
    ASSERT_TRUE (pianoroll::freeTransformOf (bench.roll().context()).open);
    const auto from = bench.pointAt (2.5, 62.0);
    bench.moveToPoint (from);
    bench.pressAt (from);
    bench.dragTo (2.5, 64.0);
    bench.release();
    bench.typeKey ("Return");
    EXPECT_EQ (bench.note (id)->noteNumber, 64);
    EXPECT_NEAR (bench.note (id)->lengthBeats, 1.0, 1e-9);
}
} // namespace glimmerkey::test

namespace glimmerkey::test
{
// Ctrl+T over a big selection holds the notes as they were once, in its session: the open kept a
// map of them beside the session's list, so a transform of a whole sketch of bent notes held it
// twice (about 300 MB more at 200,000 notes).
TEST (FreeTransformRoll, OpenOverABigSelectionHoldsTheNotesAsTheyWereOnce)
{
    RollBench bench { { 1000, 600 } };
    model::NoteSequence::NoteList notes;
    for (int i = 0; i < 4000; ++i)
        notes.push_back (benchsupport::bentNote (i));
    bench.sequence().setNotesWithNewIds (notes);
    bench.showAround (0.0, 62.0);
    const auto before = bench.sequence().copyNotes();
    ASSERT_TRUE (bench.typeKey ("Ctrl+A"));

    std::int64_t oneCopy = 0;
    {
        const testsupport::HeapHighWater weighed;
        const auto copy = bench.sequence().copyNotes();
        oneCopy = weighed.heldBytes();
    }
    std::int64_t heldByTheOpen = 0;
    {
        const testsupport::HeapHighWater weighed;
        ASSERT_TRUE (bench.typeKey ("Ctrl+T"));
        heldByTheOpen = weighed.heldBytes();
    }
    ASSERT_TRUE (pianoroll::freeTransformOf (bench.roll().context()).open);
    EXPECT_LT (heldByTheOpen, oneCopy + oneCopy / 2) << "one copy of the selection is " << oneCopy << " bytes";

    // The box still spans every selected note, and Esc closes it with the notes as they were.
    const auto& mesh = pianoroll::freeTransformOf (bench.roll().context());
    EXPECT_DOUBLE_EQ (mesh.x0, 0.0);
    EXPECT_DOUBLE_EQ (mesh.x1, before.back().endBeat());
    ASSERT_TRUE (bench.typeKey ("Escape"));
    EXPECT_FALSE (mesh.open);
    EXPECT_TRUE (bench.sequence().copyNotes() == before);
}
} // namespace glimmerkey::test
