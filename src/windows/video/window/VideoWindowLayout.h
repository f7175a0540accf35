#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::windows
{
/** Where everything of the video window's content goes, for a content of a given size: the top
    bar with its load buttons and text, the video area, the timeline strip and the control area
    (one row from 958 px wide, else two) with its buttons and readout box. Pure. */
struct VideoWindowLayout
{
    /** Which top-bar buttons show, and how wide the remembered file's LOAD label is. */
    struct Input
    {
        int width = 0, height = 0;
        bool showLocate = false, showLoadRemembered = false, showUnload = false;
        float loadRememberedTextWidth = 0.0f;
    };

    juce::Rectangle<int> topBar, controls, strip, video, topText, readout;
    juce::Rectangle<int> load, locate, loadRemembered, unload;
    juce::Rectangle<int> stepBack, stepForward, mark, alignEarlier, alignLater, anchor, frameRate, fit, onTop, mute;
    bool oneRow = true;

    static constexpr int oneRowFrom = 958;
    static constexpr int minReadoutWidth = 120;

    static VideoWindowLayout compute (const Input& in);
};
} // namespace glimmerkey::windows
