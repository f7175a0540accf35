#pragma once

#include "model/CurvePoints.h"
#include "model/XmlName.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace glimmerkey::model::xml
{
// Shared encodings of the model's XML elements. Readers never fail: a missing or unreadable value
// takes its default, and non-finite numbers are replaced by the default.

/** Most children of one kind a reader takes into one list (points, LFOs, slices, stops...). */
constexpr int maxListEntries = 65536;

/** Names of the point attributes every element shares. */
namespace pointNames
{
inline const XmlName t ("t"), p ("p"), v ("v"), hix ("hix"), hiy ("hiy"), hox ("hox"), hoy ("hoy"), broken ("broken");
}

/** Which of `tags` names the element (as XmlElement::hasTagName decides it, ignoring case), or
    -1. Parsed and built trees take their tag names from the same string pool as XmlName, so a
    pointer comparison settles the usual case without comparing characters. */
int findTag (const juce::XmlElement& e, std::initializer_list<const XmlName*> tags) noexcept;

/** A real attribute, or `fallback` when absent or not finite. */
double readReal (const juce::XmlElement& e, juce::StringRef name, double fallback);

// The writers below add attributes to the element open in `out` (an XmlTreeBuilder or an
// XmlTextWriter), so element trees and document text come from the same code.

/** Writes the four handle values ("hix", "hiy", "hox", "hoy") when one of them is not 0 (a NaN
    counts as not 0), followed by "broken" (1, when set) when `withBroken`. */
template <typename Out>
void writeHandleGroup (Out& out, double hix, double hiy, double hox, double hoy, bool broken, bool withBroken)
{
    const auto nonZero = [] (double value) { return value != 0.0 || std::isnan (value); };
    if (! (nonZero (hix) || nonZero (hiy) || nonZero (hox) || nonZero (hoy)))
        return;
    out.attribute (pointNames::hix, hix);
    out.attribute (pointNames::hiy, hiy);
    out.attribute (pointNames::hox, hox);
    out.attribute (pointNames::hoy, hoy);
    if (withBroken && broken)
        out.attribute (pointNames::broken, 1);
}

/** A pitch-shaped point ("t", "p", handles, optional "broken"). */
template <typename Out>
void writePitchShapedPoint (Out& out, const PitchPoint& p, bool withBroken)
{
    out.attribute (pointNames::t, p.time);
    out.attribute (pointNames::p, p.pitch);
    writeHandleGroup (out, p.handleInX, p.handleInY, p.handleOutX, p.handleOutY, p.broken, withBroken);
}
PitchPoint readPitchShapedPoint (const juce::XmlElement& e, bool readBroken);

/** An automation point ("t", "v", handles, "broken"). */
template <typename Out>
void writeAutomationPoint (Out& out, const AutomationPoint& p)
{
    out.attribute (pointNames::t, p.time);
    out.attribute (pointNames::v, p.value);
    writeHandleGroup (out, p.handleInX, p.handleInY, p.handleOutX, p.handleOutY, p.broken, true);
}
AutomationPoint readAutomationPoint (const juce::XmlElement& e, double defaultValue);

/** The point readers' body, shared by the parsed tree's and the text element's readers. `Attributes`
    holds one element's point attributes: `real (index, fallback)` (a finite value or the fallback)
    and `flag (index)` (a boolean attribute, false when absent), indexed by PointAttribute. */
namespace pointReading
{
enum PointAttribute { time, pitch, value, handleInX, handleInY, handleOutX, handleOutY, brokenFlag, count };

inline const XmlName* const names[count] = { &pointNames::t, &pointNames::p, &pointNames::v, &pointNames::hix,
                                             &pointNames::hiy, &pointNames::hox, &pointNames::hoy, &pointNames::broken };

template <typename Attributes>
PitchPoint pitchShaped (const Attributes& a, bool readBroken)
{
    PitchPoint p;
    p.time = a.real (time, 0.0);
    p.pitch = a.real (pitch, 0.0);
    p.handleInX = a.real (handleInX, 0.0);
    p.handleInY = a.real (handleInY, 0.0);
    p.handleOutX = a.real (handleOutX, 0.0);
    p.handleOutY = a.real (handleOutY, 0.0);
    if (readBroken)
        p.broken = a.flag (brokenFlag);
    return p;
}

template <typename Attributes>
AutomationPoint automation (const Attributes& a, double defaultValue)
{
    AutomationPoint p;
    p.time = a.real (time, 0.0);
    p.value = a.real (value, defaultValue);
    p.handleInX = a.real (handleInX, 0.0);
    p.handleInY = a.real (handleInY, 0.0);
    p.handleOutX = a.real (handleOutX, 0.0);
    p.handleOutY = a.real (handleOutY, 0.0);
    p.broken = a.flag (brokenFlag);
    return p;
}
} // namespace pointReading

/** Names of the motion attributes every kind of LFO shares. */
namespace lfoNames
{
inline const XmlName cycles ("cy"), depth ("dp"), tied ("tied"), perpendicular ("perp");
}

/** The motion of an LFO: "cy", "dp", "tied" (0 or 1), then "perp" (1, when set). */
template <typename Out, typename Lfo>
void writeLfoMotion (Out& out, const Lfo& lfo)
{
    out.attribute (lfoNames::cycles, lfo.cycles);
    out.attribute (lfoNames::depth, lfo.depth);
    out.attribute (lfoNames::tied, lfo.tied ? 1 : 0);
    if (lfo.perpendicular)
        out.attribute (lfoNames::perpendicular, 1);
}

/** Reads what writeLfoMotion writes: absent values give 2 cycles, `defaultDepth`, tied and not
    perpendicular. `Element` is a juce::XmlElement or an XmlTextElement. */
template <typename Element, typename Lfo>
void readLfoMotion (const Element& e, Lfo& lfo, double defaultDepth)
{
    lfo.cycles = readReal (e, lfoNames::cycles, 2.0);
    lfo.depth = readReal (e, lfoNames::depth, defaultDepth);
    lfo.tied = e.getBoolAttribute (lfoNames::tied, true);
    lfo.perpendicular = e.getBoolAttribute (lfoNames::perpendicular);
}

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
