#pragma once

#include "model/NoteData.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace glimmerkey::pianoroll::join
{
/** How notes are joined: the length of each pitch slide (fixed, or drawn from a range by a hash of
    the seed and the slide's place in the join) and whether the selection is joined voice by voice
    ("Smart") or folded into one note ("Plain"). */
struct JoinSettings
{
    double transitionBeats = 0.5;
    bool randomize = false;
    double randomMin = 0.01, randomMax = 1.0;
    bool splitVoices = true;
    std::uint32_t seed = 42;
};

/** A note's pitch in semitones: its note number plus its micro-pitch offset. */
inline double notePitch (const model::NoteData& n) noexcept
{
    return n.noteNumber + n.microPitch;
}

/** A point of one of the joined notes in the joined note's frame: at `time`, its handles' x
    lengths scaled by (that note's length / the joined length); values and flags unchanged. */
template <typename Point>
Point movedIntoJoin (Point p, double time, double handleScale) noexcept
{
    p.time = time;
    p.handleInX *= handleScale;
    p.handleOutX *= handleScale;
    return p;
}

/** The slide length, in beats, at event `eventIndex` of a join; the same index and seed always
    give the same length. */
double transitionLength (const JoinSettings& settings, int eventIndex, std::uint32_t seed) noexcept;

/** The seed of voice `voiceIndex` (0-based) of a voice-by-voice join. */
std::uint32_t voiceSeed (int voiceIndex, std::uint32_t seed) noexcept;

/** The one note `notes` join into: from the earliest start to the latest end, on the first note's
    pitch, its curve holding each note's pitch until shortly before the next one and reaching it at
    the next note's start (a note that starts while another sounds takes over; when it ends the
    pitch falls back to the one still sounding). Pitch points of the note on top are kept with their
    shapes; hand-edited pressure, slide and pan and the pitch LFOs are carried over; velocity and
    colours come from the first note, the release velocity from the last. The result carries id 0:
    the sequence gives it one. Nothing with fewer than two notes or a span that is not positive. */
std::optional<model::NoteData> joinNotes (std::vector<model::NoteData> notes, const JoinSettings& settings,
                                          std::uint32_t seed);

/** Notes read where they are held (the sequence's cells, a list of the caller's), none copied:
    a join over a whole big selection would otherwise copy every note, curves and all, at each
    step it takes them through. */
using NoteRefs = std::vector<const model::NoteData*>;

/** joinNotes() of notes read in place. */
std::optional<model::NoteData> joinNotesInPlace (NoteRefs notes, const JoinSettings& settings, std::uint32_t seed);

/** Separates notes sorted by start into voices: notes starting within 0.02 beat of a cluster's
    first note form a cluster, and each cluster note continues the voice whose end lies closest in
    pitch and time (a new voice costs as much as 14 semitones of leap). Voices in the order they
    were created, their notes in time order. */
std::vector<std::vector<model::NoteData>> separateVoices (const std::vector<model::NoteData>& sortedNotes);

/** separateVoices() of notes read in place: each voice the notes it takes, uncopied. */
std::vector<NoteRefs> separateVoicesInPlace (const NoteRefs& sortedNotes);

/** Merges expression lane `kind` (0 pressure, 1 slide, 2 pan) of `notes` into `joined`, which spans
    [newStart, newStart + newLength): only notes whose lane was edited by hand give their points.
    Shared with the join of two notes at their points. */
void mergeExpressionLane (model::NoteData& joined, const std::vector<const model::NoteData*>& notes, int kind,
                          double newStart, double newLength);

/** Velocity, colours, channel, line width and expression look from `first`, the release velocity
    from `last`. */
void takeAttributes (model::NoteData& joined, const model::NoteData& first, const model::NoteData& last);
} // namespace glimmerkey::pianoroll::join
