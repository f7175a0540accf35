#pragma once

#include "model/NoteData.h"

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
struct RollState;
struct StampState;
struct RollPaintContext;
struct StampTuningCache;
struct RollRegistries;
class RollGeometry;
class RollNotes;

/** The note the chord build is shown around (the Stamp tool's chosen root on the Chords tab, alone
    in the selection, with a chord of two notes or more), or null. */
const model::NoteData* chordBuildRoot (const RollState& state, const StampState& stamp, const RollNotes& notes);

/** Where the "Add chord" button sits beside the root's chord; empty without a root. */
juce::Rectangle<float> addChordButtonBounds (const RollState& state, const StampState& stamp, const RollGeometry& geometry, juce::Rectangle<float> grid,
                                             const RollNotes& notes);

/** The chord around the root in dashed outlines with the "Add chord" button, or, with the pointer
    on another note, the chord a click would build there and its tip. True when either was drawn.
    The chord outlines stand where its tuned notes will sound. */
bool paintChordBuild (const RollPaintContext& paint, const StampState& stamp, StampTuningCache& tuning);

/** Lays out the "addChordButton" target the Stamp press hits. */
void registerChordBuildLayout (RollRegistries& r);
} // namespace glimmerkey::pianoroll
