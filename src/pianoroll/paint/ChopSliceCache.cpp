/*
 * Keeps slices by note id; slicesOf does not check the version or zoom, so validate has to run
 * first.
 */
#include "pianoroll/paint/ChopSliceCache.h"

#include "pianoroll/paint/ChopSlices.h"

namespace glimmerkey::pianoroll
{
void ChopSliceCache::validate (std::uint64_t notesVersion, float pixelsPerBeat)
{
    if (notesVersion != version || pixelsPerBeat != ppb)
    {
        entries.clear();
        version = notesVersion;
        ppb = pixelsPerBeat;
    }
}

const std::vector<model::NoteData>* ChopSliceCache::slicesOf (const model::NoteData& note)
{
    auto& entry = entries[note.id];
    // A note that gives no interval stays unbuilt and is tried again on the next call.
    if (! entry.built)
        entry.built = buildChopSlices (note, entry.slices);
    return entry.built ? &entry.slices : nullptr;
}
} // namespace glimmerkey::pianoroll
