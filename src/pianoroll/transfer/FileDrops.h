#pragma once

#include "model/NoteData.h"
#include "pianoroll/core/RollPointerRouters.h"

#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollRegistries;

/** Files dragged onto the roll, taken in by kind: a sketch file opens, a note file goes to its
    handler, a picture becomes the playhead picture (on the open Design panel) or the image
    overlay, and MIDI and ".mpe" files add their notes where they are dropped, shown as ghosts
    under the pointer while they are dragged. Audio files are the scan's own target. */
namespace filedrops
{
struct Landing
{
    double beat = 0.0; ///< where the earliest note lands (snapped, never below 0)
    int shift = 0;     ///< whole octaves that bring the lowest note into the pointer's octave
};

/** Where notes whose lowest key is `lowestNote` land for a pointer at (x, y). */
Landing landingAt (const RollContext& context, float x, float y, int lowestNote);

/** The lowest key of the notes, 127 at most. */
int lowestNoteOf (const std::vector<model::NoteData>& notes) noexcept;

/** Adds the notes (starts counted from 0) at the landing, in one undo step; they are neither
    selected nor shown. False when there were none. */
bool placeNotes (const RollContext& context, std::vector<model::NoteData> notes, Landing landing);

/** Binds the drop targets "sketchAndNoteFiles", "playheadPicture", "imageOverlay" and "notes". */
void registerDrops (RollRegistries& registries);
} // namespace filedrops
} // namespace glimmerkey::pianoroll
