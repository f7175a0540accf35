/*
 * Moves the edited pattern between its states and keeps the panel's copy of the state list in
 * step. A click either switches the sequence at once under its mutex or leaves a queued id, which
 * the timer step applies when playback reports the switch or the transport has stopped. A switch
 * that succeeds on either path goes through refreshAfterStateChange, which reads groove, notes and
 * states back before it prunes the selection.
 */
#include "pianoroll/states/SketchStateSwitching.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/GrooveLink.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/StateSwitchGuard.h"
#include "pianoroll/states/StatesPanelLayout.h"
#include "pianoroll/states/StatesPanelState.h"
#include "processor/LocalPlayback.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingSketch.h"
#include "processor/WindowFacingTransport.h"

#include <cmath>
#include <unordered_set>

namespace glimmerkey::pianoroll::sketchStates
{
namespace
{
StatesPanelState& panelOf (const RollContext& context)
{
    return context.registries.folderStates.get<StatesPanelState>();
}

// An id that is not in the list, or a missing list, gives an empty name.
juce::String stateName (const model::NoteSequence& sequence, int id)
{
    if (const auto list = sequence.getStates())
        for (const auto& s : *list)
            if (s.id == id)
                return s.name;
    return {};
}

void showKeptNotesToast (const RollContext& context, model::NoteSequence& sequence)
{
    // A kept id of 0 means there is nothing to report, so no toast appears.
    if (const int kept = sequence.keptStateId(); kept != 0)
        context.showToast ("Your notes were kept as state " + stateName (sequence, kept) + " before switching", 3000);
}

/** While playback runs through the playlist or a preview, a click switches at once. */
bool playsElsewhere (processor::WindowFacingProcessor& p)
{
    return processor::settingsFacet (p).processorSettings().playlistPlayback.load() || processor::transportFacet (p).previewActive();
}
} // namespace

float stateParameterValue (const RollContext& context)
{
    if (auto* p = context.services.processor)
        return juce::jlimit (0.0f, 1.0f, processor::settingsFacet (p)->stateSelectValue());
    return 0.0f;
}

int stateParameterIndex (float value) noexcept
{
    // Rows lie 0.125 apart and the nearest one wins: 0.5 gives row 4, 0.3 gives 2.4 and so row 2.
    // The clamp keeps a value outside 0..1 on row 0 or 8.
    return juce::jlimit (0, 8, (int) std::lround (8.0 * (double) value));
}

bool readStates (const RollContext& context, StatesPanelState& panel)
{
    auto* sequence = context.model.model();
    model::NoteSequence::SharedStates list;
    int current = 0, queued = 0;
    if (sequence != nullptr)
    {
        list = sequence->getStates();
        current = sequence->currentStateId();
        queued = sequence->pendingStateId();
    }
    // Has to be worked out before the assignments below overwrite the old values. Without a
    // sequence the list is null and both ids are 0, which empties the panel.
    const bool changed = list != panel.states || current != panel.currentId || queued != panel.queuedId;
    panel.states = std::move (list);
    panel.currentId = current;
    panel.queuedId = queued;
    return changed;
}

void refreshAfterStateChange (const RollContext& context)
{
    // The groove and the notes are read back first, because the set of present ids below is built
    // from the roll's own note copy. Pruning against the old copy would keep selections of notes
    // the new state lacks.
    grooveLink::pullFromSequence (context);
    context.model.syncNotes();
    readStates (context, panelOf (context));

    const auto& notes = context.model.notes();
    std::unordered_set<int> present;
    present.reserve (notes.size());
    for (const auto& n : notes)
        present.insert (n.id);
    auto& selection = context.state.selection;
    // Returns the entries whose note is gone. They are collected first and erased by the caller
    // afterwards, since erasing from a set while the loop walks it can invalidate the iterator.
    const auto keepPresent = [&present] (auto& set, auto idOf) {
        std::vector<typename std::decay_t<decltype (*set.begin())>> gone;
        for (const auto& e : set)
            if (present.count (idOf (e)) == 0)
                gone.push_back (e);
        return gone;
    };
    for (int id : keepPresent (selection.notes, [] (int id) { return id; }))
        selection.notes.erase (id);
    // The first number of a pair is the note id, and it alone decides: with notes 3 and 5 present,
    // (4, 1) is dropped and (3, 1) stays.
    for (const auto& e : keepPresent (selection.points, [] (const std::pair<int, int>& p) { return p.first; }))
        selection.points.erase (e.first, e.second);
    for (const auto& e : keepPresent (selection.segments, [] (const std::pair<int, int>& p) { return p.first; }))
        selection.segments.erase (e.first, e.second);
    // -1 stands for no primary note.
    if (selection.primaryId >= 0 && present.count (selection.primaryId) == 0)
        selection.primaryId = -1;
    context.state.layoutStale = true;
    context.host.repaintRoll();
}

bool switchSketchState (const RollContext& context, int stateId, bool queueWhilePlaying)
{
    auto* sequence = context.model.model();
    if (sequence == nullptr)
        return false;
    // Only a click with nothing queued ends here. While a switch is pending, a click on the
    // current state goes on below like any other.
    if (stateId == sequence->currentStateId() && sequence->pendingStateId() == 0)
        return true;
    // Asked before both the queued and the immediate path, so a blocked click changes neither the
    // notes nor the queue.
    if (const auto reason = stateSwitchBlocker (context); reason.isNotEmpty())
    {
        context.state.panels.warning.show ("States are paused", reason);
        context.host.repaintRoll();
        return false;
    }

    auto* p = context.services.processor;
    // If one of these conditions fails, the switch is made at once below, even while the transport
    // runs.
    if (queueWhilePlaying && context.state.transport.playing.load() && p != nullptr && ! playsElsewhere (*p))
    {
        processor::sketchFacet (p)->clearStateRequestTarget();
        if (! sequence->queueState (stateId))
            return false;
        readStates (context, panelOf (context));
        context.host.repaintRoll();
        return true;
    }

    // The lock covers the switch alone. The refresh reads the sequence again after the block has
    // released it, and a std::mutex must not be locked twice by the same thread.
    bool switched = false;
    {
        const std::lock_guard<std::mutex> lock (sequence->mutex());
        switched = sequence->switchToState (stateId);
    }
    if (switched)
    {
        refreshAfterStateChange (context);
        showKeptNotesToast (context, *sequence);
        return true;
    }
    const auto list = sequence->getStates();
    // State 0 means the notes belong to no state, so with eight or more stored there is no room to
    // keep them. Other refusals return false without a warning.
    if (sequence->currentStateId() == 0 && list != nullptr && (int) list->size() > 7)
    {
        context.state.panels.warning.show ("States are full", "Your current notes would have nowhere to go - delete a state first.");
        context.host.repaintRoll();
    }
    return false;
}

int logSketchState (const RollContext& context, const juce::String& name)
{
    auto* sequence = context.model.model();
    if (sequence == nullptr)
        return 0;
    if (const auto reason = stateSwitchBlocker (context); reason.isNotEmpty())
    {
        context.state.panels.warning.show ("States are paused", reason);
        context.host.repaintRoll();
        return 0;
    }
    const int id = sequence->logCurrentAsState (name);
    if (id == 0)
    {
        context.state.panels.warning.show ("States are full", juce::String (model::NoteSequence::maxStates) + " per pattern - delete one first.");
        context.host.repaintRoll();
        return 0;
    }
    readStates (context, panelOf (context));
    // The name is looked up by id instead of taken from the argument, which may be empty while the
    // stored state has a default name.
    context.showToast ("Logged state " + stateName (*sequence, id) + "  -  keep editing, click a chip to A/B", 2500);
    context.host.repaintRoll();
    return id;
}

void pollStateSwitch (const RollContext& context)
{
    auto& panel = panelOf (context);
    auto* p = context.services.processor;
    auto* sequence = context.model.model();

    // Compares with the value the panel last showed. Nothing in this step updates that value, so
    // the repaint is requested again on each tick until it catches up.
    if (context.state.panels.statesPanelOpen && p != nullptr
        && std::abs (stateParameterValue (context) - panel.shownStateParameter) > 0.0001f)
    {
        const auto l = statesPanelLayout (context.surface.geometry(), panel.stateCount(), panel.dawHelpOpen);
        context.host.repaintRollArea (l.panel.expanded (4.0f).getSmallestIntegerContainer());
    }

    if (sequence != nullptr)
    {
        // A switch reported by playback is handled first. The branch for a stopped transport also
        // serves when there is no processor, and it shows no toast.
        if (p != nullptr && processor::sketchFacet (p)->takeStateSwitchLanded())
        {
            if (sequence->applyQueuedState())
            {
                refreshAfterStateChange (context);
                showKeptNotesToast (context, *sequence);
            }
        }
        else if (sequence->pendingStateId() != 0 && ! context.state.transport.playing.load())
        {
            if (sequence->applyQueuedState())
                refreshAfterStateChange (context);
        }
    }

    // readStates stands first in the condition so that the panel's copy is renewed while the panel
    // is closed too. After a refresh above, the copy is already current and no second repaint is
    // needed.
    if (readStates (context, panel) && context.state.panels.statesPanelOpen)
        context.host.repaintRoll();
}
} // namespace glimmerkey::pianoroll::sketchStates
