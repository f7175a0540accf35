#include "editor/stretch/TempoStretchAction.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorViews.h"
#include "editor/stretch/TempoStretch.h"
#include "model/NoteSequence.h"
#include "processor/ProcessorSettings.h"
#include "processor/triggers/TriggerCue.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingSketch.h"

namespace glimmerkey::editor
{
void TempoStretchAction::apply (EditorContext& ctx, double fromBpm, double toBpm, bool setTempo)
{
    const double f = TempoStretch::factor (fromBpm, toBpm);
    if (! TempoStretch::changesAnything (f))
        return;

    auto& settings = processor::settingsFacet (ctx.processor());
    auto& sketch = processor::sketchFacet (ctx.processor());
    auto& seq = sketch.getMainSequence();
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
        auto cues = sketch.triggerCues();
        for (auto& cue : cues)
            TempoStretch::stretchCue (cue, f);
        sketch.setTriggerCues (std::move (cues));
    }
    sketch.stretchSavedLoopEnd ([f] (double beat) { return TempoStretch::beat (beat, f); });
    sketch.publishTriggerState();

    auto& roll = ctx.views.roll;
    if (roll.loopEndBeat > 0.0)
        roll.loopEndBeat = TempoStretch::beat (roll.loopEndBeat, f);

    if (setTempo)
    {
        if (ctx.isStandalone())
        {
            settings.processorSettings().tempoBpm.exchange (toBpm);
            ctx.views.tempoDisplay.ownBpm = toBpm;
            ctx.views.tempoDisplay.followsSource = false;
        }
        else
            roll.showToast ("MIDI stretched - now set your DAW tempo to " + juce::String (toBpm, 2), 6000);
    }

    roll.repaint();
    ctx.relayout();
    roll.showToast ("Stretched " + juce::String (fromBpm, 1) + " -> " + juce::String (toBpm, 1) + " BPM", 4000);
    sketch.markStateChanged();
}
} // namespace glimmerkey::editor
