// Simplifying lane points with a live preview: previews record nothing, apply is one undo step
// back to the opening state, cancel puts the points back.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/LaneSimplifySession.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

#include <cmath>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace lanesimplify
{
// Runs LaneSimplifySession against CC lanes and note curves filled with sampled sine waves. A
// session is opened from the roll context, which finds its lane through the panel's laneKind and
// laneId or its notes through the selection; previews then rewrite the model's points until apply
// or cancel ends it. The tests compare point counts, undo depth and restored values at each stage,
// and a table checks the starting target separately.
std::vector<glimmerkey::model::AutomationPoint> wave (int count, double span)
{
    std::vector<glimmerkey::model::AutomationPoint> points;
    // Times run evenly from 0 to span with both ends included. The count must be at least 2,
    // because the spacing divides by count - 1.
    for (int i = 0; i < count; ++i)
        points.push_back ({ span * i / (count - 1), 0.5 + 0.4 * std::sin (i * 0.3) });
    return points;
}

TEST (LaneSimplify, TheInitialTargetFollowsTheRememberedCountOrThreeQuarters)
{
    // A remembered count of -1 means none. Three quarters of 6 and 10 are 4.5 and 7.5, giving 4
    // and 8, so halves go to the even number. The default stays between 2 and 48, and a remembered
    // count is held to the largest curve (40 becomes 10) and to 64 (70 becomes 64).
    const struct { int largest, remembered, expected; } cases[] = {
        { 3, -1, 2 }, { 6, -1, 4 }, { 10, -1, 8 }, { 100, -1, 48 }, { 1, -1, 2 }, { 10, 5, 5 }, { 10, 40, 10 }, { 200, 70, 64 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.largest << " " << c.remembered);
        EXPECT_EQ (pr::initialSimplifyTarget (c.largest, c.remembered), c.expected);
    }
}

class Simplify : public ::testing::Test
{
protected:
    Simplify() { bench.roll().setExpressionPanelOpen (true); }
    std::vector<glimmerkey::model::AutomationPoint> lanePoints (int id)
    {
        for (const auto& l : bench.sequence().copyCCLanes())
            if (l.laneId == id)
                return l.points;
        return {};
    }
    RollBench bench;
};

TEST_F (Simplify, ACcLanePreviewsAppliesAndCancels)
{
    const int id = bench.sequence().addCCLane (1, "Mod");
    const auto original = wave (40, 8.0);
    bench.sequence().setCCLanePoints (id, original);
    auto& panel = bench.state().panels.expression;
    panel.laneKind = 4;
    panel.laneId = id;
    const auto& ctx = bench.roll().context();

    auto session = pr::LaneSimplifySession::open (ctx);
    ASSERT_TRUE (session.isOpen());
    EXPECT_EQ (session.maximumPoints(), 40);
    session.preview (ctx, 6);
    EXPECT_EQ (lanePoints (id).size(), 6u);
    // Going from 6 up to 12 points works only if each preview starts from the opening points, not
    // from the thinned ones.
    session.preview (ctx, 12);
    EXPECT_EQ (lanePoints (id).size(), 12u);
    EXPECT_EQ (bench.undoDepth(), 0) << "previews record nothing";
    session.apply (ctx);
    EXPECT_EQ (lanePoints (id).size(), 12u);
    EXPECT_EQ (bench.undoDepth(), 1);
    bench.typeKey ("Ctrl+Z");
    // Undo returns to the 40 opening points, not to the preview of 6.
    EXPECT_EQ (lanePoints (id).size(), 40u);

    auto again = pr::LaneSimplifySession::open (ctx);
    again.preview (ctx, 3);
    again.cancel (ctx);
    const auto back = lanePoints (id);
    ASSERT_EQ (back.size(), original.size());
    for (size_t i = 0; i < back.size(); ++i)
        EXPECT_EQ (back[i].value, original[i].value);
}

TEST_F (Simplify, NoteCurvesOfTheSelectionAreSimplifiedTogether)
{
    const int a = bench.addNote (60, 0.0, 2.0), b = bench.addNote (64, 0.0, 2.0), c = bench.addNote (67, 0.0, 2.0);
    for (int id : { a, b })
        bench.sequence().setSlidePoints (id, wave (20, 1.0));
    bench.sequence().setSlidePoints (c, wave (20, 1.0));
    bench.roll().context().model.syncNotes();
    // Note a is only the primary and b is only in the selection set, so the count of 2 below shows
    // that both ways of being chosen are taken. Note c has the same curve but is in neither.
    bench.state().selection.primaryId = a;
    bench.state().selection.notes.insert (b);
    bench.state().panels.expression.laneKind = 2;
    const auto& ctx = bench.roll().context();
    auto session = pr::LaneSimplifySession::open (ctx);
    ASSERT_TRUE (session.isOpen());
    EXPECT_EQ (session.notes(), 2);
    session.preview (ctx, 5);
    session.apply (ctx);
    EXPECT_EQ (bench.note (a)->slidePoints.size(), 5u);
    EXPECT_EQ (bench.note (b)->slidePoints.size(), 5u);
    EXPECT_EQ (bench.note (c)->slidePoints.size(), 20u) << "an unselected note is left alone";
}

TEST_F (Simplify, ALaneOfTwoPointsOpensNothing)
{
    const int id = bench.sequence().addCCLane (1, "Mod");
    // Two points are just the ends of the wave, and 2 is also the lowest target in the table
    // above, so there is nothing to thin.
    bench.sequence().setCCLanePoints (id, wave (2, 1.0));
    bench.state().panels.expression.laneKind = 4;
    bench.state().panels.expression.laneId = id;
    EXPECT_FALSE (pr::LaneSimplifySession::open (bench.roll().context()).isOpen());
}
} // namespace lanesimplify
