#include "pianoroll/paint/DrawingOrder.h"

#include <algorithm>
#include <numeric>

namespace glimmerkey::pianoroll
{
namespace
{
bool drawnBefore (const model::NoteData& a, const model::NoteData& b) noexcept
{
    if (a.startBeat != b.startBeat)
        return a.startBeat < b.startBeat;
    if (a.noteNumber != b.noteNumber)
        return a.noteNumber < b.noteNumber;
    return a.lengthBeats > b.lengthBeats;
}
} // namespace

bool DrawingOrder::lastOrderHolds (const std::vector<const model::NoteData*>& list)
{
    const std::size_t count = list.size();
    if (order.size() != count)
        return false;
    scratch.resize (count);
    // A stable sort's answer is the one order in which no note is drawn before one that comes
    // before it, and notes alike keep the list's order; alike notes lie side by side in it, so
    // comparing each note with the one before it shows whether the last order is still that one.
    for (std::size_t k = 0; k < count; ++k)
    {
        const auto at = order[k];
        if (at >= count)
            return false;
        scratch[k] = list[at];
        if (k == 0)
            continue;
        const auto& before = *scratch[k - 1];
        const auto& now = *scratch[k];
        if (drawnBefore (now, before))
            return false;
        if (! drawnBefore (before, now) && order[k - 1] > at)
            return false;
    }
    return true;
}

void DrawingOrder::sort (std::vector<const model::NoteData*>& list)
{
    if (list.size() < 2)
    {
        order.assign (list.size(), 0);
        return;
    }
    if (! lastOrderHolds (list))
    {
        ++sorts;
        order.resize (list.size());
        std::iota (order.begin(), order.end(), std::uint32_t { 0 });
        std::stable_sort (order.begin(), order.end(),
                          [&list] (std::uint32_t a, std::uint32_t b) { return drawnBefore (*list[a], *list[b]); });
        scratch.resize (list.size());
        for (std::size_t k = 0; k < list.size(); ++k)
            scratch[k] = list[order[k]];
    }
    list.swap (scratch);
}
} // namespace glimmerkey::pianoroll
