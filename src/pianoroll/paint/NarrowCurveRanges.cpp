#include "pianoroll/paint/NarrowCurveRanges.h"

#include "pianoroll/paint/NarrowBentNote.h"

namespace glimmerkey::pianoroll
{
void NarrowCurveRanges::refresh (const RollNotes& notes)
{
    if (notes.sharedCells() == held)
        return;
    // The list before stays held, so an address found in its ranges still names the same cell.
    heldBefore = std::move (held);
    before = std::move (ranges);
    ranges.clear();
    held = notes.sharedCells();
}

juce::Range<double> NarrowCurveRanges::rangeOf (const model::NoteData& note, bool ofSketch)
{
    if (! ofSketch || held == nullptr)
    {
        ++computed;
        return NarrowBentNote::curveRange (note);
    }
    if (const auto found = ranges.find (&note); found != ranges.end())
        return found->second;
    if (const auto kept = before.find (&note); kept != before.end())
        return ranges.emplace (&note, kept->second).first->second;
    ++computed;
    return ranges.emplace (&note, NarrowBentNote::curveRange (note)).first->second;
}
} // namespace glimmerkey::pianoroll
