/*
 * Supplies the built-in table of steps that EditorTimer merges with the registered ones, sorts by
 * order number and runs on each tick. A step gets all it works on through the TickContext, so the
 * table itself holds no state. Steps passed false as their last field sit out the first tick and
 * start with the second.
 */
#include "editor/core/EditorContext.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "editor/deferred/PostedJob.h"
#include "editor/feeds/LiveFeedCopies.h"
#include "editor/header/HeaderTickSteps.h"
#include "editor/notices/NoticeTickSteps.h"
#include "editor/panels/PanelTickSteps.h"
#include "editor/timer/EditorTimer.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingMidi.h"

namespace glimmerkey::editor
{
namespace
{
/** The processor's hand-offs (cue learn, reclaim, pending merge, recorded notes, latency, the MPE
    record log) run from this timer while the window is attached to them. */
void processorHandoffs (TickContext& t)
{
    processor::midiFacet (t.ctx.processor()).runHandoffs();
}

// Runs from the second tick on, at 44, so the steps numbered below it have already run in the same
// tick and those above it, such as viewStateMirror at 46, follow it.
void restoredState (TickContext& t)
{
    auto& ctx = t.ctx;
    // Read before applyRestoredState, so the choice below rests on the mode the window was in when
    // the step began, whatever the restore changes.
    const bool wasFullscreen = ctx.state.frame.fullscreen;
    ctx.parts.viewState.applyRestoredState();
    // The bounds are handled in a posted job, after this step has returned. The lambda holds a
    // bare pointer to the frame part, so it must not run once the editor's parts are gone.
    if (wasFullscreen)
        postWhileAlive (ctx.window, [frame = &ctx.parts.frame] (juce::AudioProcessorEditor&) { frame->keepFullscreenBounds(); });
}

// Picks the interval for the ticks that follow. Going from 33 to 16 ms is a change of 17, above
// the 5 ms tolerance, so the timer is re-armed once; later ticks asking for 16 again leave it
// alone. With the timer stopped, the request does nothing.
void timerRate (TickContext& t)
{
    auto& ctx = t.ctx;
    const bool held = juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown() && ctx.views.roll.isMouseButtonDown (true);
    // Both reasons count only on the roll tab; on another tab, playback stays at 33 ms.
    const bool fast = (ctx.parts.playHead.isPlaying() || held) && ctx.state.tab == Tab::roll;
    ctx.parts.timer.setWantedInterval (fast ? 16 : 33);
}
} // namespace

// The numbers are sort keys, not indices, so gaps and fractions such as 14.5 leave room for more
// steps. At equal numbers a built-in step runs before a registered one, because the sort is stable
// and the built-in steps enter the list first. A new step numbered above 42 needs the false flag
// to stay out of the first tick.
std::vector<TickStep> shellTickSteps()
{
    // Numbered as the steps of the tick; the first tick ends with the hosted instrument (42).
    return {
        { 1, "viewTip", &PanelTickSteps::viewTip },
        { 4, "fitToHostView", [] (TickContext& t) { t.ctx.parts.frame.fitToHostView(); } },
        { 5, "synthStripMode", &PanelTickSteps::synthStripMode },
        { 6, "loopButtonTip", &HeaderTickSteps::loopButtonTip },
        { 7, "processorHandoffs", &processorHandoffs },
        { 8, "liveFeeds", &LiveFeedCopies::take },
        { 13, "feedbackLoop", &NoticeTickSteps::feedbackLoop },
        { 14, "voiceTake", [] (TickContext& t) { t.ctx.parts.takes.voiceTake (t); } },
        { 14.5, "tuneBind", [] (TickContext& t) { t.ctx.parts.voiceSwitch.applyTuneBind(); } },
        { 14.6, "tuneScaleFromRoll", [] (TickContext& t) { t.ctx.parts.voiceSwitch.followRollScale(); } },
        { 14.7, "restoredVoiceRoutes", [] (TickContext& t) { t.ctx.parts.voiceSwitch.applyRestoredVoiceRoutes(); } },
        { 16, "liveVoiceRestart", [] (TickContext& t) { t.ctx.parts.voiceSwitch.keepLiveVoiceRunning(); } },
        { 19, "themeColours", &PanelTickSteps::themeColours },
        { 20, "undoRedo", &HeaderTickSteps::undoRedo },
        { 21, "transportStrip", &HeaderTickSteps::transportStrip },
        { 22, "quickStartCard", &PanelTickSteps::quickStartCard },
        { 23, "recordButton", &HeaderTickSteps::recordButton },
        { 24, "outputModePill", &HeaderTickSteps::outputModePill },
        { 27, "whatsNew", [] (TickContext& t) { t.ctx.parts.startup.considerWhatsNew (t); } },
        { 27.5, "helpCard", [] (TickContext& t) { t.ctx.parts.startup.considerHelpCard (t); } },
        { 29, "playingStrip", &HeaderTickSteps::playingStrip },
        { 30, "tempoDisplay", &HeaderTickSteps::tempoDisplay },
        { 30.5, "beatDisplay", &HeaderTickSteps::beatDisplay },
        { 31, "perfOverlay", &PanelTickSteps::perfOverlay },
        { 32, "rollWork", &PanelTickSteps::rollWork },
        { 33, "polyphony", &NoticeTickSteps::polyphony },
        { 34, "stuckNotes", &NoticeTickSteps::stuckNotes },
        { 34.5, "settingsProblem", &NoticeTickSteps::settingsProblem },
        { 35, "warningBanner", &NoticeTickSteps::warningBanner },
        { 38, "followAndReveal", &HeaderTickSteps::followAndReveal },
        { 39, "keyboardNotesOnSynthTab", &PanelTickSteps::keyboardNotesOnSynthTab },
        { 41, "statusBar", &PanelTickSteps::statusBar },
        { 42, "hostedInstrument", &PanelTickSteps::hostedInstrument },
        { 43, "trackNotPlaying", &NoticeTickSteps::trackNotPlaying, false },
        { 44, "restoredState", &restoredState, false },
        { 45, "fullscreenKeep", [] (TickContext& t) { t.ctx.parts.frame.keepFullscreenBounds(); }, false },
        { 46, "viewStateMirror", [] (TickContext& t) { t.ctx.parts.viewState.mirrorOut(); }, false },
        { 47, "playHead", [] (TickContext& t) { t.ctx.parts.playHead.follow (t); }, false },
        { 48, "spaceBarLock", [] (TickContext& t) { t.ctx.parts.spaceLock.tick(); }, false },
        { 49, "soundButton", &HeaderTickSteps::soundButton, false },
        { 49.5, "playheadPicture", [] (TickContext& t) { t.ctx.views.roll.advancePlayheadPicture(); }, false },
        { 50, "playHeadStripes", [] (TickContext& t) { t.ctx.parts.playHead.repaintStripes (t); }, false },
        { 51, "timerRate", &timerRate, false },
        { 53, "recordedTakes", [] (TickContext& t) { t.ctx.parts.takes.recorded (t); }, false },
    };
}
} // namespace glimmerkey::editor
