#pragma once

#include "pianoroll/core/RollPaintContext.h"

namespace glimmerkey::pianoroll
{
class RollGeometry;
class RollLayout;
struct RollState;

/** The round buttons at the grid's right edge, ending at the mode-pill row: sketch states, the
    link button (only inside a plug-in host; empty otherwise) and help. */
struct HeaderSideButtonBoxes
{
    juce::Rectangle<float> states, link, help;
};
HeaderSideButtonBoxes headerSideButtonBoxes (const RollGeometry& geometry);

/** Adds "statesButton", "linkButton" (while available) and "helpButton"; they are laid out even
    while the quick-start guide hides them. */
void layoutHeaderSideButtons (const RollState& state, const RollGeometry& geometry, RollLayout& layout);

/** The buttons, with the link button's count of other instances; nothing while the quick-start
    guide shows. */
juce::Rectangle<int> drawHeaderSideButtons (const RollPaintContext& context);
} // namespace glimmerkey::pianoroll
