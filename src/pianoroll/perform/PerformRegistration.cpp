/*
 * Connects the Perform tool to the roll's registries and holds its drag, release and Escape
 * handlers. A press marks the pointer as held and may grab the detail slider; drags then move the
 * pointer or the slider, and the release ends both. The handlers, the hover and the painter share
 * the one PerformPanelState in folderStates, while the take itself lives in the roll's gesture
 * state.
 */
#include "pianoroll/perform/PerformRegistration.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/perform/PerformOverlayPaint.h"
#include "pianoroll/perform/PerformPanel.h"
#include "prefs/PreferenceAccessors.h"
#include "prefs/Preferences.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingMidi.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
/** Follows the pointer for the take's sampling, and the "Pitch detail" slider while it is held. */
DragOutcome dragPerform (const RollContext& context, const RollPress& drag)
{
    if (context.state.tool.tool != toolPerform)
        return DragOutcome::goOn;
    auto& panel = context.registries.folderStates.get<PerformPanelState>();
    // A drag without finite coordinates keeps the last good pointer, so sampling goes on from
    // there.
    if (std::isfinite (drag.x) && std::isfinite (drag.y))
    {
        panel.pointer = drag.point();
        panel.pointerKnown = true;
    }
    // Only a slider drag is taken. While a take is painted the pointer has been updated above and
    // the drag goes on to the other handlers.
    if (panel.sliderDrag != 0 || context.services.preferences == nullptr)
        return DragOutcome::goOn;
    const auto layout = performpanel::layOut (context);
    // If the slider is no longer laid out, the strength stays as it is, but the drag is still
    // taken until the release.
    if (! layout.detailSlider.isEmpty())
        prefs::PreferenceAccessors (*context.services.preferences).setRecordSimplifyStrength (performpanel::strengthAt (layout, drag.x), false);
    return DragOutcome::taken;
}

/** A held slider saves once at its release; an armed take that never started is dropped. */
ReleaseOutcome releasePerformPanel (const RollContext& context, const RollPress&)
{
    auto& panel = context.registries.folderStates.get<PerformPanelState>();
    auto& take = context.state.gesture.perform;
    // From here the pitch hook gives NaN and the painter goes back to the hover position. A take
    // that is recording is not ended here.
    panel.pointerKnown = false;
    if (take.startRequested)
    {
        take.startRequested = false;
        context.host.repaintRoll();
    }
    if (panel.sliderDrag < 0)
        return ReleaseOutcome::goOn;
    // The drag ends even when there are no preferences to save, so the next press starts without a
    // held slider.
    panel.sliderDrag = -1;
    if (context.services.preferences != nullptr)
        context.services.preferences->save();
    context.host.repaintRoll();
    return ReleaseOutcome::thenTail;
}
/** Escape drops the take being recorded (or armed): no note, no undo step, and its sound ends. */
bool cancelTake (const RollContext& context, const juce::KeyPress& key)
{
    auto& take = context.state.gesture.perform;
    // Escape is taken only while a take records or waits to start with this tool; otherwise it is
    // left to others.
    if (key != juce::KeyPress (juce::KeyPress::escapeKey) || context.state.tool.tool != toolPerform
        || ! (take.recording || take.startRequested))
        return false;
    take.recording = take.startRequested = false;
    take.samples.clear();
    if (take.auditionNote >= 0)
    {
        if (auto* p = processor::midiFacet (context.services.processor))
        {
            // 8192 is the centre of the pitch wheel, so no bend is left on the channel for the
            // next note. The note-off follows with the number stored at the press.
            p->postEditorMidi (juce::MidiMessage::pitchWheel (16, 8192));
            p->postEditorMidi (juce::MidiMessage::noteOff (16, juce::jlimit (0, 127, take.auditionNote), (juce::uint8) 0));
        }
        // The note is forgotten even when there is no MIDI facet, so a later press does not try to
        // end it again.
        take.auditionNote = -1;
    }
    context.host.repaintRoll();
    return true;
}
} // namespace

void registerPerform (RollRegistries& r)
{
    // The paint pass below keeps this reference, so the state must stay at the same address for as
    // long as the pass is bound.
    auto& panel = r.folderStates.get<PerformPanelState>();
    r.presses.bind ("perform", performpanel::press);
    r.drags.bind ("performPanelSlider", dragPerform);
    r.releases.bind ("performPanelSlider", releasePerformPanel);
    r.commands.bindKeyRow ("performCancel", cancelTake);
    // The pointer's row marker goes when the pointer leaves the roll.
    r.hover.bindMove ("performTool", performpanel::hover);
    // The stored row is cleared with any tool, so no old position returns later; the repaint is
    // needed only while Perform is the tool that draws it.
    r.hover.bindExit ("performRow", [] (const RollContext& context) {
        performpanel::forgetHover (context);
        if (context.state.tool.tool == toolPerform)
            context.host.repaintRoll();
    });
    r.paintPasses.bind ("drawPerformOverlay", [&panel] (const RollPaintContext& c) { return performpaint::paintOverlay (c, panel); });
}
} // namespace glimmerkey::pianoroll
