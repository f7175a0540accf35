#pragma once

#include "model/NoteData.h"
#include "model/sequence/PublishedNoteList.h"

#include <cstdint>
#include <vector>

namespace glimmerkey::processor
{
/** One note as the engine plays it: the note's curves, with the timing and id it plays under.
    Notes of a sequence play as they are; notes of triggered patterns play shifted, gated and
    with lane bits in their id, still reading the curves of the published note. */
struct PlaybackNote
{
    const model::NoteData* note = nullptr;
    std::int64_t id = -1;        ///< playback id (see PlaybackId)
    double start = 0.0;
    double length = 1.0;
    double endOverride = -1.0;   ///< when above 0, the beat the note ends at
    double curveOrigin = -1.0;   ///< when 0 or above, the beat curve positions count from

    /** The view of a sequence note as it stands. */
    static PlaybackNote of (const model::NoteData& n) noexcept;

    double end() const noexcept { return endOverride > 0.0 ? endOverride : start + length; }
    /** Curve position 0..1 at a beat. */
    double position (double beat) const noexcept;
    /** Pitch curve value (semitones, micro pitch not included) at a beat; 0 for a note shorter than 0.0001. */
    double pitchAt (double beat) const noexcept;
    /** Expression value of kind 0 pressure, 1 slide, 2 pan at a beat, with the defaults 1, 0.5, 0.5
        for a note without points of that kind and without expression LFOs. */
    double expressionAt (int kind, double beat) const noexcept;
    /** True when the note has no points of that kind and no expression LFOs. */
    bool expressionIsEmpty (int kind) const noexcept;
};

/** The notes a block plays, with the two look-ups the engine needs on the audio thread. */
class PlaybackNoteSet
{
public:
    virtual ~PlaybackNoteSet() = default;

    virtual int size() const noexcept = 0;
    virtual PlaybackNote at (int index) const noexcept = 0;
    /** Index of the note with this playback id, -1 when absent. */
    virtual int indexOf (std::int64_t playbackId) const noexcept = 0;
    /** Indices, in list order, of the notes that start at or after `from` and before `to`; writes
        at most `capacity` and returns how many it wrote. */
    virtual int notesStartingIn (double from, double to, int* out, int capacity) const noexcept = 0;
};

/** A published note list as a playback set: ids map one to one, found through the list's id index;
    the notes starting in a block through its start order. */
class SnapshotNoteSet final : public PlaybackNoteSet
{
public:
    SnapshotNoteSet() = default;
    explicit SnapshotNoteSet (const model::PublishedNoteList& notes) noexcept : notes (&notes) {}

    int size() const noexcept override { return notes != nullptr ? (int) notes->size() : 0; }
    PlaybackNote at (int index) const noexcept override { return PlaybackNote::of ((*notes)[(std::size_t) index]); }
    int indexOf (std::int64_t playbackId) const noexcept override;
    int notesStartingIn (double from, double to, int* out, int capacity) const noexcept override;

private:
    const model::PublishedNoteList* notes = nullptr;
};

/** A plain note list without an index (small lists: previews, offline renders of a few notes).
    Look-ups scan the list. */
class ListNoteSet final : public PlaybackNoteSet
{
public:
    explicit ListNoteSet (const std::vector<model::NoteData>& list) noexcept : notes (&list) {}

    int size() const noexcept override { return (int) notes->size(); }
    PlaybackNote at (int index) const noexcept override { return PlaybackNote::of ((*notes)[(std::size_t) index]); }
    int indexOf (std::int64_t playbackId) const noexcept override;
    int notesStartingIn (double from, double to, int* out, int capacity) const noexcept override;

private:
    const std::vector<model::NoteData>* notes;
};

/** A list of note views filled per block (triggered patterns), in room reserved beforehand. */
class ViewNoteSet final : public PlaybackNoteSet
{
public:
    /** Message thread: room for `maxNotes` views. */
    void reserve (int maxNotes) { views.reserve ((std::size_t) maxNotes); }
    void clear() noexcept { views.clear(); }
    /** Appends a view; false (dropped) when the reserved room is full. */
    bool add (const PlaybackNote& view) noexcept;

    int size() const noexcept override { return (int) views.size(); }
    PlaybackNote at (int index) const noexcept override { return views[(std::size_t) index]; }
    int indexOf (std::int64_t playbackId) const noexcept override;
    int notesStartingIn (double from, double to, int* out, int capacity) const noexcept override;

private:
    std::vector<PlaybackNote> views;
};
} // namespace glimmerkey::processor
