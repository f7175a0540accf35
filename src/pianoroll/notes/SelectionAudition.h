#pragma once

namespace glimmerkey::model
{
struct NoteData;
}

namespace glimmerkey::pianoroll
{
struct RollContext;

/** When a move of several selected notes begins, the selected notes under the pointer sound
    together, each on its own channel (2 to 9, so at most eight) bent to its pitch there. They
    join the roll's held notes, which the release ends. */
namespace selectionAudition
{
inline constexpr int firstChannel = 2;
inline constexpr int lastChannel = 9;

/** The 14-bit bend for `semitones` under a bend range (not positive: 1; at most 96). */
int bendFor (double semitones, int bendRange) noexcept;

/** Ends the previous selection audition, then sounds the selected notes spanning the beat under
    `x`. Nothing sounds without a processor or with fewer than two notes selected. */
void start (const RollContext& context, float x);

/** While the selection moves: every held voice's bend becomes the one it sounded with, shifted by
    `semitones` (clamped to the 14-bit range), each on its own channel. */
void shift (const RollContext& context, double semitones);
} // namespace selectionAudition
} // namespace glimmerkey::pianoroll
