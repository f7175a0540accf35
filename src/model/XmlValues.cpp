#include "model/XmlValues.h"

#include <cmath>

namespace glimmerkey::model::xml
{
namespace
{
const juce::Identifier tAttr ("t"), pAttr ("p"), vAttr ("v"), hixAttr ("hix"), hiyAttr ("hiy"), hoxAttr ("hox"), hoyAttr ("hoy"),
    brokenAttr ("broken");

bool nonZero (double v) noexcept { return v != 0.0 || std::isnan (v); }
} // namespace

double readReal (const juce::XmlElement& e, const juce::Identifier& name, double fallback)
{
    const double v = e.getDoubleAttribute (name, fallback);
    return std::isfinite (v) ? v : fallback;
}

void writeHandleGroup (juce::XmlElement& e, double hix, double hiy, double hox, double hoy, bool broken, bool withBroken)
{
    if (! (nonZero (hix) || nonZero (hiy) || nonZero (hox) || nonZero (hoy)))
        return;
    e.setAttribute (hixAttr, hix);
    e.setAttribute (hiyAttr, hiy);
    e.setAttribute (hoxAttr, hox);
    e.setAttribute (hoyAttr, hoy);
    if (withBroken && broken)
        e.setAttribute (brokenAttr, 1);
}

void writePitchShapedPoint (juce::XmlElement& e, const PitchPoint& p, bool withBroken)
{
    e.setAttribute (tAttr, p.time);
    e.setAttribute (pAttr, p.pitch);
    writeHandleGroup (e, p.handleInX, p.handleInY, p.handleOutX, p.handleOutY, p.broken, withBroken);
}

PitchPoint readPitchShapedPoint (const juce::XmlElement& e, bool readBroken)
{
    PitchPoint p;
    p.time = readReal (e, tAttr, 0.0);
    p.pitch = readReal (e, pAttr, 0.0);
    p.handleInX = readReal (e, hixAttr, 0.0);
    p.handleInY = readReal (e, hiyAttr, 0.0);
    p.handleOutX = readReal (e, hoxAttr, 0.0);
    p.handleOutY = readReal (e, hoyAttr, 0.0);
    if (readBroken)
        p.broken = e.getBoolAttribute (brokenAttr);
    return p;
}

void writeAutomationPoint (juce::XmlElement& e, const AutomationPoint& p)
{
    e.setAttribute (tAttr, p.time);
    e.setAttribute (vAttr, p.value);
    writeHandleGroup (e, p.handleInX, p.handleInY, p.handleOutX, p.handleOutY, p.broken, true);
}

AutomationPoint readAutomationPoint (const juce::XmlElement& e, double defaultValue)
{
    AutomationPoint p;
    p.time = readReal (e, tAttr, 0.0);
    p.value = readReal (e, vAttr, defaultValue);
    p.handleInX = readReal (e, hixAttr, 0.0);
    p.handleInY = readReal (e, hiyAttr, 0.0);
    p.handleOutX = readReal (e, hoxAttr, 0.0);
    p.handleOutY = readReal (e, hoyAttr, 0.0);
    p.broken = e.getBoolAttribute (brokenAttr);
    return p;
}
} // namespace glimmerkey::model::xml
