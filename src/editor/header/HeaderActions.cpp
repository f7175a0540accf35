/*
 * Carries out the header's commands on the processor's settings and transport, the roll and the
 * window's panels. The follow, reveal, record, sound and metronome toggles flip the state at its
 * owner, then copy it into the button's field and repaint the button, which only mirrors it. The
 * methods are static and keep nothing between calls; what they change is reached through the
 * context.
 */
#include "editor/header/HeaderActions.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "editor/stretch/TempoStretchAction.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/GrooveLink.h"
#include "pianoroll/panels/StretchBpmModal.h"
#include "pianoroll/transform/FreeTransformSession.h"
#include "prefs/Preferences.h"
#include "processor/LocalPlayback.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingSketch.h"
#include "processor/WindowFacingTransport.h"

#include <cmath>

namespace glimmerkey::editor
{
namespace
{
// Both directions run the same steps: the free transform is asked first, then the sequence, and
// the roll is refreshed only after a step on the sequence itself.
void history (EditorContext& ctx, bool redo)
{
    // An open free transform takes the step as one of its own mesh steps.
    if (pianoroll::freetransform::takeHistoryStep (ctx.views.roll.context(), redo))
        return;
    auto& sequence = processor::sketchFacet (ctx.processor()).getMainSequence();
    // The button's lamp may be a tick old: ask the history again.
    if (redo ? ! sequence.canRedo() : ! sequence.canUndo())
        return;
    // An open edit dialog's preview steps aside for the undo, so the history never records it.
    ctx.views.roll.runBesideEditSessions (sequence, [&sequence, redo] { redo ? (void) sequence.redo() : (void) sequence.undo(); });
    ctx.views.roll.clearNoteFlashes();
    // The groove is kept with the notes it shaped: the roll's grid follows the step back.
    pianoroll::grooveLink::pullFromSequence (ctx.views.roll.context());
    ctx.views.roll.repaint();
}
} // namespace

void HeaderActions::undo (EditorContext& ctx)
{
    history (ctx, false);
}

void HeaderActions::redo (EditorContext& ctx)
{
    history (ctx, true);
}

void HeaderActions::toggleFollow (EditorContext& ctx)
{
    auto& roll = ctx.views.roll;
    // Any mode other than 0 is switched off, so a press in mode 2 leads to 0 and not on to 3.
    if (roll.followMode != 0)
    {
        roll.followMode = 0;
        roll.state.tool.followedNoteId = -1;
    }
    else
        roll.followMode = 1;
    auto& button = ctx.views.followButton;
    // A mode outside 1 to 3 is shown as off.
    button.followMode = roll.followMode >= 1 && roll.followMode <= 3 ? roll.followMode : 0;
    button.repaint();
}

void HeaderActions::toggleReveal (EditorContext& ctx)
{
    auto& roll = ctx.views.roll;
    roll.revealOn = ! roll.revealOn;
    ctx.views.revealButton.revealOn = roll.revealOn;
    ctx.views.revealButton.repaint();
    roll.repaint();
}

void HeaderActions::toggleRecordArm (EditorContext& ctx, bool fromButton)
{
    auto& settings = processor::settingsFacet (ctx.processor());
    auto& transport = processor::transportFacet (ctx.processor());
    auto& armed = settings.processorSettings().recordingArmed;
    // Only arming from the button stops a preview, and it does so before the flag is set.
    // Disarming, or a call from elsewhere, lets the preview sound on.
    if (fromButton && ! armed.load() && transport.previewActive())
        transport.stopPreview (-1);
    const bool now = ! armed.load();
    armed.exchange (now);
    auto& button = ctx.views.recordButton;
    button.armed = now;
    button.repaint();
    // The roll takes the keyboard focus after a click, but only while it is on screen, which JUCE
    // requires for this call.
    if (fromButton && ctx.views.roll.isShowing())
        ctx.views.roll.grabKeyboardFocus();
}

void HeaderActions::toggleVoiceInput (EditorContext& ctx)
{
    // The opposite of what the button shows: a dark button starts the voice, a lit one stops it.
    ctx.parts.voiceSwitch.switchVoiceInput (! ctx.views.micButton.active, true);
}

void HeaderActions::toggleSound (EditorContext& ctx)
{
    auto& muted = processor::settingsFacet (ctx.processor()).processorSettings().audioMuted;
    const bool nowMuted = ! muted.load();
    muted.exchange (nowMuted);
    // The setting says muted and the button says output on, so the value is inverted: going from
    // unmuted to muted stores true there and false here.
    ctx.views.soundButton.outputOn = ! nowMuted;
    ctx.views.soundButton.repaint();
    ctx.views.roll.repaint();
}

void HeaderActions::toggleMetronome (EditorContext& ctx)
{
    auto& transport = processor::transportFacet (ctx.processor());
    const bool now = ! transport.metronomeEnabled();
    transport.setMetronomeEnabled (now);
    ctx.views.metronomeButton.metronomeOn = now;
    ctx.views.metronomeButton.repaint();
}

void HeaderActions::setTempo (EditorContext& ctx, double bpm)
{
    // NaN or infinity is dropped before it reaches the shared tempo. The range is not tested here;
    // the display clamps or checks a tempo before reporting it.
    if (! std::isfinite (bpm))
        return;
    processor::settingsFacet (ctx.processor()).processorSettings().tempoBpm.exchange (bpm);
    ctx.relayout();
}

void HeaderActions::openStretch (EditorContext& ctx)
{
    if (! ctx.views.roll.isVisible())
        ctx.parts.panels.refreshSynthSlot();
    // The callback keeps a plain pointer, so the context must still exist when the modal delivers
    // its result.
    auto* c = &ctx;
    pianoroll::stretchbpm::open (ctx.views.roll.context(), ctx.views.tempoDisplay.shownBpm(),
                                 [c] (double recorded, double performed, bool setBpm) { TempoStretchAction::apply (*c, recorded, performed, setBpm); });
}

void HeaderActions::togglePlaylist (EditorContext& ctx)
{
    // Runs before the panel is switched, on closing as well as on opening.
    processor::sketchFacet (ctx.processor()).ensureArrangement();
    ctx.parts.panels.setPlaylistOpen (! ctx.services.preferences.playlistOpen);
}

void HeaderActions::dismissViewTip (EditorContext& ctx)
{
    auto& prefs = ctx.services.preferences;
    // Set and saved first, whether or not the tip is on screen at the moment.
    prefs.viewTipDismissed = true;
    prefs.save();
    if (ctx.views.viewSwitchTip.isVisible())
        ctx.views.viewSwitchTip.setVisible (false);
}
} // namespace glimmerkey::editor
