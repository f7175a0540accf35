#pragma once

#include "model/NoteData.h"
#include "pianoroll/core/RollNotes.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>
#include <unordered_map>

namespace glimmerkey::pianoroll
{
/** The pitch ranges the narrow bent notes of a crowded view reach, kept per note of the roll's
    note copy: a note with long pitch LFOs has thousands of generated points to look through, and a
    view of a whole big sketch repaints every one of them each frame. The copy's notes are cells
    that never change while a list holds them, so a range found for a cell stays true as long as
    the cell lives. The cache holds the list it follows and keeps the ranges of every cell the
    next list shares with it: a drag step that changed a few notes looks again only at those, and
    the list it lets go of (the last holder of a whole sketch's moved notes, often) is freed away
    from the message thread. */
class NarrowCurveRanges
{
public:
    NarrowCurveRanges();
    ~NarrowCurveRanges();
    NarrowCurveRanges (const NarrowCurveRanges&) = delete;
    NarrowCurveRanges& operator= (const NarrowCurveRanges&) = delete;

    /** Follows the roll's note copy, at the start of each notes pass. */
    void refresh (const RollNotes& notes);

    /** `note`'s curve range (NarrowBentNote::curveRange). `ofSketch`: the note is one of the note
        copy's own, which alone may be kept; any other (a chop slice, a flash's copy) is worked out. */
    juce::Range<double> rangeOf (const model::NoteData& note, bool ofSketch);

    /** How many ranges were worked out rather than found kept, since the cache was made. */
    std::size_t computedCount() const noexcept { return computed; }

private:
    using Ranges = std::unordered_map<const model::NoteData*, juce::Range<double>>;

    RollNotes::SharedCells held;
    /** Keys only cells `held` holds, so no key can name a freed cell's address taken again. */
    std::unique_ptr<Ranges> ranges;
    std::size_t computed = 0;
};
} // namespace glimmerkey::pianoroll
