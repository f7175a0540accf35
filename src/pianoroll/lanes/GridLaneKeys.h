#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollRegistries;

/** Which curve the notes in the grid show and the Pencil edits there: Alt+1 the pitch curve,
    Alt+2 pan, Alt+3 slide, Alt+4 pressure. */
namespace gridlanekeys
{
/** The lane in edit a key chooses (0 pitch, 1 pan, 2 pressure, 3 slide); -1 for any other key. */
int laneOfKey (const juce::KeyPress& key) noexcept;
/** Sets the lane in edit, says which it is and repaints; false while a drag holds the roll. */
bool chooseLane (const RollContext& context, int lane);
/** Adds the key row. */
void registerKeys (RollRegistries& registries);
} // namespace gridlanekeys
} // namespace glimmerkey::pianoroll
