#pragma once

#include "model/NoteData.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace glimmerkey::pianoroll
{
/** The slices chopped notes are drawn as, built once per note while the notes and the horizontal
    zoom stay as they were. */
class ChopSliceCache
{
public:
    struct Entry
    {
        std::vector<model::NoteData> slices;
        bool built = false;
    };

    /** Forgets every entry when the notes' version or the pixels per beat changed. */
    void validate (std::uint64_t notesVersion, float pixelsPerBeat);
    /** The note's slices, built on first use; null while its settings give no interval. */
    const std::vector<model::NoteData>* slicesOf (const model::NoteData& note);
    std::size_t size() const noexcept { return entries.size(); }
    void clear() { entries.clear(); }

private:
    std::unordered_map<int, Entry> entries;
    std::uint64_t version = ~std::uint64_t { 0 };
    float ppb = -1.0f;
};
} // namespace glimmerkey::pianoroll
