#pragma once

#include "model/Arrangement.h"
#include "model/NoteSequence.h"
#include "processor/PlaybackFeed.h"
#include "processor/instances/InstanceLinks.h"
#include "processor/state/ProcessorStateStore.h"
#include "processor/triggers/TriggerPublisher.h"

#include <atomic>
#include <functional>

namespace glimmerkey::processor
{
/** The sketch the processor holds: its five note sequences (preview, trigger merge, main,
    flattened playlist, scratch), the playlist arrangement, the trigger cues and routes, the links
    to other instances, the saved document, and the switching between sketch states. Message thread
    except where a member says otherwise; the audio thread reads the sequences through their
    published snapshots. */
class SketchDocument
{
public:
    using NoteSequence = model::NoteSequence;
    using NoteList = NoteSequence::NoteList;

    /** `instance` identifies the processor among the process's instances. */
    explicit SketchDocument (InstanceRegistry::Instance instance);

    NoteSequence& previewSequence() noexcept { return preview; }
    NoteSequence& mergeSequence() noexcept { return merge; }
    NoteSequence& mainSequence() noexcept { return main; }
    NoteSequence& playlistSequence() noexcept { return playlist; }
    NoteSequence& scratchSequence() noexcept { return scratch; }

    model::Arrangement& arrangement() noexcept { return arranged; }
    /** Makes sure exactly one pattern plays the main sequence. */
    void ensureArrangement();

    /** What plays: the main sequence, the bound pattern or the flattened playlist, with the
        trigger clips' notes. */
    PlaybackFeed& playbackFeed() noexcept { return feed; }

    TriggerPublisher& triggers() noexcept { return triggerState; }
    const TriggerPublisher& triggers() const noexcept { return triggerState; }
    InstanceLinks& links() noexcept { return instanceLinks; }
    const InstanceLinks& links() const noexcept { return instanceLinks; }
    state::ProcessorStateStore& store() noexcept { return savedState; }
    const state::ProcessorStateStore& store() const noexcept { return savedState; }

    //==============================================================================
    // Switching between sketch states
    /** A state switch is refused while it returns true (the editor installs it). */
    void setStateSwitchBlocker (std::function<bool()> blocker) { stateSwitchBlocker = std::move (blocker); }
    bool stateSwitchBlocked() const { return stateSwitchBlocker && stateSwitchBlocker(); }

    /** Audio thread: the "State" parameter asked for state 1..8. */
    void requestState (int index) noexcept { requestedState.store (index); }
    /** The state asked for since the last call; 0 none. */
    int takeRequestedState() noexcept { return requestedState.exchange (0); }

    /** Audio thread: a queued state took over playback; with `withoutEditor` the message thread
        also makes it the current one when no editor is open to do so. */
    void markQueuedStateDue (bool withoutEditor) noexcept;
    /** Whether a queued state took over since the last call. */
    bool takeQueuedStateDue() noexcept { return applyQueuedPending.exchange (false); }
    /** Message thread, after takeQueuedStateDue: makes the queued state the current one when no
        editor is open to do it and the block asked for that. */
    void applyQueuedStateWithoutEditor (bool editorOpen);

    /** Queues state `index` (1-based) to take over when it is not the current one already;
        false when there is no such state. */
    bool queueState (int index);

    /** Audio thread: the notes of the state being switched to, or null. */
    const NoteList* pendingStateNotesForAudio() const noexcept { return pendingStateNotes.load(); }
    /** Forgets the notes of the state being switched to (the state reader calls it). */
    void clearPendingStateNotes();

private:
    // Preview, merge, main, playlist playback, scratch: created in this order.
    NoteSequence preview, merge, main, playlist, scratch;
    model::Arrangement arranged;
    PlaybackFeed feed { main, arranged, playlist };
    TriggerPublisher triggerState;
    InstanceLinks instanceLinks;
    state::ProcessorStateStore savedState { main };

    std::function<bool()> stateSwitchBlocker;
    std::atomic<int> requestedState { 0 };
    std::atomic<bool> applyQueuedPending { false };
    std::atomic<bool> applyQueuedWithoutEditor { false };
    std::atomic<const NoteList*> pendingStateNotes { nullptr };
    NoteSequence::SharedNotes pendingStateNotesKeepAlive;
};
} // namespace glimmerkey::processor
