#pragma once

#include "model/CurvePoints.h"
#include "model/XmlTextElement.h"

#include <initializer_list>

namespace glimmerkey::model::xml
{
// The shared value readers of XmlValues.h for elements parsed straight from text: each answers
// exactly as its juce::XmlElement twin does for the same element.

/** Which of `tags` names the element (case ignored), or -1. */
int findTag (const XmlTextElement& e, std::initializer_list<const XmlName*> tags) noexcept;

/** A real attribute, or `fallback` when absent or not finite. */
double readReal (const XmlTextElement& e, const XmlName& name, double fallback);

PitchPoint readPitchShapedPoint (const XmlTextElement& e, bool readBroken);
AutomationPoint readAutomationPoint (const XmlTextElement& e, double defaultValue);
} // namespace glimmerkey::model::xml
