#pragma once

#include "model/ExpandedNoteIds.h"
#include "model/sequence/NoteStore.h"
#include "model/sequence/PublishedNoteList.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace glimmerkey::model
{

/** Fills the note lists a sequence publishes (message thread).

    Chopped notes are expanded into the notes they play; a note whose cell did not change since the
    last publication plays its earlier expansion again, with the same ids. An expansion no list
    holds any more is refilled by a later one, so a chop edit over many notes reuses the records
    and curve storage of the expansions it replaces instead of allocating them again. An
    expansion refilled with fewer parts keeps the records it no longer plays for a later growth
    (a slider dragged down and up again); past a bound, those go a few thousand per publication. The id index and the
    start order are refreshed from those of the list published before: the keys of every note the
    two lists share are kept (in their order), only new notes are sorted and merged in. A list
    rewritten wholesale is sorted afresh. */
class PublishedNoteListBuilder
{
public:
    using NoteList = std::vector<NoteData>;

    /** Starts one publication: expansions and expanded ids not used again before finish() go. */
    void begin();
    void finish();

    /** `out` becomes the list of the sequence's cells (`chopped` flags the chopped ones), which the
        caller keeps alive as long as `out` is read; `previous` is the list published before (null
        when none). */
    void build (PublishedNoteList& out, const NoteStore::Cells& cells, const std::vector<char>& chopped,
                const PublishedNoteList* previous);
    /** `out` becomes the list of a state's notes. */
    void build (PublishedNoteList& out, const std::shared_ptr<const NoteList>& notes, const PublishedNoteList* previous);
    /** A list published before plays again as it is: its expanded ids stay in use. */
    void keep (const PublishedNoteList& list);

    /** While on, the time spent expanding chopped notes is summed from begin() on. */
    void setTimingExpansions (bool on) noexcept { timingExpansions = on; }
    double expansionMs() const noexcept { return expansionTime; }
    /** Whether the pass since begin() chopped more parts than there are ids for: what it built
        must not be played. */
    bool ranOutOfIds() const noexcept { return ids.ranOut(); }
    /** How many chopped parts the pass asked ids for, those it ran out of included. */
    size_t partsAskedFor() const noexcept { return ids.askedThisPass(); }

    /** Builds the id index and start order of a list from scratch. */
    static void buildLookups (PublishedNoteList& list);

private:
    struct Expansion
    {
        std::shared_ptr<const NoteData> source; ///< keeps the source's address from being reused
        std::shared_ptr<ExpandedParts> notes;    ///< published as const; written only while unshared
    };

    /** Appends what a chopped note plays to `out`'s pointers: its expansion. */
    void addChopped (PublishedNoteList& out, const NoteData& note, const std::shared_ptr<const NoteData>& cell);
    void refreshLookups (PublishedNoteList& out, const PublishedNoteList* previous);
    /** Matches the notes of `out` to those of `previous` by address; false when too few match. */
    bool align (const PublishedNoteList& out, const PublishedNoteList& previous);
    /** An expansion list to fill: a spare one when there is one (one that held parts of the
        note with that id before, when there is such), else a new one. */
    std::shared_ptr<ExpandedParts> takeSpareExpansion (int sourceId);
    /** Moves the dropped expansions no published list holds any more to the spares (bounded). */
    void reclaimDroppedExpansions();
    /** Starts the keys of a list being built. */
    void startKeys();
    /** Appends a note that plays as it is. */
    void addWhole (PublishedNoteList& out, const NoteData& note);
    /** Appends a note that plays as it is, its id and start known. */
    void addWhole (PublishedNoteList& out, const NoteData& note, int id, double start);
    /** How many records an expansion refilled with `count` parts keeps: all it holds, up to the
        idle records this publication may keep, less those that must go (message thread). */
    size_t recordsToKeep (const ExpandedParts& parts, size_t count);
    /** The parts get exactly `count` records (on any thread: it touches that list alone). */
    static void fitPartRecords (ExpandedParts& parts, size_t count);
    /** Writes the expansions planned in this build from pendingParts[written] on (on several
        threads when there are many), while the id index and start order are refreshed from the
        planned keys. */
    void writePartsAndRefreshLookups (PublishedNoteList& out, const PublishedNoteList* previous, size_t written = 0);
    /** How many parts a build plans before the helpers start writing them (none when the last
        build was small, or there are no helpers: the parts are all written once planned). */
    size_t partsPlannedBeforeSharing() const noexcept;
    /** Writes the expansions planned so far on the helpers and this thread, while this thread
        runs planMore (room) first, which plans only notes whose parts keep the count of keys
        within the room the lists were given; the count written. */
    size_t writePlannedPartsWhile (PublishedNoteList& out, size_t cellCount, const std::function<void (size_t)>& planMore);
    /** buildLookups from the keys of the list being built. */
    void buildLookupsFromKeys (PublishedNoteList& list);

    /** An expansion planned in this build whose records are still to write: its part ids start
        at keyIds[firstKey]. */
    struct PendingParts
    {
        const NoteData* source = nullptr;
        ExpandedParts* parts = nullptr;
        size_t firstKey = 0;
        size_t count = 0;
        size_t records = 0; ///< the parts and the idle records kept after them
    };
    /** Fits and writes one planned expansion's records and fills in their places in the list
        (its pointers start at refs, the plan's part ids at keyIds): it touches nothing else. */
    static void writePlanned (const PendingParts& pending, const int* keyIds, const NoteData** refs);
    std::vector<PendingParts> pendingParts;
    size_t partsPlanned = 0;
    size_t lastPartsPlanned = 0; ///< by the last build of cells
    /** Per note of the list being built, in list order: its id and start. Read by the lookups
        while the planned parts' records are written. */
    std::vector<int> keyIds;
    std::vector<double> keyStarts;
    /** The keys of the list the last build of cells filled (`lastBuilt`), parallel to its
        pointers: a note whose cell sits at the same place in the next build takes its key from
        here without being read (a drag step among tens of thousands of notes). */
    std::vector<int> lastKeyIds;
    std::vector<double> lastKeyStarts;
    const PublishedNoteList* lastBuilt = nullptr;
    /** Per note of the list being built: whether it is a planned part, whose place in the list
        is filled in once its record is written. */
    std::vector<char> plannedRefs;

    /** finish()'s scratch: which expansions of a pass that ran out of ids came from the pass before. */
    std::vector<char> reusedExpansions;
    ExpandedNoteIds ids;
    /** An expansion by the address of its source. */
    struct SourceExpansion
    {
        const NoteData* source = nullptr;
        Expansion expansion;
    };
    /** The expansions the last pass listed, by source (a lookup per chopped note costs no hashing
        or node of its own); and those this pass lists, in list order until finish() sorts them. */
    std::vector<SourceExpansion> expansions, nextExpansions;
    /** The expansion the last pass made of this very note, if any. */
    const Expansion* expansionOf (const NoteData& note) const noexcept;
    /** Expansions no longer listed by source that a published list may still hold; and those none holds. */
    std::vector<std::shared_ptr<ExpandedParts>> droppedExpansions;
    /** Spares by the id of the note they were last written for (empty where taken), and how
        many of them from the start may still hold one. */
    struct Spare
    {
        int sourceId = 0;
        std::shared_ptr<ExpandedParts> parts;
    };
    std::vector<Spare> spareExpansions;
    std::size_t sparesLeft = 0;
    /** Records kept idle after the parts of the expansions planned in this build, and idle ones
        let go. */
    size_t idleKept = 0, idleFreed = 0;
    std::vector<int> newIndexOfOld;
    std::vector<char> matched;
    bool timingExpansions = false;
    double expansionTime = 0.0;
    bool alignedInPlace = false; ///< align() found every matched note at its old index
    std::vector<PublishedNoteList::IdIndexEntry> addedIds;
    std::vector<PublishedNoteList::StartKey> addedStarts;
    std::vector<PublishedNoteList::IdIndexEntry> idScratch;
    std::vector<PublishedNoteList::StartKey> startScratch;
};

} // namespace glimmerkey::model
