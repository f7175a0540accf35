#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The ruler's loop menu: loop the ruler's range, loop the bar under the pointer, loop from that
    bar to the end, switch looping on or off, clear the markers. */
namespace rulerLoopMenu
{
enum ItemId
{
    loopSelection = 1,
    loopBar = 2,
    loopBarToEnd = 3,
    toggleLoop = 4,
    clearMarkers = 5,
};

/** The bar under roll x: its start beat and one bar's length. */
struct BarAt
{
    double start = 0.0, length = 4.0;
    int number = 1; ///< counted from 1
};
BarAt barAt (const RollContext& context, float x);

juce::PopupMenu build (const RollContext& context, const BarAt& bar);
/** Carries out a chosen item for the bar the menu was built with (ids of no item do nothing). */
void apply (const RollContext& context, int id, const BarAt& bar);
/** Opens the menu at roll point (x, y), shown through the header's presenter when a test set one;
    the answer does nothing once the roll is gone. */
void open (const RollContext& context, float x, float y);
} // namespace rulerLoopMenu
} // namespace glimmerkey::pianoroll
