#include "pianoroll/engines/StackStartTree.h"

#include "model/NoteData.h"
#include "pianoroll/engines/StackedDuplicates.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace glimmerkey::pianoroll
{
namespace
{
/** The fields the order runs by. */
auto placeOf (const model::NoteData& n) noexcept
{
    return std::make_tuple (n.startBeat, n.noteNumber, n.lengthBeats);
}
} // namespace

bool isStackPartner (const model::NoteData& a, const model::NoteData& b) noexcept
{
    return b.startBeat <= a.startBeat + stackSlack && b.startBeat + b.lengthBeats >= a.startBeat + a.lengthBeats - stackSlack
           && soundsAlikeThroughout (a, b);
}

void StackStartTree::build (std::vector<int> sets, const std::vector<const model::NoteData*>& reps, const std::vector<Span>& spans)
{
    order = std::move (sets);
    std::sort (order.begin(), order.end(), [&] (int x, int y) {
        const auto px = placeOf (*reps[(size_t) x]), py = placeOf (*reps[(size_t) y]);
        return px != py ? px < py : x < y;
    });
    leaves = 1;
    while (leaves < (int) order.size())
        leaves *= 2;
    tree.assign ((size_t) leaves * 2, {});
    for (size_t k = 0; k < order.size(); ++k)
        tree[(size_t) leaves + k] = spans[(size_t) order[k]];
    for (int node = leaves - 1; node >= 1; --node)
    {
        const auto& l = tree[(size_t) node * 2];
        const auto& r = tree[(size_t) node * 2 + 1];
        tree[(size_t) node] = { std::max (l.latestEnd, r.latestEnd), std::min (l.low, r.low), std::max (l.high, r.high) };
    }
    chosenMarks.assign (tree.size(), -1);
    otherMarks.assign (tree.size(), -1);
}

void StackStartTree::mark (const std::vector<int>& chosenMark, const std::vector<int>& otherMark)
{
    std::fill (chosenMarks.begin(), chosenMarks.end(), -1);
    std::fill (otherMarks.begin(), otherMarks.end(), -1);
    for (size_t k = 0; k < order.size(); ++k)
    {
        chosenMarks[(size_t) leaves + k] = chosenMark[(size_t) order[k]];
        otherMarks[(size_t) leaves + k] = otherMark[(size_t) order[k]];
    }
    for (size_t node = (size_t) leaves - 1; node >= 1; --node)
    {
        chosenMarks[node] = std::max (chosenMarks[node * 2], chosenMarks[node * 2 + 1]);
        otherMarks[node] = std::max (otherMarks[node * 2], otherMarks[node * 2 + 1]);
    }
}

StackStartTree::Ranges StackStartTree::partnerRange (const model::NoteData& a, const std::vector<const model::NoteData*>& reps) const
{
    Ranges r;
    const double latestStart = a.startBeat + stackSlack;
    r.all = (int) (std::partition_point (order.begin(), order.end(), [&] (int u) { return ! (reps[(size_t) u]->startBeat > latestStart); })
                   - order.begin());
    return r;
}

StackStartTree::Ranges StackStartTree::rangesFor (const model::NoteData& a, const std::vector<const model::NoteData*>& reps) const
{
    // Each bound is the first set of the order past a place, the order being by those fields.
    const auto firstWhere = [&] (int to, auto&& past) {
        return (int) (std::partition_point (order.begin(), order.begin() + to, [&] (int u) { return ! past (*reps[(size_t) u]); })
                      - order.begin());
    };
    const double s = a.startBeat;
    const int key = a.noteNumber;
    const double length = a.lengthBeats;
    Ranges r = partnerRange (a, reps);
    // Every bound below lies at or before `all` (the same start is by the latest start).
    r.keyTo = firstWhere (r.all, [&] (const model::NoteData& b) { return std::tie (b.startBeat, b.noteNumber) > std::tie (s, key); });
    r.keyFrom = firstWhere (r.keyTo, [&] (const model::NoteData& b) { return std::tie (b.startBeat, b.noteNumber) >= std::tie (s, key); });
    r.fieldsTo = firstWhere (r.keyTo, [&] (const model::NoteData& b) { return placeOf (b) > std::tie (s, key, length); });
    r.fieldsFrom = firstWhere (r.fieldsTo, [&] (const model::NoteData& b) { return placeOf (b) >= std::tie (s, key, length); });
    return r;
}

int StackStartTree::markOf (int node, Mark mark) const noexcept
{
    if (mark == Mark::chosen)
        return chosenMarks[(size_t) node];
    if (mark == Mark::other)
        return otherMarks[(size_t) node];
    return std::numeric_limits<int>::max();
}

bool StackStartTree::mayHold (int node, const Probe& probe, double latestEnd, Mark mark, int above) const noexcept
{
    const auto& span = tree[(size_t) node];
    // Bounds that are not numbers narrow nothing.
    return span.latestEnd >= latestEnd && ! (probe.heard < span.low - probe.tolerance) && ! (probe.heard > span.high + probe.tolerance)
           && markOf (node, mark) > above;
}

namespace
{
/** A node's first leaf and how many it spans, in a tree of `leaves` leaves. */
std::pair<int, int> leavesUnder (int node, int leaves) noexcept
{
    int level = 0;
    while ((2 << level) <= node)
        ++level;
    const int width = leaves >> level;
    return { (node - (1 << level)) * width, width };
}
} // namespace

template <typename OnPartner>
void StackStartTree::visitPartners (const Probe& probe, int from, int to, Mark mark, const int& above, bool higherMarkFirst,
                                    const std::vector<const model::NoteData*>& reps, std::vector<int>& walk,
                                    OnPartner&& onPartner) const
{
    to = std::min (to, (int) order.size());
    if (from >= to)
        return;
    const auto& a = *probe.note;
    const double latestEnd = a.startBeat + a.lengthBeats - stackSlack;
    walk.clear();
    walk.push_back (1);
    while (! walk.empty())
    {
        const int node = walk.back();
        walk.pop_back();
        const auto [first, width] = leavesUnder (node, leaves);
        // `above` may rise while the walk goes on: a span whose mark is no higher cannot matter.
        if (first >= to || first + width <= from || ! mayHold (node, probe, latestEnd, mark, above))
            continue;
        if (width == 1)
        {
            const int u = order[(size_t) first];
            if (u != probe.self && isStackPartner (a, *reps[(size_t) u]) && onPartner (node))
                return;
            continue;
        }
        const int l = node * 2, r = node * 2 + 1;
        // Popped first: the left child, or the child with the higher mark, so a best is found early.
        const bool leftFirst = ! higherMarkFirst || markOf (l, mark) >= markOf (r, mark);
        walk.push_back (leftFirst ? r : l);
        walk.push_back (leftFirst ? l : r);
    }
}

bool StackStartTree::anyPartner (const Probe& probe, int from, int to, Mark mark, int above,
                                 const std::vector<const model::NoteData*>& reps, std::vector<int>& walk) const
{
    bool found = false;
    visitPartners (probe, from, to, mark, above, false, reps, walk, [&] (int) { return found = true; });
    return found;
}

int StackStartTree::highestPartnerMark (const Probe& probe, int from, int to, Mark mark, int above,
                                        const std::vector<const model::NoteData*>& reps, std::vector<int>& walk) const
{
    if (mark == Mark::none)
        return above;
    int best = above;
    visitPartners (probe, from, to, mark, best, true, reps, walk, [&] (int node) {
        best = markOf (node, mark);
        return false;
    });
    return best;
}
} // namespace glimmerkey::pianoroll
