#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::views
{
/** What the built-in instrument shell remembers of its card and the pointer. */
struct ShellCardState
{
    enum class Drag
    {
        none,
        move,
        resize
    };

    float cardWidth = 0.0f, cardHeight = 0.0f; ///< the user's size; 0 means the default
    float offsetX = 0.0f, offsetY = 0.0f;      ///< from the centred place, kept in -4000 .. 4000
    Drag drag = Drag::none;
    juce::Point<float> dragStart, dragStartOffset;
    juce::Rectangle<float> dragStartCard;
    bool gripHovered = false, popOutHovered = false, closeHovered = false;
    juce::Point<float> mouse { -100.0f, -100.0f };
};

/** Where the card and its controls lie in a shell of width x height at UI scale s. */
struct ShellCardLayout
{
    juce::Rectangle<float> card, titleBar, popOut, close, grip;
    /** The area each docked panel is given, in whole pixels. */
    juce::Rectangle<int> panelArea;

    static ShellCardLayout compute (float width, float height, float s, const ShellCardState& state);
    /** The card rectangle alone: the user's or the default size kept inside the shell, and the
        offset clamped so the card stays 4 s from every edge. */
    static juce::Rectangle<float> cardBounds (float width, float height, float s, const ShellCardState& state);
    /** The Re-dock button of the floating placeholder. */
    static juce::Rectangle<float> redockButton (float width, float height, float s);
};
} // namespace glimmerkey::views
