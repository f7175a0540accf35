#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The expression an audition sends ahead of its note, so the instrument hears the note's
    pressure, slide and pan instead of whatever the channel carried last. Each sends, in order,
    CC 10 (pan), CC 74 (slide) and channel pressure into the processor's editor queue; nothing
    without a processor, and a full queue drops the message. */
namespace auditionexpression
{
/** 0..1 as a 7-bit value: round (v x 127), limited to 0..127. */
int sevenBits (double value) noexcept;
/** The expression of note `noteId` at `position` (0..1, limited) along it, on channel 16;
    nothing for an unknown note. */
void sendNoteAt (const RollContext& context, int noteId, double position);
/** The new-note expression (the fixed values in Manual mode, else the last edited) on
    `channel`, limited to 1..16. */
void sendDefaults (const RollContext& context, int channel);
/** The new-note expression on the audition channel 16. */
void sendDefaultsLast (const RollContext& context);
/** A pressed note becomes the last edited expression: the first value of its pressure, slide and
    pan curves (1, 0.5 and 0.5 for an empty curve). */
void inheritFrom (const RollContext& context, int noteId);
} // namespace auditionexpression
} // namespace glimmerkey::pianoroll
