#include "pianoroll/chopgen/ChopBake.h"

#include "model/ChopBake.h"
#include "model/sequence/BlockRun.h"
#include "model/sequence/NoteStore.h"
#include "pianoroll/chopgen/ChopSession.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>

namespace glimmerkey::pianoroll::chopBake
{
namespace
{
/** The points of a curve the thinning keeps, in their order. */
template <typename Point, typename ValueOf>
std::vector<Point> keptOf (const std::vector<Point>& points, ValueOf valueOf, double tolerance)
{
    std::vector<std::pair<double, double>> pairs;
    pairs.reserve (points.size());
    for (const auto& p : points)
        pairs.emplace_back (p.time, valueOf (p));
    const auto keep = chopSession::thinCurvePoints (pairs, tolerance);
    std::vector<Point> kept;
    for (size_t i = 0; i < points.size(); ++i)
        if (keep[i])
            kept.push_back (points[i]);
    return kept;
}

template <typename Point>
void sortByTime (std::vector<Point>& points)
{
    std::stable_sort (points.begin(), points.end(), [] (const Point& a, const Point& b) { return a.time < b.time; });
}

/** An expression curve of more than 16 points thinned, marked edited as a written curve is. */
void thinExpression (std::vector<model::AutomationPoint>& curve, bool& edited)
{
    if (curve.size() <= 16)
        return;
    auto kept = keptOf (curve, [] (const model::AutomationPoint& p) { return p.value; }, 0.01);
    if (kept.size() >= curve.size())
        return;
    curve = std::move (kept);
    sortByTime (curve);
    edited = true;
}

void thinPart (model::NoteData& part)
{
    if (part.pitchPoints.size() > 12)
    {
        auto kept = keptOf (part.pitchPoints, [] (const model::PitchPoint& p) { return p.pitch; }, 0.02);
        if (kept.size() < part.pitchPoints.size())
        {
            part.pitchPoints = std::move (kept);
            sortByTime (part.pitchPoints);
            part.reanchorLfos();
            part.followLfoAnchors();
        }
    }
    thinExpression (part.pressurePoints, part.pressureEdited);
    thinExpression (part.slidePoints, part.slideEdited);
    thinExpression (part.panPoints, part.panEdited);
}
} // namespace

std::optional<NoteList> thinnedPartsOf (const model::NoteData& note)
{
    auto parts = model::bakeChopParts (note);
    if (parts.has_value())
        for (auto& part : *parts)
            thinPart (part);
    return parts;
}

std::optional<model::NoteSequence::BakedParts> partsWithCellsOf (const model::NoteData& note)
{
    auto parts = thinnedPartsOf (note);
    if (! parts.has_value())
        return std::nullopt;
    model::NoteSequence::BakedParts baked;
    baked.cells.reserve (parts->size());
    for (const auto& part : *parts)
        baked.cells.push_back (std::const_pointer_cast<model::NoteData> (model::NoteStore::makeCell (part)));
    baked.notes = std::move (*parts);
    return baked;
}

std::vector<const model::NoteData*> choppedCopiesOf (const NoteList& snapshot, const NoteList& chopped)
{
    // Where each snapshot note's chopped copy is, by id (the chop's result holds the block's
    // notes first and their groups' other notes after them).
    std::vector<std::pair<int, std::size_t>> choppedAt;
    choppedAt.reserve (chopped.size());
    for (std::size_t i = 0; i < chopped.size(); ++i)
        choppedAt.emplace_back (chopped[i].id, i);
    std::sort (choppedAt.begin(), choppedAt.end());
    std::vector<const model::NoteData*> out (snapshot.size(), nullptr);
    for (std::size_t k = 0; k < snapshot.size(); ++k)
    {
        const auto at = std::lower_bound (choppedAt.begin(), choppedAt.end(), std::pair<int, std::size_t> (snapshot[k].id, 0));
        if (at != choppedAt.end() && at->first == snapshot[k].id)
            out[k] = &chopped[at->second];
    }
    return out;
}

bool bakeAhead (const NoteList& snapshot, const std::vector<const model::NoteData*>& choppedOf, BakedAhead& out, const CarryOn& carryOn)
{
    out.parts.assign (snapshot.size(), std::nullopt);
    // Each note's parts sample its curves: a few hundred notes are worth a helper's time, and a
    // stretch at a time says how far it got and stops when told to.
    constexpr std::size_t notesPerBlock = 32, worthSharing = 256, stretch = 4096;
    for (std::size_t first = 0; first < snapshot.size(); first += stretch)
    {
        const std::size_t end = std::min (snapshot.size(), first + stretch);
        model::runInBlocks (end - first, notesPerBlock, worthSharing, [&] (std::size_t from, std::size_t to) {
            for (std::size_t k = first + from; k < first + to; ++k)
            {
                const auto* chopped = k < choppedOf.size() ? choppedOf[k] : nullptr;
                out.parts[k] = partsWithCellsOf (chopped != nullptr ? *chopped : snapshot[k]);
            }
        });
        if (carryOn && ! carryOn ((float) end / (float) snapshot.size()))
            return false;
    }
    return true;
}
} // namespace glimmerkey::pianoroll::chopBake
