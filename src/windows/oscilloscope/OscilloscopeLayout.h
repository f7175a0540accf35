#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace glimmerkey::windows
{
/** Every hit rectangle of a visualizer panel, from one layout step over its size, UI scale, mode
    and view: the painter draws from it and the mouse handlers ask it, so input never depends on a
    paint having happened. Controls that are not shown have empty rectangles. Relative to the
    panel. */
struct OscilloscopeLayout
{
    enum class View
    {
        wave,
        xy,
        groove,
        chord
    };

    struct Input
    {
        int width = 0, height = 0;
        float unit = 1.0f;
        bool compact = false, locked = false, mouseOver = false, pickerOpen = false;
        View view = View::wave;
        int waveMode = 0; ///< 0 Follow, 1 MIDI, 2 Snap, 3 Free
        juce::String title, learnLabel, spinValue, fadeValue;
    };

    juce::Rectangle<float> titlePill, close, backgroundToggle, swatch, viewArea, resizeGrip, moveHandle, lockedText;
    bool footerShown = false;
    juce::Rectangle<float> footer, controlRow, infoRow;
    std::array<juce::Rectangle<float>, 4> modeButtons {};
    juce::Rectangle<float> learn;
    std::array<juce::Rectangle<float>, 5> snapButtons {};
    std::array<juce::Rectangle<float>, 2> lowHigh {};
    std::array<juce::Rectangle<float>, 3> xySliders {};
    juce::Rectangle<float> spinLabel, spinSlider, spinValue, syncToggle;
    juce::Rectangle<float> fadeLabel, fadeSlider, fadeValue, sustainBox, sustainLabel, sustainHit;
    juce::Rectangle<float> picker, pickerSquare, pickerHue, pickerReset, pickerByVolume, pickerByVolumeLabel;

    static OscilloscopeLayout compute (const Input& in);

    /** The keep-inside rule: the panel's bounds moved so that at least a corner of it stays in a
        parent of `parentSize` (a full panel also never goes above the top). */
    static juce::Rectangle<int> keepInside (juce::Rectangle<int> bounds, juce::Point<int> parentSize, float unit, bool compact);
};
} // namespace glimmerkey::windows
