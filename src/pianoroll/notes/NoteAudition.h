#pragma once

namespace glimmerkey::model
{
struct NoteData;
}

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The preview a press or a drag on a note sounds on MIDI channel 16: one note at a time, bent
    to the pitch heard, with the last preview expression. Nothing is sent without a processor. */
namespace noteAudition
{
inline constexpr int channel = 16;

/** The 14-bit bend (0..16383) for `semitones` above the sounding key, under the processor's
    bend range (48 semitones without a processor); halves round away from zero. */
int bendFor (const RollContext& context, double semitones);

/** Sounds `key` bent by `bend`: the note-off of the preview sounding before, the bend, the
    new-note expression (pan CC10, slide CC74, channel pressure), then the note-on at velocity 80. */
void start (const RollContext& context, int key, int bend);
/** The pressed note's expression becomes the last edited one (the first value of each curve;
    1, 0.5 and 0.5 for empty curves), then start(). */
void startWithNoteExpression (const RollContext& context, const model::NoteData& note, int key, int bend);
/** Bends the preview sounding (nothing when none sounds). */
void bend (const RollContext& context, int bend);
/** The preview sounding and the pitch heard now; -1 when none. */
int sounding (const RollContext& context);
/** Centres the bend and ends the preview sounding, if any. */
void stop (const RollContext& context);

/** The pitch curve's value at a position 0..1, read linearly between the points (not along the
    Bezier curve): 0 without points. */
double linearCurveValueAt (const model::NoteData& note, double position);
} // namespace noteAudition
} // namespace glimmerkey::pianoroll
