#include "pianoroll/core/RollNotes.h"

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

void RollNotes::ChunkSummary::add (const model::NoteData& note) noexcept
{
    const double e = note.startBeat + note.lengthBeats;
    if (std::isfinite (e) && e > end)
        end = e;
    if (! note.ghosted && std::isfinite (e) && e > audibleEnd)
        audibleEnd = e;
    solos += note.solo ? 1 : 0;
}

void RollNotes::ChunkSummary::add (const ChunkSummary& other) noexcept
{
    end = std::max (end, other.end);
    audibleEnd = std::max (audibleEnd, other.audibleEnd);
    solos += other.solos;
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

void RollNotes::assign (SharedCells newCells)
{
    if (newCells == cells)
        return;
    stamp = nextRollNotesStamp();
    const model::NoteCellList empty;
    const auto& before = cells != nullptr ? *cells : empty;
    const auto& after = newCells != nullptr ? *newCells : empty;

    bool idsMoved = before.size() != after.size();
    notes.resize (after.size());
    noteRows.resize (after.size());
    noteHasLfo.resize (after.size());
    // A drag step hands over one changed cell among tens of thousands: chunks the two lists share
    // are skipped whole, the notes are visited only where the cells differ, and the rows and LFO
    // count are summed in passes of their own.
    const std::size_t sharedChunks = std::min (before.chunkCount(), after.chunkCount());
    chunkSummaries.resize (after.chunkCount());
    for (std::size_t chunk = 0; chunk < after.chunkCount(); ++chunk)
    {
        const std::size_t from = chunk * model::NoteCellList::chunkSize;
        const std::size_t to = std::min (after.size(), from + model::NoteCellList::chunkSize);
        // The last chunk is summed again whatever it shares: a shorter list may end inside it.
        const bool last = chunk + 1 == after.chunkCount();
        if (chunk < sharedChunks && before.chunkAt (chunk) == after.chunkAt (chunk) && ! last)
            continue;
        auto& summary = chunkSummaries[chunk];
        summary = {};
        for (std::size_t i = from; i < to; ++i)
            summary.add (*after[i]);
        if (chunk < sharedChunks && before.chunkAt (chunk) == after.chunkAt (chunk))
            continue;
        for (std::size_t i = from; i < to; ++i)
        {
            const auto* note = after[i].get();
            if (i < before.size() && before[i].get() == note)
                continue;
            notes[i] = note;
            noteRows[i] = rowsOf (*note);
            noteHasLfo[i] = note->pitchLfos.empty() ? 0 : 1;
            if (i >= before.size() || before[i]->id != note->id)
                idsMoved = true;
        }
    }
    RowMask all;
    for (const auto& noteRow : noteRows)
    {
        all.words[0] |= noteRow.words[0];
        all.words[1] |= noteRow.words[1];
    }
    std::size_t withLfos = 0;
    for (const char hasLfo : noteHasLfo)
        withLfos += (std::size_t) hasLfo;
    lfoNotes = withLfos;
    rows = all;
    totals = {};
    for (const auto& summary : chunkSummaries)
        totals.add (summary);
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
    lfoNotes = 0;
    byId.clear();
    rows.clear();
    chunkSummaries.clear();
    totals = {};
}

void RollNotes::rebuildIdIndex()
{
    byId.clear();
    byId.reserve (size());
    for (std::size_t i = 0; i < size(); ++i)
        byId.push_back ({ (*this)[i].id, (int) i });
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
