#include "pianoroll/lanes/StemStacks.h"

#include "model/NoteData.h"
#include "pianoroll/core/RollNotes.h"

#include <algorithm>

namespace glimmerkey::pianoroll
{
namespace
{
/** Ids up to this many past the notes' count get a flag each (a byte); a sketch whose ids reach
    further leaves the starts to the caller, so a few far-flung ids cost no more memory. */
constexpr std::size_t spareIds = 1u << 20;

bool drawsSlices (const model::NoteData& note) noexcept
{
    return note.chopOn && note.chop.sliceTimes.size() >= 2;
}
} // namespace

bool StemStacks::refresh (const RollNotes& notes, std::size_t asked, StemStarts& starts)
{
    if (built && builtStamp == notes.changeStamp() && builtSize == notes.size())
        return usable;
    if (asked < notes.size() / 4)
        return false;
    // Marked as made only once the flags are whole: a frame that ran out of memory half-way
    // leaves them to be made again by the next, not taken for these notes' own.
    built = false;
    int highest = -1;
    for (const auto& note : notes)
        highest = std::max (highest, note.id);
    bool fits = (std::size_t) (highest + 1) <= 2 * notes.size() + spareIds;
    if (fits)
    {
        flags.assign ((std::size_t) (highest + 1), unseen);
        starts.begin (notes.size());
        for (const auto& note : notes)
        {
            if (note.id < 0)
                continue;
            auto& flag = flags[(std::size_t) note.id];
            if (flag != unseen)
            {
                // Two notes with one id would share a flag, and one's stack would hide the other's
                // own stem: such a sketch collects its starts frame by frame, as any small view does.
                fits = false;
                break;
            }
            flag = ! drawsSlices (note) && ! starts.insert (note.startBeat) ? onAStack : onItsOwn;
        }
    }
    if (! fits)
        flags.clear();
    builtStamp = notes.changeStamp();
    builtSize = notes.size();
    usable = fits;
    built = true;
    return usable;
}
} // namespace glimmerkey::pianoroll
