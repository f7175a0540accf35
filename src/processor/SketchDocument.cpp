/*
 * Lets the audio thread and the message thread hand a change of sketch state to each other through
 * atomics. queueState publishes the coming notes and queues the state, markQueuedStateDue flags
 * the takeover, and applyQueuedStateWithoutEditor completes it.
 */
#include "processor/SketchDocument.h"

#include "model/ArrangementXml.h"

namespace glimmerkey::processor
{
SketchDocument::SketchDocument (InstanceRegistry::Instance instance) : instanceLinks (main, instance)
{
}

void SketchDocument::ensureArrangement()
{
    // The patterns share the main sequence without owning it: the processor outlives them.
    const std::shared_ptr<NoteSequence> shared (std::shared_ptr<NoteSequence>(), &main);
    model::ensureArrangement (arranged, shared);
}

void SketchDocument::markQueuedStateDue (bool withoutEditor) noexcept
{
    applyQueuedPending.store (true);
    if (withoutEditor)
        applyQueuedWithoutEditor.store (true);
}

void SketchDocument::applyQueuedStateWithoutEditor (bool editorOpen)
{
    if (! editorOpen && applyQueuedWithoutEditor.exchange (false))
        main.applyQueuedState();
}

bool SketchDocument::queueState (int index)
{
    const auto states = main.getStates();
    if (states == nullptr || (int) states->size() < index)
        return false;
    // States count from 1, so index 1 reads element 0.
    const auto& state = (*states)[(size_t) index - 1];
    // Asking for the current state changes nothing unless another switch is pending; the answer is
    // true either way.
    if (state.id != main.currentStateId() || main.pendingStateId() != 0)
    {
        pendingStateNotesKeepAlive = state.notes;
        pendingStateNotes.store (state.notes.get());
        main.queueState (state.id);
    }
    return true;
}

void SketchDocument::clearPendingStateNotes()
{
    // The pointer is cleared before its owner lets go, so a later load yields null.
    pendingStateNotes.store (nullptr);
    pendingStateNotesKeepAlive.reset();
}
} // namespace glimmerkey::processor
