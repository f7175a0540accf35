#include "model/sequence/ContentWithoutPreviews.h"

#include "model/sequence/NoteListChange.h"

#include <cstddef>
#include <memory>
#include <utility>

namespace glimmerkey::model
{
namespace
{
bool sameGroove (const SequenceGroove& a, const SequenceGroove& b) noexcept
{
    return a.swing == b.swing && a.curve == b.curve && a.stepsPerBeat == b.stepsPerBeat && a.active == b.active;
}

/** The notes without the previews once the edit from `seen` to `now` is carried onto them. */
NoteStore::SharedCells carriedNotes (const NoteStore::SharedCells& without, const NoteStore::SharedCells& seen,
                                     const NoteStore::SharedCells& now)
{
    if (now == seen)
        return without;
    // Nothing previewed since the last look (every preview stepped aside for an edit): the
    // content without them is the content now, without a walk over the two lists (which over
    // a bake of a whole big sketch reads every note's cell twice).
    if (without == seen)
        return now;
    if (without == nullptr || seen == nullptr || now == nullptr)
        return now;
    const auto change = NoteListChange::between (*seen, *now);
    auto carried = change.carryOnto (*without, *now);
    // Notes that no longer line up with the previewed ones (a list replaced whole) are taken as
    // they are: there is no preview left to tell apart from them.
    return carried != nullptr ? carried : now;
}

/** The same for the lanes: a lane the edit gave a cell of its own is taken from `now`. */
SharedLaneCells carriedLanes (const SharedLaneCells& without, const SharedLaneCells& seen, const SharedLaneCells& now)
{
    if (now == seen)
        return without;
    if (without == nullptr || seen == nullptr || now == nullptr || without->size() != seen->size() || seen->size() != now->size())
        return now;
    auto lanes = std::make_shared<LaneCells> (*without);
    for (std::size_t k = 0; k < now->size(); ++k)
        if ((*now)[k] != (*seen)[k])
            (*lanes)[k] = (*now)[k];
    return lanes;
}
} // namespace

void ContentWithoutPreviews::start (const UndoSnapshot& now)
{
    content = now;
    seen = now;
    following = true;
}

void ContentWithoutPreviews::stop() noexcept
{
    following = false;
    content = {};
    seen = {};
}

void ContentWithoutPreviews::follow (const UndoSnapshot& now)
{
    if (! following)
        return;
    // Worked out before anything changes: running out of memory leaves it as it was.
    auto notes = carriedNotes (content.notes, seen.notes, now.notes);
    auto lanes = carriedLanes (content.ccLanes, seen.ccLanes, now.ccLanes);
    content.notes = std::move (notes);
    content.ccLanes = std::move (lanes);
    if (! sameGroove (now.groove, seen.groove))
        content.groove = now.groove;
    seen = now;
}

void ContentWithoutPreviews::seeWithoutCarrying (const UndoSnapshot& now) noexcept
{
    if (following)
        seen = now;
}

UndoSnapshot ContentWithoutPreviews::recorded (const UndoSnapshot& now) const
{
    if (! following)
        return now;
    auto entry = now;
    entry.notes = content.notes;
    entry.ccLanes = content.ccLanes;
    entry.groove = content.groove;
    return entry;
}

} // namespace glimmerkey::model
