#pragma once

#include "model/NoteData.h"

#include <optional>
#include <vector>

namespace glimmerkey::pianoroll
{
/** The notes as they were when a dialog with a live preview opened (Quantize, Groove): closing
    the roll while such a dialog is still open writes them back, so the unconfirmed preview never
    outlives the window. Empty while no such dialog is open. */
struct RollEditSnapshots
{
    std::optional<std::vector<model::NoteData>> quantize;
    std::optional<std::vector<model::NoteData>> groove;
};
} // namespace glimmerkey::pianoroll
