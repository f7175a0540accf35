#pragma once

#include "model/NoteData.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace glimmerkey::test
{
/** The notes with their ids left out, in an order of their own: two bakes give their parts new ids
    in turn, and only what the parts hold must match. */
inline std::vector<model::NoteData> sortedWithoutIds (std::vector<model::NoteData> notes)
{
    for (auto& n : notes)
        n.id = 0;
    std::sort (notes.begin(), notes.end(), [] (const auto& a, const auto& b) {
        return std::tie (a.startBeat, a.noteNumber, a.lengthBeats) < std::tie (b.startBeat, b.noteNumber, b.lengthBeats);
    });
    return notes;
}
} // namespace glimmerkey::test
