#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollRegistries;

/** Fitting a take recorded at another tempo to the timeline: the selected notes stretch in time by
    source / target tempo from the selection's start, with the shown CC lane's points inside them
    when the lane panel's LOCK is on. */
namespace timestretch
{
/** Asks for the take's tempo and the timeline's (both start at the roll's tempo); Stretch applies
    the answer. Nothing without a selection. */
void openDialog (const RollContext& context);

/** The dialog's answer, as texts typed: tempos outside 10..999 or not numbers change nothing.
    True when the selection was stretched. */
bool answer (const RollContext& context, const juce::String& sourceBpm, const juce::String& targetBpm);

/** Starts and lengths of the selected notes (not the primary note alone) scaled about the earliest
    start, each length at least 0.01 beat, as one undo step; the locked lane's points inside the
    notes move with them, each once. False, changing nothing, with no selection or a factor that is
    not above 0. */
bool stretchSelectionByFactor (const RollContext& context, double factor);

/** Binds the "timeStretchSelection" command (the multi-note menu shows it after the flips). */
void registerTimeStretch (RollRegistries& registries);
} // namespace timestretch
} // namespace glimmerkey::pianoroll
