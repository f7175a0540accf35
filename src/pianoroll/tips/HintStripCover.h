#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;

namespace hintstrip
{
/** Whether something the roll shows lies where the window's hint strip would go (`strip`, in roll
    coordinates), so the strip steps aside instead of covering it: an open modal, the help card or
    the shortcuts panel, a card or docked panel over that spot, the scan panel, a lane edited in
    the grid (its values run along the grid's foot), or one of the roll's floating dialogs. */
bool covered (const RollContext& context, const juce::Component& roll, juce::Rectangle<int> strip);
} // namespace hintstrip
} // namespace glimmerkey::pianoroll
