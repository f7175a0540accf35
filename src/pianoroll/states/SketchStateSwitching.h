#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct StatesPanelState;

/** The roll's operations on the edited pattern's sketch states: switching (at once, or queued to
    land while playback runs), logging the notes as a new state, noticing a switch that playback
    made, and bringing the roll up to date after any change of the state content. */
namespace sketchStates
{
/** Switches to the state, or queues it while the roll plays (not during playlist playback or a
    preview) when `queueWhilePlaying`; true when made, queued or nothing had to be done. A refused
    switch shows why. */
bool switchSketchState (const RollContext& context, int stateId, bool queueWhilePlaying);
/** Saves the notes being edited as a new current state (an empty name takes the default one);
    its id, 0 when refused. No undo step: the notes do not change. */
int logSketchState (const RollContext& context, const juce::String& name);
/** One timer step: repaints the panel when the host's "State" value moved, applies a switch that
    playback made (with the kept-notes toast) or a queued one once playback stopped, and reads the
    state list again for the panel. */
void pollStateSwitch (const RollContext& context);
/** After the state content changed: groove back from the sketch, a fresh note copy, selections
    of notes that are gone dropped, a repaint. */
void refreshAfterStateChange (const RollContext& context);
/** Reads the state list, the current and the queued id into the panel's copy; true when any
    changed. */
bool readStates (const RollContext& context, StatesPanelState& panel);

/** The host "State" parameter's value (0..1) and its row (0 Off, 1..8); 0 without a processor. */
float stateParameterValue (const RollContext& context);
int stateParameterIndex (float value) noexcept;
} // namespace sketchStates
} // namespace glimmerkey::pianoroll
