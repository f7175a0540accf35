#pragma once

#include "pianoroll/core/NoteIdSet.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

namespace glimmerkey::platform
{
class JobRegistry;
class JobProgress;
} // namespace glimmerkey::platform

namespace glimmerkey::pianoroll
{
class RollNotes;
class StackedDuplicates;

/** The stacked-copy finder as the message thread asks it (the roll's paint every frame, the note
    menu as it opens): a search that fits in a frame's work is answered at once; a bigger one (a
    pile of one key's notes on one start, differing in length and curve, costs far more than a
    frame) goes on in a job over the notes' immutable cells, and until its answer arrives the
    finder answers with no marks at all, never with marks of notes that have changed since.
    A newer ask cancels the search of an older one; the answer of the search still asked for is
    taken on the message thread and told to `onAnswer` (the roll repaints). Message thread only. */
class BackgroundStackedDuplicates
{
public:
    /** The work an ask may do on the message thread before the search goes to a job (in
        StackSearchWork's steps; a few tens of milliseconds of the costliest steps). */
    static const std::size_t frameWork;

    BackgroundStackedDuplicates();
    ~BackgroundStackedDuplicates();
    BackgroundStackedDuplicates (const BackgroundStackedDuplicates&) = delete;
    BackgroundStackedDuplicates& operator= (const BackgroundStackedDuplicates&) = delete;

    /** Where the searches too big for an ask go on (null: they go on at once, here), and what is
        called when the answer for the latest ask arrives from one. */
    void runWith (platform::JobRegistry* jobs, std::function<void()> onAnswer);

    /** Asks as StackedDuplicates::refresh does; true when the sets hold the answer for this ask,
        false while a job still looks for it (both sets are empty then). */
    bool refresh (const RollNotes& notes, std::uint64_t version, const NoteIdSet& selection, int primaryId,
                  double fromBeat = -std::numeric_limits<double>::infinity(),
                  double toBeat = std::numeric_limits<double>::infinity(), std::size_t work = frameWork);

    const NoteIdSet& duplicates() const noexcept;
    const NoteIdSet& kept() const noexcept;

    /** Cancels the search under way (the next ask searches again): one whose answer a removal
        of notes would make stale at once. */
    void stopSearching() { cancelSearch(); }

    /** Whether a job looks for the answer of the last ask. */
    bool searching() const noexcept { return searchingKey != noKey; }

    /** Tests: the steps the asks did here, on the message thread, and the searches handed to a
        job or cancelled since the finder was made. */
    std::size_t stepsDoneHere() const noexcept { return stepsHere; }
    int searchesStarted() const noexcept { return started; }
    int searchesCancelled() const noexcept { return cancelled; }

private:
    static constexpr std::uint64_t noKey = ~std::uint64_t { 0 };
    struct Search;

    void cancelSearch();
    void take (const Search& search);

    std::shared_ptr<StackedDuplicates> finder;
    std::uint64_t answeredKey = noKey, searchingKey = noKey, failedKey = noKey;
    /** The search's ask without its span (StackedDuplicates::askKeyOf over an empty span). */
    std::uint64_t searchingNotesAndChoice = noKey;
    std::shared_ptr<platform::JobProgress> searchJob;
    platform::JobRegistry* jobs = nullptr;
    std::function<void()> onAnswer;
    /** Held weakly by the searches' completions: one that arrives after the finder is gone does
        nothing. */
    std::shared_ptr<BackgroundStackedDuplicates*> alive;
    /** The selection's part of the last ask's key, and the selection it was worked out for. */
    std::uint64_t choice = 0, choiceStamp = noKey;
    std::size_t choiceSize = 0;
    /** The selection as the searches take it, copied once per selection (null: not yet). */
    std::shared_ptr<const NoteIdSet> choiceCopy;
    int choicePrimary = -1;
    bool asking = false;
    std::size_t stepsHere = 0;
    int started = 0, cancelled = 0;
    const NoteIdSet none;
};
} // namespace glimmerkey::pianoroll
