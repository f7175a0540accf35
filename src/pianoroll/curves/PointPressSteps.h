#pragma once

namespace glimmerkey::model
{
struct NoteData;
}

namespace glimmerkey::pianoroll
{
struct RollContext;

/** What every press that starts a pitch-point drag does first. */
namespace pointPress
{
/** Automatic end points among the selected take the value the curve shows, so a drag starts from
    what the user sees. Runs inside the drag's transaction. */
void fixSelectedOriginPoints (const RollContext& context);

/** Sounds the note at `value` semitones above its pitch on the audition channel. */
void auditionPoint (const RollContext& context, const model::NoteData& note, double value);
} // namespace pointPress
} // namespace glimmerkey::pianoroll
