#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>

/** Where the docked editor sits in the synth view: the offset of its frame, and the sizes the
    last centring saw, so a resize that changes nothing re-centres nothing. */
struct EditorPlacementState
{
    bool placed = false;
    bool userMovedEditor = false;
    juce::Point<int> editorOffset;
    int lastAvailableWidth = 0, lastAvailableHeight = 0, lastEditorWidth = 0, lastEditorHeight = 0;
};

/** The docked frame's hit areas as last laid out, in view coordinates (empty when absent), and
    the pointer's state over them. Items: 0 the "?" badge, 1 "Check MPE", 2 SPACE, 3 "Reset Size",
    4 the window-size grip. */
struct EditorFrameState
{
    static constexpr int badgeItem = 0, checkMpeItem = 1, spaceItem = 2, resetSizeItem = 3, gripItem = 4;

    juce::Rectangle<float> title, detach, close;
    std::array<juce::Rectangle<float>, 5> items;
    bool hoverDetach = false, hoverClose = false;
    int hoveredItem = -1;
    bool titleDragging = false, gripDragging = false;
    juce::Point<int> pressOffset;
    juce::Point<int> gripPressOnScreen;
};

/** The detached screen's three buttons as last laid out, and the pointer over them. */
struct DetachedScreenState
{
    juce::Rectangle<float> redock, showSynth, pin;
    bool hoverRedock = false, hoverShowSynth = false, hoverPin = false;
};

/** The floating window's size following: one-second windows of follows, a pause after a storm
    and the log lines still allowed for this detach. */
struct SizeFollowState
{
    std::uint32_t windowStart = 0;
    int count = 0;
    std::uint32_t pausedUntil = 0;
    int breadcrumbBudget = 12;
    bool inProgress = false;
};
