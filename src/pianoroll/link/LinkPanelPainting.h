#pragma once

#include "model/NoteData.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace glimmerkey::pianoroll
{
struct RollPaintContext;
struct LinkPanelState;

/** The link panel with this instance's row, one row per other instance (eye, name, count, EDIT,
    SYNTH, a preview of its notes) and the refusal notice under it. */
juce::Rectangle<int> drawLinkPanel (const RollPaintContext& context, LinkPanelState& panel);
/** The other instances' notes behind this roll's own, in their owners' colours, and this
    instance's own notes set aside while it edits another's ("Original"). */
juce::Rectangle<int> drawLinkedGhostNotes (const RollPaintContext& context, LinkPanelState& panel);
/** The card under the pointer while another instance's notes are dragged in. */
juce::Rectangle<int> drawLinkDragPreview (const RollPaintContext& context, const LinkPanelState& panel);
/** Notes scaled into a box: bars for plain notes, lines along the curve for bent ones. */
void drawNotePreview (juce::Graphics& g, const std::vector<model::NoteData>& notes, juce::Rectangle<float> box, juce::Colour colour,
                      float minimumCurveWidth);
} // namespace glimmerkey::pianoroll
