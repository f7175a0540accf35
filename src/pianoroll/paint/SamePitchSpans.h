#pragma once

#include "model/sequence/NoteCellList.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace glimmerkey::pianoroll
{
/** What a painter filled its spans from: the notes (their list, held so it is not reused, their
    count and version), the beats whose notes were added and whether soloed notes were left out.
    The default matches no fill. */
struct SpansKey
{
    std::shared_ptr<const model::NoteCellList> cells;
    std::size_t count = 0;
    std::uint64_t notesVersion = ~std::uint64_t { 0 };
    double fromBeat = 0.0, toBeat = -1.0;
    bool soloLeftOut = false;

    bool operator== (const SpansKey& o) const noexcept
    {
        return cells == o.cells && count == o.count && notesVersion == o.notesVersion && fromBeat == o.fromBeat
               && toBeat == o.toBeat && soloLeftOut == o.soloLeftOut;
    }
};

class SamePitchSpans
{
public:
    static int keyOf (double pitch) noexcept;

    void clear();
    void add (double pitch, double start, double end);
    /** Sorts the starts and ends; call once after the last add. */
    void finish();

    /** Another note of the pitch starts within `tolerance` beats of `end` (the note's own start is
        discounted when its length is within the tolerance). */
    bool joinedRight (double pitch, double start, double end, double tolerance) const;
    /** Another note of the pitch ends within `tolerance` beats of `start`. */
    bool joinedLeft (double pitch, double start, double end, double tolerance) const;

private:
    /** A pitch key and a beat. */
    using Entry = std::pair<int, double>;
    static int countWithin (const std::vector<Entry>& sorted, int key, double value, double tolerance);

    // Two flat lists ordered by pitch, then beat: a frame with thousands of pitches in view (bent
    // or detuned notes) fills and sorts two vectors, with no bucket per pitch to make or walk.
    std::vector<Entry> starts, ends;
};
} // namespace glimmerkey::pianoroll
