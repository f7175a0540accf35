#pragma once

#include "model/NoteData.h"

#include <unordered_map>
#include <vector>

namespace glimmerkey::theory
{
/** bassPitchClassAt for one list of notes, asked many times (a retune asks once per pitch point
    of every selected note): the same answers, without a pass over the whole list per question.

    Notes that sound one key for their whole length (no pitch points or only equal straight ones,
    no generated LFO) are held in two stabbing trees over time, one per covering rule of
    noteCoversBeat, each node keeping the lowest key of the notes that cover it: a question costs
    a walk from a leaf to the root. Every other note is looked at as bassPitchClassAt does, but
    only those whose span can reach the beat (sorted by start, with the latest end so far). */
class BassIndex
{
public:
    BassIndex (const std::vector<model::NoteData>& notes, double referenceOffset);
    /** The same over notes held elsewhere (a sequence's shared cells), which outlive the index. */
    BassIndex (std::vector<const model::NoteData*> notes, double referenceOffset);

    /** bassPitchClassAt (notes, beat, ownNoteId, referenceOffset, atEnd). */
    int pitchClassAt (double beat, int ownNoteId, bool atEnd) const;

private:
    /** Lowest value over half-open intervals [low, high) that hold a point. */
    class StabbingMin
    {
    public:
        struct Interval
        {
            double low, high, value;
        };
        void build (const std::vector<Interval>& intervals);
        double lowestAt (double x) const noexcept;

    private:
        std::vector<double> edges;
        std::vector<double> lowest; ///< a segment tree over the slots between edges
        std::size_t slots = 0;
    };

    std::vector<const model::NoteData*> notes;
    double referenceOffset;
    StabbingMin steadyBefore, steadyAtEnd; ///< the second over negated time
    std::vector<std::size_t> moving;       ///< the other notes, by start
    std::vector<double> latestEnd;         ///< the latest end among moving[0..i]
    std::unordered_map<int, std::size_t> indexOfId;
};
} // namespace glimmerkey::theory
