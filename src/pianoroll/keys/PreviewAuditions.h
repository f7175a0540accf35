#pragma once

#include "model/NoteData.h"

#include <cstdint>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The notes the roll sounds while scrubbing and while the Stamp tool hovers, which share the
    channels 2..15 without taking one another's. Kept in the folder states. */
struct PreviewAuditionState
{
    struct ScrubNote
    {
        int noteId = -1, channel = 2, key = 60, bend = 8192;
    };
    std::vector<ScrubNote> scrub;
    double lastScrubBeat = -1.0;

    struct HoverNote
    {
        int key = 60, channel = 15, bend = 8192;
        int chordIndex = -1; ///< the play-along's chord note it sounds; -1 for the hover's chord
    };
    std::vector<HoverNote> stampHover;
    std::uint64_t stampHoverHash = 0;
    std::uint64_t playAlongHash = 0; ///< the chord the play-along voices were struck from
};

namespace previews
{
/** Scrubbing: sounds the notes under `beat` (at most 12, each on the lowest free channel of
    2..15 at velocity 90, bent along its curve); notes still sounding keep their channel and only
    follow the bend; notes left behind stop. */
void auditionAtBeat (const RollContext& context, double beat);

/** Ends the scrub and the stamp hover sounds. */
void stopPreview (const RollContext& context);

/** The Stamp tool's chord under a press and its drag: sounds the chord it would place
    (`ghostNotes`, the first of each key) on the highest free channels from 15 down at velocity 80,
    only when it differs from what sounds; no notes silences it. The Stamp press and drag call it
    with the chord the tool offers there. */
void updateStampAudition (const RollContext& context, const std::vector<model::NoteData>& ghostNotes);
void releaseStampHoverNotes (const RollContext& context);

/** The play-along of the Stamp tool's chord as the song crosses it: every note of `chord` that
    sounds at `beat` holds a voice of its own on the highest free channel from 15 down, at its own
    velocity and bent along its curve (in MPE output); a voice whose note no longer sounds stops,
    one still sounding only follows its bend. A changed chord releases every voice and strikes
    what sounds anew. Shares the hover's voices. */
void playAlongAtBeat (const RollContext& context, const std::vector<model::NoteData>& chord, double beat);

} // namespace previews
} // namespace glimmerkey::pianoroll
