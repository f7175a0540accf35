#pragma once

#include "processor/triggers/TriggerModRoute.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace glimmerkey::processor::state
{
/** Name of route n's curve element: "triggerModRoute<n>Curve". */
juce::String triggerRouteCurveName (int routeIndex);

/** "triggerModRouteCount" then, per route, the eleven "triggerModRoute<n>..." attributes. */
void writeTriggerRouteAttributes (const std::vector<TriggerModRoute>& routes, juce::XmlElement& root);

/** One "triggerModRoute<n>Curve" child with its "Pt" points for each route whose curve has more
    than one point; a curve of one point or none is left out. */
void writeTriggerRouteCurves (const std::vector<TriggerModRoute>& routes, juce::XmlElement& root);

/** The routes of a saved root in whichever form it holds: the current one (at most
    `maxRoutes`, all kept), the four-route form with "triggerModRoute0En" (enabled routes only) or
    the "triggerModPitch" switches. Each route gets its saved curve, or the straight curve when
    that has fewer than two points (which are not saved). */
std::vector<TriggerModRoute> readTriggerRoutes (const juce::XmlElement& root, int maxRoutes);
} // namespace glimmerkey::processor::state
