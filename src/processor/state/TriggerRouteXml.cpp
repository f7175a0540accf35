/*
 * Saves trigger modulation routes as numbered attributes and curve children of the root, and reads
 * them back from three saved forms. readTriggerRoutes picks the form by the attribute it finds;
 * the two numbered forms then pass each route through keepInRange and giveCurve. Attributes and
 * curves are written by separate calls and joined only by the route's index, so both calls need
 * the same list in the same order.
 */
#include "processor/state/TriggerRouteXml.h"

#include "model/XmlLookup.h"
#include "model/XmlValues.h"
#include "processor/state/SavedRootAttributesValues.h"

#include <algorithm>

namespace glimmerkey::processor::state
{
namespace
{
const juce::String routePrefix ("triggerModRoute");

// For example, route 2 with "Src" gives "triggerModRoute2Src". Writer and readers both build their
// names here, which keeps them in step.
juce::String routeAttribute (int n, const char* suffix)
{
    return routePrefix + juce::String (n) + suffix;
}

/** The curve element of route n: its name is matched with case ignored, its points are only
    children named exactly "Pt". Times and values are kept inside 0..1 and sorted by time. */
std::vector<model::AutomationPoint> readCurve (const juce::XmlElement& root, int n)
{
    const auto name = triggerRouteCurveName (n);
    const juce::XmlElement* element = model::xml::findChildIgnoringCase (root, name);

    std::vector<model::AutomationPoint> points;
    // No element gives no points, which giveCurve turns into the straight curve.
    if (element == nullptr)
        return points;

    for (auto* pt : element->getChildIterator())
    {
        // Tested before the limit, so children of other names don't use up places in the list.
        if (pt->getTagName() != "Pt")
            continue;
        if ((int) points.size() >= model::xml::maxListEntries)
            break;
        model::AutomationPoint p;
        p.time = juce::jlimit (0.0, 1.0, values::readDouble (*pt, "t", 0.0));
        p.value = juce::jlimit (0.0, 1.0, values::readDouble (*pt, "p", 0.0));
        p.handleInX = values::readDouble (*pt, "hix", 0.0);
        p.handleInY = values::readDouble (*pt, "hiy", 0.0);
        p.handleOutX = values::readDouble (*pt, "hox", 0.0);
        p.handleOutY = values::readDouble (*pt, "hoy", 0.0);
        p.broken = values::readFlag (*pt, "hb", false);
        points.push_back (p);
    }
    // Stable, so points at the same time keep their saved order: a jump from 0 to 1 at time 0.5
    // would otherwise be free to come back as one from 1 to 0.
    std::stable_sort (points.begin(), points.end(), [] (const auto& a, const auto& b) { return a.time < b.time; });
    return points;
}

void giveCurve (TriggerModRoute& route, const juce::XmlElement& root, int curveIndex)
{
    // A curve of one point is not saved (see writeTriggerRouteCurves): taking it as the straight
    // curve here too keeps a route the same from one save to the next.
    route.curve = readCurve (root, curveIndex);
    if (route.curve.size() < 2)
        route.curve = TriggerModRoute::straightCurve();
}

/** Saved states come from hosts and files: keep every field inside what the dialog can show and
    the audio thread can act on (an unknown source or target reads as none). */
void keepInRange (TriggerModRoute& r)
{
    // The kinds fall back to 0 instead of the nearest valid number: source 9 becomes 0, not 6,
    // which would be a different source. Amounts and controller numbers are clamped, so controller
    // 200 becomes 127.
    r.source = (r.source >= 0 && r.source <= 6) ? r.source : 0;
    r.target = (r.target >= 0 && r.target <= 5) ? r.target : 0;
    r.controller = juce::jlimit (0, 127, r.controller);
    r.targetController = juce::jlimit (0, 127, r.targetController);
    r.anchor = juce::jlimit (0.0, 1.0, r.anchor);
    r.bind = (r.bind >= 0 && r.bind <= 2) ? r.bind : 0;
    // The cue counts only with bind 1, where 20 becomes 15; with another bind it is reset to -1.
    r.boundCue = r.bind == 1 ? juce::jlimit (-1, 15, r.boundCue) : -1;
}

std::vector<TriggerModRoute> readCurrentForm (const juce::XmlElement& root, int maxRoutes)
{
    // The saved count is limited before it sizes the list, so a huge number can't make reserve ask
    // for that much memory: with maxRoutes 8, a count of 5000 gives 8. The inner jmax keeps the
    // upper limit from falling below 0.
    const int count = juce::jlimit (0, juce::jmax (0, maxRoutes), values::readInt (root, routePrefix + "Count", 0));
    std::vector<TriggerModRoute> routes;
    routes.reserve ((size_t) count);
    for (int n = 0; n < count; ++n)
    {
        // Attributes that are absent take the values of a fresh route. A count of 3 with
        // attributes for only two routes therefore still gives three, the last one all defaults.
        const TriggerModRoute defaults;
        TriggerModRoute r;
        r.source = values::readInt (root, routeAttribute (n, "Src"), defaults.source);
        r.controller = values::readInt (root, routeAttribute (n, "CC"), defaults.controller);
        r.enabled = values::readFlag (root, routeAttribute (n, "En"), defaults.enabled);
        r.target = values::readInt (root, routeAttribute (n, "Tgt"), defaults.target);
        r.targetController = values::readInt (root, routeAttribute (n, "TgtCC"), defaults.targetController);
        r.override = values::readFlag (root, routeAttribute (n, "Ovr"), defaults.override);
        r.anchor = values::readDouble (root, routeAttribute (n, "Anchor"), defaults.anchor);
        r.outMin = values::readDouble (root, routeAttribute (n, "OutMin"), defaults.outMin);
        r.outMax = values::readDouble (root, routeAttribute (n, "OutMax"), defaults.outMax);
        r.bind = values::readInt (root, routeAttribute (n, "Bind"), defaults.bind);
        r.boundCue = values::readInt (root, routeAttribute (n, "BndCue"), defaults.boundCue);
        keepInRange (r);
        giveCurve (r, root, n);
        routes.push_back (std::move (r));
    }
    return routes;
}

/** Four routes with fixed sources 1..3 and 4; only the enabled ones are kept. */
std::vector<TriggerModRoute> readFourRouteForm (const juce::XmlElement& root)
{
    std::vector<TriggerModRoute> routes;
    for (int n = 0; n < 4; ++n)
    {
        if (! values::readFlag (root, routeAttribute (n, "En"), false))
            continue;
        const TriggerModRoute defaults;
        TriggerModRoute r;
        r.enabled = true;
        r.source = n + 1;
        // The fallbacks 0 and 1 belong to this form and are spelled out, so changing the defaults
        // of TriggerModRoute doesn't change how its target and controller are read.
        r.target = values::readInt (root, routeAttribute (n, "Tgt"), 0);
        r.targetController = values::readInt (root, routeAttribute (n, "TgtCC"), 1);
        r.override = values::readFlag (root, routeAttribute (n, "Ovr"), false);
        r.anchor = values::readDouble (root, routeAttribute (n, "Anchor"), defaults.anchor);
        r.outMin = values::readDouble (root, routeAttribute (n, "OutMin"), defaults.outMin);
        r.outMax = values::readDouble (root, routeAttribute (n, "OutMax"), defaults.outMax);
        keepInRange (r);
        // Looks the curve up by the saved index n, not by the place in the result. With only
        // routes 0 and 2 enabled, the second route kept has source 3 and the curve
        // "triggerModRoute2Curve".
        giveCurve (r, root, n);
        routes.push_back (std::move (r));
    }
    return routes;
}

/** The oldest form: one switch per expression, each routing it onto itself. */
std::vector<TriggerModRoute> readSwitchForm (const juce::XmlElement& root)
{
    struct Switch
    {
        const char* name;
        const char* overrideName;
        int kind;
    };
    // Pitch has no override switch, so its name is null and the route keeps the default override.
    const Switch switches[] = { { "triggerModPitch", nullptr, 1 },
                                { "triggerModPressure", "triggerModPressureOvr", 2 },
                                { "triggerModSlide", "triggerModSlideOvr", 3 } };

    std::vector<TriggerModRoute> routes;
    for (const auto& s : switches)
    {
        if (! values::readFlag (root, s.name, false))
            continue;
        // Needs no keepInRange: the kinds 1 to 3 are valid both as source and as target, and the
        // fields not set below keep their defaults.
        TriggerModRoute r;
        r.source = s.kind;
        r.target = s.kind;
        if (s.overrideName != nullptr)
            r.override = values::readFlag (root, s.overrideName, false);
        // This form saved no curves: each switch routes its expression straight onto itself.
        r.curve = TriggerModRoute::straightCurve();
        routes.push_back (std::move (r));
    }
    return routes;
}
} // namespace

juce::String triggerRouteCurveName (int routeIndex)
{
    return routePrefix + juce::String (routeIndex) + "Curve";
}

void writeTriggerRouteAttributes (const std::vector<TriggerModRoute>& routes, juce::XmlElement& root)
{
    // Written for an empty list too. The attribute's presence marks the current form, so a count
    // of 0 reads back as no routes and the older forms are not tried.
    root.setAttribute (routePrefix + "Count", (int) routes.size());
    for (size_t i = 0; i < routes.size(); ++i)
    {
        const int n = (int) i;
        const auto& r = routes[i];
        root.setAttribute (routeAttribute (n, "Src"), r.source);
        root.setAttribute (routeAttribute (n, "CC"), r.controller);
        root.setAttribute (routeAttribute (n, "En"), r.enabled ? 1 : 0);
        root.setAttribute (routeAttribute (n, "Tgt"), r.target);
        root.setAttribute (routeAttribute (n, "TgtCC"), r.targetController);
        root.setAttribute (routeAttribute (n, "Ovr"), r.override ? 1 : 0);
        root.setAttribute (routeAttribute (n, "Anchor"), r.anchor);
        root.setAttribute (routeAttribute (n, "OutMin"), r.outMin);
        root.setAttribute (routeAttribute (n, "OutMax"), r.outMax);
        root.setAttribute (routeAttribute (n, "Bind"), r.bind);
        root.setAttribute (routeAttribute (n, "BndCue"), r.boundCue);
    }
}

void writeTriggerRouteCurves (const std::vector<TriggerModRoute>& routes, juce::XmlElement& root)
{
    for (size_t i = 0; i < routes.size(); ++i)
    {
        const auto& curve = routes[i].curve;
        // Skipping leaves a gap in the numbering and doesn't move later curves down: if route 0
        // has no curve to save, that of route 1 is still "triggerModRoute1Curve".
        if (curve.size() <= 1)
            continue;
        auto* element = root.createNewChildElement (triggerRouteCurveName ((int) i));
        for (const auto& p : curve)
        {
            auto* pt = element->createNewChildElement ("Pt");
            pt->setAttribute ("t", p.time);
            pt->setAttribute ("p", p.value);
            pt->setAttribute ("hix", p.handleInX);
            pt->setAttribute ("hiy", p.handleInY);
            pt->setAttribute ("hox", p.handleOutX);
            pt->setAttribute ("hoy", p.handleOutY);
            pt->setAttribute ("hb", p.broken ? 1 : 0);
        }
    }
}

std::vector<TriggerModRoute> readTriggerRoutes (const juce::XmlElement& root, int maxRoutes)
{
    // Must be tested first, because the current form also writes "triggerModRoute0En". Taken for
    // the four-route form, such a state would lose its disabled routes and any past the fourth,
    // and sources would come from the route's place.
    if (root.hasAttribute (routePrefix + "Count"))
        return readCurrentForm (root, maxRoutes);
    if (root.hasAttribute (routeAttribute (0, "En")))
        return readFourRouteForm (root);
    if (root.hasAttribute ("triggerModPitch"))
        return readSwitchForm (root);
    return {};
}
} // namespace glimmerkey::processor::state
