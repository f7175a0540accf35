#include "model/sequence/PublishedNoteListBuilder.h"

#include "model/NoteExpansion.h"
#include "model/sequence/ForkJoin.h"

#include <juce_core/juce_core.h>

#include <algorithm>

namespace glimmerkey::model
{
namespace
{
using IdIndexEntry = PublishedNoteList::IdIndexEntry;
using StartKey = PublishedNoteList::StartKey;

// Function objects, not functions: the sorts over tens of thousands of keys inline them.
constexpr auto idBefore = [] (const IdIndexEntry& a, const IdIndexEntry& b) noexcept {
    return a.id != b.id ? a.id < b.id : a.index < b.index;
};

constexpr auto startBefore = [] (const StartKey& a, const StartKey& b) noexcept {
    return a.start < b.start || (a.start == b.start && a.index < b.index);
};

/** `out` becomes the keys of `old` whose notes are still listed (at their new index), merged with
    `added` (sorted). Matched notes keep their relative order, so the mapped keys stay sorted. */
template <typename Key, typename Before>
void mergeMapped (const std::vector<Key>& old, const std::vector<int>& newIndexOfOld, const std::vector<Key>& added,
                  std::size_t total, std::vector<Key>& out, Before before)
{
    out.clear();
    out.reserve (total);
    auto next = added.begin();
    for (const auto& key : old)
    {
        const int index = newIndexOfOld[(std::size_t) key.index];
        if (index < 0)
            continue;
        Key mapped = key;
        mapped.index = index;
        while (next != added.end() && before (*next, mapped))
            out.push_back (*next++);
        out.push_back (mapped);
    }
    out.insert (out.end(), next, added.end());
}
} // namespace

//==============================================================================
void PublishedNoteListBuilder::begin()
{
    ids.beginPass();
    nextExpansions.clear();
    expansionTime = 0.0;
}

void PublishedNoteListBuilder::finish()
{
    ids.endPass();
    // What this pass did not play again may still be read through the lists published before:
    // it waits among the dropped ones until no list holds it.
    for (auto& [source, expansion] : expansions)
    {
        const auto next = nextExpansions.find (source);
        if (next == nextExpansions.end() || next->second.notes != expansion.notes)
            droppedExpansions.push_back (std::move (expansion.notes));
    }
    expansions.swap (nextExpansions);
    nextExpansions.clear();
}

std::shared_ptr<PublishedNoteListBuilder::NoteList> PublishedNoteListBuilder::takeSpareExpansion()
{
    if (spareExpansions.empty())
        return std::make_shared<NoteList>();
    auto spare = std::move (spareExpansions.back());
    spareExpansions.pop_back();
    return spare;
}

void PublishedNoteListBuilder::reclaimDroppedExpansions()
{
    // Lists are published and let go on this (the writer's) side only, and the audio thread reads
    // a list only through a snapshot that holds it: an expansion held here alone is read by nobody.
    const std::size_t maxSpares = expansions.size() + 64;
    std::size_t kept = 0;
    for (auto& dropped : droppedExpansions)
    {
        if (dropped.use_count() != 1)
            droppedExpansions[kept++] = std::move (dropped);
        else if (spareExpansions.size() < maxSpares)
            spareExpansions.push_back (std::move (dropped));
    }
    droppedExpansions.resize (kept);
}

void PublishedNoteListBuilder::build (PublishedNoteList& out, const NoteStore::Cells& cells,
                                      const std::vector<char>& chopped, const PublishedNoteList* previous)
{
    out.refs.clear();
    out.expansions.clear();
    out.owner.reset();
    reclaimDroppedExpansions();
    out.refs.reserve (cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        if (chopped[i] == 0)
            out.refs.push_back (cells[i].get());
        else
            addChopped (out, *cells[i], cells[i]);
    }
    fillCurvesAndRefreshLookups (out, previous);
}

void PublishedNoteListBuilder::build (PublishedNoteList& out, const std::shared_ptr<const NoteList>& notes,
                                      const PublishedNoteList* previous)
{
    out.refs.clear();
    out.expansions.clear();
    out.owner = notes;
    reclaimDroppedExpansions();
    if (notes != nullptr)
    {
        out.refs.reserve (notes->size());
        for (const auto& note : *notes)
        {
            if (note.chopOn)
                addChopped (out, note, std::shared_ptr<const NoteData> (notes, &note));
            else
                out.refs.push_back (&note);
        }
    }
    fillCurvesAndRefreshLookups (out, previous);
}

void PublishedNoteListBuilder::fillCurvesAndRefreshLookups (PublishedNoteList& out, const PublishedNoteList* previous)
{
    const double startMs = timingExpansions ? juce::Time::getMillisecondCounterHiRes() : 0.0;
    size_t parts = 0;
    for (const auto& pending : pendingCurves)
        parts += pending.parts->size();
    // The lookups read only the parts' ids and starts, which the layout wrote; the curves are
    // other fields of the same records and lists no one else holds yet.
    const auto fill = [this] (size_t i) { fillChoppedNoteCurves (*pendingCurves[i].source, *pendingCurves[i].parts); };
    constexpr size_t partsWorthSharing = 2048;
    if (parts >= partsWorthSharing && ForkJoin::shared().helpers() > 0)
    {
        // The expansion time then holds the lookups that ran beside the curves.
        ForkJoin::shared().run (pendingCurves.size(), fill, [&] { refreshLookups (out, previous); });
        pendingCurves.clear();
        if (timingExpansions)
            expansionTime += juce::Time::getMillisecondCounterHiRes() - startMs;
        return;
    }
    for (size_t i = 0; i < pendingCurves.size(); ++i)
        fill (i);
    pendingCurves.clear();
    if (timingExpansions)
        expansionTime += juce::Time::getMillisecondCounterHiRes() - startMs;
    refreshLookups (out, previous);
}

void PublishedNoteListBuilder::keep (const PublishedNoteList& list)
{
    for (const auto& expanded : list.expansions)
        for (const auto& n : *expanded)
            ids.keep (n.id);
}

void PublishedNoteListBuilder::addChopped (PublishedNoteList& out, const NoteData& note,
                                           const std::shared_ptr<const NoteData>& cell)
{
    std::shared_ptr<NoteList> expanded;
    if (const auto found = expansions.find (&note); found != expansions.end() && found->second.source.get() == &note)
    {
        expanded = found->second.notes;
        for (const auto& n : *expanded)
            ids.keep (n.id);
    }
    else
    {
        const double startMs = timingExpansions ? juce::Time::getMillisecondCounterHiRes() : 0.0;
        auto made = takeSpareExpansion();
        layOutChoppedNoteInto (note, *made, ids);
        pendingCurves.push_back ({ &note, made.get() });
        expanded = std::move (made);
        if (timingExpansions)
            expansionTime += juce::Time::getMillisecondCounterHiRes() - startMs;
    }
    nextExpansions[&note] = { cell, expanded };
    for (const auto& n : *expanded)
        out.refs.push_back (&n);
    out.expansions.push_back (std::move (expanded));
}

//==============================================================================
void PublishedNoteListBuilder::buildLookups (PublishedNoteList& list)
{
    const auto& refs = list.refs;
    list.byId.resize (refs.size());
    list.byStart.resize (refs.size());
    for (std::size_t i = 0; i < refs.size(); ++i)
    {
        list.byId[i] = { refs[i]->id, (int) i };
        list.byStart[i] = { refs[i]->startBeat, (int) i };
    }
    // Lists usually keep their ids in order (flattened notes always do): skip the sort then.
    if (! std::is_sorted (list.byId.begin(), list.byId.end(), idBefore))
        std::sort (list.byId.begin(), list.byId.end(), idBefore);
    if (! std::is_sorted (list.byStart.begin(), list.byStart.end(), startBefore))
        std::sort (list.byStart.begin(), list.byStart.end(), startBefore);
}

bool PublishedNoteListBuilder::align (const PublishedNoteList& out, const PublishedNoteList& previous)
{
    // An edit changes, inserts or removes a few notes and leaves the rest in order: walk both lists
    // together, looking a little ahead in the old one for a note that moved up.
    constexpr std::size_t lookAhead = 32;
    const auto& now = out.refs;
    const auto& before = previous.refs;
    newIndexOfOld.assign (before.size(), -1);
    matched.assign (now.size(), 0);
    const std::size_t missLimit = now.size() / 4 + 64;
    std::size_t misses = 0;
    std::size_t j = 0;
    alignedInPlace = now.size() == before.size();
    for (std::size_t i = 0; i < now.size(); ++i)
    {
        std::size_t k = j;
        const std::size_t last = std::min (before.size(), j + lookAhead + 1);
        while (k < last && before[k] != now[i])
            ++k;
        if (k == last)
        {
            if (++misses > missLimit)
                return false;
            continue;
        }
        newIndexOfOld[k] = (int) i;
        matched[i] = 1;
        alignedInPlace = alignedInPlace && k == i;
        j = k + 1;
    }
    return true;
}

void PublishedNoteListBuilder::refreshLookups (PublishedNoteList& out, const PublishedNoteList* previous)
{
    if (previous == nullptr || previous->empty() || out.empty() || ! align (out, *previous))
    {
        buildLookups (out);
        return;
    }

    // The common edit changes notes where they are: when the changed ones keep their ids (or
    // starts), every key of the previous index (or order) still holds.
    bool idsKept = alignedInPlace, startsKept = alignedInPlace;
    addedIds.clear();
    addedStarts.clear();
    for (std::size_t i = 0; i < out.refs.size(); ++i)
    {
        if (matched[i] != 0)
            continue;
        const auto& note = *out.refs[i];
        if (alignedInPlace)
        {
            idsKept = idsKept && previous->refs[i]->id == note.id;
            startsKept = startsKept && previous->refs[i]->startBeat == note.startBeat;
        }
        addedIds.push_back ({ note.id, (int) i });
        addedStarts.push_back ({ note.startBeat, (int) i });
    }

    if (idsKept)
    {
        out.byId = previous->byId;
    }
    else
    {
        std::sort (addedIds.begin(), addedIds.end(), idBefore);
        mergeMapped (previous->byId, newIndexOfOld, addedIds, out.refs.size(), out.byId, idBefore);
    }
    if (startsKept)
    {
        out.byStart = previous->byStart;
    }
    else
    {
        std::sort (addedStarts.begin(), addedStarts.end(), startBefore);
        mergeMapped (previous->byStart, newIndexOfOld, addedStarts, out.refs.size(), out.byStart, startBefore);
    }
}

} // namespace glimmerkey::model
