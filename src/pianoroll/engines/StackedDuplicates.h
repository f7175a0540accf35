#pragma once

#include "pianoroll/core/NoteIdSet.h"

#include <cstdint>
#include <vector>

namespace glimmerkey::pianoroll
{
class RollNotes;

/** Notes lying on top of each other with the same sounding pitch: which one of each stacked pair
    is the extra copy (the one to remove) and which have a partner but are kept. Cached on the
    model version, the selection and the primary note, so a painter may ask every frame. */
class StackedDuplicates
{
public:
    /** Looks again unless nothing it depends on changed since the last call. */
    void refresh (const RollNotes& notes, std::uint64_t version, const NoteIdSet& selection, int primaryId);

    const NoteIdSet& duplicates() const noexcept { return extra; }
    const NoteIdSet& kept() const noexcept { return keep; }

private:
    std::uint64_t key = ~std::uint64_t { 0 };
    NoteIdSet extra, keep;
    std::vector<int> byStart, longNotes;
    std::vector<char> chosen;
};
} // namespace glimmerkey::pianoroll
