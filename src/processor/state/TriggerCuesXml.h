#pragma once

#include "processor/triggers/TriggerCue.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace glimmerkey::processor::state
{
/** Most cues a cue list holds. */
constexpr int maxTriggerCues = 16;

/** The "TriggerCues" element: one "Cue" per cue, optional values only when they are set. */
std::unique_ptr<juce::XmlElement> writeTriggerCues (const std::vector<TriggerCue>& cues);

/** Appends the children named exactly "Cue" to `cues` while it holds fewer than 16. A cue's
    default colour and name count from the cues already in the list. */
void readTriggerCues (const juce::XmlElement& element, std::vector<TriggerCue>& cues);
} // namespace glimmerkey::processor::state
