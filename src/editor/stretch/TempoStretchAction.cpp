#include "editor/stretch/TempoStretchAction.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorViews.h"
#include "editor/stretch/TempoStretch.h"
#include "model/NoteSequence.h"
#include "processor/ProcessorSettings.h"
#include "processor/state/ProcessorStateStore.h"
#include "processor/triggers/TriggerPublisher.h"
#include "processor/WindowFacingProcessor.h"

namespace glimmerkey::editor
{
void TempoStretchAction::apply (EditorContext& ctx, double fromBpm, double toBpm, bool setTempo)
{
    const double f = TempoStretch::factor (fromBpm, toBpm);
    if (! TempoStretch::changesAnything (f))
        return;

    auto& p = ctx.processor();
    auto& seq = p.getMainSequence();
    seq.pushUndoState();
    seq.rewriteAllNotes ([f] (model::NoteSequence::NoteList& notes) {
        for (auto& n : notes)
            TempoStretch::stretchNote (n, f);
    });
    if (seq.ccLaneCount() > 0)
    {
        auto lanes = seq.copyCCLanes();
        for (auto& lane : lanes)
            TempoStretch::stretchLane (lane, f);
        seq.setCCLanes (std::move (lanes));
    }

    {
        const auto lock = p.triggers().lockLists();
        for (auto& cue : p.triggers().cues())
            TempoStretch::stretchCue (cue, f);
    }
    {
        auto& store = p.stateStore();
        const processor::state::ProcessorStateStore::DocumentLock lock (store.documentMutex);
        if (store.document.loopEndBeat > 0.0)
            store.document.loopEndBeat = TempoStretch::beat (store.document.loopEndBeat, f);
    }
    p.publishTriggerState();

    auto& roll = ctx.views.roll;
    if (roll.loopEndBeat > 0.0)
        roll.loopEndBeat = TempoStretch::beat (roll.loopEndBeat, f);

    if (setTempo)
    {
        if (ctx.isStandalone())
        {
            p.processorSettings().tempoBpm.exchange (toBpm);
            ctx.views.tempoDisplay.ownBpm = toBpm;
            ctx.views.tempoDisplay.followsSource = false;
        }
        else
            roll.showToast ("MIDI stretched - now set your DAW tempo to " + juce::String (toBpm, 2), 6000);
    }

    roll.repaint();
    ctx.relayout();
    roll.showToast ("Stretched " + juce::String (fromBpm, 1) + " -> " + juce::String (toBpm, 1) + " BPM", 4000);
    p.markStateChanged();
}
} // namespace glimmerkey::editor
