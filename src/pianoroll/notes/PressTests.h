#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollSelection;

/** Small questions the press handlers ask before they decide what a press starts. They change
    nothing. */
namespace pressTests
{
/** Whether `id` is a real note id and the primary or one of the selected notes. */
bool isSelected (const RollSelection& selection, int id) noexcept;

/** Whether the pointer is on a selected pitch point. Only while pitch curves are edited: with an
    expression curve in edit, pitch points are not on screen to be pressed. */
bool selectedPointUnderPointer (const RollContext& context, float x, float y);

/** Whether the note spans the pointer's x on screen; a note 1 px wide or less spans nothing. */
bool noteSpansPointerX (const RollContext& context, int noteId, float x);

/** The cursor of `tool` from the roll's cursors (indexed by tool); the Pencil's (index 0) for a
    tool outside 1..6. */
const juce::MouseCursor& toolCursor (const std::array<juce::MouseCursor, 7>& cursors, int tool) noexcept;

/** A control of a panel is hit when it has an area, holds the point and lies in the panel (what
    the panel clipped away cannot be pressed). */
bool panelRectangleHit (juce::Rectangle<float> control, juce::Rectangle<float> panel, juce::Point<float> at) noexcept;

/** Where a point lies in a curve editor's rectangle: x from the left, y from the bottom, each 0..1. */
juce::Point<double> curvePositionIn (juce::Rectangle<float> area, float x, float y) noexcept;
/** Where x lies along a strip, 0..1. */
double stripPositionIn (juce::Rectangle<float> area, float x) noexcept;

/** The scan layer shown in slot `slot` of the scan panel (eight slots holding layer ids): the
    record with that id, or null for a slot past the eighth, without layers, or with no such id. */
template <typename Layer>
const Layer* scanLayerOfSlot (const std::array<int, 8>& slotIds, const std::vector<Layer>* layers, int slot) noexcept
{
    if (layers == nullptr || slot < 0 || slot >= (int) slotIds.size())
        return nullptr;
    for (const auto& layer : *layers)
        if (layer.id == slotIds[(size_t) slot])
            return &layer;
    return nullptr;
}
} // namespace pressTests
} // namespace glimmerkey::pianoroll
