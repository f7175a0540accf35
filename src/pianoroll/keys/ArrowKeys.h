#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;
class RollCommandTable;

/** The arrow keys: the selection moves in time and pitch, chords grow a step at a time, selected
    pitch points are nudged, and with nothing selected the view scrolls; zoom to fit frames the
    notes. Every change of notes is one undo step. */
namespace arrowkeys
{
/** An arrow press: false only for Ctrl+Left/Right with nothing selected (left to the window). */
bool press (const RollContext& context, const juce::KeyPress& key);
/** Moves the selected points (or notes) by `beats`; false when nothing moved. */
bool nudgeSelectionInTime (const RollContext& context, double beats);
/** Frames the selected notes, or all notes when none is selected. */
bool zoomToFit (const RollContext& context);

void registerArrowKeys (RollCommandTable& table);
} // namespace arrowkeys
} // namespace glimmerkey::pianoroll
