#pragma once

#include "model/NoteData.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

namespace glimmerkey::prefs
{
class Preferences;
}

namespace glimmerkey::pianoroll
{
struct RollState;
struct StampState;
struct RollPaintContext;
struct StampTuningCache;
struct StampChordCache;
struct RollRegistries;
class RollGeometry;
class RollNotes;

/** The note the chord build is shown around (the Stamp tool's chosen root on the Chords tab, alone
    in the selection, with a chord of two notes or more), or null. */
const model::NoteData* chordBuildRoot (const RollState& state, const StampState& stamp, const RollNotes& notes);

/** A note's outline as the chord build draws it, `yOffset` pixels below its place: a rounded box
    for a note without pitch points, else a band along its pitch curve, as thick as the note is
    drawn (its own line width, else the roll's); a chopped note slice by slice. Empty when the
    note is not over the grid's beats. */
void noteOutlinePath (juce::Path& path, const model::NoteData& note, float yOffset, const RollState& state,
                      const RollGeometry& geometry, juce::Rectangle<float> grid);

/** What the chord build keeps between frames, so a repaint with nothing changed builds no notes
    and no paths: the hint's chord and dashes, and the outlines of the root's chord (each where
    its tuned note will sound) with the root's own. Fetched with `folderStates.get<>()`. */
struct ChordBuildPaintCache
{
    std::uint64_t hintKey = 0, hintPathsKey = 0; ///< 0: empty
    std::vector<model::NoteData> hintNotes;
    juce::Path hintNote, hintDashes;
    std::uint64_t pathsKey = 0;
    std::vector<juce::Path> outlines, dashes;
    juce::Path rootOutline;
    float chordTop = 0.0f; ///< the highest top of the root's row and the chord's outlines
    int hintBuilds = 0, pathBuilds = 0;
};

/** The caches the chord build paints from. */
struct ChordBuildCaches
{
    StampChordCache& chord;
    StampTuningCache& tuning;
    ChordBuildPaintCache& paint;
};

/** Where the "Add chord" button sits beside the root's chord, above the highest of its outlines;
    empty without a root. `tuning` is the input the chord's tuned places are found with. */
juce::Rectangle<float> addChordButtonBounds (const RollState& state, const StampState& stamp, const RollGeometry& geometry,
                                             juce::Rectangle<float> grid, const RollNotes& notes, std::uint64_t notesVersion,
                                             const prefs::Preferences* preferences, const ChordBuildCaches& caches);

/** The chord around the root in dashed outlines with the "Add chord" button, or, with the pointer
    on another note, the chord a click would build there and its tip. True when either was drawn.
    The chord outlines stand where its tuned notes will sound. */
bool paintChordBuild (const RollPaintContext& paint, const StampState& stamp, const ChordBuildCaches& caches);

/** Lays out the "addChordButton" target the Stamp press hits. */
void registerChordBuildLayout (RollRegistries& r);
} // namespace glimmerkey::pianoroll
