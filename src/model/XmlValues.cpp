#include "model/XmlValues.h"

namespace glimmerkey::model::xml
{
double readReal (const juce::XmlElement& e, juce::StringRef name, double fallback)
{
    const double v = e.getDoubleAttribute (name, fallback);
    return std::isfinite (v) ? v : fallback;
}

PitchPoint readPitchShapedPoint (const juce::XmlElement& e, bool readBroken)
{
    using namespace pointNames;
    PitchPoint p;
    p.time = readReal (e, t, 0.0);
    p.pitch = readReal (e, pointNames::p, 0.0);
    p.handleInX = readReal (e, hix, 0.0);
    p.handleInY = readReal (e, hiy, 0.0);
    p.handleOutX = readReal (e, hox, 0.0);
    p.handleOutY = readReal (e, hoy, 0.0);
    if (readBroken)
        p.broken = e.getBoolAttribute (broken);
    return p;
}

AutomationPoint readAutomationPoint (const juce::XmlElement& e, double defaultValue)
{
    using namespace pointNames;
    AutomationPoint p;
    p.time = readReal (e, t, 0.0);
    p.value = readReal (e, v, defaultValue);
    p.handleInX = readReal (e, hix, 0.0);
    p.handleInY = readReal (e, hiy, 0.0);
    p.handleOutX = readReal (e, hox, 0.0);
    p.handleOutY = readReal (e, hoy, 0.0);
    p.broken = e.getBoolAttribute (broken);
    return p;
}
} // namespace glimmerkey::model::xml
