#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;
class RollSessions;

/** The small menu of one LFO - a note's pitch LFO, a note's expression LFO, an LFO segment of a CC
    lane: edit it again in the generator, bake it into the curve's own points, or delete it. Bake
    and Delete are one undo step each; editing a lane LFO takes it out while the generator is open
    and puts it back when the generator is cancelled. */
namespace lfoMenus
{
enum Item
{
    editItem = 1,
    bakeItem = 2,
    deleteItem = 3
};

enum class Kind
{
    pitch,
    expression,
    ccLane
};

/** The menu's items: edit ("Edit LFO", "Edit LFO..." for a CC lane), bake, a separator, delete. */
juce::PopupMenu build (Kind kind);

/** Shows the menu at the screen point; the choice runs `handle` while the roll exists. */
void show (RollSessions& sessions, const RollContext& context, Kind kind, int ownerId, int lfoIndex, juce::Point<int> screenPoint);

/** A right press over a note's pitch LFO opens that LFO's menu at the press (the Stamp tool keeps
    its own right press); false when no pitch LFO lies under it. */
bool pressPitchLfo (RollSessions& sessions, const RollContext& context, const RollPress& press);

/** Runs a chosen item on the LFO `lfoIndex` of the note (pitch, expression) or lane `ownerId`. */
void handle (RollSessions& sessions, const RollContext& context, Kind kind, int ownerId, int lfoIndex, int item);
} // namespace lfoMenus
} // namespace glimmerkey::pianoroll
