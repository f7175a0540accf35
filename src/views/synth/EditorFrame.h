#pragma once

#include "views/synth/SynthViewState.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The frame around a docked synth editor: a 32 px title bar with the name, the MPE badge, the
    "Check MPE", SPACE and "Reset Size" pills (dropped right to left as the frame narrows), the
    detach button, an optional window-size grip and the close button. */
namespace editor_frame
{
struct Input
{
    juce::Rectangle<int> placement; // the docked editor, from editor_placement::place
    juce::String name;
    bool hasResetSize = false, hasWindowDrag = false;
    float scale = 1.0f;
};

/** Badge colours: 0 compatible, 1 basic MIDI, 2 not compatible, anything else unknown. */
juce::Colour badgeColour (int badgeState);

/** Fills the frame's hit areas (view coordinates) for the editor's placement. */
void layOut (EditorFrameState& frame, const Input& in);

/** The first item (0..4) whose area contains the point, else -1. */
int itemAt (const EditorFrameState& frame, juce::Point<float> p);

void paint (juce::Graphics& g, const EditorFrameState& frame, const Input& in, int badgeState, bool spaceLock);

/** One pill button of the title bar. */
void paintFramePill (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text, bool hovered, bool on, float scale);
} // namespace editor_frame
