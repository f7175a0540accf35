#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

namespace glimmerkey::pianoroll
{
/** The quick detune's drag: what it started from and what it moved. */
struct QuickDetuneDrag
{
    bool active = false;
    bool spreading = false;
    int noteIndex = -1, voiceIndex = -1, handleIndex = -1;
    double reference = -1.0;
    std::vector<int> noteIds;
    std::vector<double> startPitches;
    std::vector<double> offsets;
    std::array<double, 8> values {};

    /** Both flags off, indices -1, the reference -1, the lists empty and the values zero. */
    void reset()
    {
        *this = QuickDetuneDrag();
    }
};

/** The parameters of a trace along a drawn path (the scan layer's note tracing). */
struct TraceRequest
{
    static constexpr int window = 348;
    static constexpr double minimumHz = 4.0;
    static constexpr double maximumSemitones = 21.0;

    const void* source = nullptr;
    int setting = 0;
    double width = 0.0, strength = 0.0, smoothing = 0.0;
    const std::vector<double>* values = nullptr; ///< null when the list is empty

    TraceRequest (const void* src, int settingValue, double w, double s, double smooth, const std::vector<double>& list)
        : source (src), setting (settingValue), width (w), strength (s), smoothing (smooth), values (list.empty() ? nullptr : &list)
    {
    }
};

/** The preferences modal's own record: all zero but the six UI-scale choices; its placement
    survives a reset. */
struct PreferencesModalState
{
    juce::Rectangle<int> bounds;
    int activeEntry = 0;
    int scroll = 0;
    int hoveredRow = -1;
    std::array<int, 6> scaleChoices { 75, 100, 125, 150, 175, 200 };

    /** Back to the defaults, keeping where the modal is and which entry is active. */
    void reset()
    {
        PreferencesModalState fresh;
        fresh.bounds = bounds;
        fresh.activeEntry = activeEntry;
        *this = fresh;
    }
};
} // namespace glimmerkey::pianoroll
