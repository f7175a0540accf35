/*
 * Stores one float per note and LFO, with the note id in the key's upper 32 bits and the index in
 * the lower.
 */
#include "pianoroll/paint/LfoAnchorMap.h"

namespace glimmerkey::pianoroll
{
void LfoAnchorMap::set (int noteId, int lfoIndex, float y)
{
    values[keyOf (noteId, lfoIndex)] = y;
    trim();
}

void LfoAnchorMap::lowerTo (int noteId, int lfoIndex, float y)
{
    const auto it = values.find (keyOf (noteId, lfoIndex));
    if (it != values.end())
        it->second = it->second < y ? it->second : y;
    else
        set (noteId, lfoIndex, y);
}

bool LfoAnchorMap::get (int noteId, int lfoIndex, float& y) const
{
    const auto it = values.find (keyOf (noteId, lfoIndex));
    if (it == values.end())
        return false;
    y = it->second;
    return true;
}

void LfoAnchorMap::trim()
{
    // Runs after the insert, so the write that makes entry 4097 drops its own value too, and a
    // following get returns false.
    if (values.size() > maxEntries)
        values.clear();
}
} // namespace glimmerkey::pianoroll
