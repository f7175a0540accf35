/*
 * Gives the engine a view of a note's timing, id and curves, and three note sets to look such
 * notes up in. A view points at its note and turns a beat into a normalized position, from which
 * the pitch and expression values are read. Each set answers which index a playback id has and
 * which notes start in a half-open beat window. The snapshot set passes both questions to the
 * published notes, while the list and view sets scan their elements.
 */
#include "processor/engine/PlaybackNotes.h"

#include "model/CurveEvaluation.h"
#include "processor/engine/PlaybackId.h"

#include <algorithm>

namespace glimmerkey::processor
{
//==============================================================================
PlaybackNote PlaybackNote::of (const model::NoteData& n) noexcept
{
    // The view keeps a pointer to `n`, which must outlive it.
    PlaybackNote view;
    view.note = &n;
    view.id = PlaybackId::make (n.id);
    view.start = n.startBeat;
    view.length = n.lengthBeats;
    view.endOverride = n.soundEndBeat;
    view.curveOrigin = n.curveOriginBeat;
    return view;
}

// Normalized place in the note, 0 to 1. With start 4 and length 2, beat 5 gives 0.5; with a curve
// origin of 3 it gives 1. A negative origin means the curves begin at the note's start.
double PlaybackNote::position (double beat) const noexcept
{
    if (! (length >= 0.0001))
        return 0.0;
    const double origin = curveOrigin >= 0.0 ? curveOrigin : start;
    const double x = (beat - origin) / length;
    // The negated comparison also turns NaN into 0.
    return ! (x >= 0.0) ? 0.0 : std::min (x, 1.0);
}

double PlaybackNote::pitchAt (double beat) const noexcept
{
    // A note too short to have a position gets no pitch offset, rather than its curve's first
    // value.
    if (! (length >= 0.0001))
        return 0.0;
    return note->pitchAtNormalized (position (beat));
}

bool PlaybackNote::expressionIsEmpty (int kind) const noexcept
{
    return note->expressionCurve (kind).empty() && note->expressionLfos.empty();
}

double PlaybackNote::expressionAt (int kind, double beat) const noexcept
{
    if (expressionIsEmpty (kind))
        return kind == 0 ? 1.0 : 0.5;

    const double x = position (beat);
    // The first LFO of this kind covering x wins, both its ends included. Its points are evaluated
    // at the note's position x, not relative to the LFO's start.
    for (const auto& lfo : note->expressionLfos)
        if (lfo.type == kind && lfo.startTime <= x && x <= lfo.endTime && ! lfo.generatedPoints.empty())
            return model::evaluateExpressionCurve (lfo.generatedPoints, x);
    return model::evaluateExpressionCurve (note->expressionCurve (kind), x);
}

//==============================================================================
int SnapshotNoteSet::indexOf (std::int64_t playbackId) const noexcept
{
    // These notes have lane 0 and pass 0. Without the check, note 7 on lane 2 would lose its upper
    // bits and match the plain note 7. PlaybackId::none is refused here too, as its lane bits read
    // 7.
    if (notes == nullptr || PlaybackId::lane (playbackId) != 0 || PlaybackId::pass (playbackId) != 0)
        return -1;
    return notes->indexOfId (PlaybackId::noteId (playbackId));
}

int SnapshotNoteSet::notesStartingIn (double from, double to, int* out, int capacity) const noexcept
{
    return notes != nullptr ? notes->notesStartingIn (from, to, out, capacity) : 0;
}

//==============================================================================
int ListNoteSet::indexOf (std::int64_t playbackId) const noexcept
{
    if (PlaybackId::lane (playbackId) != 0 || PlaybackId::pass (playbackId) != 0)
        return -1;
    const int id = PlaybackId::noteId (playbackId);
    for (int i = 0; i < (int) notes->size(); ++i)
        if ((*notes)[(std::size_t) i].id == id)
            return i;
    return -1;
}

int ListNoteSet::notesStartingIn (double from, double to, int* out, int capacity) const noexcept
{
    // Indices come in list order, not by start, and the scan stops once `out` is full.
    int count = 0;
    for (int i = 0; i < (int) notes->size() && count < capacity; ++i)
    {
        const double start = (*notes)[(std::size_t) i].startBeat;
        if (from <= start && start < to)
            out[count++] = i;
    }
    return count;
}

//==============================================================================
bool ViewNoteSet::add (const PlaybackNote& view) noexcept
{
    // Refuses a view instead of growing, so adding never allocates; the capacity must be reserved
    // beforehand.
    if (views.size() >= views.capacity())
        return false;
    views.push_back (view);
    return true;
}

int ViewNoteSet::indexOf (std::int64_t playbackId) const noexcept
{
    // Compares whole ids, so the same note on two lanes or loop passes stays distinct.
    for (int i = 0; i < (int) views.size(); ++i)
        if (views[(std::size_t) i].id == playbackId)
            return i;
    return -1;
}

int ViewNoteSet::notesStartingIn (double from, double to, int* out, int capacity) const noexcept
{
    int count = 0;
    for (int i = 0; i < (int) views.size() && count < capacity; ++i)
        if (from <= views[(std::size_t) i].start && views[(std::size_t) i].start < to)
            out[count++] = i;
    return count;
}
} // namespace glimmerkey::processor
