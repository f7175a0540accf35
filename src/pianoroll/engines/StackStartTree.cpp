/*
 * Looks for a note's partners among many others, a partner being one that covers it in time and
 * sounds alike, without putting every pair to the exact test. build sorts the sets by place and
 * lays a binary tree of bounds over them; mark then adds values that queries can filter by. The
 * range functions turn a note into positions in that order. anyPartner and highestPartnerMark walk
 * the tree between such positions through visitPartners, which drops spans whose bounds exclude a
 * partner and tests the notes at the leaves that remain. build has to come first, and later calls
 * need `reps` numbered as it was then.
 */
#include "pianoroll/engines/StackStartTree.h"

#include "model/NoteData.h"
#include "pianoroll/engines/StackedDuplicates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

namespace glimmerkey::pianoroll
{
namespace
{
/** The fields the order runs by. */
auto placeOf (const model::NoteData& n) noexcept
{
    // The start has to stay the first field: partnerRange searches the order by start alone, and
    // endsRuleOut takes a span's first note as its earliest.
    return std::make_tuple (n.startBeat, n.noteNumber, n.lengthBeats);
}

/** Float bounds at or below, and at or above, a value (float rounding is symmetric about zero,
    so the bound above is the bound below of the negated value). */
float floatBelow (double v) noexcept
{
    constexpr double most = std::numeric_limits<float>::max();
    if (v >= most)
        return std::numeric_limits<float>::max();
    if (v <= -most)
        return -std::numeric_limits<float>::infinity();
    // The cast may round upwards, and a bound above the value would wrongly exclude it. 0.1
    // becomes about 0.1000000015, so the next float down, about 0.099999994, is returned instead.
    const auto f = (float) v;
    return (double) f > v ? std::nextafter (f, -std::numeric_limits<float>::infinity()) : f;
}

float floatAbove (double v) noexcept
{
    return -floatBelow (-v);
}
} // namespace

bool isStackPartner (const model::NoteData& a, const model::NoteData& b) noexcept
{
    int readings = 0;
    return isStackPartner (a, b, readings);
}

bool isStackPartner (const model::NoteData& a, const model::NoteData& b, int& readings) noexcept
{
    // The relation runs one way: b has to cover a, give or take the slack at both ends. The time
    // comparisons come first, so a note that fails them costs no pitch reading and leaves
    // `readings` as it was.
    return b.startBeat <= a.startBeat + stackSlack && b.startBeat + b.lengthBeats >= a.startBeat + a.lengthBeats - stackSlack
           && soundsAlikeThroughout (a, b, readings);
}

StackStartTree::Readings::Readings (const model::NoteData& note) noexcept : start (note.startBeat), length (note.lengthBeats)
{
    // Inverted infinite bounds are the neutral start for min and max. A place where no finite
    // reading is ever added keeps them, and so matches no probe.
    low.fill (std::numeric_limits<float>::infinity());
    high.fill (-std::numeric_limits<float>::infinity());
}

void StackStartTree::Readings::add (const StackPitchSignature& signature) noexcept
{
    for (size_t k = 0; k < low.size(); ++k)
        if (const double heard = signature.heard[k]; std::isfinite (heard)) // a reading that is not finite matches nothing
        {
            // Rounding outwards keeps the double within the float bounds, so a span can be ruled
            // out on them without losing a partner.
            low[k] = std::min (low[k], floatBelow (heard));
            high[k] = std::max (high[k], floatAbove (heard));
        }
}

void StackStartTree::Readings::add (const Readings& other) noexcept
{
    for (size_t k = 0; k < low.size(); ++k)
    {
        low[k] = std::min (low[k], other.low[k]);
        high[k] = std::max (high[k], other.high[k]);
    }
}

// Works bottom-up over the coarse nodes, using `order` and `leaves`, so build calls it after
// setting both. `signatures` is indexed by set, not by position in the order. When it returns
// early, `readingOf` stays empty and readingsRuleOut then excludes nothing.
void StackStartTree::readSpans (const std::vector<const model::NoteData*>& reps, const std::vector<StackPitchSignature>& signatures)
{
    readings.clear();
    readingOf.clear();
    const int narrowest = leaves / narrowestReadSpan; // the first node spanning narrowestReadSpan leaves
    if (narrowest < 1 || signatures.empty())
        return;
    readingOf.assign ((size_t) narrowest * 2, emptySpan);
    for (int node = narrowest; node < narrowest * 2; ++node)
    {
        const int first = (node - narrowest) * narrowestReadSpan, last = std::min (first + narrowestReadSpan, (int) order.size());
        if (first >= last)
            continue;
        std::optional<Readings> span;
        for (int k = first; k < last; ++k)
        {
            const int u = order[(size_t) k];
            const auto& note = *reps[(size_t) u];
            if (! span)
                span.emplace (note);
            // One unread note, or one of another start or length, spoils the whole span: bounds
            // that left it out could exclude a span that holds a partner.
            if (! signatures[(size_t) u].read || ! (note.startBeat == span->start && note.lengthBeats == span->length))
            {
                span.reset();
                break;
            }
            span->add (signatures[(size_t) u]);
        }
        if (span)
        {
            readingOf[(size_t) node] = (int) readings.size();
            readings.push_back (*span);
        }
        else
            readingOf[(size_t) node] = mixedSpan;
    }
    for (int node = narrowest - 1; node >= 1; --node)
    {
        const int l = readingOf[(size_t) node * 2], r = readingOf[(size_t) node * 2 + 1];
        // A mixed child makes its parent mixed, up to the root. An empty child adds nothing, so
        // the parent shares the other child's entry in `readings` rather than storing a copy; two
        // empty children leave it empty.
        if (l == mixedSpan || r == mixedSpan)
            readingOf[(size_t) node] = mixedSpan;
        else if (l == emptySpan || r == emptySpan)
            readingOf[(size_t) node] = l == emptySpan ? r : l;
        else if (! readings[(size_t) l].samePlace (readings[(size_t) r]))
            readingOf[(size_t) node] = mixedSpan;
        else
        {
            auto merged = readings[(size_t) l];
            merged.add (readings[(size_t) r]);
            readingOf[(size_t) node] = (int) readings.size();
            readings.push_back (merged);
        }
    }
}

// `reps`, `spans`, `signatures` and `placeRanks` are indexed by set number, while leaves follow
// the sorted order; order[k] leads from leaf k back to its set. `signatures` and `placeRanks` may
// be empty.
void StackStartTree::build (std::vector<int> sets, const std::vector<const model::NoteData*>& reps, const std::vector<Span>& spans,
                            const std::vector<StackPitchSignature>& signatures, const std::vector<int>& placeRanks)
{
    order = std::move (sets);
    std::sort (order.begin(), order.end(), [&] (int x, int y) {
        const auto px = placeOf (*reps[(size_t) x]), py = placeOf (*reps[(size_t) y]);
        if (px != py)
            return px < py;
        // Sets at one place go by rank, then by set number. With no two sets equal, the result
        // does not depend on how std::sort treats ties.
        const int rx = placeRanks.empty() ? 0 : placeRanks[(size_t) x], ry = placeRanks.empty() ? 0 : placeRanks[(size_t) y];
        return rx != ry ? rx < ry : x < y;
    });
    // The leaf count is a power of two so that node n has children 2n and 2n + 1 and leaf k sits
    // at leaves + k. Five sets give 8 leaves and 16 entries, with the root at 1 and entry 0
    // unused.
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
    // Until mark is called every mark is -1, so a query by chosen or other marks with `above` at
    // -1 or higher finds nothing.
    chosenMarks.assign (tree.size(), -1);
    otherMarks.assign (tree.size(), -1);

    // What the notes sound at their ends is kept only in a tree that holds a pile on one start.
    endsHeard.clear();
    endsTree.clear();
    int longestRun = 0;
    for (size_t k = 0, run = 0; k < order.size(); ++k)
    {
        // Equal starts are neighbours in the sorted order, so a run counts them: starts 0, 0, 0, 4
        // give runs 1, 2, 3, 1 and a longest of 3.
        run = k > 0 && reps[(size_t) order[k]]->startBeat == reps[(size_t) order[k - 1]]->startBeat ? run + 1 : 1;
        longestRun = std::max (longestRun, (int) run);
    }
    if (longestRun >= pileOfOneStart)
    {
        // A filled `endsHeard` is also the switch that makes visitPartners use StackPartnerTest,
        // and with it `endsTree`; the two have to be filled together.
        endsHeard.resize (order.size());
        endsTree.assign ((size_t) leaves * 2, {});
        for (size_t k = 0; k < order.size(); ++k)
        {
            const auto ends = StackEndsHeard::of (*reps[(size_t) order[k]]);
            endsHeard[k] = ends;
            auto& leaf = endsTree[(size_t) leaves + k];
            // A value that is not a number fails every reading: it widens no bound (min and max
            // keep their first argument when the second is not a number).
            leaf.startLow = std::min (leaf.startLow, floatBelow (ends.atStart));
            leaf.startHigh = std::max (leaf.startHigh, floatAbove (ends.atStart));
            leaf.endLow = std::min (leaf.endLow, floatBelow (ends.atEnd));
            leaf.endHigh = std::max (leaf.endHigh, floatAbove (ends.atEnd));
        }
        for (int node = leaves - 1; node >= 1; --node)
        {
            const auto& l = endsTree[(size_t) node * 2];
            const auto& r = endsTree[(size_t) node * 2 + 1];
            endsTree[(size_t) node] = { std::min (l.startLow, r.startLow), std::max (l.startHigh, r.startHigh), std::min (l.endLow, r.endLow),
                                        std::max (l.endHigh, r.endHigh) };
        }
    }

    readSpans (reps, signatures);
    testsMade = 0;
}

// Can be called again with new marks without another build. Both vectors are indexed by set, and
// each inner node takes the highest mark below it, so a single comparison can dismiss its whole
// span.
void StackStartTree::mark (const std::vector<int>& chosenMark, const std::vector<int>& otherMark)
{
    std::fill (chosenMarks.begin(), chosenMarks.end(), -1);
    std::fill (otherMarks.begin(), otherMarks.end(), -1);
    for (size_t k = 0; k < order.size(); ++k)
    {
        chosenMarks[(size_t) leaves + k] = chosenMark[(size_t) order[k]];
        otherMarks[(size_t) leaves + k] = otherMark[(size_t) order[k]];
    }
    // The unsigned index stops at 1 and never wraps; with a single leaf it starts at 0 and the
    // loop does not run.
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
    // Counts the leading sets that start early enough to be partners. Ends are not sorted, so that
    // half of the condition is left to the walk, which compares `latestEnd` with each span.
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
    // Each search is confined to the part before the bound found last. For a note (2, 60, 4) in
    // the order (2, 60, 1), (2, 60, 4), (2, 60, 4), (2, 64, 4), the key range is 0 to 3 and the
    // range of equal fields 1 to 3, upper ends excluded. These comparisons are exact, without
    // slack.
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
    // With no mark asked for, the largest int passes any smaller `above`, so marks filter nothing.
    return std::numeric_limits<int>::max();
}

bool StackStartTree::mayHold (int node, int first, const Probe& probe, const StackPartnerTest* test, double latestEnd, Mark mark,
                              int above, const std::vector<const model::NoteData*>& reps) const noexcept
{
    // False has to mean that no leaf below can matter; true only means that the walk must look
    // further. A span is tried against its end, pitch and mark first, and against the separate
    // readings last.
    const auto& span = tree[(size_t) node];
    // Bounds that are not numbers narrow nothing.
    if (! (span.latestEnd >= latestEnd && ! (probe.heard < span.low - probe.tolerance) && ! (probe.heard > span.high + probe.tolerance)
           && markOf (node, mark) > above))
        return false;
    // Every reading of a partner lies within its bounds, so every reading of the probe lies
    // within them and the tolerance.
    if (test != nullptr
        && (test->lowestHeard() < span.low - probe.tolerance || test->highestHeard() > span.high + probe.tolerance
            || endsRuleOut (node, first, *test, reps)))
        return false;
    return ! readingsRuleOut (node, probe);
}

bool StackStartTree::endsRuleOut (int node, int first, const StackPartnerTest& test, const std::vector<const model::NoteData*>& reps) const noexcept
{
    // Copies piled on one start share what they sound there but for their keys: the spans of
    // other keys part at the first reading. The order runs by start, so the span's first note
    // starts earliest.
    const auto& ends = endsTree[(size_t) node];
    constexpr int last = stackPitchReadings - 1;
    // The bounds at the ends apply only if every note of the span is held there: all start at or
    // after the probe's first beat, or all end by its last. A probe sounding 60 at its start parts
    // from a span of 62 to 64, as 2 exceeds the tolerance of 0.35. `first` must be a filled leaf,
    // which visitPartners checks before.
    return (reps[(size_t) order[(size_t) first]]->startBeat >= test.beatOf (0) && test.partsAtAll (0, ends.startLow, ends.startHigh))
           || (tree[(size_t) node].latestEnd <= test.beatOf (last) && test.partsAtAll (last, ends.endLow, ends.endHigh));
}

bool StackStartTree::readingsRuleOut (int node, const Probe& probe) const noexcept
{
    // A negative entry stands for a span without usable bounds, so the markers for empty and mixed
    // spans have to stay negative.
    if (probe.signature == nullptr || ! probe.signature->read || (size_t) node >= readingOf.size() || readingOf[(size_t) node] < 0)
        return false;
    const auto& r = readings[(size_t) readingOf[(size_t) node]];
    const auto& a = *probe.note;
    // Only notes of the probe's own start and length are read at its reading beats.
    if (! (r.start == a.startBeat && r.length == a.lengthBeats))
        return false;
    for (size_t k = 0; k < r.low.size(); ++k)
    {
        const double heard = probe.signature->heard[k];
        // A hair past the tolerance for the rounding of big pitches; a reading that is not a
        // number matches nothing, as in the test.
        const double reach = probe.tolerance + 1.0e-9 * (1.0 + std::abs (heard));
        // One reading out of reach is enough, since a partner has to agree at all of them. At a
        // pitch of 60 the reach is the tolerance plus about 0.00000006.
        if (! (heard >= (double) r.low[k] - reach && heard <= (double) r.high[k] + reach))
            return true;
    }
    return false;
}

bool StackStartTree::readingsPart (const Probe& probe, int u, const model::NoteData& b) noexcept
{
    // False here means undecided, not alike: the caller still makes the exact test. True spares it
    // when two notes of one start and length differ at some reading.
    if (probe.signature == nullptr || probe.partners == nullptr || ! probe.signature->read)
        return false;
    const auto& theirs = (*probe.partners)[(size_t) u];
    const auto& a = *probe.note;
    if (! theirs.read || ! (b.startBeat == a.startBeat && b.lengthBeats == a.lengthBeats))
        return false;
    for (size_t k = 0; k < theirs.heard.size(); ++k)
    {
        const double heard = probe.signature->heard[k];
        const double reach = probe.tolerance + 1.0e-9 * (1.0 + std::abs (heard));
        if (! (std::abs (heard - theirs.heard[k]) <= reach))
            return true;
    }
    return false;
}

namespace
{
/** A node's first leaf and how many it spans, in a tree of `leaves` leaves. */
std::pair<int, int> leavesUnder (int node, int leaves) noexcept
{
    // The level is the node's depth below the root. With 8 leaves, node 5 is at level 2 and spans
    // 2 leaves, beginning at (5 - 4) * 2 = 2.
    int level = 0;
    while ((2 << level) <= node)
        ++level;
    const int width = leaves >> level;
    return { (node - (1 << level)) * width, width };
}
} // namespace

// Walks depth first with `walk` as its stack, cleared on entry, so a caller can reuse one vector
// between queries. `above` is a reference on purpose: onPartner may raise it to prune the rest of
// the walk. onPartner gets the leaf's node, and returning true ends the walk.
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
    std::optional<StackPartnerTest> readings;
    if (! endsHeard.empty())
        readings.emplace (a);
    const StackPartnerTest* test = readings ? &*readings : nullptr;
    walk.clear();
    walk.push_back (1);
    while (! walk.empty())
    {
        const int node = walk.back();
        walk.pop_back();
        // This may throw StackSearchStopped and leave nodes in `walk`; the next query clears them.
        if (probe.work != nullptr)
            probe.work->spend();
        const auto [first, width] = leavesUnder (node, leaves);
        // `above` may rise while the walk goes on: a span whose mark is no higher cannot matter.
        if (first >= to || first + width <= from || ! mayHold (node, first, probe, test, latestEnd, mark, above, reps))
            continue;
        if (width == 1)
        {
            const int u = order[(size_t) first];
            const auto& b = *reps[(size_t) u];
            if (u == probe.self || readingsPart (probe, u, b))
                continue;
            ++testsMade;
            int readings = 0;
            const bool partner = test != nullptr ? test->partners (b, endsHeard[(size_t) first], readings) : isStackPartner (a, b, readings);
            // The number of readings is known only after the test, so they are paid for here,
            // before the partner is reported. Seven readings cost 7 * 64 = 448 steps.
            if (probe.work != nullptr)
                probe.work->spend ((size_t) readings * pitchReadingSteps);
            if (partner && onPartner (node))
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
    // The assignment is also the return value, so the walk stops at the first partner.
    visitPartners (probe, from, to, mark, above, false, reps, walk, [&] (int) { return found = true; });
    return found;
}

int StackStartTree::highestPartnerMark (const Probe& probe, int from, int to, Mark mark, int above,
                                        const std::vector<const model::NoteData*>& reps, std::vector<int>& walk) const
{
    // Without a mark to compare there is no highest one to find, so `above` comes back as it does
    // when no partner exceeds it.
    if (mark == Mark::none)
        return above;
    int best = above;
    visitPartners (probe, from, to, mark, best, true, reps, walk, [&] (int node) {
        // No max is needed, as mayHold lets through only leaves marked above `best`. Once a
        // partner marked 9 is found, a span whose highest mark is 5 is skipped.
        best = markOf (node, mark);
        return false;
    });
    return best;
}
} // namespace glimmerkey::pianoroll
