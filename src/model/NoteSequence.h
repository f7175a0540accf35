#pragma once

#include "model/CCAutomationLane.h"
#include "model/CCLaneTypes.h"
#include "model/EditTransaction.h"
#include "model/ExpandedNoteIds.h"
#include "model/NoteData.h"
#include "model/sequence/CCLanePublisher.h"
#include "model/sequence/CCLaneSnapshotReader.h"
#include "model/sequence/CCLaneStore.h"
#include "model/sequence/ContentWithoutPreviews.h"
#include "model/sequence/NotePublisher.h"
#include "model/sequence/NoteSnapshotReader.h"
#include "model/sequence/NoteStore.h"
#include "model/sequence/PublishedCCLanes.h"
#include "model/sequence/PublishedNotes.h"
#include "model/sequence/SequenceGroove.h"
#include "model/sequence/SequenceStates.h"
#include "model/sequence/UndoHistory.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace glimmerkey::model
{

/** The note model of one pattern: its notes, CC lanes, undo history and sequence states.

    A facade over its parts: the note store (NoteStore), the publication of notes and lanes to the
    audio thread (NotePublisher, CCLanePublisher), the undo history (UndoHistory), the sequence
    states (SequenceStates) and the CC lanes (CCLaneStore). Every edit runs on the message thread
    under the sequence's mutex and ends by publishing an immutable snapshot, which the audio thread
    reads without locking through a one-slot hazard pointer (readSnapshotForAudio /
    NoteSnapshotReader). Readers on the message thread copy out. */
class NoteSequence
{
public:
    using NoteList = std::vector<NoteData>;
    using SharedNotes = std::shared_ptr<const NoteList>;
    using SharedLanes = std::shared_ptr<const std::vector<CCAutomationLane>>;

    /** Position of a note in a snapshot's playback list, sorted by id for lookups. */
    using IdIndexEntry = PublishedNoteList::IdIndexEntry;
    /** What the audio thread reads: immutable once published. */
    using PublishedNotes = model::PublishedNotes;

    /** One saved alternative of the pattern (at most 8 per sequence). */
    using SequenceState = model::SequenceState;
    using StateList = SequenceStates::StateList;
    using SharedStates = SequenceStates::SharedStates;

    /** Notes held one by one, so that snapshots and history entries share every note an edit
        left alone. */
    using NoteCells = NoteStore::Cells;
    using SharedNoteCells = NoteStore::SharedCells;

    /** The whole content of the sequence, as the undo history takes it and gives it back. */
    using UndoSnapshot = model::UndoSnapshot;

    static constexpr int maxUndoSteps = UndoHistory::maxSteps;
    static constexpr int maxStates = SequenceStates::maxStates;

    NoteSequence();
    ~NoteSequence();

    NoteSequence (const NoteSequence&) = delete;
    NoteSequence& operator= (const NoteSequence&) = delete;

    /** The sequence's one (non-recursive) mutex. Hold it only around the *Locked calls. */
    std::mutex& mutex() noexcept { return sequenceMutex; }

    //==============================================================================
    // Store (each takes the mutex)

    /** Adds a note with the next id and default expression curves where empty; returns the id. */
    int addNote (NoteData note);
    /** The notes become the list, ids kept; the id and group counters move past them. */
    void replaceAllNotes (const NoteList& list);
    /** As above, taking the list over instead of copying it. */
    void replaceAllNotes (NoteList&& list);
    /** As replaceAllNotes, but `write (NoteList&)` rewrites the sequence's own list under the
        mutex: notes assigned over existing ones reuse their storage. Ids kept, counters raised
        past them, one publish. `write` must not call back into this sequence. */
    template <typename Writer>
    void rewriteAllNotes (Writer&& write)
    {
        std::lock_guard<std::mutex> lock (sequenceMutex);
        store.rewrite (write);
        store.raiseCountersPast (store.notes());
        publishNotes();
    }
    /** Rewrites notes in place under the mutex: `write (k, NoteData&)` on the first note with
        ids[k], for each id found, without copying the notes out and back. Notes that come out as
        they were keep their cells; one publish when any changed. `write` must not call back into
        this sequence. */
    template <typename Writer>
    void rewriteNotes (const std::vector<int>& ids, Writer&& write)
    {
        std::lock_guard<std::mutex> lock (sequenceMutex);
        const auto& byId = indexByIdLocked();
        bool changed = false;
        for (std::size_t k = 0; k < ids.size(); ++k)
        {
            const auto at = std::lower_bound (byId.begin(), byId.end(), std::pair<int, std::size_t> (ids[k], 0));
            if (at == byId.end() || at->first != ids[k])
                continue;
            changed = store.rewriteAt (at->second, [&] (NoteData& note) { write (k, note); }) || changed;
        }
        if (changed)
            publishNotes();
    }
    /** A note rewritten elsewhere, for adoptNotes: the note (swapped in, it comes back holding
        the note it replaced) and a cell NoteStore::makeCell made from it. */
    struct AdoptedNote
    {
        NoteData* note = nullptr;
        NoteStore::Cell cell;
    };
    /** The first note with ids[k] becomes notes[k] with its cell, for each id found, under the
        mutex and in one publish: notes a command rewrote on helper threads, cells included, are
        taken over without a copy. Each must differ from the note it replaces. */
    void adoptNotes (const std::vector<int>& ids, std::vector<AdoptedNote>& notes);
    /** By place in list order: the note at places[k] becomes the note of cells[k] (places past
        the end are skipped), in one publish. The cells stay shared with whoever made them (another
        sequence that this one follows place for place) and are not copied: the sequence's own list
        catches up with them only once something reads or edits its notes. Throws std::bad_alloc,
        with no note taken over, without the memory for them. */
    void shareCellsAt (const std::vector<std::size_t>& places, std::vector<NoteStore::Cell>& cells);
    /** The notes become the cells, shared with the sequence that made them and not copied (the
        sequence's own list catches up with them only once something reads or edits its notes),
        then `tail`'s notes after them, in one publish. Ids are kept; the counters are not moved
        past them (the sequence follows another and makes no notes of its own). Throws
        std::bad_alloc, the notes left as they played, without the memory for them. */
    void shareCellsThen (const SharedNoteCells& cells, NoteList&& tail);
    /** The notes become the cells, a list this sequence itself handed out earlier (what a dialog
        saw when it opened), taken back as an undo takes its step: no note is copied, and the
        list's copies follow only once the notes are read or written. Ids are kept. One publish;
        throws std::bad_alloc, the notes left as they played, without the memory for it. */
    void restoreNoteCells (const SharedNoteCells& cells);
    /** The notes from place `first` on become `tail`'s, in one publish; those before it stay as
        they are, neither read nor compared, so the cost goes with `tail`. Ids are kept; the
        counters are not moved past them. Throws std::bad_alloc, the notes left as they played,
        without the memory for them. */
    void replaceNotesFrom (std::size_t first, NoteList&& tail);
    /** The notes become copies of the list, each with a fresh id. */
    void setNotesWithNewIds (const NoteList& list);
    /** The notes become the list, taken over: each gets a fresh id in order and default expression
        curves where empty (as addNote gives them); the group counter moves past them. Publishes once. */
    void replaceAllNotesWithNewIds (NoteList&& list);
    void clearNotes();
    void copyNotes (NoteList& out) const;
    NoteList copyNotes() const;
    int noteCount() const;
    int countSoloNotes() const;
    /** A copy of the first note with that id. */
    std::optional<NoteData> findNote (int id) const;
    /** The notes in list order as immutable shared cells, taken under the mutex: a note no edit
        touched keeps its cell from one call to the next, so a reader (the piano roll) compares
        cells instead of notes and copies nothing. */
    SharedNoteCells shareNoteCells();
    /** Version of the last published note snapshot (no lock). */
    uint64_t version() const noexcept { return publisher.version(); }
    /** The performance trace's figures of this sequence's note-list rebuilds. */
    PublishTimings& publishTimings() noexcept { return publisher.timings(); }

    /** Caller holds the mutex. */
    void publishNotes();

    /** Edits this sequence refused because their notes would chop more parts than can play (see
        ExpandedNoteIds): such an edit is put back whole, and its notes never play. */
    struct Refusals
    {
        std::uint64_t count = 0;
        std::size_t partsAskedFor = 0; ///< by the last one
    };
    /** Read on the message thread (the roll tells the user of a new one); written by whichever
    thread publishes, a host's restore included, so read under the sequence's lock. */
    Refusals refusedEdits() const
    {
        std::lock_guard<std::mutex> lock (sequenceMutex);
        return refusals;
    }
    /** Edits put back whole because there was not the memory to record their undo step (or to
        publish them), since the sequence was made: the roll tells the user of a new one. */
    std::uint64_t editsRefusedForMemory() const;
    /** The most chopped parts that can play at once. */
    static std::size_t mostPlayableParts() noexcept { return ExpandedNoteIds::usableIds(); }
    /** Frees the published snapshots nobody reads any more. After idleRoundsBeforeSpareCellsGo
        such rounds in a row with nothing published and no transaction or batch open, the cells
        the store keeps to refill at the next edit go too (a drag's steps and a held key's
        repeats publish more often than that, and go on refilling them). */
    void releaseRetiredNotes();
    /** About a second or two of the window's housekeeping, which runs every 16 to 33 ms. */
    static constexpr int idleRoundsBeforeSpareCellsGo = 60;
    void copyNotesLocked (NoteList& out) const { out = store.notes(); }
    const NoteList& notesLocked() const { return store.notes(); }

    //==============================================================================
    // Audio thread (no lock, no allocation)

    /** Marks the current snapshot as in use and hands it to the reader. One open reader per sequence. */
    void readSnapshotForAudio (NoteSnapshotReader& reader) noexcept;

    //==============================================================================
    // Edit batches: edits inside publish once, when the outermost batch ends. A user's gesture or
    // command uses an EditTransaction instead, which also records its one undo step.

    void beginBatch();
    void endBatch();

    /** Opens a batch for its lifetime, so endBatch runs on every path. */
    class BatchScope
    {
    public:
        explicit BatchScope (NoteSequence& s) : sequence (s) { sequence.beginBatch(); }
        /** A publish without memory is swallowed here (the sequence counts it, and the notes went
            back to what plays): a destructor that throws would end the app. */
        ~BatchScope()
        {
            if (open)
                try
                {
                    sequence.endBatch();
                }
                catch (const std::bad_alloc&)
                {
                }
        }
        /** Ends the batch now, for a caller that must know: throws std::bad_alloc when its publish
            found no memory (the notes went back to what plays). */
        void end()
        {
            open = false;
            sequence.endBatch();
        }
        BatchScope (const BatchScope&) = delete;
        BatchScope& operator= (const BatchScope&) = delete;

    private:
        NoteSequence& sequence;
        bool open = true;
    };

    //==============================================================================
    // Note edits (each takes the mutex, finds the note by id, changes it and publishes;
    // a missing note changes nothing). They record no undo step themselves: a gesture or command
    // runs them inside an EditTransaction, which records one step for all of them (or records
    // one with pushUndoState() before them).

    /** A default note with exactly these values (length kept at least 1/64 beat). */
    int createNote (int noteNumber, double startBeat, double lengthBeats);
    void removeNote (int id);
    /** Removes every note whose id is in the set; publishes once. */
    void removeNotes (const std::set<int>& ids);
    void replaceNote (int id, const NoteData& note);
    /** Each copy overwrites the note with its id (the id stays): one lock and one publish for the
        list. Copies whose id is gone are skipped; a note already equal to its copy is left as it
        is, so snapshots keep sharing it. */
    void replaceNotes (const NoteList& copies);
    /** replaceNotes(), with each copy swapped in instead of copied: a copy that was written comes
        back holding the note it replaced (its storage, for the caller's next list); one skipped
        (its id gone, or equal to the note) comes back as it was. */
    void exchangeNotes (NoteList& copies);
    /** Removes the notes with these ids and adds the new notes with fresh ids (and the default
        expression curves where they have none), publishing once; the new ids, ascending. */
    std::set<int> replaceNotesWithNew (const std::set<int>& idsToRemove, const NoteList& newNotes);
    /** The same, the new notes moved in rather than copied (thousands at once: a conversion). */
    std::set<int> replaceNotesWithNew (const std::set<int>& idsToRemove, NoteList&& newNotes);
    /** Moves a note, keeping its whole pitch curve inside MIDI notes 0..127. */
    void moveNote (int id, int noteNumber, double startBeat);
    int ensureGroupId (int id);
    void propagateToGroup (int id);
    bool dissolveSingleNoteGroups();

    void setNoteGhosted (int id, bool ghosted);
    void setMicroPitch (int id, double microPitch);
    void setNoteVelocity (int id, int velocity);
    void setNoteOutputChannel (int id, int channel);
    void setNoteColours (int id, uint32_t colourA, uint32_t colourB);
    void clearNoteColours (int id);
    void setNoteDesignDefault (int id, bool designDefault);
    void setExpressionColour (int id, uint32_t colour, int gradientIndex);
    void setExpressionGradient (int id, const std::vector<GradientStop>& stops);
    void setExpressionCCLane (int id, int laneId);
    void setNoteLineWidth (int id, float width);
    void setPointColour (int id, uint32_t colour);
    void clearPointColour (int id);

    //==============================================================================
    // Timing edits: curve content keeps its position in beats

    /** Moves the right edge (length at least 1/64 beat); unedited expression curves are reset. */
    void setNoteLength (int id, double lengthBeats);
    /** Sets start and length together; curve times are re-expressed for the new span. */
    void setNoteTiming (int id, double startBeat, double lengthBeats);
    /** Sets the length; curves keep their 0..1 times and so stretch with the note. */
    void setNoteLengthStretched (int id, double lengthBeats);

    //==============================================================================
    // Pitch points (anchored LFOs and chop ranges keep naming the same points)

    int insertPitchPoint (int id, double time, double value);
    int movePitchPoint (int id, int index, double time, double value);
    /** Removing the first or last point moves the note's edge to the new end point. */
    void removePitchPoint (int id, int index);
    void setPitchPoints (int id, const std::vector<PitchPoint>& points);
    /** Gives the curve a point at its start and a placeholder at its end. */
    void normalizePitchCurveEnds (int id);
    void setPitchPointValue (int id, int index, double value);
    void setPitchPointHandles (int id, int index, double inX, double inY, double outX, double outY);
    /** Stores the flag without publishing: it only matters to editing. */
    void setPitchPointBroken (int id, int index, bool broken);
    void clearPitchPointHandles (int id, int index);
    bool rebasePitchToCurveStart (int id);
    void rebasePitchToFirstPoint (int id);

    /** One point of a multi-point drag: its new pitch and time, and its index before the move. */
    struct PitchPointMove
    {
        double pitch = 0.0;
        double time = 0.0;
        int index = 0;
    };

    /** Moves several points at once, each bounded by the nearest points that do not move. */
    void movePitchPoints (int id, const std::vector<PitchPointMove>& moves);
    void movePitchPointBetweenNeighbours (int id, int index, double time, double pitch);
    void clearPitchPointOriginalFlag (int id, int index);
    void setPitchPointHandle (int id, int index, bool inHandle, double x, double y);
    void transposePitchCurve (int id, double semitones);

    //==============================================================================
    // LFOs and expression curves

    /** Adds an LFO, replacing those whose ranges overlap it. */
    void addPitchLfo (int id, const PitchLfo& lfo);
    void removePitchLfo (int id, int index);
    /** Turns an LFO's generated points into ordinary pitch points. */
    void bakePitchLfo (int id, int index);
    void setPitchLfoPoints (int id, int index, const std::vector<PitchPoint>& points);
    void setPitchLfoCycles (int id, int index, double cycles);
    void setPitchLfoDepth (int id, int index, double depth);
    void setPitchLfoShapePoints (int id, int index, const std::vector<PitchPoint>& points);
    void setPitchLfoDepthEnvelope (int id, int index, const std::vector<PitchPoint>& points);
    void setPitchLfoSpeedEnvelope (int id, int index, const std::vector<PitchPoint>& points);
    /** Adds an expression LFO, replacing overlapping ones of the same type. */
    void addExpressionLfo (int id, const ExpressionLfo& lfo);
    void removeExpressionLfo (int id, int index);
    void shiftExpressionLfoAnchors (int id, int type, int index);

    void setPressurePoints (int id, const std::vector<AutomationPoint>& points);
    void setSlidePoints (int id, const std::vector<AutomationPoint>& points);
    void setPanPoints (int id, const std::vector<AutomationPoint>& points);
    void addPressurePoint (int id, double time, double value);
    void addSlidePoint (int id, double time, double value);
    void addPanPoint (int id, double time, double value);
    void movePressurePoint (int id, int index, double time, double value);
    void moveSlidePoint (int id, int index, double time, double value);
    void movePanPoint (int id, int index, double time, double value);
    void removePressurePoint (int id, int index);
    void removeSlidePoint (int id, int index);
    void removePanPoint (int id, int index);

    void setReleaseVelocity (int id, int velocity);
    /** Every note's solo flag becomes whether its id is in the set. */
    void setSoloFromSet (const std::set<int>& ids);

    //==============================================================================
    // Chop and split

    /** Replaces a chopped note by its head, sounding slices and tail; returns the new ids
        (empty when nothing was baked). */
    std::set<int> bakeChoppedNote (int id);
    /** What a note bakes into: its plain notes (ids left 0), and either no cells or a cell of
        each (made as NoteStore::makeCell makes them, equal to its part but for the id, held by
        nobody else) that the sequence keeps as the part's cell instead of copying the part into
        one: parts baked away from the message thread are published without a copy there. */
    struct BakedParts
    {
        NoteList notes;
        std::vector<std::shared_ptr<NoteData>> cells;
    };
    /** What the note `ids[k]` holds now bakes into, or nothing to leave it as it is. `note` is
        the sequence's cell of it (the same object as long as the note is unchanged). Called
        under the sequence's lock: it must not call back into the sequence. */
    using BakedPartsOf = std::function<std::optional<BakedParts> (std::size_t k, const NoteData& note)>;
    /** bakeChoppedNote() for every note of `ids` at once, with the parts `partsOf` gives: one
        walk over the notes, one removal and one publish, so a bake of a whole big sketch costs
        what a pass over it costs. The baked notes go, and their parts follow the other notes in
        the order of `ids`, each with a new id; the new ids, ascending. Throws std::bad_alloc
        without the memory, before anything changed. */
    std::vector<int> bakeChoppedNotes (const std::vector<int>& ids, const BakedPartsOf& partsOf);
    /** The whole note list a bakeChoppedNotes() of the cells `from` leaves, made away from the
        message thread: the notes it keeps (copied, with their cells) and the parts after them,
        numbered from `firstId` on (the ids bakeChoppedNotes would give them if nothing takes an
        id before), every note with its cell and its chopped mark. */
    struct BakedList
    {
        SharedNoteCells from;
        NoteList notes;
        NoteStore::Cells cells;
        std::vector<char> chopped;
        int firstId = 0;
        /** The parts' ids, ascending. */
        std::vector<int> madeIds;
        /** `cells` as one list, and the change that takes it back to `from`, when the job could
            make them: the sequence then hands out that list and its undo step keeps that
            change, instead of walking both lists again. */
        SharedNoteCells list;
        std::optional<NoteListChange> back;
    };
    /** The id the next note made gets (a job that numbers notes ahead starts from it). */
    int peekNextNoteId() const;
    /** Takes `made` in as the notes, in one publish, when the sequence still holds exactly the
        cells it was made from and no id was taken since: a bake of a whole big sketch then moves
        no note on the message thread. The parts' ids, or nothing (`made` left as it was) when the
        notes or the ids have moved on. Throws std::bad_alloc without the memory, before anything
        changed. */
    std::optional<std::vector<int>> takeBakedList (BakedList& made);
    void clearChop (int id);

    struct SplitResult
    {
        int leftId = -1;
        int rightId = -1;
    };

    /** Cuts a note in two at an absolute beat; refused within 0.01 beat of either end. */
    SplitResult splitNote (int id, double beat);

    //==============================================================================
    // Groove values carried through undo

    SequenceGroove groove() const;
    void setGroove (const SequenceGroove& values);

    //==============================================================================
    // Undo history (at most 100 steps each way, and about undoByteBudget() bytes)

    /** Records the content as an undo step (nothing while an EditTransaction is open: the
        transaction records its own, and a transaction that starts from the content of this step
        adds no second one). Prefer an EditTransaction around the edits. */
    void pushUndoState();
    void pushUndoStateLocked();
    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;
    int undoDepth() const;
    /** UndoHistory::lastEditStep: the newest edit's step while no undo, redo or clearing has come
        since; 0 otherwise. */
    std::uint64_t lastEditStep() const;
    int redoDepth() const;
    /** Empties the undo and redo stacks (a restored state starts a new history). */
    void clearHistory();
    /** About how many bytes the undo and redo steps hold (what the sketch does not share). */
    std::size_t undoBytes() const;
    /** Past this the oldest steps go (UndoHistory::defaultByteBudget unless set). */
    void setUndoByteBudget (std::size_t bytes);
    std::size_t undoByteBudget() const;
    static constexpr std::size_t defaultUndoByteBudget = UndoHistory::defaultByteBudget;
    /** How many steps have gone to keep the history within its budget, since the sequence was made
        (the roll tells the user of the first). */
    std::uint64_t undoStepsDroppedForMemory() const;

    //==============================================================================
    // Previews of open dialogs, kept out of the undo history

    /** Open dialogs are about to show previews on the content, which shows none now. Until
        endPreviews(), every edit is recorded as made on the content without them (see
        ContentWithoutPreviews): its step holds no preview, and an undo of it after the dialogs
        have gone takes back only the edit. Each write of a preview goes inside a PreviewWrite. */
    void beginPreviews();
    /** No preview is shown any more: the content holds none again. */
    void endPreviews() noexcept;
    bool showsPreviews() const;

    /** A preview's write (or its taking back): what changed before it is carried as an edit, the
        write itself is not. Without the memory to carry the edits, the previews are no longer
        told apart from them (the history records what it sees). */
    class PreviewWrite
    {
    public:
        explicit PreviewWrite (NoteSequence& sequence) noexcept;
        ~PreviewWrite();
        PreviewWrite (const PreviewWrite&) = delete;
        PreviewWrite& operator= (const PreviewWrite&) = delete;

    private:
        NoteSequence& sequence;
    };

    //==============================================================================
    // Sequence states

    SharedStates getStates() const;
    int currentStateId() const;
    int pendingStateId() const;
    int nextStateId() const;
    /** The id of the state the last switch made to keep the user's notes, 0 when none. */
    int keptStateId() const;

    /** Default name of a state at a position: "A".."Z", then "S27", "S28"... */
    static juce::String stateLabel (int position);
    /** A mutable copy of a state list; each copy shares its state's note and lane lists. */
    static std::shared_ptr<StateList> copyStates (const SharedStates& states);

    bool queueState (int id);
    void cancelQueuedState();
    bool applyQueuedState();
    /** Caller holds the mutex. */
    bool switchToState (int id);
    /** Caller holds the mutex: the state with that id in `list` gets copies of the current content. */
    void storeIntoState (StateList& list, int id) const;
    /** Installs a state list read from a saved form; notes of the states get fresh ids. */
    void setStates (const StateList& list, int currentId, int nextId);
    /** Shares the other sequence's state list. */
    void shareStatesFrom (NoteSequence& other);
    /** Caller holds the mutex. */
    void restoreStatesFromUndo (const UndoSnapshot& entry);

    int autoKeptStateId() const { return keptStateId(); }
    /** Saves the current notes and lanes as a new current state; 0 when 8 states exist. */
    int logCurrentAsState (const juce::String& name);
    bool deleteState (int id);
    /** Switches to the state (when not current) and drops every other state. */
    bool keepOnlyState (int id);


    //==============================================================================
    // CC lanes, their publication to the audio thread, lane edits and the sequence-state XML.
    // Implemented in NoteSequenceCCLanes.cpp and SequenceStatesXml.cpp.

    /** What the audio thread reads of the lanes: immutable once published. */
    using PublishedCCLanes = model::PublishedCCLanes;

    /** New lane (channel 1, default value 0.5, palette colour; a negative position means the
        current number of lanes); republishes; returns its id. */
    int addCCLane (int controller, const juce::String& name, int palettePosition = -1);
    /** Message thread: changes a lane in place while the sequence's mutex is held - a host saves
        the state from its own thread and copies the lanes under that mutex, so no edit may land
        after it is released - and marks the lanes dirty; they reach the audio thread at the next
        publishDirtyCCLanes / republish. False (and `change` not called) when there is no such
        lane. `change` must not call the sequence. */
    bool changeCCLane (int laneId, const std::function<void (CCAutomationLane&)>& change);
    /** A copy of the lane; nothing when there is no such lane. */
    std::optional<CCAutomationLane> findCCLane (int laneId) const;
    /** Replaces a lane's points, re-anchoring its LFOs to the new points (unmatched LFOs go). */
    void setCCLanePoints (int laneId, const std::vector<AutomationPoint>& points);
    /** Appends points, sorts the lane by time and keeps its LFO anchors on their points. */
    void appendCCLanePoints (int laneId, const std::vector<AutomationPoint>& points);
    /** Replaces every lane; the lane id counter moves past them. */
    void setCCLanes (std::vector<CCAutomationLane> lanes);
    void copyCCLanes (std::vector<CCAutomationLane>& out) const;
    std::vector<CCAutomationLane> copyCCLanes() const;
    int ccLaneCount() const;
    /** The lane version counter (no lock). */
    uint64_t lanesVersion() const noexcept { return lanePublisher.version(); }
    bool areLanesDirty() const;

    /** Caller holds the mutex: publishes the lanes with the given version. */
    void publishCCLanes (uint64_t version);
    /** Caller holds the mutex: frees replaced lane snapshots the audio thread no longer reads. */
    void releaseRetiredCCLanes();
    /** The roll's timer: republishes lanes changed with changeCCLane, then frees retired note
        and lane snapshots. */
    void publishDirtyCCLanes();

    /** Scales every note and lane time around anchorBeat by factor (> 0). */
    void scaleTimes (double anchorBeat, double factor);

    /** Palette colour for a lane position (modulo 8). */
    static uint32_t laneColour (int position) noexcept;
    /** Display name of a MIDI controller number ("CC<n>" for unnamed numbers). */
    static juce::String midiControllerName (int number);

    // Audio thread (no lock, no allocation)

    /** Marks the current lane snapshot as in use and hands it to the reader. One open lane reader
        per sequence. */
    void readCCLanesForAudio (CCLaneSnapshotReader& reader) noexcept { lanePublisher.read (reader); }

    // Lane edits (message thread; each republishes the lanes)

    std::vector<CCLanePointRef> findCCLanePointsInRange (int laneId, double from, double to) const;
    void moveCCLanePointsInTime (int laneId, const std::vector<CCLanePointRef>& refs, double appliedOffset, double newOffset);
    void removeCCLane (int laneId);
    void renameCCLane (int laneId, const juce::String& name);
    std::vector<CCLanePointRef> duplicateCCLanePointsInRange (int laneId, double from, double to);
    void addCCLanePoint (int laneId, double time, double value);
    void removeCCLanePoint (int laneId, int index);
    void setCCLanePoint (int laneId, int index, double time, double value);

    // Sequence states as XML

    /** The "States" element of the sequence's states, or null when it has none. */
    std::unique_ptr<juce::XmlElement> writeStates() const;
    /** Replaces the states from a "States" element (null = no states). */
    void readStates (const juce::XmlElement* statesElement);

private:
    friend class EditTransaction;

    /** What an open transaction puts back when cancelled, and records when committed. */
    struct OpenTransaction
    {
        UndoSnapshot before;
        SequenceStates statesBefore;
        uint64_t lanesVersionBefore = 0;
        /** The content without the previews as the transaction began (while they are shown). */
        ContentWithoutPreviews withoutPreviewsBefore {};
    };

    void beginTransaction();
    /** `failed`: the edit was cut short (an exception unwinds it), which refuses it as a lack of
        memory does. */
    void endTransaction (bool keep, bool failed = false);
    void publishTransactionStep();
    /** Publishes now (no batch waits); a refused publish puts the notes back to what plays, and
        takes back a step recorded before the edit that nothing played of. Returns whether the
        notes play. */
    bool publishNowLocked();
    /** publishNotes(), putting the notes back to what plays when the publish finds no memory. */
    void publishOrPutBackLocked();
    NoteData* findNoteLocked (int id) { return store.edit (id); }
    /** replaceNotes() and exchangeNotes(): `write (NoteData& target, Copy& copy)` writes each copy. */
    template <typename Copies, typename Write>
    void writeNotesById (Copies& copies, Write&& write);
    /** replaceNotesWithNew() over a list it copies or moves from. */
    template <typename Notes>
    std::set<int> appendNotesWithNewIds (const std::set<int>& idsToRemove, Notes&& newNotes);
    /** The first note with the id whose pitch curve has the index. */
    NoteData* findNoteWithPitchPointLocked (int id, int index);
    void addExpressionPoint (int id, int kind, double time, double value);
    void moveExpressionPoint (int id, int kind, int index, double time, double value);
    void removeExpressionPoint (int id, int kind, int index);
    void setExpressionPoints (int id, int kind, const std::vector<AutomationPoint>& points);
    template <typename Edit>
    void editPitchLfo (int id, int index, Edit&& edit);

    /** Locks, finds the note, applies the edit and publishes when it changed the note (one it left
        as it was keeps its cell); a missing note changes nothing. */
    template <typename Edit>
    bool editNote (int id, Edit&& edit)
    {
        std::lock_guard<std::mutex> lock (sequenceMutex);
        const int changed = store.rewriteFirst (id, edit);
        if (changed < 0)
            return false;
        if (changed > 0)
            publishNotes();
        return true;
    }
    UndoSnapshot makeUndoEntryLocked();
    /** One step back (undo) or forward (redo) through the history; a step that cannot be published
        for lack of memory goes back, with no memory asked for, leaving the sketch and both stacks
        as they were. */
    void stepHistoryLocked (bool backwards);
    /** (id, list index) of every note, sorted: the first note of an id comes first. Its storage
        is kept for the next call. */
    const std::vector<std::pair<int, std::size_t>>& indexByIdLocked();
    void republishCCLanesLocked();

    mutable std::mutex sequenceMutex;
    std::vector<std::pair<int, std::size_t>> idIndex; ///< indexByIdLocked's storage
    NoteStore store;
    NotePublisher publisher;
    CCLaneStore lanes;
    CCLanePublisher lanePublisher;
    SequenceStates states;
    UndoHistory history;
    int batchDepth = 0;
    bool publishPending = false;
    /** releaseRetiredNotes() rounds since the last publish (or open transaction), up to
        idleRoundsBeforeSpareCellsGo. */
    int roundsAtRest = 0;
    /** The notes and the queued state's notes the last publish played. */
    NoteStore::SharedCells publishedCells;
    std::shared_ptr<const NoteList> publishedPendingNotes;
    Refusals refusals;
    std::uint64_t memoryRefusals = 0;
    SequenceGroove grooveValues;
    std::vector<OpenTransaction> openTransactions;
    ContentWithoutPreviews withoutPreviews;
    /** What takeBakedList() took in, for the undo step of the transaction it ran in: the step's
        change worked out ahead, used when the step goes from `before`'s notes to `after`. */
    struct ChangeAhead
    {
        SharedNoteCells before, after;
        NoteListChange back;
    };
    std::optional<ChangeAhead> changeAhead;
    /** The lanes as the newest undo entry holds them, shared while they stay unchanged. */
    SharedLaneCells laneCopy;
    uint64_t laneCopyVersion = 0;
};

} // namespace glimmerkey::model
