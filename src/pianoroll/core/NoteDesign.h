#pragma once

#include <cstdint>

namespace glimmerkey::model
{
class NoteSequence;
}

namespace glimmerkey::pianoroll
{
struct RollContext;

/** Giving notes the roll's current design, row colours and new-note expression. */
namespace noteDesign
{
/** The design modal's look: its output channel, and either the theme's note colours (marked as
    the design default) or the custom colours, width, point colour and expression colouring. */
void applyCurrentDesign (const RollContext& context, int noteId);
/** The same for a note of another sequence than the one the roll shows (a recorded take that went
    into the armed pattern). */
void applyCurrentDesign (const RollContext& context, model::NoteSequence& sequence, int noteId);
/** A row with an automatic colour gives it to a note placed on it. */
void applyRowColour (const RollContext& context, int noteId, int pitch);
void applyRowColour (const RollContext& context, model::NoteSequence& sequence, int noteId, int pitch);
/** A recorded note's look: the current design, then its row's automatic colour. False when the
    sequence has no such note. */
bool applyRecordedLook (const RollContext& context, model::NoteSequence& sequence, int noteId);
/** Flat pressure, slide and pan curves at the fixed (Manual) or last edited (Auto) values. */
void applyNewNoteExpression (const RollContext& context, int noteId);

/** After a theme change: every note that follows the theme (no colours of its own, the default
    design, or a colour equal to the old theme's note or fill colour) takes the new theme's note
    colour N and its shade D (N with red, green and blue times 0.86956525), as does the current
    note design (colour B only when that design has a second colour of its own) and the Note
    Design panel's picker; the sketch publishes once. */
void retintNotesForTheme (const RollContext& context, std::uint32_t oldNoteColour, std::uint32_t oldFillColour);

/** When the primary note changed since the last call, the channel for new notes becomes that
    note's output channel (a note on channel 0 sets it back to none). Run before each paint. */
void trackPrimaryChannel (const RollContext& context);
/** A note's look becomes the design new notes take: its colours (the theme's note colour and its
    shade without colours of its own), line width, point colour and expression colouring. Nothing
    for an unknown note. */
void captureDefaultDesign (const RollContext& context, int noteId);
} // namespace noteDesign
} // namespace glimmerkey::pianoroll
