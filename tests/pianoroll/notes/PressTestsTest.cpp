// The small questions the press handlers ask (is a note selected, is a selected pitch point under
// the pointer, does a note span the pointer) and the panels' position mappings.
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/notes/PressTests.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace presstests
{
// The value -1 is both an empty primaryId and the id for "no note", so comparing the two alone
// would call "no note" selected. The first case holds that off, and the last one does the same for
// another negative id.
TEST (PressTests, IsSelectedCountsOnlyRealIdsThatArePrimaryOrInTheSet)
{
    struct Case
    {
        int primary;
        std::vector<int> set;
        int id;
        bool expected;
    };
    const Case cases[] = {
        { -1, {}, -1, false }, // nothing selected: "no note" is not selected
        { -1, { 3 }, -1, false }, { 5, {}, 5, true }, { -1, { 2, 7 }, 7, true }, { 5, { 2 }, 3, false }, { 5, { 2 }, -2, false },
    };
    for (const auto& c : cases)
    {
        pr::RollSelection selection;
        selection.primaryId = c.primary;
        for (const int id : c.set)
            selection.notes.insert (id);
        EXPECT_EQ (pr::pressTests::isSelected (selection, c.id), c.expected) << "primary " << c.primary << " id " << c.id;
    }
}

// Both edges come from the note's drawn box, so the test holds at whatever zoom the bench shows.
// The edges themselves count, and one pixel beyond either does not.
TEST (PressTests, ANoteSpansThePointerFromItsStartToItsEndInclusive)
{
    RollBench bench ({ 1000, 600 });
    bench.showAround (4.0, 60.0);
    const int id = bench.addNote (60, 4.0, 1.0);
    const auto box = bench.noteBox (id);
    const auto& context = bench.roll().context();
    struct Case
    {
        float x;
        bool expected;
    };
    for (const auto& c : { Case { box.getX(), true }, Case { box.getCentreX(), true }, Case { box.getRight(), true },
                           Case { box.getX() - 1.0f, false }, Case { box.getRight() + 1.0f, false } })
        EXPECT_EQ (pr::pressTests::noteSpansPointerX (context, id, c.x), c.expected) << c.x;
    // An id that belongs to no note gives false, even at a place where a real note lies.
    EXPECT_FALSE (pr::pressTests::noteSpansPointerX (context, id + 100, box.getCentreX()));
}

TEST (PressTests, ANoteOnePixelWideOrLessSpansNothing)
{
    RollBench bench ({ 1000, 600 });
    bench.showAround (4.0, 60.0);
    // The length is worked back from the zoom so that the note is 0.9 pixels wide: at 100 pixels
    // per beat that would be 0.009 beats. The pointer is then put on the left edge, which counts
    // for a wider note, so only the width can make the answer false.
    const double beatsPerPixel = 1.0 / bench.geometry().pixelsPerBeat();
    const int id = bench.addNote (60, 4.0, beatsPerPixel * 0.9);
    const auto box = bench.noteBox (id);
    EXPECT_FALSE (pr::pressTests::noteSpansPointerX (bench.roll().context(), id, box.getX()));
}

TEST (PressTests, OnlyASelectedPitchPointUnderThePointerCountsAndOnlyWhilePitchCurvesAreEdited)
{
    RollBench bench ({ 1000, 600 });
    bench.showAround (4.0, 60.0);
    const int id = bench.addNote (60, 4.0, 2.0);
    std::vector<glimmerkey::model::PitchPoint> points (3);
    points[0].time = 0.0;
    points[1].time = 0.5;
    points[1].pitch = 2.0;
    points[2].time = 1.0;
    bench.sequence().setPitchPoints (id, points);
    // The curve was written straight to the sequence, so the roll's model is brought up to date
    // before the context is asked about it.
    bench.roll().context().model.syncNotes();
    auto& selection = bench.state().selection;
    selection.primaryId = id;
    selection.notes.insert (id);
    const auto& context = bench.roll().context();
    // Point times are fractions of the note and pitches are offsets from its key: 4.0 + 0.5 * 2.0
    // is beat 5, and 60 + 2 is pitch 62.
    const auto onMiddle = bench.pointAt (5.0, 62.0).toFloat();

    // The note is selected by now, but that is not enough: the point needs its own entry in the
    // selection.
    EXPECT_FALSE (pr::pressTests::selectedPointUnderPointer (context, onMiddle.x, onMiddle.y)) << "not selected";
    selection.points.insert (id, 1);
    EXPECT_TRUE (pr::pressTests::selectedPointUnderPointer (context, onMiddle.x, onMiddle.y));
    EXPECT_FALSE (pr::pressTests::selectedPointUnderPointer (context, onMiddle.x + 60.0f, onMiddle.y - 60.0f)) << "away";
    // The point stays selected and under the pointer throughout, so the lane in edit is all that
    // turns the answer to false.
    for (const int lane : { 1, 2, 3 })
    {
        bench.state().tool.expressionLaneInEdit = lane;
        EXPECT_FALSE (pr::pressTests::selectedPointUnderPointer (context, onMiddle.x, onMiddle.y)) << "lane " << lane;
    }
}

TEST (PressTests, EachToolHasItsCursorAndAnyOtherValueThePencils)
{
    using C = juce::MouseCursor;
    // The array is indexed by tool number, with the fallback in slot 0. The seven cursors all
    // differ, so a tool that reads the wrong slot fails the comparison.
    const std::array<juce::MouseCursor, 7> cursors { C (C::CrosshairCursor), C (C::PointingHandCursor), C (C::NormalCursor),
                                                     C (C::IBeamCursor),     C (C::DraggingHandCursor), C (C::CopyingCursor),
                                                     C (C::UpDownResizeCursor) };
    for (int tool = 1; tool <= 6; ++tool)
        EXPECT_TRUE (pr::pressTests::toolCursor (cursors, tool) == cursors[(size_t) tool]) << tool;
    // 7 is the first index past the array and -1 the last before it. Such values must reach slot 0
    // without being used as an index.
    for (const int tool : { 0, 7, -1, 99 })
        EXPECT_TRUE (pr::pressTests::toolCursor (cursors, tool) == cursors[0]) << tool;
}

TEST (PressTests, APanelControlIsHitInsideItselfAndThePanelOnly)
{
    const juce::Rectangle<float> panel (100, 100, 200, 100);
    struct Case
    {
        juce::Rectangle<float> control;
        juce::Point<float> at;
        bool expected;
    };
    // The panel covers x from 100 to 300. The third control runs from 280 to 340, so x 320 lies
    // inside it but beyond the panel.
    const Case cases[] = {
        { { 120, 120, 40, 20 }, { 130, 130 }, true },
        { { 120, 120, 40, 20 }, { 170, 130 }, false }, // outside the control
        { { 280, 120, 60, 20 }, { 320, 130 }, false }, // in the control, clipped away by the panel
        { { 120, 120, 0, 20 }, { 120, 130 }, false },  // an empty control is never hit
    };
    for (const auto& c : cases)
        EXPECT_EQ (pr::pressTests::panelRectangleHit (c.control, panel, c.at), c.expected) << c.control.toString();
}

TEST (PressTests, PositionsInACurveRectangleAndAStripRunFromZeroToOne)
{
    const juce::Rectangle<float> area (10, 20, 100, 50);
    struct Case
    {
        float x, y;
        double u, v;
    };
    // The second value runs upwards, against the screen's y: the bottom edge, 20 + 50 = 70, gives
    // 0 and the top edge, 20, gives 1. The middle is (60 - 10) / 100 and (70 - 45) / 50, both 0.5.
    // Places outside the area are held to 0 or 1.
    const Case cases[] = { { 10, 70, 0.0, 0.0 }, { 110, 20, 1.0, 1.0 }, { 60, 45, 0.5, 0.5 }, { -500, 900, 0.0, 0.0 }, { 900, -500, 1.0, 1.0 } };
    for (const auto& c : cases)
    {
        const auto p = pr::pressTests::curvePositionIn (area, c.x, c.y);
        EXPECT_DOUBLE_EQ (p.x, c.u) << c.x;
        EXPECT_DOUBLE_EQ (p.y, c.v) << c.y;
        EXPECT_DOUBLE_EQ (pr::pressTests::stripPositionIn (area, c.x), c.u) << c.x;
    }
    // A collapsed rectangle divides by one pixel instead of zero.
    EXPECT_DOUBLE_EQ (pr::pressTests::stripPositionIn ({ 10, 20, 0, 0 }, 10.5f), 0.5);
    // The height gets the same treatment as the width: the bottom is at y 20, so 19.5 is half a
    // pixel above it, and 0.5 / 1 is 0.5.
    EXPECT_DOUBLE_EQ (pr::pressTests::curvePositionIn ({ 10, 20, 0, 0 }, 10.5f, 19.5f).y, 0.5);
}

TEST (PressTests, AScanSlotNamesItsLayerByIdOrNone)
{
    // The lookup is a template that needs nothing of a layer but its id, so this small type can
    // stand for one.
    struct Layer
    {
        int id;
    };
    const std::vector<Layer> layers { { 4 }, { 9 } };
    const std::array<int, 8> slots { 9, 4, 77, 0, 0, 0, 0, 0 };
    // Slot 0 holds id 9, which is the second layer. The addresses are compared, so the result has
    // to point into the caller's vector and not at a copy.
    EXPECT_EQ (pr::pressTests::scanLayerOfSlot (slots, &layers, 0), &layers[1]);
    EXPECT_EQ (pr::pressTests::scanLayerOfSlot (slots, &layers, 1), &layers[0]);
    EXPECT_EQ (pr::pressTests::scanLayerOfSlot (slots, &layers, 2), nullptr); // no record with that id
    EXPECT_EQ (pr::pressTests::scanLayerOfSlot (slots, &layers, 8), nullptr);
    EXPECT_EQ (pr::pressTests::scanLayerOfSlot (slots, &layers, -1), nullptr);
    // The layer type is spelled out because it cannot be deduced from nullptr. No list of layers
    // gives no layer.
    EXPECT_EQ (pr::pressTests::scanLayerOfSlot<Layer> (slots, nullptr, 0), nullptr);
}
} // namespace presstests
