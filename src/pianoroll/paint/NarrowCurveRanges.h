#pragma once

#include "model/NoteData.h"
#include "pianoroll/core/RollNotes.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace glimmerkey::pianoroll
{
/** The pitch ranges the bent notes of a view reach, kept per place of the roll's note copy: the
    range a narrow note of a crowded view is drawn as, and the reach of a curve that tells whether
    a note on a row above or below the clip can show. A note with long pitch LFOs has thousands of
    generated points to look through, and a view of a whole big sketch asks of every one of its
    notes each frame. The copy's notes are cells that never change while a list holds them, so a
    range found for a cell stays true as long as the cell lives; and a new cell at the same place
    with the same curve (a note moved in time or pitch, which is what an edit of the whole
    selection does to most of its notes) has the same ranges, so a frame after such an edit works
    out none of them again. The cache holds the list it follows; the list it lets go of (the last
    holder of a whole sketch's moved notes, often) is freed away from the message thread. */
class NarrowCurveRanges
{
public:
    NarrowCurveRanges() = default;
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

    /** `note`'s bentNotePitchReach, kept as rangeOf keeps its range. */
    juce::Range<double> pitchReachOf (const model::NoteData& note, bool ofSketch);

    /** How many pitch reaches were worked out rather than found kept, since the cache was made. */
    std::size_t reachesMeasured() const noexcept { return reaches; }

private:
    struct Kept
    {
        juce::Range<double> range, reach;
        bool known = false, reachKnown = false;
    };

    /** The place of `note` in `held`, or -1: found by its id, and the place's cell checked. */
    int placeOf (const model::NoteData& note) const noexcept;
    void notePlace (int id, std::size_t place);

    RollNotes::SharedCells held;
    /** The copy `held` came from, whose ids find a note's place where `placeOfId` has none. */
    const RollNotes* following = nullptr;
    /** Per note id (up to a few times the notes' count), the place a cell of that id was last
        seen at: asked of every note of a crowded frame, it answers without a search. A place
        gone stale is caught by the cell check. */
    std::vector<int> placeOfId;
    /** Per place of `held`, its cell's ranges once worked out. */
    std::vector<Kept> kept;
    std::size_t computed = 0;
    std::size_t reaches = 0;
};
} // namespace glimmerkey::pianoroll
