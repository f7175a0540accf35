/*
 * Checks the path of a modulation value: a source is read as a number, shaped by a curve, mapped
 * onto the route's output range and added to or set in a modulation block. The curve evaluation is
 * tested alone first, then routes applied to blocks, then the choice between global and per-note
 * source values. A block gathers the effect of several routes, so the order in which they are
 * applied matters for overrides.
 */
#include "processor/triggers/CurveEvaluation.h"
#include "processor/triggers/TriggerModulation.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using namespace glimmerkey::processor;

namespace
{
// The outgoing handle comes before the incoming one, so a point that has just an incoming handle
// needs two zeros in front of it.
model::AutomationPoint point (double t, double v, double outX = 0, double outY = 0, double inX = 0, double inY = 0)
{
    model::AutomationPoint p;
    p.time = t;
    p.value = v;
    p.handleOutX = outX;
    p.handleOutY = outY;
    p.handleInX = inX;
    p.handleInY = inY;
    return p;
}

TriggerModRoute route (RouteSource source, RouteTarget target, double outMin, double outMax, bool override = false)
{
    TriggerModRoute r;
    r.source = (int) source;
    r.target = (int) target;
    r.outMin = outMin;
    r.outMax = outMax;
    r.override = override;
    return r;
}
} // namespace

TEST (EvaluateCurve, ValuesAcrossTheCurve)
{
    // The curve covers 0.2 to 0.6, so x = 0.3 lies a quarter of the way: (0.3 - 0.2) / 0.4 = 0.25.
    // Outside that span the nearest end value holds.
    const std::vector<model::AutomationPoint> straight { point (0.2, 0.0), point (0.6, 1.0) };
    // Handles that ease in and out: symmetric, so the middle stays the middle.
    const std::vector<model::AutomationPoint> eased { point (0.0, 0.0, 0.25, 0.0), point (1.0, 1.0, 0, 0, -0.25, 0.0) };
    // The segment is 0.00005 wide. Plain interpolation at 0.50002 would give 0.54, but so narrow a
    // segment is not interpolated and keeps its left value, 0.3.
    const std::vector<model::AutomationPoint> narrow { point (0.5, 0.3), point (0.50005, 0.9) };

    struct Case
    {
        const char* name;
        // Points into the vectors above, which must therefore be declared before the cases and
        // outlive them.
        const std::vector<model::AutomationPoint>* points;
        double x, expected;
    };
    const std::vector<model::AutomationPoint> none;
    const Case cases[] = {
        { "no points", &none, 0.5, 0.0 },
        { "before the first", &straight, 0.0, 0.0 },
        { "after the last", &straight, 0.9, 1.0 },
        { "linear", &straight, 0.3, 0.25 },
        { "eased middle", &eased, 0.5, 0.5 },
        { "segment narrower than 1e-4", &narrow, 0.50002, 0.3 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_NEAR (evaluateCurve (*c.points, c.x), c.expected, 1e-9);
    }
    // A straight line would give 0.25 and 0.75 here, so the two limits show that the handles
    // really bend the curve.
    EXPECT_LT (evaluateCurve (eased, 0.25), 0.2);
    EXPECT_GT (evaluateCurve (eased, 0.75), 0.8);
}

TEST (TriggerModRoutes, MapSourceThroughCurveOntoTarget)
{
    {
        SCOPED_TRACE ("pitch from bend, anchor centred");
        auto r = route (RouteSource::pitchBend, RouteTarget::pitch, -2.0, 2.0);
        ModulationBlock up, centred;
        applyTriggerModRoute (r, 16383, up);
        // 8192 lies half a step above the middle of 0 to 16383, which over a range of 4 semitones
        // is about 0.00012, hence the tolerance.
        applyTriggerModRoute (r, 8192, centred);
        EXPECT_FLOAT_EQ (up.pitchOffset, 2.0f);
        EXPECT_NEAR (centred.pitchOffset, 0.0f, 1e-3f);
    }
    {
        SCOPED_TRACE ("override pressure follows the source");
        auto r = route (RouteSource::channelPressure, RouteTarget::pressure, 0.0, 127.0, true);
        ModulationBlock block;
        // An override stores the mapped value itself, not its distance from the anchor, and leaves
        // the offset at 0.
        applyTriggerModRoute (r, 100, block);
        EXPECT_TRUE (block.pressureOverride);
        EXPECT_FLOAT_EQ (block.pressureOverrideValue, 100.0f);
        EXPECT_FLOAT_EQ (block.pressureOffset, 0.0f);
    }
    {
        SCOPED_TRACE ("a one-point curve is ignored, a two-point curve shapes");
        auto r = route (RouteSource::controller, RouteTarget::slide, 0.0, 100.0);
        // With the anchor at 0 the offset is measured from the output at the bottom of the source,
        // so the full range shows as 100.
        r.anchor = 0.0;
        r.curve = { point (0.0, 0.5) };
        ModulationBlock flat, shaped;
        applyTriggerModRoute (r, 127, flat);
        EXPECT_FLOAT_EQ (flat.slideOffset, 100.0f);
        r.curve = { point (0.0, 1.0), point (1.0, 0.0) }; // inverted
        applyTriggerModRoute (r, 127, shaped);
        EXPECT_FLOAT_EQ (shaped.slideOffset, -100.0f); // 0 at the top against 100 at the anchor
    }
    {
        SCOPED_TRACE ("offsets add up, the last override wins");
        auto r = route (RouteSource::velocity, RouteTarget::velocity, 0.0, 127.0);
        r.anchor = 0.0;
        ModulationBlock block;
        // The source values 10 and 20 map onto themselves and sum to 30. As overrides, 50 and then
        // 60 leave 60.
        applyTriggerModRoute (r, 10, block);
        applyTriggerModRoute (r, 20, block);
        EXPECT_NEAR (block.velocityOffset, 30.0f, 1e-4f);
        r.override = true;
        applyTriggerModRoute (r, 50, block);
        applyTriggerModRoute (r, 60, block);
        EXPECT_TRUE (block.velocityOverride);
        EXPECT_NEAR (block.velocityOverrideValue, 60.0f, 1e-4f);
    }
}

TEST (TriggerModRoutes, SourcesReadGlobalOrPerNoteValues)
{
    RouteSourceValues global;
    global.pitchBend = 1000;
    global.channelOneBend = 2000;
    // The two ends of the controller table hold different values, so a controller number clamped
    // to either end can be recognised: -5 reads 11 and 300 reads 22.
    global.controllers[0] = 11;
    global.controllers[127] = 22;
    global.velocity = 33;
    RouteNoteState note { 3000, 44, 55, 66 };

    auto r = route (RouteSource::pitchBend, RouteTarget::pitch, 0, 1);
    EXPECT_EQ (readRouteSource (r, global), 1000);
    EXPECT_EQ (readRouteSourceForNote (r, note, global), 3000);
    // This source has no per-note value, so the global 2000 is read even when a note is given.
    // Controllers behave the same way below.
    r.source = (int) RouteSource::channelOneBend;
    EXPECT_EQ (readRouteSourceForNote (r, note, global), 2000);
    r.source = (int) RouteSource::controller;
    r.controller = -5;
    EXPECT_EQ (readRouteSource (r, global), 11);
    r.controller = 300;
    EXPECT_EQ (readRouteSourceForNote (r, note, global), 22);
    r.source = (int) RouteSource::velocity;
    EXPECT_EQ (readRouteSourceForNote (r, note, global), 66);
    // A source number that matches no known source reads as 0.
    r.source = 9;
    EXPECT_EQ (readRouteSource (r, global), 0);

    std::vector<TriggerModRoute> routes { route (RouteSource::controller, RouteTarget::pitch, 0, 1) };
    routes[0].controller = 7;
    // Kind and controller number must both match, and a disabled route does not count.
    EXPECT_TRUE (hasRouteOfKind (routes, 5, 7));
    EXPECT_FALSE (hasRouteOfKind (routes, 5, 8));
    routes[0].enabled = false;
    EXPECT_FALSE (hasRouteOfKind (routes, 5, 7));
}
