/*
 * Checks how trigger modulation routes travel to and from a root XML element. Route fields live in
 * attributes written by writeTriggerRouteAttributes, and curves live in child elements written by
 * writeTriggerRouteCurves, so a full round trip needs both calls on the same root before
 * readTriggerRoutes. Older saved forms have no route count; they are built by hand with
 * savedRootWith and must still yield routes in the present structure. The remaining tests feed
 * values that are unreadable or out of range and pin what each one becomes.
 */
#include "processor/state/SavedRootAttributes.h"
#include "processor/state/TriggerRouteXml.h"
#include "processor/state/SavedRootWith.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using processor::TriggerModRoute;
using processor::state::writeTriggerRouteAttributes;

using glimmerkey::test::savedRootWith;

namespace
{
std::vector<TriggerModRoute> readRoutes (const juce::XmlElement& root)
{
    return processor::state::readTriggerRoutes (root, processor::state::maxSavedTriggerRoutes);
}

// The size check leaves this helper before the loop indexes the curve, but an ASSERT inside a
// helper does not end the calling test, which goes on to its next line.
void expectStraight (const std::vector<model::AutomationPoint>& curve)
{
    const auto straight = TriggerModRoute::straightCurve();
    ASSERT_EQ (curve.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_DOUBLE_EQ (curve[i].time, straight[i].time);
        EXPECT_DOUBLE_EQ (curve[i].value, straight[i].value);
        EXPECT_DOUBLE_EQ (curve[i].handleInX, 0.0);
        EXPECT_DOUBLE_EQ (curve[i].handleOutY, 0.0);
    }
}
} // namespace

TEST (TriggerRouteXml, TriggerRouteForms)
{
    SCOPED_TRACE ("current form: twenty routes read as sixteen, disabled ones kept");
    {
        juce::XmlElement root ("Glimmerkey");
        std::vector<TriggerModRoute> routes (20);
        // The controller carries the route's index, so a later read shows which routes survived
        // and in what order. Odd routes are disabled, which makes route 1 the witness that a
        // disabled route is kept.
        for (size_t i = 0; i < routes.size(); ++i)
        {
            routes[i].controller = (int) i;
            routes[i].enabled = i % 2 == 0;
        }
        // No curve elements are written here, so each route read back has to fall back to the
        // straight curve.
        writeTriggerRouteAttributes (routes, root);
        const auto read = readRoutes (root);
        ASSERT_EQ (read.size(), 16u);
        EXPECT_EQ (read[15].controller, 15);
        EXPECT_FALSE (read[1].enabled);
        for (const auto& r : read)
            expectStraight (r.curve);
    }

    struct Case
    {
        const char* what;
        juce::XmlElement root;
        // One pair for each route expected, in reading order; the length of this list is also the
        // expected number of routes.
        std::vector<std::pair<int, int>> sourceAndTarget;
        std::vector<bool> overrides;
    };
    // In the four-route form a kept route n gets source n + 1: route 1 is enabled and reads as
    // source 2 with its saved target 3, while route 3 has a source but no enabling attribute and
    // is dropped. In the switch form pitch, pressure and slide become the pairs 1/1, 2/2 and 3/3.
    // In the last case the count attribute decides, so the disabled route 0 is kept and the pitch
    // switch adds nothing.
    const Case cases[] = {
        { "four-route form keeps only enabled routes, source n + 1",
          savedRootWith ({ { "triggerModRoute0En", "0" }, { "triggerModRoute1En", "1" }, { "triggerModRoute1Tgt", "3" },
                      { "triggerModRoute1Ovr", "1" }, { "triggerModRoute3Src", "9" } }),
          { { 2, 3 } }, { true } },
        { "four-route form with routes 0 and 3", savedRootWith ({ { "triggerModRoute0En", "1" }, { "triggerModRoute3En", "1" } }),
          { { 1, 0 }, { 4, 0 } }, { false, false } },
        { "switch form", savedRootWith ({ { "triggerModPitch", "1" }, { "triggerModPressure", "0" }, { "triggerModPressureOvr", "1" },
                                     { "triggerModSlide", "1" }, { "triggerModSlideOvr", "1" } }),
          { { 1, 1 }, { 3, 3 } }, { false, true } },
        { "switch form with pressure only", savedRootWith ({ { "triggerModPitch", "0" }, { "triggerModPressure", "1" }, { "triggerModPressureOvr", "1" } }),
          { { 2, 2 } }, { true } },
        { "switches without triggerModPitch are not read", savedRootWith ({ { "triggerModSlide", "1" } }), {}, {} },
        { "current form wins over the legacy ones",
          savedRootWith ({ { "triggerModRouteCount", "1" }, { "triggerModRoute0En", "0" }, { "triggerModPitch", "1" } }),
          { { 0, 0 } }, { false } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto routes = readRoutes (c.root);
        // This has to hold before the expected lists are indexed by route. A mismatch ends the
        // whole test, so later cases do not run.
        ASSERT_EQ (routes.size(), c.sourceAndTarget.size());
        for (size_t i = 0; i < routes.size(); ++i)
        {
            EXPECT_EQ (routes[i].source, c.sourceAndTarget[i].first);
            EXPECT_EQ (routes[i].target, c.sourceAndTarget[i].second);
            EXPECT_EQ (routes[i].override, c.overrides[i]);
            // None of the cases saves an anchor or an output range, so these are the values a
            // route gets when the attributes are absent.
            EXPECT_DOUBLE_EQ (routes[i].anchor, 0.5);
            EXPECT_DOUBLE_EQ (routes[i].outMin, -12.0);
            EXPECT_EQ (routes[i].curve.size(), 2u);
        }
    }
}

TEST (TriggerRouteXml, LegacyRouteTakesTheCurveOfItsOwnNumber)
{
    // Route 0 is dropped, so saved route 1 ends up at index 0 of the result. Its curve must still
    // be looked up under the saved number 1, not under the new index.
    auto root = savedRootWith ({ { "triggerModRoute0En", "0" }, { "triggerModRoute1En", "1" } });
    auto* curve = root.createNewChildElement ("triggerModRoute1Curve");
    for (double t : { 0.0, 0.5, 1.0 })
    {
        auto* pt = curve->createNewChildElement ("Pt");
        pt->setAttribute ("t", t);
        // The falling line has three points, which tells it apart from the two-point straight
        // curve.
        pt->setAttribute ("p", 1.0 - t);
    }
    const auto routes = readRoutes (root);
    ASSERT_EQ (routes.size(), 1u);
    ASSERT_EQ (routes[0].curve.size(), 3u);
    EXPECT_DOUBLE_EQ (routes[0].curve[1].value, 0.5);
}

TEST (TriggerRouteXml, CurveElementsFromHostileFiles)
{
    auto root = savedRootWith ({ { "triggerModRouteCount", "2" } });
    // The element name is matched with case ignored; only points named exactly "Pt" count.
    auto* curve = root.createNewChildElement ("TRIGGERMODROUTE0CURVE");
    // Takes text instead of numbers so that a point can carry values no double would be written
    // as, such as "abc".
    auto addPoint = [curve] (const char* tag, const char* t, const char* p, const char* hix = "0")
    {
        auto* pt = curve->createNewChildElement (tag);
        pt->setAttribute ("t", t);
        pt->setAttribute ("p", p);
        pt->setAttribute ("hix", hix);
    };
    // Of the five children two are skipped for their names. The others become (0.75, 0), (0, 1)
    // and (0, 0): nan, inf, abc and 1e999 turn into 0, while -3 and 7 are clamped to the ends of
    // the range.
    addPoint ("Pt", "0.75", "nan", "inf");
    addPoint ("pt", "0.5", "0.5");
    addPoint ("Pt", "-3", "7");
    addPoint ("Point", "0.1", "0.1");
    addPoint ("Pt", "abc", "1e999");
    // Route 1's element holds only skipped children: it reads as the straight curve.
    root.createNewChildElement ("triggerModRoute1Curve")->createNewChildElement ("PT")->setAttribute ("t", 0.5);

    const auto routes = readRoutes (root);
    ASSERT_EQ (routes.size(), 2u);
    const auto& points = routes[0].curve;
    ASSERT_EQ (points.size(), 3u);
    // Sorted by time, kept inside 0..1, unreadable values at their defaults.
    EXPECT_DOUBLE_EQ (points[0].time, 0.0);
    // Two points share time 0. The one saved as -3 came earlier in the element and stays in front,
    // so equal times keep their file order.
    EXPECT_DOUBLE_EQ (points[0].value, 1.0);
    EXPECT_DOUBLE_EQ (points[1].time, 0.0);
    EXPECT_DOUBLE_EQ (points[1].value, 0.0);
    EXPECT_DOUBLE_EQ (points[2].time, 0.75);
    EXPECT_DOUBLE_EQ (points[2].value, 0.0);
    EXPECT_DOUBLE_EQ (points[2].handleInX, 0.0);
    expectStraight (routes[1].curve);
}

TEST (TriggerRouteXml, CurveElementsAreWrittenForCurvesOfTwoPointsOrMore)
{
    // Route 0 is cut down to one point, route 1 keeps its default curve and route 2 has two
    // points, so one element is expected in all.
    std::vector<TriggerModRoute> routes (3);
    routes[0].curve = TriggerModRoute::straightCurve();
    routes[0].curve.resize (1);
    routes[2].curve = TriggerModRoute::straightCurve();
    routes[2].curve[1].handleInX = -0.25;
    routes[2].curve[1].broken = true;

    juce::XmlElement root ("Glimmerkey");
    processor::state::writeTriggerRouteCurves (routes, root);
    ASSERT_EQ (root.getNumChildElements(), 1);
    const auto* curve = root.getChildElement (0);
    // The number in the tag is the route's index, not a count of the elements written.
    EXPECT_EQ (curve->getTagName(), "triggerModRoute2Curve");
    ASSERT_EQ (curve->getNumChildElements(), 2);
    const auto* pt = curve->getChildElement (1);
    EXPECT_EQ (pt->getTagName(), "Pt");
    juce::StringArray names;
    for (int i = 0; i < pt->getNumAttributes(); ++i)
        names.add (pt->getAttributeName (i) + "=" + pt->getAttributeValue (i));
    // Pins the names, the order and the number format of a point's attributes, because saved files
    // depend on them.
    EXPECT_EQ (names.joinIntoString (" "), "t=1.0 p=1.0 hix=-0.25 hiy=0.0 hox=0.0 hoy=0.0 hb=1");

    // Route 2 reads its curve back; the others get the straight curve.
    processor::state::writeTriggerRouteAttributes (routes, root);
    const auto read = readRoutes (root);
    ASSERT_EQ (read.size(), 3u);
    expectStraight (read[0].curve);
    EXPECT_DOUBLE_EQ (read[2].curve[1].handleInX, -0.25);
    EXPECT_TRUE (read[2].curve[1].broken);
}

// Values a hand-edited or damaged state carries are kept inside what the dialog and the audio
// thread can act on.
TEST (TriggerRouteXml, OutOfRangeFieldsAreKeptInRange)
{
    const auto root = savedRootWith ({ { "triggerModRouteCount", "2" }, { "triggerModRoute0Src", "9" }, { "triggerModRoute0Tgt", "-4" },
                                  { "triggerModRoute0CC", "300" }, { "triggerModRoute0TgtCC", "-1" }, { "triggerModRoute0Anchor", "7" },
                                  { "triggerModRoute0Bind", "0" }, { "triggerModRoute0BndCue", "4" }, { "triggerModRoute1Src", "5" },
                                  { "triggerModRoute1Bind", "1" }, { "triggerModRoute1BndCue", "40" } });
    const auto routes = readRoutes (root);
    ASSERT_EQ (routes.size(), 2u);
    // An unknown source falls back to 0 instead of the nearest valid number, whereas controller
    // 300 is clamped to 127 and anchor 7 to 1.
    EXPECT_EQ (routes[0].source, 0);
    EXPECT_EQ (routes[0].target, 0);
    EXPECT_EQ (routes[0].controller, 127);
    EXPECT_EQ (routes[0].targetController, 0);
    EXPECT_DOUBLE_EQ (routes[0].anchor, 1.0);
    // Cue 4 would be a usable index, but the route's bind is 0, so the saved cue is discarded and
    // -1 stands for none.
    EXPECT_EQ (routes[0].boundCue, -1);
    EXPECT_EQ (routes[1].source, 5);
    EXPECT_EQ (routes[1].bind, 1);
    // With bind 1 the cue index counts, and 40 is clamped to 15.
    EXPECT_EQ (routes[1].boundCue, 15);
}

TEST (TriggerRouteXml, SwitchFormRoutesGetTheStraightCurve)
{
    auto root = savedRootWith ({ { "triggerModPitch", "1" } });
    // Routes made from the switches have no saved number of their own, so an element that happens
    // to match index 0 must not be picked up. Its three points would show in the size.
    auto* curve = root.createNewChildElement ("triggerModRoute0Curve");
    for (double t : { 0.0, 0.5, 1.0 })
        curve->createNewChildElement ("Pt")->setAttribute ("t", t);
    const auto routes = readRoutes (root);
    ASSERT_EQ (routes.size(), 1u);
    EXPECT_EQ (routes[0].curve.size(), 2u);
}
