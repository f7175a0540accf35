#pragma once

#include "model/CurvePoints.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace glimmerkey::model::xml
{
// Shared encodings of the model's XML elements. Readers never fail: a missing or unreadable value
// takes its default, and non-finite numbers are replaced by the default.

/** Most children of one kind a reader takes into one list (points, LFOs, slices, stops...). */
constexpr int maxListEntries = 65536;

/** A real attribute, or `fallback` when absent or not finite. */
double readReal (const juce::XmlElement& e, const juce::Identifier& name, double fallback);

/** Writes the four handle values ("hix", "hiy", "hox", "hoy") when one of them is not 0 (a NaN
    counts as not 0), followed by "broken" (1, when set) when `withBroken`. */
void writeHandleGroup (juce::XmlElement& e, double hix, double hiy, double hox, double hoy, bool broken, bool withBroken);

/** A pitch-shaped point ("t", "p", handles, optional "broken"). */
void writePitchShapedPoint (juce::XmlElement& e, const PitchPoint& p, bool withBroken);
PitchPoint readPitchShapedPoint (const juce::XmlElement& e, bool readBroken);

/** An automation point ("t", "v", handles, "broken"). */
void writeAutomationPoint (juce::XmlElement& e, const AutomationPoint& p);
AutomationPoint readAutomationPoint (const juce::XmlElement& e, double defaultValue);

/** Stable sort by time that reports where each old index went. */
template <typename Point>
std::vector<int> sortByTimeWithMap (std::vector<Point>& points)
{
    std::vector<int> order ((size_t) points.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = (int) i;
    std::stable_sort (order.begin(), order.end(), [&points] (int a, int b) { return points[(size_t) a].time < points[(size_t) b].time; });

    std::vector<Point> sorted;
    sorted.reserve (points.size());
    std::vector<int> oldToNew (points.size());
    for (size_t n = 0; n < order.size(); ++n)
    {
        sorted.push_back (points[(size_t) order[n]]);
        oldToNew[(size_t) order[n]] = (int) n;
    }
    points = std::move (sorted);
    return oldToNew;
}

/** An anchor after a re-sort: mapped when valid, -1 otherwise. */
inline int remapAnchor (int anchor, const std::vector<int>& oldToNew)
{
    return anchor >= 0 && anchor < (int) oldToNew.size() ? oldToNew[(size_t) anchor] : -1;
}
} // namespace glimmerkey::model::xml
