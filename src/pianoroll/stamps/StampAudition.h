#pragma once

#include "model/NoteData.h"

#include <cstdint>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollRegistries;

/** How the Stamp tool is sounding its chord: a preview through the processor's preview sequence,
    or notes sent straight to the instrument (channels 2..9), held by a key or for a short while. */
struct StampAuditionState
{
    bool previewActive = false, localHeld = false, keyHeld = false, mouseHeld = false;
    std::uint32_t startMs = 0;
    std::uint64_t hash = 0;
    int generation = 0;
    std::vector<model::NoteData> notes;
    /** The chord of the chosen root as last seen, so a change of it sounds the chord again. */
    std::uint64_t rechordHash = 0;
    /** The row the sounding chord was built at (-1: no chord sounds). */
    int soundingRow = -1;
};

/** One timer step of the chord build's offer: the anchor note, when it is the only selected
    note (or nothing is selected), becomes the note the chord is built on, unless Escape turned
    the offer down for it and no setting has changed since. */
void updateStampRootCandidate (const RollContext& context);

/** The watch on the chord around the chosen root: when it changed (another chord, inversion or
    option, or the root moved), the chord sounds again. The first sighting only remembers it. */
void checkStampRechord (const RollContext& context);

/** The note a chord would be built on now (the Stamp tool on the Chords tab, a single chosen
    note, no placement running, a chord of two notes or more), or null. */
const model::NoteData* stampRootNote (const RollContext& context);

/** The chord built on an existing note as it would be added: the chord's notes, then a copy of the
    note itself unless the arpeggio stands in for it. */
std::vector<model::NoteData> chordWithRoot (const RollContext& context, const model::NoteData& root);

/** The notes the Stamp tool would place or sound now: the chord built on the root note when one is
    chosen, else the chord at the pointer (snapped beat, `stampLength`); false when there are none. */
bool buildStampGhostNotes (const RollContext& context, std::vector<model::NoteData>& out, double& start, double& length);

/** Sounds the distinct pitches of `notes` straight away, the k-th on channel k + 2 (at most eight),
    each with its bend and expression, at velocity 80; they join the roll's held notes. */
void sendChordNoteOns (const RollContext& context, const std::vector<model::NoteData>& notes);

/** Plays the ghost chord through the processor's preview; false when it cannot (no processor, the
    song plays, nothing to play). */
bool startChordPreview (const RollContext& context, bool byKey, bool force);
/** The audition key went down: the chord sounds until the key is let go. */
void auditionStampChord (const RollContext& context, bool force);
/** Ends any chord audition. */
void stopChordAudition (const RollContext& context);
/** Sounds the chord again after the selection or the root note changed. */
void reauditionStampChord (const RollContext& context);
/** The pointer moved over the grid: a chord that sounds while the preview is on and follows the
    pointer (no root note chosen) sounds again, as the wheel sounds it, once the pointer reaches
    another row. */
void followPointerRow (const RollContext& context);
/** One timer step of the audition (33 ms). */
void updateChordAudition (const RollContext& context);

/** The chord build's commit: the chord around the root note in one undo step. */
void applyStampRechord (const RollContext& context);

void registerStampAudition (RollRegistries& r);
} // namespace glimmerkey::pianoroll
