#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::views
{
/** What the SoundFont panel remembers between events; every sound value lives in the player. */
struct SoundFontPanelState
{
    /** The control a press took hold of. */
    enum class Drag
    {
        none,
        level,
        pressure,
        bend,
        smoothness,
        scrollbar
    };

    juce::Point<float> mouse { -1.0f, -1.0f }; ///< pointer in design units; (-1, -1) outside
    Drag drag = Drag::none;
    float dragStartY = 0.0f, dragStartValue = 0.0f; ///< a knob drag's press height and value 0..1
    float thumbGrab = 0.0f;                          ///< pointer below the scrollbar thumb's top
    int firstVisibleRow = 0;
    bool fileDragOver = false;
    juce::String status; ///< the last load's error, empty when none
};
} // namespace glimmerkey::views
