#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
struct RollPaintContext;
struct StatesPanelState;

/** The sketch-states panel: header with "+ LOG" and close, the status line, the DAW timing row
    (with its help box), the rail with the host parameter's dot, one row per state with its
    thumbnail, and the footer. Drawn while the panel is open and the help overlay is not. */
juce::Rectangle<int> drawStatesPanel (const RollPaintContext& context, StatesPanelState& panel);

/** The status line's text for the queued state, the playing flag and the host's row. */
juce::String statesStatusText (const juce::String& queuedName, bool hasProcessor, int parameterRow, bool playing,
                               int dawSwitchTiming);
} // namespace glimmerkey::pianoroll
