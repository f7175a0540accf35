#pragma once

#include "model/CCAutomationLane.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace glimmerkey::model
{
/** The "CCLane" element of one CC automation lane with its points and LFOs. */
std::unique_ptr<juce::XmlElement> writeCCLaneXml (const CCAutomationLane& lane);

/** Reads a "CCLane" element (its tag is not checked). Never fails; values are brought into their
    ranges. Check the controller with isValidLaneController before keeping the lane. */
CCAutomationLane readCCLaneXml (const juce::XmlElement& element);

/** 0..127, -1 (pitch wheel), -2 (channel pressure) or -1000..-1127 (mappable parameters). */
bool isValidLaneController (int controller) noexcept;

/** Reads the "CCLane" children of a "CCLanes" element, keeping lanes with a valid controller and
    a lane id not seen before, at most 1024. */
std::vector<CCAutomationLane> readCCLanesXml (const juce::XmlElement& lanesElement);

/** A "CCLanes" element with one "CCLane" per lane. */
std::unique_ptr<juce::XmlElement> writeCCLanesXml (const std::vector<CCAutomationLane>& lanes);
} // namespace glimmerkey::model
