#pragma once

#include "processor/state/SketchLists.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace glimmerkey::processor::state
{
// The state's list elements. Readers never fail: absent values take their defaults, counts are
// capped and non-finite numbers are dropped.

/** Most entries one list element is read into. */
constexpr int maxListEntries = 4096;

std::unique_ptr<juce::XmlElement> writeSavedDesigns (const std::vector<SavedDesign>& designs);
std::vector<SavedDesign> readSavedDesigns (const juce::XmlElement& element);

std::unique_ptr<juce::XmlElement> writeVideoMarkers (const std::vector<VideoMarker>& markers);
std::vector<VideoMarker> readVideoMarkers (const juce::XmlElement& element);

std::unique_ptr<juce::XmlElement> writeSavedExpressionGradients (const std::vector<SavedExpressionGradient>& gradients);
std::vector<SavedExpressionGradient> readSavedExpressionGradients (const juce::XmlElement& element);

/** Keys in ascending order; a key's colour is written only when it has its own. */
std::unique_ptr<juce::XmlElement> writeCustomNoteSettings (const CustomNoteSettings& settings);
/** Children whose "nn" is outside 0..127 are skipped. */
CustomNoteSettings readCustomNoteSettings (const juce::XmlElement& element);
} // namespace glimmerkey::processor::state
