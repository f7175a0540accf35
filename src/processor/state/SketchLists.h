#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>
#include <vector>

namespace glimmerkey::processor::state
{
/** A note design the user saved: two colours and whether they blend as a gradient. */
struct SavedDesign
{
    juce::String name { "Design" };
    std::int32_t colourA = (std::int32_t) 0xff22c55e;
    std::int32_t colourB = (std::int32_t) 0xff16a34a;
    bool gradient = false;
};

/** A labelled time in the video. */
struct VideoMarker
{
    double time = 0.0;
    juce::String label;
};

/** One stop of a saved expression gradient. */
struct GradientStopValue
{
    float position = 0.0f;
    std::int32_t colour = -1;
};

/** An expression gradient the user saved. */
struct SavedExpressionGradient
{
    juce::String name { "Gradient" };
    std::vector<GradientStopValue> stops;
};

/** Settings of one MIDI key: a name and, optionally, its own colour. */
struct CustomNoteSetting
{
    juce::String name;
    bool ownColour = false;
    std::int32_t colour = (std::int32_t) 0xff22c55e;
};

/** The per-key settings by MIDI note 0..127. */
using CustomNoteSettings = std::map<int, CustomNoteSetting>;

/** The lists the window edits and the saved state carries. */
struct SketchLists
{
    std::vector<SavedDesign> designs;
    std::vector<VideoMarker> videoMarkers;
    std::vector<SavedExpressionGradient> expressionGradients;
    CustomNoteSettings customNoteSettings;
};
} // namespace glimmerkey::processor::state
