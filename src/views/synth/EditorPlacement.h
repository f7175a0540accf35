#pragma once

#include "views/synth/SynthViewState.h"

/** Where the synth view puts a docked editor: centred in the area the window leaves it, kept
    where the user dragged it, and clamped so its frame (5 px at the sides and bottom, a 32 px
    title bar) stays inside. Pure: the view passes its sizes in. */
namespace editor_placement
{
struct Input
{
    int viewWidth = 0, viewHeight = 0;
    int reservedRight = 0, reservedBottom = 0;
    int editorWidth = 0, editorHeight = 0;
    bool hasEditor = false;
    /** A mouse button is down (a live window resize) and whether it drags the frame's title. */
    bool mouseDown = false, titleDragging = false;
};

/** The docked editor's rectangle in view coordinates; updates the placement state. */
juce::Rectangle<int> place (EditorPlacementState& state, const Input& in);

/** Keeps the offset inside the available area (A × B) for an editor of ew × eh. */
void clamp (EditorPlacementState& state, int available, int availableHeight, int editorWidth, int editorHeight);
} // namespace editor_placement
