#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace glimmerkey::processor
{
class ProcessorParameters;
}

namespace glimmerkey::processor::state
{
/** The "ParamMappings" element: one "Slot" per mapped macro, in macro order (present even when
    no macro is mapped). */
std::unique_ptr<juce::XmlElement> writeParamMappings (const ProcessorParameters& parameters);

/** Maps each valid slot's macro and sets its value with the host told, without sending the value
    to the mapped target. Slots with an index outside 0..127 or without a target are skipped. */
void readParamMappings (const juce::XmlElement& element, ProcessorParameters& parameters);
} // namespace glimmerkey::processor::state
