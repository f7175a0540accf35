#pragma once

#include "model/CCAutomationLane.h"
#include "pianoroll/menus/RollMenuCallbacks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The list of CC lanes that the Note Design panel's "CC Lane:" row opens: choosing a lane makes
    the panel's note, and every note selected when the list opened, take their expression colour
    from that lane. */
namespace ccLaneList
{
inline constexpr const char* menuName = "noteDesignCcLanes";

/** The items: one per lane in order (id lane id + 1, ticked when it is `linkedLane`), or the
    disabled "(No CC lanes)" alone when there are none. */
void addItems (juce::PopupMenu& menu, const std::vector<model::CCAutomationLane>& lanes, int linkedLane);

/** The item ids the list's callback accepts. */
std::vector<int> itemIds (const std::vector<model::CCAutomationLane>& lanes);

/** Links `panelNoteId` and the notes of `selection` (ids, looked up again; gone ones are skipped)
    to lane `chosen - 1` as one undo step, clears the panel's default-design flag, refreshes the
    roll's note copy and repaints. */
void applyChoice (const RollContext& context, int panelNoteId, const std::vector<int>& selection, int chosen);

/** Refreshes the roll's lane copy, then shows the list for the panel's note at `target`; the
    Note Design panel's press on its "CC Lane:" row calls this. */
void show (const RollContext& context, juce::Rectangle<int> target);
} // namespace ccLaneList
} // namespace glimmerkey::pianoroll
