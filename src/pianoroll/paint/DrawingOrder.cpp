#include "pianoroll/paint/DrawingOrder.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace glimmerkey::pianoroll
{
namespace
{
/** -1, 0 or 1 as `a` comes before, alike or after `b`, every NaN after every number and alike to
    any other NaN. A plain `<` over a NaN calls it alike to everything, which is no order at all: a
    sort over a note whose start or length is not a number (a value nothing has cleaned yet) could
    leave any order, and the next frame, finding it did not hold, sorted again. */
int compareNumbers (double a, double b) noexcept
{
    const bool aNaN = std::isnan (a), bNaN = std::isnan (b);
    if (aNaN || bNaN)
        return (int) aNaN - (int) bNaN;
    return a < b ? -1 : (b < a ? 1 : 0);
}

/** Whether the note at place `a` of `list` is drawn before the one at place `b`: by start, then
    note number, the longer first, then by place in the list. A strict total order, so a sort
    that is not stable (one that needs no buffer) gives the stable sort's answer. */
bool drawnBefore (const std::vector<const model::NoteData*>& list, std::uint32_t a, std::uint32_t b) noexcept
{
    const auto& x = *list[a];
    const auto& y = *list[b];
    if (const int byStart = compareNumbers (x.startBeat, y.startBeat); byStart != 0)
        return byStart < 0;
    if (x.noteNumber != y.noteNumber)
        return x.noteNumber < y.noteNumber;
    // Negated, the longer comes first and a length that is not a number still comes last.
    if (const int byLength = compareNumbers (-x.lengthBeats, -y.lengthBeats); byLength != 0)
        return byLength < 0;
    return a < b;
}
} // namespace

bool DrawingOrder::lastOrderHolds (const std::vector<const model::NoteData*>& list)
{
    const std::size_t count = list.size();
    if (order.size() != count)
        return false;
    scratch.resize (count);
    // The drawing order is a strict total order (the list's order breaks every tie), so the last
    // order is still the answer exactly when each note is drawn before the one after it.
    for (std::size_t k = 0; k < count; ++k)
    {
        const auto at = order[k];
        if (at >= count)
            return false;
        scratch[k] = list[at];
        if (k > 0 && ! drawnBefore (list, order[k - 1], at))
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
        // Not a stable sort: its buffer is as long as the list, asked for on each sort, and over
        // half a million notes near the end of the address space that wait was seconds long.
        std::sort (order.begin(), order.end(), [&list] (std::uint32_t a, std::uint32_t b) { return drawnBefore (list, a, b); });
        scratch.resize (list.size());
        for (std::size_t k = 0; k < list.size(); ++k)
            scratch[k] = list[order[k]];
    }
    list.swap (scratch);
}
} // namespace glimmerkey::pianoroll
