// The curve functions the roll hands on: the base curve an LFO builds on and the handle-link
// toggle of an expression point.
#include "model/NoteData.h"
#include "pianoroll/menus/CurveFunctions.h"

#include <gtest/gtest.h>

namespace cf = glimmerkey::pianoroll::curveFunctions;
using glimmerkey::model::AutomationPoint;

namespace curvefunctions
{
TEST (CurveFunctions, ABaseCurveKeepsTheCurveItWasMadeFrom)
{
    glimmerkey::model::NoteData note;
    note.pitchPoints.resize (2);
    // Equal pitches at both ends make the value at 0.5 independent of the curve's shape between
    // them.
    note.pitchPoints[0].pitch = note.pitchPoints[1].pitch = 2.0;
    note.pitchPoints[1].time = 1.0;
    // The note is changed after this call, so 2.0 from the curve shows that it does not read the
    // note again, while a curve made afterwards gives -5.0.
    const auto curve = cf::baseCurveOf (note);
    note.pitchPoints[0].pitch = note.pitchPoints[1].pitch = -5.0;
    EXPECT_NEAR (curve (0.5), 2.0, 1.0e-9);
    EXPECT_NEAR (cf::baseCurveOf (note) (0.5), -5.0, 1.0e-9);
    // A note without pitch points gives a base of 0.
    EXPECT_NEAR (cf::baseCurveOf (glimmerkey::model::NoteData {}) (0.5), 0.0, 1.0e-9);
}

TEST (CurveFunctions, TheHandleLinkToggleMirrorsFromThePressedSideAndKeepsHeightsInTheLane)
{
    struct Case
    {
        const char* name;
        AutomationPoint before;
        bool inSide;
        AutomationPoint after;
    };
    // The pressed side is mirrored with its full height, and its own height is then held within
    // 0..1. In the first case 0.9 + 0.3 would reach 1.2, so the in handle is cut to 0.1, while the
    // out handle gets the whole -0.3 and ends at 0.6. In the third, 0.1 - 0.4 is cut to -0.1 in
    // the same way.
    const Case cases[] = {
        { "broken, in side, near the top", { 0.5, 0.9, -0.2, 0.3, 0.1, 0.1, true }, true, { 0.5, 0.9, -0.2, 0.1, 0.2, -0.3, false } },
        { "broken, out side", { 0.5, 0.5, -0.2, 0.3, 0.1, 0.1, true }, false, { 0.5, 0.5, -0.1, -0.1, 0.1, 0.1, false } },
        { "broken, near the bottom", { 0.5, 0.1, -0.1, -0.4, 0.0, 0.0, true }, true, { 0.5, 0.1, -0.1, -0.1, 0.1, 0.4, false } },
        { "linked: only marked broken", { 0.5, 0.5, -0.2, 0.3, 0.2, -0.3, false }, true, { 0.5, 0.5, -0.2, 0.3, 0.2, -0.3, true } },
    };
    for (const auto& c : cases)
    {
        std::vector<AutomationPoint> curve { AutomationPoint {}, c.before };
        // Starts as the opposite of the expected value, so the check below passes only if the call
        // writes the flag.
        bool wasBroken = ! c.before.broken;
        ASSERT_TRUE (cf::toggleHandleLink (curve, 1, c.inSide, wasBroken)) << c.name;
        EXPECT_EQ (wasBroken, c.before.broken) << c.name;
        const auto& p = curve[1];
        EXPECT_NEAR (p.handleInX, c.after.handleInX, 1e-12) << c.name;
        EXPECT_NEAR (p.handleInY, c.after.handleInY, 1e-12) << c.name;
        EXPECT_NEAR (p.handleOutX, c.after.handleOutX, 1e-12) << c.name;
        EXPECT_NEAR (p.handleOutY, c.after.handleOutY, 1e-12) << c.name;
        EXPECT_EQ (p.broken, c.after.broken) << c.name;
    }
}

TEST (CurveFunctions, AnIndexOutsideTheCurveChangesNothing)
{
    std::vector<AutomationPoint> curve (2);
    curve[1].broken = true;
    // 2 is one past the last index. The flag and the point start as true and have to stay so.
    for (const int index : { -1, 2, 100 })
    {
        bool wasBroken = true;
        auto copy = curve;
        EXPECT_FALSE (cf::toggleHandleLink (copy, index, true, wasBroken));
        EXPECT_TRUE (wasBroken) << index;
        EXPECT_TRUE (copy[1].broken) << index;
    }
}
} // namespace curvefunctions
