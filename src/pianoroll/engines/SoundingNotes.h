#pragma once

#include <array>
#include <cstdint>
#include <vector>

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
    or held, the selected notes (else the primary) at their start. */
std::vector<SoundingPitch> soundingNotesAtPlayhead (const RollNotes& notes, bool playing, double playheadBeat,
                                                    const HeldInput& input, const NoteIdSet& selection, int primaryId);
} // namespace glimmerkey::pianoroll
