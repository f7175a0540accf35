#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;
class RollSurface;

namespace hintstrip
{
/** Whether something the roll shows lies where the window's hint strip would go (`strip`, in roll
    coordinates), so the strip steps aside instead of covering it: an open modal, the help card or
    the shortcuts panel, a card or docked panel over that spot, the scan panel, a lane edited in
    the grid (its values run along the grid's foot), or one of the roll's floating dialogs. */
bool covered (const RollContext& context, const juce::Component& roll, juce::Rectangle<int> strip);

/** Where the window's hint strip sits over the roll (roll coordinates): the foot of the grid. */
juce::Rectangle<int> area (const RollSurface& surface);
} // namespace hintstrip
} // namespace glimmerkey::pianoroll
