#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollGridState;

/** The time grid's division list (the snapping follows it): automatic divisions with their
    density, then the fixed straight, triplet and dotted divisions, the current one ticked.
    `autoDensity` is the automatic grid's density preference (0 sparse, 1 normal, 2 dense). */
namespace gridDivisionMenu
{
/** Lowest and highest item id the list carries. */
constexpr int firstId = 59, lastId = 93;

juce::PopupMenu build (const RollGridState& grid, int autoDensity);

/** Carries out a chosen id: a density item changes only the preference; a division item sets the
    division and turns time snapping on. Ids 1 (straight) and 2 (triplet) keep the division and
    change only its kind. False, and nothing changed, for an id of no item. */
bool apply (const RollContext& context, int id);

/** Shows the list alone at roll point `at` (at least `minimumWidth` px wide, through the header's
    presenter when a test set one); the chosen id is applied while the roll exists. */
void open (const RollContext& context, juce::Point<float> at, int minimumWidth);
} // namespace gridDivisionMenu
} // namespace glimmerkey::pianoroll
