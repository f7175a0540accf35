#pragma once

#include "pianoroll/core/HoverTip.h"

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
/** A point of a curve under the pointer: which note or lane, which point; -1 when none. */
struct HoveredPoint
{
    int ownerId = -1;
    int index = -1;
    bool matches (int owner, int at) const noexcept { return ownerId == owner && index == at && ownerId >= 0; }
};

/** What lies under the pointer and the texts that describe what it will do. */
struct RollHoverState
{
    juce::Point<float> mouse;
    bool mouseInside = false;
    bool crosshair = false;
    /** Alt and Ctrl as the modifier-key handling last saw them (the mode pills show them). */
    bool altDown = false, ctrlDown = false;
    /** Takes the held Alt and Ctrl; true when either changed. */
    bool takeSnapBypassKeys (bool alt, bool ctrl) noexcept
    {
        const bool changed = alt != altDown || ctrl != ctrlDown;
        altDown = alt;
        ctrlDown = ctrl;
        return changed;
    }
    juce::String hoverHelp;   ///< help of the object, lane or area under the pointer
    juce::String controlHint; ///< help of the button, chip or handle under the pointer (shown first)
    juce::String gestureHint; ///< live hint of a running gesture
    int hoveredNoteId = -1;
    int hoveredEndHandle = -1;
    HoveredPoint pitchPoint;      ///< hold kind 1
    HoveredPoint expressionPoint; ///< hold kind 3
    HoveredPoint lanePoint;       ///< hold kind 5
    HoverTip tip;
    /** Where the last press was; handlers that must not chain from it clear the flag. */
    juce::Point<float> lastPointer;
    bool lastPointerValid = false;
};
} // namespace glimmerkey::pianoroll
