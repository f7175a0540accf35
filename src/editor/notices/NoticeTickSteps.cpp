/*
 * Checks playback, incoming audio and the settings from the editor's tick and warns the user when
 * something is wrong. The steps are static and keep nothing themselves: what must last between
 * ticks lies in SharedTickState or in what the TickContext leads to. The voice and stuck-note
 * limits count ticks, so their real length follows the tick rate, while the silent-track check
 * compares milliseconds.
 */
#include "editor/notices/NoticeTickSteps.h"

#include "editor/core/EditorParts.h"
#include "editor/overlays/StartupDialogs.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "editor/timer/SharedTickState.h"
#include "editor/timer/TickStep.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/paint/Banners.h"
#include "prefs/Preferences.h"
#include "processor/LocalPlayback.h"
#include "processor/OutputMonitors.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingFeeds.h"
#include "processor/WindowFacingTransport.h"

namespace glimmerkey::editor
{
// The cooldown is counted down before it is tested, so while 15 or more voices keep sounding the
// warning returns every 180 ticks.
void NoticeTickSteps::polyphony (TickContext& t)
{
    auto& shared = SharedTickState::instance();
    if (shared.polyphonyCooldown > 0)
        --shared.polyphonyCooldown;
    if (processor::transportFacet (t.ctx.processor()).activeVoiceCount() >= polyphonyVoices && shared.polyphonyCooldown == 0)
    {
        t.ctx.views.roll.showPolyphonyWarning();
        shared.polyphonyCooldown = polyphonyCooldownTicks;
    }
}

void NoticeTickSteps::stuckNotes (TickContext& t)
{
    auto& p = t.ctx.processor();
    auto& shared = SharedTickState::instance();
    if (shared.stuckNotesCooldown > 0)
        --shared.stuckNotesCooldown;

    const bool inputHeld = processor::feedsFacet (p).heldInputKeys().any();
    const bool transportPlays = processor::transportFacet (p).localPlaying() || processor::transportFacet (p).hostPlaying();
    // Voices may rightly sound while a transport plays or a key is held, so either starts the
    // count again. Otherwise the 91st tick in a row is the first to exceed stuckNotesTicks, and if
    // the notes still hang, the next warning comes 300 ticks later.
    if (processor::transportFacet (p).activeVoiceCount() == 0 || transportPlays || inputHeld)
        shared.stuckNotesTicks = 0;
    else
        ++shared.stuckNotesTicks;

    // The counter is not reset by the warning: it repeats every cooldown while the notes hang.
    if (shared.stuckNotesTicks > stuckNotesTicks && shared.stuckNotesCooldown == 0)
    {
        t.ctx.views.roll.showStuckNotesWarning();
        shared.stuckNotesCooldown = stuckNotesCooldownTicks;
    }
}

void NoticeTickSteps::trackNotPlaying (TickContext& t)
{
    auto& p = t.ctx.processor();
    auto& state = t.ctx.state;
    const auto lastBlock = processor::feedsFacet (p).diagnostics().lastAudioBlockMs.load();
    // Local playback is on, yet the last audio block is over 450 ms old. Previews and host
    // playback are left out.
    const bool silent = processor::transportFacet (p).localPlaying() && ! processor::transportFacet (p).previewActive()
                        && ! processor::transportFacet (p).hostPlaying() && t.nowMs - lastBlock > 450;
    state.trackSilent = silent;
    if (! silent)
    {
        state.trackSilentSinceMs = 0;
        return;
    }
    // 0 stands for "not silent", so a clock reading of 0 is stored as 1.
    if (state.trackSilentSinceMs == 0)
        state.trackSilentSinceMs = juce::jmax ((std::uint32_t) 1, t.nowMs);
    auto& roll = t.ctx.views.roll;
    // The silence must last over 600 ms more, so the warning comes at the earliest about 1050 ms
    // after the last block. The flag is set only with the roll in view, so a silence met on
    // another tab does not use up the warning.
    if (! state.trackSilentWarned && t.nowMs - state.trackSilentSinceMs > 600 && state.tab == Tab::roll && roll.isVisible())
    {
        state.trackSilentWarned = true;
        roll.showWarning ("This track isn't playing", "Select its track in your DAW, or add an instrument after Glimmerkey");
    }
}

void NoticeTickSteps::settingsProblem (TickContext& t)
{
    // Shown on any tab, in front of whatever the window opened first, until it is read.
    auto& startup = t.ctx.parts.startup;
    if (const auto problem = t.ctx.services.preferences.takeSettingsProblem(); problem.isNotEmpty())
        startup.showSettingsReset (problem);
    // Comes after the notice may have been added, so a new one is handled in the same tick.
    startup.keepNoticeInFront();
    // Every change saves the settings: a disk that refuses them is said once, until one is saved.
    if (const auto problem = t.ctx.services.preferences.takeSaveProblem(); problem.isNotEmpty())
        t.ctx.views.roll.showWarning ("Settings could not be saved",
                                      problem.substring (0, 1).toUpperCase() + problem.substring (1)
                                          + ". They stay as they are until Glimmerkey closes.");
}

void NoticeTickSteps::warningBanner (TickContext& t)
{
    auto& roll = t.ctx.views.roll;
    roll.repaint (pianoroll::fadeWarningBanner (roll.state, roll.surface().geometry()));
}

void NoticeTickSteps::feedbackLoop (TickContext& t)
{
    static_assert ((std::uint32_t) processor::OutputMonitors::scopeRingSize == FeedbackDetector::ringSize,
                   "the check indexes the processor's rings with its own size");
    const auto& feeds = processor::feedsFacet (t.ctx.processor());
    // Reading the rings and correlating them is passed as a function, so tick() can run it only
    // when a check is due. It holds the local feeds by reference and must not be kept beyond this
    // call.
    const bool loop = t.ctx.state.feedbackWatch.tick ([&feeds]
    {
        const auto rings = feeds.feedbackRings();
        return FeedbackDetector::bestCorrelation (rings.voice, rings.output, rings.written);
    });
    if (loop)
        t.ctx.views.roll.showWarning ("Audio feedback loop detected",
                                      "The audio reaching Glimmerkey is its OWN output. Glimmerkey FX is probably on the master bus - "
                                      "move it to the mic track only.");
}
} // namespace glimmerkey::editor
