#pragma once

#include "model/sequence/NoteCellList.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace glimmerkey::pianoroll
{
class RollNotes;

/** The pitch range of the roll's note copy that a pitch-driven gradient spans (sketchPitchRange),
    kept per chunk of the copy's cell list: every paint after an edit asks for it, and an edit of a
    few notes makes a list that shares every other chunk with the last, so only the chunks that
    changed are walked again (the chunks are named by weak references, so a chunk freed and its
    address taken again is never mistaken for the one walked). */
class SketchPitchRange
{
public:
    /** sketchPitchRange (notes), walking only the chunks not walked before. */
    juce::Range<double> of (const RollNotes& notes);

    /** How many notes were walked, since this was made. */
    std::size_t notesWalked() const noexcept { return walked; }

private:
    struct Chunk
    {
        std::weak_ptr<const model::NoteCellList::Chunk> cells;
        std::size_t count = 0;
        double lo = 127.0, hi = 0.0;
    };
    std::vector<Chunk> chunks;
    std::size_t walked = 0;
};
} // namespace glimmerkey::pianoroll
