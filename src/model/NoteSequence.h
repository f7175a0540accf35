#pragma once

#include "model/CCAutomationLane.h"
#include "model/CCLaneTypes.h"
#include "model/ExpandedNoteIds.h"
#include "model/NoteData.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace glimmerkey::model
{

class NoteSnapshotReader;

/** The groove values a sequence carries through undo and redo (written by the piano roll). */
struct SequenceGroove
{
    float swing = 0.0f;
    float curve = 0.0f;
    int stepsPerBeat = 4;
    bool active = false;
};

/** The note model of one pattern: its notes, CC lanes, undo history and sequence states.

    Every edit runs on the message thread under the sequence's mutex and ends by publishing an
    immutable snapshot, which the audio thread reads without locking through a one-slot hazard
    pointer (readSnapshotForAudio / NoteSnapshotReader). Readers on the message thread copy out. */
class NoteSequence
{
public:
    using NoteList = std::vector<NoteData>;
    using SharedNotes = std::shared_ptr<const NoteList>;
    using SharedLanes = std::shared_ptr<const std::vector<CCAutomationLane>>;

    /** Position of a note in a snapshot's playback list, sorted by id for lookups. */
    struct IdIndexEntry
    {
        int id = 0;
        int index = 0;
    };

    /** What the audio thread reads: immutable once published. */
    struct PublishedNotes
    {
        uint64_t version = 0;
        /** The sequence's notes as they were at publication (shared with undo entries). */
        SharedNotes sourceNotes;
        /** The notes that play: chopped notes already expanded (the same list as sourceNotes when
            nothing is chopped). Expanded notes carry ids from ExpandedNoteIds. */
        SharedNotes playbackNotes;
        /** playbackNotes sorted by id (first note in list order wins for a duplicate id). */
        std::vector<IdIndexEntry> idIndex;
        /** Notes of the state queued to play next, null when none is queued. */
        SharedNotes pendingStateNotes;
        /** pendingStateNotes with chopped notes expanded (null when none is queued). */
        SharedNotes pendingStatePlaybackNotes;

        const NoteList& notes() const noexcept { return *playbackNotes; }
        /** The playing note with that id, or null. O(log n), allocation-free. */
        const NoteData* findById (int id) const noexcept;
    };

    /** One saved alternative of the pattern (at most 8 per sequence). */
    struct SequenceState
    {
        int id = 0;
        juce::String name;
        SharedNotes notes;   ///< null = the state holds nothing yet
        SharedLanes ccLanes; ///< null = the state leaves the lanes alone
        bool userCreated = true;
    };

    using StateList = std::vector<SequenceState>;
    using SharedStates = std::shared_ptr<const StateList>;

    /** Notes held one by one, so that history entries share every note an edit left alone. */
    using NoteCells = std::vector<std::shared_ptr<const NoteData>>;
    using SharedNoteCells = std::shared_ptr<const NoteCells>;

    /** One step of the undo history: the whole content of the sequence. */
    struct UndoSnapshot
    {
        SharedNoteCells notes;
        SharedLanes ccLanes;
        SequenceGroove groove;
        SharedStates states;
        int currentStateId = 0;
        int nextStateId = 1;
    };

    static constexpr int maxUndoSteps = 100;
    static constexpr int maxStates = 8;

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
        write (notes);
        raiseCountersPast (notes);
        publishNotes();
    }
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
    uint64_t version() const noexcept { return publishedVersion.load(); }

    /** Caller holds the mutex. */
    void publishNotes();
    void releaseRetiredNotes();
    void copyNotesLocked (NoteList& out) const { out = notes; }
    const NoteList& notesLocked() const noexcept { return notes; }

    //==============================================================================
    // Audio thread (no lock, no allocation)

    /** Marks the current snapshot as in use and hands it to the reader. One open reader per sequence. */
    void readSnapshotForAudio (NoteSnapshotReader& reader) noexcept;

    //==============================================================================
    // Edit batches: edits inside publish once, when the outermost batch ends.

    void beginBatch();
    void endBatch();

    /** Opens a batch for its lifetime, so endBatch runs on every path. */
    class BatchScope
    {
    public:
        explicit BatchScope (NoteSequence& s) : sequence (s) { sequence.beginBatch(); }
        ~BatchScope() { sequence.endBatch(); }
        BatchScope (const BatchScope&) = delete;
        BatchScope& operator= (const BatchScope&) = delete;

    private:
        NoteSequence& sequence;
    };

    //==============================================================================
    // Note edits (each takes the mutex, finds the note by id, changes it and publishes;
    // a missing note changes nothing)

    /** A default note with exactly these values (length kept at least 1/64 beat). */
    int createNote (int noteNumber, double startBeat, double lengthBeats);
    void removeNote (int id);
    /** Removes every note whose id is in the set; publishes once. */
    void removeNotes (const std::set<int>& ids);
    void replaceNote (int id, const NoteData& note);
    std::set<int> replaceNotesWithNew (const std::set<int>& idsToRemove, const NoteList& newNotes);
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
    // Undo history (at most 100 steps each way)

    void pushUndoState();
    void pushUndoStateLocked();
    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;
    int undoDepth() const;
    int redoDepth() const;
    /** Empties the undo and redo stacks (a restored state starts a new history). */
    void clearHistory();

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

private:
    friend class NoteSnapshotReader;

    NoteData* findNoteLocked (int id) noexcept;
    /** The first note with the id whose pitch curve has the index. */
    NoteData* findNoteWithPitchPointLocked (int id, int index) noexcept;
    void addExpressionPoint (int id, int kind, double time, double value);
    void moveExpressionPoint (int id, int kind, int index, double time, double value);
    void removeExpressionPoint (int id, int kind, int index);
    void setExpressionPoints (int id, int kind, const std::vector<AutomationPoint>& points);
    template <typename Edit>
    void editPitchLfo (int id, int index, Edit&& edit);

    /** Locks, finds the note, applies the edit and publishes; a missing note changes nothing. */
    template <typename Edit>
    bool editNote (int id, Edit&& edit)
    {
        std::lock_guard<std::mutex> lock (sequenceMutex);
        auto* note = findNoteLocked (id);
        if (note == nullptr)
            return false;
        edit (*note);
        publishNotes();
        return true;
    }
    UndoSnapshot makeUndoEntryLocked();
    /** The notes as cells, reusing the cells of the last entry for notes that did not change. */
    SharedNoteCells shareNoteCellsLocked();
    void restoreUndoEntryLocked (const UndoSnapshot& entry);
    void raiseCountersPast (const NoteList& list);
    void clearQueueLocked() noexcept;
    /** Makes the playback list and id index of a snapshot (expands chopped notes). */
    void buildPlaybackLists (PublishedNotes& snapshot);
    /** A snapshot to fill: a recycled one when the pool has one, else a new one. */
    std::shared_ptr<PublishedNotes> takeSpareSnapshot();
    /** Keeps a retired snapshot nobody reads any more for the next publish (the pool is bounded);
        lists that anything else still shares are let go, never written again. */
    void recycleSnapshot (std::shared_ptr<PublishedNotes>&& retired);

    int nextGroupId = 1;
    int keptState = 0;
    SharedStates states;
    int currentState = 0;
    int nextState = 1;
    SharedNotes pendingStateNotes;
    int pendingState = 0;

    mutable std::mutex sequenceMutex;
    NoteList notes;
    std::atomic<uint64_t> publishedVersion { 0 };
    // Snapshots are created mutable so that a retired one can be refilled; once published they
    // are only read until they are retired and nobody reads them any more.
    std::shared_ptr<PublishedNotes> currentSnapshot;
    std::vector<std::shared_ptr<PublishedNotes>> retiredSnapshots;
    std::vector<std::shared_ptr<PublishedNotes>> spareSnapshots;
    /** One spare is enough for back-to-back publishes (each retires the snapshot the next one
        refills); more would only hold on to more copies of a large list. */
    static constexpr size_t maxSpareSnapshots = 1;
    std::atomic<const PublishedNotes*> audioSnapshot { nullptr };
    std::atomic<const PublishedNotes*> audioInUse { nullptr };
    int nextNoteId = 1;
    int batchDepth = 0;
    bool publishPending = false;
    ExpandedNoteIds expandedIds;
    SequenceGroove grooveValues;
    std::deque<UndoSnapshot> undoStack, redoStack;
    SharedNoteCells lastNoteCells;

    //==============================================================================
    // CC lanes, their publication to the audio thread, lane edits and the sequence-state XML.
    // Implemented in NoteSequenceCCLanes.cpp, NoteSequenceLaneEdits.cpp and SequenceStatesXml.cpp.
public:
    /** What the audio thread reads of the lanes: immutable once published. */
    struct PublishedCCLanes
    {
        uint64_t version = 0;
        std::vector<CCAutomationLane> lanes;
    };

    static constexpr int maxLaneSlots = 1024;
    static constexpr int maxLaneEventsPerRender = 128;

    /** New lane (channel 1, default value 0.5, palette colour; a negative position means the
        current number of lanes); republishes; returns its id. */
    int addCCLane (int controller, const juce::String& name, int palettePosition = -1);
    /** Message thread: a lane to edit in place after the call returns (null when absent). Marks the
        lanes dirty; they reach the audio thread at the next publishDirtyCCLanes / republish. */
    CCAutomationLane* editCCLane (int laneId);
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
    uint64_t lanesVersion() const noexcept { return lanesVersionCounter.load(); }
    bool areLanesDirty() const;

    /** Caller holds the mutex: publishes the lanes with the given version. */
    void publishCCLanes (uint64_t version);
    /** Caller holds the mutex: bumps the lane version and republishes the lanes. */
    void republishCCLanesLocked();
    /** Caller holds the mutex: frees replaced lane snapshots the audio thread no longer reads. */
    void releaseRetiredCCLanes();
    /** The roll's timer: republishes lanes handed out with editCCLane, then frees retired note
        and lane snapshots. */
    void publishDirtyCCLanes();

    /** Scales every note and lane time around anchorBeat by factor (> 0). */
    void scaleTimes (double anchorBeat, double factor);

    /** Palette colour for a lane position (modulo 8). */
    static uint32_t laneColour (int position) noexcept;
    /** Display name of a MIDI controller number ("CC<n>" for unnamed numbers). */
    static juce::String midiControllerName (int number);

    // Audio thread (no lock, no allocation)

    /** Evaluates every lane at each beat and writes at most 128 events (value changes only) with
        their sample offsets; returns the number written. */
    int renderCCLanes (const double* beats, const int* sampleOffsets, int count, CCLaneEvent* outEvents, int* outOffsets) noexcept;
    /** Makes every lane send its value again at the next render. */
    void resetCCLaneOutput() noexcept;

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
    struct LaneOutputSlot
    {
        int laneId = 0;
        int lastSent = -1;
    };

    CCAutomationLane* findLaneLocked (int laneId) noexcept;
    static std::shared_ptr<const PublishedCCLanes> makeEmptyLanesSnapshot();

    std::vector<CCAutomationLane> ccLanes;
    std::atomic<uint64_t> lanesVersionCounter { 1 };
    int nextLaneId = 1;
    std::shared_ptr<const PublishedCCLanes> currentLanesSnapshot { makeEmptyLanesSnapshot() };
    std::vector<std::shared_ptr<const PublishedCCLanes>> retiredLanesSnapshots;
    std::atomic<const PublishedCCLanes*> audioLanesSnapshot { currentLanesSnapshot.get() };
    std::atomic<const PublishedCCLanes*> audioLanesInUse { nullptr };
    bool lanesDirty = false;
    std::array<LaneOutputSlot, (size_t) maxLaneSlots> laneOutput {};
    uint64_t laneSlotCount = 0;
    uint64_t lastLanesVersion = 0;
    // end of CC lanes
    //==============================================================================
};

/** The audio thread's handle on one published note snapshot. */
class NoteSnapshotReader
{
public:
    NoteSnapshotReader() = default;
    ~NoteSnapshotReader() { release(); }
    NoteSnapshotReader (const NoteSnapshotReader&) = delete;
    NoteSnapshotReader& operator= (const NoteSnapshotReader&) = delete;

    /** The notes that play (empty when the reader holds nothing). */
    const NoteSequence::NoteList& notes() const noexcept;
    uint64_t version() const noexcept { return snapshot != nullptr ? snapshot->version : 0; }
    const NoteSequence::PublishedNotes* get() const noexcept { return snapshot; }
    bool isValid() const noexcept { return snapshot != nullptr; }
    /** Clears the sequence's in-use mark; the reader becomes empty. */
    void release() noexcept;

private:
    friend class NoteSequence;
    NoteSequence* sequence = nullptr;
    const NoteSequence::PublishedNotes* snapshot = nullptr;
};

} // namespace glimmerkey::model
