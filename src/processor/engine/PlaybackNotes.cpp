#include "processor/engine/PlaybackNotes.h"

#include "model/CurveEvaluation.h"
#include "processor/engine/PlaybackId.h"

#include <algorithm>

namespace glimmerkey::processor
{
namespace
{
/** Sorts a handful of indices ascending (candidates of one block). */
void sortSmall (int* values, int count) noexcept
{
    for (int i = 1; i < count; ++i)
    {
        const int v = values[i];
        int j = i - 1;
        while (j >= 0 && values[j] > v)
        {
            values[j + 1] = values[j];
            --j;
        }
        values[j + 1] = v;
    }
}
} // namespace

//==============================================================================
PlaybackNote PlaybackNote::of (const model::NoteData& n) noexcept
{
    PlaybackNote view;
    view.note = &n;
    view.id = PlaybackId::make (n.id);
    view.start = n.startBeat;
    view.length = n.lengthBeats;
    view.endOverride = n.soundEndBeat;
    view.curveOrigin = n.curveOriginBeat;
    return view;
}

double PlaybackNote::position (double beat) const noexcept
{
    if (! (length >= 0.0001))
        return 0.0;
    const double origin = curveOrigin >= 0.0 ? curveOrigin : start;
    const double x = (beat - origin) / length;
    return ! (x >= 0.0) ? 0.0 : std::min (x, 1.0);
}

double PlaybackNote::pitchAt (double beat) const noexcept
{
    if (! (length >= 0.0001))
        return 0.0;
    return note->pitchAtNormalized (position (beat));
}

bool PlaybackNote::expressionIsEmpty (int kind) const noexcept
{
    return note->expressionCurve (kind).empty() && note->expressionLfos.empty();
}

double PlaybackNote::expressionAt (int kind, double beat) const noexcept
{
    if (expressionIsEmpty (kind))
        return kind == 0 ? 1.0 : 0.5;

    const double x = position (beat);
    for (const auto& lfo : note->expressionLfos)
        if (lfo.type == kind && lfo.startTime <= x && x <= lfo.endTime && ! lfo.generatedPoints.empty())
            return model::evaluateExpressionCurve (lfo.generatedPoints, x);
    return model::evaluateExpressionCurve (note->expressionCurve (kind), x);
}

//==============================================================================
void NoteStartOrder::reserve (int maxNotes)
{
    keys.reserve ((std::size_t) std::max (0, maxNotes));
    capacity = (int) keys.capacity();
}

void NoteStartOrder::update (const std::vector<model::NoteData>& notes, std::uint64_t version) noexcept
{
    const int count = (int) notes.size();
    if (valid && list == &notes && listVersion == version && (int) keys.size() == count)
        return;

    list = &notes;
    listVersion = version;
    if (count > capacity)
    {
        valid = false;
        keys.clear();
        return;
    }

    // An edit usually moves a few notes, so the previous order is nearly right: refresh the keys
    // through it and let insertion sort finish. A list reordered wholesale falls back to sort.
    const bool reuse = (int) keys.size() == count;
    if (! reuse)
    {
        keys.resize ((std::size_t) count);
        for (int i = 0; i < count; ++i)
            keys[(std::size_t) i] = { notes[(std::size_t) i].startBeat, i };
    }
    else
    {
        for (auto& key : keys)
            key.start = notes[(std::size_t) key.index].startBeat;
    }

    const auto before = [] (const Key& a, const Key& b)
    { return a.start < b.start || (a.start == b.start && a.index < b.index); };

    bool sorted = false;
    if (reuse)
    {
        std::int64_t budget = 8 * (std::int64_t) count + 64;
        sorted = true;
        for (int i = 1; i < count && sorted; ++i)
        {
            const Key key = keys[(std::size_t) i];
            int j = i - 1;
            while (j >= 0 && before (key, keys[(std::size_t) j]))
            {
                keys[(std::size_t) j + 1] = keys[(std::size_t) j];
                --j;
                if (--budget < 0)
                {
                    sorted = false;
                    break;
                }
            }
            keys[(std::size_t) j + 1] = key;
        }
    }
    if (! sorted)
        std::sort (keys.begin(), keys.end(), before);
    valid = true;
}

int NoteStartOrder::startingIn (double from, double to, int* out, int outCapacity) const noexcept
{
    auto it = std::lower_bound (keys.begin(), keys.end(), from,
                                [] (const Key& k, double beat) { return k.start < beat; });
    int count = 0;
    for (; it != keys.end() && it->start < to && count < outCapacity; ++it)
        out[count++] = it->index;
    sortSmall (out, count);
    return count;
}

//==============================================================================
SnapshotNoteSet::SnapshotNoteSet (const std::vector<model::NoteData>& n,
                                  const std::vector<model::NoteSequence::IdIndexEntry>& idIndex,
                                  const NoteStartOrder* o) noexcept
    : notes (&n), index (idIndex.data()), indexSize (idIndex.size()), order (o)
{
}

SnapshotNoteSet::SnapshotNoteSet (const model::NoteSequence::PublishedNotes& snapshot, NoteStartOrder& o) noexcept
    : SnapshotNoteSet (snapshot.notes(), snapshot.idIndex, &o)
{
    o.update (snapshot.notes(), snapshot.version);
}

int SnapshotNoteSet::indexOf (std::int64_t playbackId) const noexcept
{
    if (notes == nullptr || PlaybackId::lane (playbackId) != 0 || PlaybackId::pass (playbackId) != 0)
        return -1;
    const int id = PlaybackId::noteId (playbackId);
    const auto* end = index + indexSize;
    const auto* it = std::lower_bound (index, end, id,
                                       [] (const model::NoteSequence::IdIndexEntry& e, int wanted) { return e.id < wanted; });
    if (it == end || it->id != id || it->index < 0 || it->index >= (int) notes->size())
        return -1;
    return it->index;
}

int SnapshotNoteSet::notesStartingIn (double from, double to, int* out, int capacity) const noexcept
{
    if (notes == nullptr)
        return 0;
    if (order != nullptr && order->covers (*notes))
        return order->startingIn (from, to, out, capacity);

    int count = 0;
    for (int i = 0; i < (int) notes->size() && count < capacity; ++i)
    {
        const double start = (*notes)[(std::size_t) i].startBeat;
        if (from <= start && start < to)
            out[count++] = i;
    }
    return count;
}

std::vector<model::NoteSequence::IdIndexEntry> SnapshotNoteSet::buildIdIndex (const std::vector<model::NoteData>& notes)
{
    std::vector<model::NoteSequence::IdIndexEntry> result;
    result.reserve (notes.size());
    for (int i = 0; i < (int) notes.size(); ++i)
        result.push_back ({ notes[(std::size_t) i].id, i });
    std::stable_sort (result.begin(), result.end(), [] (const auto& a, const auto& b) { return a.id < b.id; });
    return result;
}

//==============================================================================
int ListNoteSet::indexOf (std::int64_t playbackId) const noexcept
{
    if (PlaybackId::lane (playbackId) != 0 || PlaybackId::pass (playbackId) != 0)
        return -1;
    const int id = PlaybackId::noteId (playbackId);
    for (int i = 0; i < (int) notes->size(); ++i)
        if ((*notes)[(std::size_t) i].id == id)
            return i;
    return -1;
}

int ListNoteSet::notesStartingIn (double from, double to, int* out, int capacity) const noexcept
{
    int count = 0;
    for (int i = 0; i < (int) notes->size() && count < capacity; ++i)
    {
        const double start = (*notes)[(std::size_t) i].startBeat;
        if (from <= start && start < to)
            out[count++] = i;
    }
    return count;
}

//==============================================================================
bool ViewNoteSet::add (const PlaybackNote& view) noexcept
{
    if (views.size() >= views.capacity())
        return false;
    views.push_back (view);
    return true;
}

int ViewNoteSet::indexOf (std::int64_t playbackId) const noexcept
{
    for (int i = 0; i < (int) views.size(); ++i)
        if (views[(std::size_t) i].id == playbackId)
            return i;
    return -1;
}

int ViewNoteSet::notesStartingIn (double from, double to, int* out, int capacity) const noexcept
{
    int count = 0;
    for (int i = 0; i < (int) views.size() && count < capacity; ++i)
        if (from <= views[(std::size_t) i].start && views[(std::size_t) i].start < to)
            out[count++] = i;
    return count;
}
} // namespace glimmerkey::processor
