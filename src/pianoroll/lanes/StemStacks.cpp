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
    built = true;
    builtStamp = notes.changeStamp();
    builtSize = notes.size();
    int highest = -1;
    for (const auto& note : notes)
        highest = std::max (highest, note.id);
    usable = (std::size_t) (highest + 1) <= 2 * notes.size() + spareIds;
    if (! usable)
    {
        flags.clear();
        return false;
    }
    flags.assign ((std::size_t) (highest + 1), 0);
    starts.begin (notes.size());
    for (const auto& note : notes)
        if (! drawsSlices (note) && note.id >= 0 && ! starts.insert (note.startBeat))
            flags[(std::size_t) note.id] = 1;
    return true;
}
} // namespace glimmerkey::pianoroll
