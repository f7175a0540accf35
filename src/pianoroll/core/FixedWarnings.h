#pragma once

namespace glimmerkey::pianoroll
{
/** The warnings the roll's banner shows in more than one place, each a title and a detail line,
    so that every caller shows the same words. */
struct FixedWarning
{
    const char* title;
    const char* detail;
};

namespace fixedwarnings
{
inline constexpr FixedWarning outOfMemory { "Not enough memory", "Not enough memory for this edit. The sketch is unchanged." };
inline constexpr FixedWarning pitchMode { "Switch to Pitch mode to place notes", "Press Alt+1 or click the Pitch lane button" };
inline constexpr FixedWarning stuckNotes { "Stuck notes detected", "Press ESC to kill all notes" };
inline constexpr FixedWarning polyphony { "Max polyphony reached (15 voices)",
                                          "Some notes may be cut off -- reduce overlapping notes at the playhead" };
inline constexpr FixedWarning outputDisabled { "Output is disabled", "Click AUTO or TRIGGER to turn it back on" };
inline constexpr FixedWarning dawStopped { "Stopped your DAW", "Space is set to PLUGIN - press Space again to play Glimmerkey" };
} // namespace fixedwarnings
} // namespace glimmerkey::pianoroll
