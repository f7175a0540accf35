#pragma once

#include "model/sequence/NoteCellList.h"
#include "pianoroll/core/NoteTimeIndex.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace glimmerkey::model
{
struct NoteData;
}

namespace glimmerkey::pianoroll
{
class RollNotes;
class NoteIdSet;

/** A pitch that sounds now: a note of the sketch (its id) or a note held on the MIDI input (-1). */
struct SoundingPitch
{
    double pitch = 0.0; ///< fractional MIDI pitch, bend included
    int noteId = -1;
    double beat = 0.0;
    bool fromSelection = false;
};

/** What the MIDI input holds: one pitch per channel (bit i of the mask for channel i + 1). */
struct HeldInput
{
    bool present = false; ///< a processor is attached
    std::uint32_t channelMask = 0;
    std::array<float, 16> pitch {};
};

/** The (at most 8, lowest) pitches sounding at the playhead, ascending: while playing the notes
    under it (not ghosted) with their bent pitch, and the input's held notes; with nothing playing
    or held, the selected notes (else the primary) at their start.

    Asked every tick (the header's scope), so the work of one ask follows the notes under the
    playhead, not the sketch or the selection: the notes are found through an index by time, and
    the selected notes' pitches are worked out again only when the notes or the selection change. */
class SoundingNotes
{
public:
    /** `byTime` is an index of these notes (refreshed here), `notesVersion` the version the
        roll's copy of them was taken at. */
    std::vector<SoundingPitch> atPlayhead (const RollNotes& notes, std::uint64_t notesVersion, NoteTimeIndex& byTime, bool playing,
                                           double playheadBeat, const HeldInput& input, const NoteIdSet& selection, int primaryId);

private:
    /** The lowest pitches of the selected notes (else the primary) at their start. */
    const std::vector<SoundingPitch>& selectedLowest (const RollNotes& notes, const NoteIdSet& selection, int primaryId);

    std::vector<const model::NoteData*> underPlayhead;

    std::vector<SoundingPitch> selected;
    /** What `selected` was worked out from; the cell list is held so that its address names it. */
    std::shared_ptr<const model::NoteCellList> selectedFrom;
    std::size_t selectedFromSize = 0;
    std::uint64_t selectionStamp = ~std::uint64_t {};
    int selectedPrimary = -1;
    bool selectedKnown = false;
};
} // namespace glimmerkey::pianoroll
