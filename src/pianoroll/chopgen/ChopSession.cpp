#include "pianoroll/chopgen/ChopSession.h"

#include "dialogs/chop/ChopDialog.h"
#include "model/ExactNoteCopy.h"
#include "model/GroupShape.h"
#include "model/NoteCopy.h"
#include "model/NotePrefetch.h"
#include "model/NoteSequence.h"
#include "model/sequence/BlockRun.h"
#include "model/sequence/LateRelease.h"
#include "pianoroll/chopgen/ChopBake.h"
#include "pianoroll/chopgen/ChopGeneratorState.h"
#include "pianoroll/core/NoteCountLimit.h"
#include "pianoroll/core/OutOfMemoryRefusal.h"
#include "pianoroll/core/ProcessorTempo.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/sessions/DialogSessionLauncher.h"
#include "platform/AddressSpaceProbe.h"
#include "platform/JobRegistry.h"
#include "prefs/Preferences.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <utility>

namespace glimmerkey::pianoroll::chopSession
{
namespace
{
using model::NoteData;
using NoteList = RollSessions::NoteList;

std::vector<model::AutomationPoint> toAutomation (const std::vector<model::PitchPoint>& points)
{
    std::vector<model::AutomationPoint> out;
    out.reserve (points.size());
    for (const auto& p : points)
        out.push_back ({ p.time, p.pitch, p.handleInX, p.handleInY, p.handleOutX, p.handleOutY, p.broken });
    return out;
}

std::vector<model::PitchPoint> toCanvas (const std::vector<model::AutomationPoint>& points)
{
    std::vector<model::PitchPoint> out;
    out.reserve (points.size());
    for (const auto& p : points)
        out.push_back ({ p.time, p.value, p.handleInX, p.handleInY, p.handleOutX, p.handleOutY, p.broken, false });
    return out;
}

/** One chop of the session's notes made away from the message thread, for a preview, for Save
    or for Bake: what it was asked for, how far it got, whether it still matters, and the notes it
    made (written by the job before its completion is posted). */
struct ChopRun
{
    NoteData::ChopSettings block;
    bool keepExisting = false;
    /** For Bake: the job bakes the chopped notes too, into `baked`. */
    bool bake = false;
    /** For Bake: the last preview's chop, the same as this one would make, which the job bakes
        from instead of chopping the notes again (null: it chops them). */
    model::NoteSequence::SharedNoteCells previewed;
    std::shared_ptr<chopBake::BakedAhead> baked;
    /** For Bake: the sequence's cells as the session opened, the cell of each snapshot note
        there, and the id its first part will get, from which the job makes the whole list the
        bake leaves (taken in as it is while the sequence still holds those cells). */
    model::NoteSequence::SharedNoteCells openedCells;
    std::vector<const NoteData*> openedAs;
    int firstId = 0;
    std::atomic<bool> cancelled { false };
    std::shared_ptr<std::atomic<float>> progress = std::make_shared<std::atomic<float>> (0.0f);
    NoteList result;
    bool finished = false;
    /** The chop needed more memory than there was: nothing is shown or kept of it. */
    bool outOfMemory = false;
};

/** What one chop session knows beside its snapshot. */
struct Live
{
    ChopRange range;
    /** The notes the dialog was opened on, sorted; the rest of the snapshot are the other notes
        of their groups, which take the chop from them. */
    std::vector<int> sources;
    /** Every note of the snapshot, in its order: what a bake turns into plain notes. */
    std::vector<int> snapshotIds;
    /** Until the user first changes a setting, notes that were chopped already keep their chop
        (when several notes were opened). */
    bool keepExisting = false;
    /** Set once the dialog is made; it lives as long as the session. */
    dialogs::ChopDialog* dialog = nullptr;
    /** The heap bytes exact copies of the snapshot's notes take (0: not worked out yet): what a
        chop of them asks for before it starts. */
    std::size_t snapshotBytes = 0;

    /** The snapshot as the chops away from the message thread read it. */
    std::shared_ptr<const NoteList> notes;
    /** The chop running now (superseded by the next one, stopped when the session closes). */
    std::shared_ptr<ChopRun> run;
    /** What a finished chop made, taken by the preview or the Save it finished for in place of
        chopping again on the message thread. */
    NoteList ready;
    bool hasReady = false;
    /** What a finished Bake's job baked, taken by the bake it finished for. */
    std::shared_ptr<chopBake::BakedAhead> bakedAhead;
    /** The chop Bake's job made its parts with: a note edited beside the dialog since the session
        opened is chopped so and baked as it is when the parts are taken in. */
    NoteData::ChopSettings bakeBlock;
    bool bakeKeepsExisting = false;
    /** The sequence's cells as the session opened, and the cell each snapshot note had in them
        (null where none was found): a note that still has that cell when the parts are taken in
        is the note the job baked, known without comparing the two whole. */
    model::NoteSequence::SharedNoteCells openedCells;
    std::vector<const NoteData*> openedAs;
    /** The last preview's chop, as the sequence's cells just after it was written, and what it
        was asked for: Bake's job bakes from it instead of chopping again when its settings are
        the same. Kept only while nothing but the session's own previews wrote the notes since
        it opened (a preview leaves a note edited beside the dialog as the user made it), as
        `ownVersion` tells: the sequence's version after the session's last write. */
    model::NoteSequence::SharedNoteCells previewCells;
    NoteData::ChopSettings previewBlock;
    bool previewKeepsExisting = false;
    std::uint64_t ownVersion = 0;
    bool onlyOwnWrites = true;

    /** Writes a preview of `block` (`write`), remembering what it wrote while nothing else has
        written the notes. */
    void writePreview (model::NoteSequence& sequence, const std::function<void()>& write, const NoteData::ChopSettings& block,
                       bool keptExisting)
    {
        onlyOwnWrites = onlyOwnWrites && sequence.version() == ownVersion;
        // Let go of first: the cells the write drops may then be refilled instead of made anew.
        previewCells.reset();
        write();
        ownVersion = sequence.version();
        if (! onlyOwnWrites)
            return;
        previewCells = sequence.shareNoteCells();
        previewBlock = block;
        previewKeepsExisting = keptExisting;
    }

    /** The last preview's cells when they hold what a chop of `block` would make now. */
    model::NoteSequence::SharedNoteCells previewOf (const model::NoteSequence& sequence, const NoteData::ChopSettings& block) const
    {
        if (previewCells == nullptr || ! onlyOwnWrites || sequence.version() != ownVersion || previewKeepsExisting != keepExisting
            || ! (previewBlock == block))
            return nullptr;
        return previewCells;
    }
    /** The launcher's first preview keeps the chops the notes had; the user's changes do not. */
    bool firstPreview = false;
    /** Save or Bake was pressed: its chop runs, and the settings no longer change the preview. */
    bool saving = false;

    void stop()
    {
        if (run != nullptr)
            run->cancelled = true;
        run.reset();
    }

    /** Whether the sequence's note `note` is the k-th snapshot note as the session opened on it,
        untouched since. */
    bool isAsOpened (std::size_t k, const NoteData& note) const
    {
        if (k < openedAs.size() && openedAs[k] == &note)
            return true;
        return notes != nullptr && k < notes->size() && note == (*notes)[k];
    }
};

/** Per snapshot note, its cell among `cells` (the sequence's, in whose order the snapshot was
    taken), or null where none has its id: a walk that matches the ids in turn, and that looks
    the rest up by id once a note is not where the order puts it. */
std::vector<const NoteData*> cellsOfSnapshot (const NoteList& snapshot, const model::NoteCellList& cells)
{
    std::vector<const NoteData*> out (snapshot.size(), nullptr);
    std::size_t place = 0, k = 0;
    for (; k < snapshot.size(); ++k)
    {
        while (place < cells.size() && (cells[place] == nullptr || cells[place]->id != snapshot[k].id))
            ++place;
        if (place == cells.size())
            break;
        out[k] = cells[place++].get();
    }
    if (k == snapshot.size())
        return out;
    std::vector<std::pair<int, std::size_t>> byId;
    byId.reserve (cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i] != nullptr)
            byId.emplace_back (cells[i]->id, i);
    std::sort (byId.begin(), byId.end());
    for (; k < snapshot.size(); ++k)
    {
        const auto at = std::lower_bound (byId.begin(), byId.end(), std::pair<int, std::size_t> (snapshot[k].id, 0));
        if (at != byId.end() && at->first == snapshot[k].id)
            out[k] = cells[at->second].get();
    }
    return out;
}

/** The session range the selection gives one note: its first run of selected segments (a
    warning when there are more), else its selected points; none when they make no range. */
bool rangeFromSelection (const RollContext& context, const NoteData& note, ChopRange& range)
{
    const auto& selection = context.state.selection;
    std::pair<int, int> candidate { -1, -1 };
    const auto runs = selection.selectedSegmentRuns (note.id);
    if (! runs.empty())
    {
        if (runs.size() > 1)
            context.state.panels.warning.show ("Chop applies to the first selected segment", "Select a single segment range for full control");
        candidate = runs.front();
    }
    else
    {
        std::vector<int> indexes;
        for (const auto& [id, index] : selection.points)
            if (id == note.id)
                indexes.push_back (index);
        if (indexes.size() < 2)
            return false;
        std::sort (indexes.begin(), indexes.end());
        candidate = { indexes.front(), indexes.back() };
    }
    const auto& P = note.pitchPoints;
    const auto [i0, i1] = candidate;
    if (i0 < 0 || i1 >= (int) P.size() || ! (P[(size_t) i0].time < P[(size_t) i1].time))
        return false;
    range = { P[(size_t) i0].time, P[(size_t) i1].time, i0, i1 };
    return true;
}

void loadChopInto (dialogs::ChopDialog& dialog, const NoteData::ChopSettings& chop)
{
    dialog.setSlices (juce::jlimit (2, 256, chop.slices));
    dialog.setGap (juce::jlimit (0.0, 0.99, chop.gap));
    dialog.followCurve = chop.followCurve;
    if (! chop.speedEnv.empty())
        dialog.speedCanvas.setPoints (toCanvas (chop.speedEnv));
    if (! chop.velocityEnv.empty())
        dialog.velocityCanvas.setPoints (toCanvas (chop.velocityEnv));
    if (! chop.gapEnv.empty())
        dialog.gapCanvas.setPoints (toCanvas (chop.gapEnv));
    dialog.mode = chop.mode > 0 ? 1 : 0;
    dialog.applyMode();
    dialog.setRate (chop.rate);
}

bool isSource (const std::vector<int>& sources, int id)
{
    return std::binary_search (sources.begin(), sources.end(), id);
}

/** Whether a snapshot note is chopped by the block itself: a source, unless it keeps its own. */
bool takesBlock (const NoteData& copy, const std::vector<int>& sources, bool keepExisting)
{
    return isSource (sources, copy.id) && ! (keepExisting && copy.chopOn);
}

/** The group pass of a preview: as when each chopped source in turn hands its shape to its group,
    every other note of a group (members, and sources that kept their own chop) takes the shape of
    the group's first chopped source. The first `count` notes of `out` are the chopped sources, in
    snapshot order; the members are written over the notes it holds after them (their storage is
    kept from step to step), and `out` ends after the last. */
void spreadToGroups (const NoteList& snapshot, const std::vector<int>& sources, bool keepExisting, size_t count, NoteList& out)
{
    std::map<int, size_t> firstOfGroup;
    for (size_t i = 0; i < count; ++i)
        if (out[i].groupId > 0)
            firstOfGroup.emplace (out[i].groupId, i);
    for (size_t i = 0; i < count; ++i)
        if (const auto first = firstOfGroup.find (out[i].groupId); first != firstOfGroup.end() && first->second != i)
            model::takeGroupShape (out[i], out[first->second]);
    for (const auto& copy : snapshot)
    {
        const auto first = copy.groupId > 0 ? firstOfGroup.find (copy.groupId) : firstOfGroup.end();
        if (first == firstOfGroup.end() || takesBlock (copy, sources, keepExisting))
            continue;
        if (count == out.size())
            out.push_back (copy);
        else
            out[count] = copy;
        model::takeGroupShape (out[count++], out[first->second]);
    }
    out.resize (count);
}

/** `out` becomes the sources of the snapshot with the chop (those chopped already left out when
    they keep theirs), assigned over the notes it held so that a preview step keeps their storage,
    followed by the group members that take the chop from them. */
/** How a chop away from the message thread reports how far it got (0..1) and learns whether it
    still matters: false stops it. */
using CarryOn = std::function<bool (float done)>;

bool chopInto (const NoteList& snapshot, const std::vector<int>& sources, const NoteData::ChopSettings& block, bool keepExisting,
               NoteList& out, const CarryOn& carryOn = {})
{
    out.reserve (snapshot.size());
    std::vector<size_t> taking; // the snapshot notes that take the block, in order
    taking.reserve (snapshot.size());
    bool grouped = false;
    for (size_t i = 0; i < snapshot.size(); ++i)
    {
        grouped = grouped || snapshot[i].groupId > 0;
        if (takesBlock (snapshot[i], sources, keepExisting))
            taking.push_back (i);
    }
    const size_t count = taking.size();
    if (out.size() < count)
        out.resize (count);
    // Each copy reads one snapshot note and writes one record of its own: thousands of them are
    // shared with the helpers.
    constexpr size_t notesPerBlock = 64, worthSharing = 512;
    // A chop that reports goes in stretches, saying how far it got and stopping when told to
    // between them; one that does not goes in one.
    const size_t stretch = carryOn ? size_t { 8192 } : std::max<size_t> (count, 1);
    for (size_t first = 0; first < count; first += stretch)
    {
        const size_t end = std::min (count, first + stretch);
        model::runInBlocks (end - first, notesPerBlock, worthSharing, [&] (size_t from, size_t to) {
            from += first;
            to += first;
            for (size_t k = from; k < to; ++k)
            {
                if (k + 2 < to)
                {
                    model::prefetchNoteCurves (snapshot[taking[k + 2]]);
                    model::prefetchNoteCurves<true> (out[k + 2]);
                }
                auto& n = out[k];
                n = snapshot[taking[k]];
                n.chopOn = true;
                model::assignChopWithRoom (n.chop, block);
            }
        });
        if (carryOn && ! carryOn (0.95f * (float) end / (float) count))
            return false;
    }
    if (grouped)
        spreadToGroups (snapshot, sources, keepExisting, count, out);
    else
        out.resize (count);
    return ! carryOn || carryOn (1.0f);
}

NoteList chopped (const NoteList& snapshot, const std::vector<int>& sources, const NoteData::ChopSettings& block, bool keepExisting)
{
    NoteList out;
    chopInto (snapshot, sources, block, keepExisting, out);
    return out;
}

/** The most parts a note chopped by the block plays: its slices (or the whole note when it cuts
    none), and the lead-in and tail around a range that leaves them. */
size_t partsEachOf (const NoteData::ChopSettings& block)
{
    const size_t slices = block.mode > 0 && ! block.rhythmRanges.empty() ? block.rhythmRanges.size()
                                                                         : (block.sliceTimes.size() >= 2 ? block.sliceTimes.size() - 1 : 0);
    return std::max<size_t> (slices, 1) + (block.rangeStart > 0.001 ? 1 : 0) + (block.rangeEnd < 0.999 ? 1 : 0);
}

/** Whether chopping every note of the session by the block leaves no more parts than can play.
    Asked before the chop is made: a chop of a whole big sketch into more parts than can play
    would build every part (gigabytes of them) only to be refused when published. When it does
    not fit the roll says why, and nothing is chopped. */
bool chopFits (const RollContext& context, const Live& live, const NoteData::ChopSettings& block)
{
    const size_t notes = live.snapshotIds.size();
    const size_t parts = noteLimit::notesAfter (context, notes, notes * partsEachOf (block));
    if (parts <= noteLimit::mostNotes())
        return true;
    noteLimit::tellRefused (context, parts, true);
    return false;
}

/** Hands a list of notes to a job to let go of, so that freeing a big chop's notes does not hold
    up the message thread. Without the memory to start the job the notes are let go of here: it
    runs where a preview is taken in or a session closes, and an exception from there would
    refuse a chop already made (or end the app from a job's completion). */
void releaseAway (const RollContext& context, NoteList&& notes) noexcept
{
    if (notes.empty())
        return;
    try
    {
        auto held = std::make_shared<NoteList> (std::move (notes));
        context.services.jobs->start ("Chop notes released", [held] {
            held->clear();
            held->shrink_to_fit();
            return juce::var();
        }, {});
    }
    catch (const std::bad_alloc&)
    {
        // A list the shared pointer took is freed as the pointer unwinds; one it never took is
        // freed below. Freeing asks for no memory.
    }
    NoteList().swap (notes);
}

/** The same for the parts a Bake's job made but no bake took (a refused or superseded one). */
void releaseAway (const RollContext& context, std::shared_ptr<chopBake::BakedAhead>&& baked) noexcept
{
    if (baked == nullptr)
        return;
    try
    {
        context.services.jobs->start ("Chop notes released", [held = baked] {
            held->parts.clear();
            held->parts.shrink_to_fit();
            // The whole list may hold the last of the cells the session opened on.
            held->whole.reset();
            held->inWhole = {};
            held->madeIdSet.clear();
            return juce::var();
        }, {});
    }
    catch (const std::bad_alloc&)
    {
    }
    baked.reset();
}

/** Before a chop of the session's notes starts: throws std::bad_alloc, with nothing started, when
    the address space its chopped copies need is not there. The job makes a copy of every note
    (and the preview's write another), and near an address-space limit it would take the last of
    the room from the window: JUCE's renderer takes the scratch of every fill with an unchecked
    malloc, and the dialog's next paint ends the app. Refused here, the preview stays as it was
    and the roll says why, as a chop whose memory ran out on the way does. A chop of a few notes
    always goes. */
void askRoomForTheChop (Live& live, const NoteData::ChopSettings& block)
{
    constexpr std::size_t fewNotes = 1024;
    // Beside the blocks, a new heap of the C library reserves twice its 64 MB to align it.
    constexpr std::size_t heapGrowth = std::size_t { 128 } << 20;
    if (live.notes == nullptr || live.notes->size() <= fewNotes)
        return;
    if (live.snapshotBytes == 0)
        for (const auto& n : *live.notes)
            live.snapshotBytes += model::exactCopyBytes (n);
    // Each copy takes the block's lists too.
    NoteData withBlock;
    withBlock.chop = block;
    const std::size_t blockBytes = model::exactCopyBytes (withBlock) - sizeof (NoteData);
    if (! platform::addressSpaceLeftBesidePaints (live.snapshotBytes + live.notes->size() * blockBytes + heapGrowth))
        throw std::bad_alloc();
}

/** Starts a chop of the session's notes with these settings as a job (superseding the one
    running), shown with its progress in the dialog; once it has finished, and only while it is
    still the session's latest, its notes are ready and `whenDone` takes them on the message
    thread. */
void startRun (const RollContext& context, const std::shared_ptr<Live>& live, NoteData::ChopSettings block, const juce::String& what,
               std::function<void()> whenDone, bool bake = false)
{
    askRoomForTheChop (*live, block);
    live->stop();
    auto run = std::make_shared<ChopRun>();
    if (bake && context.model.model() != nullptr)
    {
        run->previewed = live->previewOf (*context.model.model(), block);
        run->openedCells = live->openedCells;
        run->openedAs = live->openedAs;
        run->firstId = context.model.model()->peekNextNoteId();
    }
    run->block = std::move (block);
    run->keepExisting = live->keepExisting;
    run->bake = bake;
    live->run = run;
    if (live->dialog != nullptr)
        live->dialog->showWork (what, run->progress);
    const auto* c = &context;
    context.services.jobs->start (
        "Chop",
        [run, notes = live->notes, sources = live->sources] {
            // An exception that left the job thread would end the app: a chop bigger than the
            // memory there is is dropped, and the message thread says so.
            try
            {
                // A bake that reuses the preview's chop has only its parts to make; one that chops
                // again does that first, though its parts take longer.
                std::vector<const NoteData*> choppedOf;
                if (run->bake && run->previewed != nullptr && notes != nullptr)
                {
                    choppedOf = cellsOfSnapshot (*notes, *run->previewed);
                    if (std::find (choppedOf.begin(), choppedOf.end(), nullptr) != choppedOf.end())
                        choppedOf.clear(); // a note the preview's cells do not hold: chopped again
                }
                const bool reusesPreview = ! choppedOf.empty();
                const float chopShare = reusesPreview ? 0.0f : run->bake ? 0.3f : 1.0f;
                const auto carryOn = [run] (float from, float share) {
                    return [run, from, share] (float done) {
                        run->progress->store (from + share * done, std::memory_order_relaxed);
                        return ! run->cancelled.load (std::memory_order_relaxed);
                    };
                };
                if (notes != nullptr && ! run->cancelled.load())
                    run->finished = reusesPreview
                                    || chopInto (*notes, sources, run->block, run->keepExisting, run->result, carryOn (0.0f, chopShare));
                if (run->finished && run->bake)
                {
                    if (! reusesPreview)
                        choppedOf = chopBake::choppedCopiesOf (*notes, run->result);
                    run->baked = std::make_shared<chopBake::BakedAhead>();
                    run->finished = chopBake::bakeAhead (*notes, choppedOf, *run->baked, carryOn (chopShare, 1.0f - chopShare));
                    if (run->finished && ! run->cancelled.load())
                        chopBake::gatherWhole (*run->baked, run->openedCells, *notes, run->openedAs, run->firstId);
                }
                run->previewed.reset();
                run->openedCells.reset();
            }
            catch (const std::bad_alloc&)
            {
                run->finished = false;
                run->outOfMemory = true;
                NoteList().swap (run->result);
                run->baked.reset();
            }
            return juce::var();
        },
        [c, live, run, whenDone = std::move (whenDone)] (const juce::var&) {
            // The completion comes from the message loop, outside the roll's input: what runs out
            // of memory here is refused as an input is, or the exception would end the app.
            // (The work answers false; refusing answers true only when it refused.)
            const bool refused = outOfMemory::refusing (*c, [&] {
                if (live->run == run && run->outOfMemory)
                {
                    live->run.reset();
                    live->saving = false;
                    if (live->dialog != nullptr)
                        live->dialog->endWork();
                    outOfMemory::refuse (*c);
                    return false;
                }
                // A chop superseded, or of a session that closed meanwhile, shows nothing.
                if (live->run != run || run->cancelled.load() || ! run->finished)
                    return false;
                live->run.reset();
                live->ready = std::move (run->result);
                live->hasReady = true;
                live->bakedAhead = std::move (run->baked);
                if (live->dialog != nullptr)
                    live->dialog->endWork();
                whenDone();
                return false;
            });
            // A Save refused on the way leaves the dialog open, to preview and save again.
            if (refused)
                live->saving = false;
            // Not taken (the session closed on the way, or it was refused): it may not stand in
            // for a later chop.
            if (live->hasReady)
            {
                live->hasReady = false;
                releaseAway (*c, std::move (live->ready));
                live->ready.clear();
            }
            releaseAway (*c, std::move (live->bakedAhead));
            releaseAway (*c, std::move (run->baked));
        });
}

void remember (const RollContext& context, const dialogs::ChopDialog& dialog)
{
    auto& generator = context.registries.folderStates.get<ChopGeneratorState>();
    if (generator.handingOver)
        return;
    generator.last.slices = dialog.sliceCount();
    generator.last.gap = dialog.gapFraction();
    generator.last.speedCurve = dialog.speedCanvas.points;
    generator.last.velocityCurve = dialog.velocityCanvas.points;
    generator.last.gapCurve = dialog.gapCanvas.points;
    generator.hasLastChop = true;
}

/** Bakes the notes of the session, as the sequence holds them now, into plain notes: a note as
    the session opened on it takes the parts (and their cells) the Bake's job made for it; one
    edited beside the dialog since (moved while the job ran, say) is baked here as it is now,
    chopped as the job chopped when it takes the dialog's chop, so that the edit is kept. The
    new ids. */
std::vector<int> bakeAll (model::NoteSequence& sequence, const Live& live)
{
    const auto ahead = live.bakedAhead;
    const bool usable = ahead != nullptr && live.notes != nullptr && ahead->parts.size() == live.snapshotIds.size()
                        && live.notes->size() == live.snapshotIds.size();
    // Nothing edited beside the dialog since it opened: the job's whole list is the bake.
    if (usable && ahead->whole.has_value())
        if (auto made = sequence.takeBakedList (*ahead->whole))
        {
            ahead->wholeTaken = true;
            return std::move (*made);
        }
    return sequence.bakeChoppedNotes (live.snapshotIds, [&] (std::size_t k, const NoteData& note) -> std::optional<model::NoteSequence::BakedParts> {
        if (usable && live.isAsOpened (k, note))
            return chopBake::takePartsOf (*ahead, k);
        if (! takesBlock (note, live.sources, live.bakeKeepsExisting))
            return chopBake::partsWithCellsOf (note);
        auto edited = note;
        edited.chopOn = true;
        model::assignChopWithRoom (edited.chop, live.bakeBlock);
        return chopBake::partsWithCellsOf (edited);
    });
}
} // namespace

std::vector<bool> thinCurvePoints (const std::vector<std::pair<double, double>>& pts, double tolerance)
{
    std::vector<bool> keep (pts.size(), false);
    if (pts.empty())
        return keep;
    keep.front() = keep.back() = true;
    // An explicit stack of ranges: a curve of any length is safe.
    std::vector<std::pair<size_t, size_t>> ranges { { 0, pts.size() - 1 } };
    while (! ranges.empty())
    {
        const auto [i, j] = ranges.back();
        ranges.pop_back();
        if (j < i + 2)
            continue;
        const double span = std::max (pts[j].first - pts[i].first, 1e-9);
        size_t m = i + 1;
        double worst = -1.0;
        for (size_t k = i + 1; k < j; ++k)
        {
            const double line = pts[i].second + (pts[k].first - pts[i].first) / span * (pts[j].second - pts[i].second);
            const double d = std::abs (pts[k].second - line);
            if (d > worst)
            {
                worst = d;
                m = k;
            }
        }
        if (worst > tolerance)
        {
            keep[m] = true;
            ranges.push_back ({ m, j });
            ranges.push_back ({ i, m });
        }
    }
    return keep;
}

model::NoteData::ChopSettings blockFrom (const dialogs::ChopDialog& dialog, const ChopRange& range)
{
    NoteData::ChopSettings block;
    block.mode = dialog.mode;
    block.slices = dialog.sliceCount();
    block.gap = dialog.gapFraction();
    block.followCurve = dialog.followCurve;
    block.speedEnv = toAutomation (dialog.speedCanvas.points);
    block.velocityEnv = toAutomation (dialog.velocityCanvas.points);
    block.gapEnv = toAutomation (dialog.gapCanvas.points);
    block.sliceTimes = dialog.computeSliceCuts();
    if (dialog.mode > 0)
    {
        for (const auto& [s, e] : dialog.rhythmSlices())
            block.rhythmRanges.push_back ({ s, e });
        block.rhythmLength = dialog.mode == 1 ? dialog.selectedRhythmLength() : 4.0;
        block.rate = dialog.rate;
    }
    block.rangeStart = range.start;
    block.rangeEnd = range.end;
    block.rangeStartAnchor = range.firstAnchor;
    block.rangeEndAnchor = range.lastAnchor;
    return block;
}

dialogs::ChopDialog* openDialog (RollSessions& sessions)
{
    return sessions.dialogOf<dialogs::ChopDialog> (kind);
}

dialogs::ChopDialog* open (RollSessions& sessions, const RollContext& context, int firstPoint, int lastPoint)
{
    auto* sequence = context.model.model();
    const auto& selection = context.state.selection;
    if (sequence == nullptr || selection.notes.empty())
        return nullptr;
    // An open Chop dialog gives way without Cancel: the chop it shows stays on its notes, kept
    // as one undo step as Save keeps it, and the new dialog opens on the notes as they are.
    if (auto* open = openDialog (sessions); open != nullptr && open->onSave)
    {
        const juce::ScopedValueSetter<bool> handingOver (context.registries.folderStates.get<ChopGeneratorState>().handingOver, true);
        open->onSave();
    }
    context.model.syncNotes();

    const auto ids = selection.notes.toVector();
    const auto* c = &context;
    auto live = std::make_shared<Live>();
    DialogSessionKind<dialogs::ChopDialog, NoteData::ChopSettings> chop;
    chop.name = kind;
    // The snapshot is taken once any open chop session has put its notes back. It holds the
    // other notes of the selected notes' groups too, wherever they lie: the preview chops them
    // with their group, so Cancel and undo must know them as they were.
    chop.takeSnapshot = [c, ids] {
        c->model.syncNotes();
        std::set<int> groups;
        for (const auto& n : c->model.notes())
            if (n.groupId > 0 && std::binary_search (ids.begin(), ids.end(), n.id))
                groups.insert (n.groupId);
        NoteList notes;
        for (const auto& n : c->model.notes())
            if (std::binary_search (ids.begin(), ids.end(), n.id) || groups.count (n.groupId) > 0)
                notes.push_back (n);
        return notes;
    };
    // A preview step rewrites every note: it writes over the last step's notes, and every note a
    // preview changes is in every later result, so nothing is written back first.
    chop.restoreBeforePreview = false;
    // A chop made by a job is taken as it is; the notes it replaces are let go of by a job.
    chop.computeInto = [c, live] (const NoteList& notes, const NoteData::ChopSettings& block, NoteList& out) {
        if (live->hasReady)
        {
            live->hasReady = false;
            out.swap (live->ready);
            releaseAway (*c, std::move (live->ready));
            live->ready.clear();
            return;
        }
        chopInto (notes, live->sources, block, live->keepExisting, out);
    };
    // Save keeps what the last preview showed, group members included.
    // Bake writes no chopped notes: its step bakes the notes from what its job made of them.
    chop.compute = [c, live] (const NoteList& notes, const NoteData::ChopSettings& block) {
        if (live->hasReady)
        {
            live->hasReady = false;
            if (live->bakedAhead != nullptr)
            {
                releaseAway (*c, std::move (live->ready));
                live->ready.clear();
                return NoteList {};
            }
            return std::move (live->ready);
        }
        return chopped (notes, live->sources, block, live->keepExisting);
    };
    chop.side = [live] {
        RollSessions::SideChanges side;
        // The closed session's notes are let go of with it, though its dialog waits to be deleted.
        side.closed = [live] {
            live->stop();
            live->openedAs.clear();
            // The session's snapshot may be held here alone by now, and the opening cells and
            // the preview's outlive the notes they were: a whole big sketch of them is freed on
            // the release thread, not while the window waits.
            struct Held
            {
                std::shared_ptr<const NoteList> notes;
                model::NoteSequence::SharedNoteCells openedCells, previewCells;
            };
            Held held { std::move (live->notes), std::move (live->openedCells), std::move (live->previewCells) };
            model::LateRelease::releaseOrDestroy (std::move (held));
        };
        return side;
    };
    chop.settingsOf = [live] (const dialogs::ChopDialog& dialog) { return blockFrom (dialog, live->range); };
    chop.makeDialog = [c, all = &sessions, live, ids, firstPoint, lastPoint] (const NoteList& snapshot) {
        std::vector<const NoteData*> opened; // the selected notes, in snapshot order
        for (const auto& n : snapshot)
        {
            live->snapshotIds.push_back (n.id);
            if (std::binary_search (ids.begin(), ids.end(), n.id))
            {
                opened.push_back (&n);
                live->sources.push_back (n.id);
            }
        }
        std::sort (live->sources.begin(), live->sources.end());
        bool rangeChosen = false;
        if (ids.size() == 1)
        {
            const auto& note = *opened.front();
            if (firstPoint >= 0 && firstPoint < lastPoint)
            {
                if (lastPoint < (int) note.pitchPoints.size())
                {
                    live->range = { note.pitchPoints[(size_t) firstPoint].time, note.pitchPoints[(size_t) lastPoint].time, firstPoint,
                                    lastPoint };
                    rangeChosen = true;
                }
            }
            else
                rangeChosen = rangeFromSelection (*c, note, live->range);
        }

        // The jobs read the session's own snapshot: a second copy of every selected note would
        // double what the dialog holds over a whole big sketch.
        live->notes = all->shareSnapshot (kind, snapshot);
        // Nothing has previewed yet: the sequence holds the snapshot's notes in the cells that
        // the step aside before a bake puts back (the undo history holds them too).
        live->openedCells = c->model.model()->shareNoteCells();
        live->openedAs = cellsOfSnapshot (snapshot, *live->openedCells);
        live->ownVersion = c->model.model()->version();
        auto dialog = std::make_unique<dialogs::ChopDialog> (*c->services.preferences, *c->services.themes, *c->services.shortcuts);
        live->dialog = dialog.get();
        const auto firstChopped = std::find_if (opened.begin(), opened.end(), [] (const NoteData* n) { return n->chopOn; });
        if (firstChopped != opened.end())
        {
            const auto& existing = (*firstChopped)->chop;
            loadChopInto (*dialog, existing);
            if (opened.size() == 1 && ! rangeChosen)
                live->range = { existing.rangeStart, existing.rangeEnd, existing.rangeStartAnchor, existing.rangeEndAnchor };
        }
        live->keepExisting = opened.size() > 1;
        dialog->noteBeats = std::max (0.01, opened.front()->lengthBeats);
        dialog->bpm = c->services.processor != nullptr ? std::max (1.0, processorTempo (*c->services.processor)) : 120.0;
        return dialog;
    };
    // Save and Bake remember the settings for the quick chop.
    chop.rememberSettings = [c, live] (const NoteData::ChopSettings&) { remember (*c, *live->dialog); };
    // The preview and Save chop the notes in a job, the dialog showing how far it got; only
    // taking the chopped notes in runs on the message thread.
    chop.firstPreview = [live] (dialogs::ChopDialog& dialog) {
        live->firstPreview = true;
        if (dialog.onPreview)
            dialog.onPreview ({});
    };
    chop.connect = [c, sequence, live] (dialogs::ChopDialog& dialog, const DialogSessionControls<NoteData::ChopSettings>& controls) {
        const auto noteCount = juce::String ((int) live->snapshotIds.size());
        // A control's change the dialog refused for lack of memory: the roll says why.
        dialog.onOutOfMemory = [c] { outOfMemory::refuse (*c); };
        dialog.onPreview = [c, preview = controls.preview, live, &dialog, noteCount] (std::vector<double>) {
            if (live->saving)
                return;
            if (! std::exchange (live->firstPreview, false))
                live->keepExisting = false;
            // The dialog's controls call in from outside the roll's input: a chop that cannot be
            // started for lack of memory is refused there, the dialog staying on the last preview.
            outOfMemory::refusing (*c, [&] {
                const auto block = blockFrom (dialog, live->range);
                if (chopFits (*c, *live, block))
                    startRun (*c, live, block, "Chopping " + noteCount + " notes",
                              [c, live, preview, block, keptExisting = live->keepExisting] {
                                  if (auto* sequence = c->model.model())
                                      live->writePreview (*sequence, [&] { preview (block); }, block, keptExisting);
                              });
                return true;
            });
        };
        // The form of Apply that throws when the memory is not there: the job's completion and
        // the hand-over below refuse it themselves, and a refused Save must be told apart.
        const auto apply = [applyWith = controls.applyWith] { applyWith ({}, {}); };
        dialog.onSave = [c, apply, live, &dialog, noteCount] {
            // Handing over to a new dialog keeps the chop at once, as the new one opens on it.
            // (Looking that up may make the folder's state: a Save pressed without the memory for
            // it is refused.)
            bool handingOver = false;
            if (outOfMemory::refusing (*c, [&] {
                    handingOver = c->registries.folderStates.get<ChopGeneratorState>().handingOver;
                    return false;
                }))
                return;
            if (handingOver)
            {
                live->stop();
                dialog.endWork();
                outOfMemory::refusing (*c, [&] {
                    apply();
                    return true;
                });
                return;
            }
            outOfMemory::refusing (*c, [&] {
                if (live->saving || ! chopFits (*c, *live, blockFrom (dialog, live->range)))
                    return true;
                live->saving = true;
                try
                {
                    startRun (*c, live, blockFrom (dialog, live->range), "Saving the chop of " + noteCount + " notes", [apply] { apply(); });
                }
                catch (const std::bad_alloc&)
                {
                    // Save never started: the dialog previews and saves again once asked.
                    live->saving = false;
                    throw;
                }
                return true;
            });
        };
        // Bake keeps the chop and turns the chopped notes into plain ones in the same step; they
        // are the selection after. Its job chops and bakes the notes, the dialog showing how far
        // it got (Escape cancels it with the dialog); taking the parts in is one pass.
        const auto bakeNow = [applyWith = controls.applyWith, c, sequence, live] {
            auto made = std::make_shared<std::vector<int>>();
            try
            {
                applyWith ([sequence, live, made] { *made = bakeAll (*sequence, *live); },
                           [c, live, made] {
                               auto& sel = c->state.selection;
                               sel.clear();
                               // The job's set of the parts' ids, when its whole list was taken in.
                               auto* ahead = live->bakedAhead.get();
                               if (ahead != nullptr && ahead->wholeTaken && ahead->madeIdSet.size() == made->size())
                                   sel.notes.assign (std::move (ahead->madeIdSet));
                               else
                                   for (const int id : *made)
                                       sel.notes.insert (id);
                               if (! made->empty())
                                   sel.primaryId = made->front();
                           });
            }
            catch (const std::bad_alloc&)
            {
                releaseAway (*c, std::move (live->bakedAhead));
                throw;
            }
            releaseAway (*c, std::move (live->bakedAhead));
            live->previewCells.reset();
        };
        dialog.onBake = [c, bakeNow, live, &dialog, noteCount] {
            // A button's call, outside the roll's input: without the memory it is refused.
            outOfMemory::refusing (*c, [&] {
                if (live->saving || ! chopFits (*c, *live, blockFrom (dialog, live->range)))
                    return true;
                live->saving = true;
                try
                {
                    live->bakeBlock = blockFrom (dialog, live->range);
                    live->bakeKeepsExisting = live->keepExisting;
                    startRun (*c, live, live->bakeBlock, "Baking the chop of " + noteCount + " notes", [bakeNow] { bakeNow(); }, true);
                }
                catch (const std::bad_alloc&)
                {
                    live->saving = false;
                    throw;
                }
                return true;
            });
        };
        dialog.onCancel = controls.cancel;
    };
    chop.baseSize = { 520, 734 };
    chop.place = nearBottomRight;
    return openDialogSession (sessions, *sequence, sessions.rollComponent().getLocalBounds(),
                              context.services.preferences->uiScaleFactor(), std::move (chop));
}
} // namespace glimmerkey::pianoroll::chopSession
