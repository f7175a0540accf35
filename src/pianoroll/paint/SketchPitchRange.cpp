/*
 * Finds the sketch's pitch span by merging a lowest and highest pitch kept for each chunk of the
 * note list, walking a chunk only when it is not the one kept at that position.
 */
#include "pianoroll/paint/SketchPitchRange.h"

#include "pianoroll/core/RollNotes.h"
#include "pianoroll/panels/NoteExpressionColours.h"

#include <algorithm>

namespace glimmerkey::pianoroll
{
juce::Range<double> SketchPitchRange::of (const RollNotes& notes)
{
    const auto& cells = notes.sharedCells();
    // Chunk positions are used to index `notes`, so the list must have the same length. Otherwise
    // the kept spans are dropped and every note is walked.
    if (cells == nullptr || cells->size() != notes.size())
    {
        chunks.clear();
        walked += notes.size();
        return sketchPitchRange (notes);
    }
    const std::size_t count = cells->chunkCount();
    chunks.resize (count);
    // The same lowest and highest pitches sketchPitchRange finds, gathered chunk by chunk.
    double lo = 127.0, hi = 0.0;
    for (std::size_t c = 0; c < count; ++c)
    {
        auto& kept = chunks[c];
        const std::size_t from = c * model::NoteCellList::chunkSize;
        const std::size_t to = std::min (cells->size(), from + model::NoteCellList::chunkSize);
        if (kept.count != to - from || kept.cells.lock().get() != cells->chunkAt (c))
        {
            // The span starts inverted, 127 down to 0, so that the first pitches widen it from
            // either side.
            kept = { cells->sharedChunkAt (c), to - from, 127.0, 0.0 };
            for (std::size_t i = from; i < to; ++i)
                spanNotePitches (notes[i], kept.lo, kept.hi);
            walked += to - from;
        }
        lo = std::min (lo, kept.lo);
        hi = std::max (hi, kept.hi);
    }
    return pitchRangeOfSpan (lo, hi);
}
} // namespace glimmerkey::pianoroll
