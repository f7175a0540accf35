#include "pianoroll/core/RollNotes.h"

#include "model/NotePrefetch.h"
#include "model/sequence/ForkJoin.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
/** Stamps of every roll's note lists, so two lists never share one by chance. */
std::uint64_t nextRollNotesStamp() noexcept
{
    static std::atomic<std::uint64_t> last { 0 };
    return ++last;
}

int rowOf (double pitch) noexcept
{
    // Rounded halves away from zero and held inside the keyboard; not a number gives no row.
    // Written without std::round: every pitch point of every note passes here on each sync.
    if (pitch >= 0.0 && pitch < 126.5)
        return (int) (pitch + 0.5);
    if (! std::isfinite (pitch))
        return -1;
    return pitch < 0.0 ? 0 : 127;
}
} // namespace

void RollNotes::ChunkSummary::add (const model::NoteData& note, const RowMask& noteRows, bool hasLfo) noexcept
{
    const double e = note.startBeat + note.lengthBeats;
    if (std::isfinite (e) && e > end)
        end = e;
    if (! note.ghosted && std::isfinite (e) && e > audibleEnd)
        audibleEnd = e;
    solos += note.solo ? 1 : 0;
    rows.words[0] |= noteRows.words[0];
    rows.words[1] |= noteRows.words[1];
    lfoNotes += hasLfo ? 1 : 0;
}

void RollNotes::ChunkSummary::add (const ChunkSummary& other) noexcept
{
    end = std::max (end, other.end);
    audibleEnd = std::max (audibleEnd, other.audibleEnd);
    solos += other.solos;
    rows.words[0] |= other.rows.words[0];
    rows.words[1] |= other.rows.words[1];
    lfoNotes += other.lfoNotes;
}

RowMask RollNotes::rowsOf (const model::NoteData& note) noexcept
{
    RowMask mask;
    mask.set (juce::jlimit (0, 127, note.noteNumber));
    const double base = note.noteNumber + note.microPitch;
    mask.set (rowOf (base));
    for (const auto& p : note.pitchPoints)
        mask.set (rowOf (base + p.pitch));
    return mask;
}

const model::NoteData* RollNotes::findById (int id) const noexcept
{
    const int index = indexOf (id);
    return index >= 0 ? &(*this)[(std::size_t) index] : nullptr;
}

int RollNotes::indexOf (int id) const noexcept
{
    const auto it = std::lower_bound (byId.begin(), byId.end(), id, [] (const IdEntry& e, int v) { return e.id < v; });
    return it != byId.end() && it->id == id ? it->index : -1;
}

bool RollNotes::refreshChunk (const model::NoteCellList& before, const model::NoteCellList& after, std::size_t chunk, bool shared) noexcept
{
    const std::size_t from = chunk * model::NoteCellList::chunkSize;
    const std::size_t to = std::min (after.size(), from + model::NoteCellList::chunkSize);
    const std::size_t held = before.size();
    bool idsMoved = false;
    ChunkSummary summary;
    for (std::size_t i = from; i < to; ++i)
    {
        const auto* note = after[i].get();
        // The notes' cells and curves lie all over the heap, far beyond the caches: the next
        // notes are asked for ahead, so that the walk does not wait on memory note after note.
        if (! shared && i + 2 < to)
            __builtin_prefetch (after[i + 2].get());
        if (! shared && i + 1 < to)
            model::prefetchPitchCurve (*after[i + 1]);
        // A note whose cell is the one held keeps its rows, flag and id as worked out before.
        if (! shared && (i >= held || before[i].get() != note))
        {
            notes[i] = note;
            noteRows[i] = rowsOf (*note);
            noteHasLfo[i] = note->pitchLfos.empty() ? 0 : 1;
            if (i >= held || noteIds[i] != note->id)
                idsMoved = true;
            noteIds[i] = note->id;
        }
        summary.add (*note, noteRows[i], noteHasLfo[i] != 0);
    }
    chunkSummaries[chunk] = summary;
    return idsMoved;
}

void RollNotes::assign (SharedCells newCells, Helpers helpers)
{
    if (newCells == cells)
        return;
    try
    {
        takeIn (std::move (newCells), helpers);
    }
    catch (...)
    {
        // Some places may already point into the new list, which goes with the exception.
        clear();
        throw;
    }
}

void RollNotes::takeIn (SharedCells newCells, Helpers helpers)
{
    stamp = nextRollNotesStamp();
    const model::NoteCellList empty;
    const auto& before = cells != nullptr ? *cells : empty;
    const auto& after = newCells != nullptr ? *newCells : empty;

    bool idsMoved = before.size() != after.size();
    notes.resize (after.size());
    noteRows.resize (after.size());
    noteHasLfo.resize (after.size());
    noteIds.resize (after.size());
    // A drag step hands over one changed cell among tens of thousands: chunks the two lists share
    // keep their summaries, and only the notes of the other chunks are looked at. The last chunk
    // is summed again whatever it shares: a shorter list may end inside it.
    const std::size_t sharedChunks = std::min (before.chunkCount(), after.chunkCount());
    const auto isShared = [&] (std::size_t chunk) { return chunk < sharedChunks && before.chunkAt (chunk) == after.chunkAt (chunk); };
    chunkSummaries.resize (after.chunkCount());
    chunksToRefresh.clear();
    lookedAt = 0;
    for (std::size_t chunk = 0; chunk < after.chunkCount(); ++chunk)
        if (! isShared (chunk) || chunk + 1 == after.chunkCount())
        {
            chunksToRefresh.push_back (chunk);
            lookedAt += std::min (after.size() - chunk * model::NoteCellList::chunkSize, model::NoteCellList::chunkSize);
        }

    // An edit of a whole big selection changes every chunk, and each note's rows read its whole
    // pitch curve: the chunks are shared among the model's helpers then (each writes only its own
    // notes' places). A few chunks are not worth waking them for.
    constexpr std::size_t chunksForHelpers = 16;
    if (helpers == Helpers::shared && chunksToRefresh.size() >= chunksForHelpers)
    {
        std::atomic<bool> anyMoved { false };
        model::ForkJoin::shared().run (chunksToRefresh.size(), [&] (std::size_t k) {
            const auto chunk = chunksToRefresh[k];
            if (refreshChunk (before, after, chunk, isShared (chunk)))
                anyMoved.store (true, std::memory_order_relaxed);
        });
        idsMoved = idsMoved || anyMoved.load();
    }
    else
        for (const auto chunk : chunksToRefresh)
            if (refreshChunk (before, after, chunk, isShared (chunk)))
                idsMoved = true;

    totals = {};
    for (const auto& summary : chunkSummaries)
        totals.add (summary);
    rows = totals.rows;
    lfoNotes = totals.lfoNotes;
    cells = std::move (newCells);
    if (idsMoved)
        rebuildIdIndex();
}

void RollNotes::assign (const Cells& newCells)
{
    assign (std::make_shared<const model::NoteCellList> (newCells));
}

void RollNotes::clear()
{
    stamp = nextRollNotesStamp();
    cells.reset();
    notes.clear();
    noteRows.clear();
    noteHasLfo.clear();
    noteIds.clear();
    lfoNotes = 0;
    byId.clear();
    idStamp = nextRollNotesStamp();
    rows.clear();
    chunkSummaries.clear();
    totals = {};
    lookedAt = 0;
}

void RollNotes::copyIdsAscending (std::vector<int>& out) const
{
    out.resize (byId.size());
    for (std::size_t i = 0; i < byId.size(); ++i)
        out[i] = byId[i].id;
}

void RollNotes::rebuildIdIndex()
{
    idStamp = nextRollNotesStamp();
    byId.clear();
    byId.reserve (size());
    for (std::size_t i = 0; i < noteIds.size(); ++i)
        byId.push_back ({ noteIds[i], (int) i });
    // Stable: the first note of a duplicated id wins, as in the model.
    std::stable_sort (byId.begin(), byId.end(), [] (const IdEntry& a, const IdEntry& b) { return a.id < b.id; });
}

std::vector<model::NoteData> RollNotes::toVector() const
{
    std::vector<model::NoteData> out;
    out.reserve (size());
    for (const auto& note : *this)
        out.push_back (note);
    return out;
}
} // namespace glimmerkey::pianoroll
