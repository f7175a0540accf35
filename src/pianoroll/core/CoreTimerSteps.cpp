/*
 * Runs the core's share of the roll's tick as small steps, bound by name to the ticker. Each step
 * reads the shared roll state or the processor, and repaints where something visible changed.
 * Steps keep what they last saw in the state, so they act on changes and not on every tick, and
 * animations report busy until they arrive. One step asks the host to stop the timer once the
 * flags it checks show nothing pending.
 */
#include "pianoroll/core/CoreTimerSteps.h"

#include "pianoroll/core/HoverTipTiming.h"
#include "pianoroll/core/RollModalRecords.h"
#include "model/NoteSequence.h"
#include "model/TimeSignature.h"
#include "pianoroll/core/CountIn.h"
#include "pianoroll/core/GroupUpkeep.h"
#include "pianoroll/core/HandleHolds.h"
#include "pianoroll/core/PerformStep.h"
#include "pianoroll/core/ProcessorTempo.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollInteraction.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/UiWakeUp.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTicker.h"
#include "pianoroll/core/RollTimeline.h"
#include "pianoroll/core/RollViewport.h"
#include "pianoroll/core/TimeSignatures.h"
#include "platform/Clock.h"
#include "prefs/Preferences.h"
#include "processor/LocalPlayback.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingFeeds.h"
#include "processor/WindowFacingMidi.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingSketch.h"
#include "processor/WindowFacingTransport.h"
#include "processor/instances/InstanceRegistry.h"
#include "spectral/ScanLayerControls.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
using Ctx = const RollContext&;

// The second flag stays false here; among these steps scanStatus is the one that raises it, while
// a layer is being analysed.
TickResult busyIf (bool busy)
{
    return { busy, false };
}

TickResult hoverTip (Ctx c)
{
    auto& tip = c.state.hover.tip;
    // A tip with text that is not yet shown keeps the step busy; idleStop holds the timer for the
    // same condition.
    if (! tip.hasText() || tip.shown)
        return {};
    if (hovertips::due (c))
        c.host.repaintRoll();
    return busyIf (true);
}

TickResult tempoWatch (Ctx c)
{
    auto* p = c.services.processor;
    if (p == nullptr)
        return {};
    auto& t = c.state.timer;
    const double tempo = processorTempo (*p);
    const auto now = c.nowMs();
    // A change of more than 0.01 restarts the wait, so a tempo swept from 120 to 140 without a
    // long pause re-analyses once, at 140.
    if (tempo > 0.0 && std::abs (tempo - t.lastTempo) > 0.01)
    {
        t.lastTempo = tempo;
        // 0 means that no change is pending, so a clock reading of 0 is stored as 1.
        t.tempoChangedMs = now == 0 ? 1 : now;
    }
    else if (t.tempoChangedMs != 0 && platform::Clock::elapsedMs (t.tempoChangedMs, now) > 400)
    {
        // Only a tempo that held for 400 ms re-analyses the scan layers.
        t.tempoChangedMs = 0;
        if (auto* layers = c.services.scanLayers)
            for (const auto& layer : layers->layers())
            {
                auto& a = *layer->analyzer;
                // The last test spares layers already analysed at this tempo, as when the tempo
                // went away and came back within the wait.
                if (a.fileTempoEnabled.load() && a.fileTempo.load() > 0.0 && ! a.isAnalysing() && std::abs (a.tempoBpm() - t.lastTempo) > 0.01)
                    a.reanalyseAtTempo (t.lastTempo);
            }
    }
    return busyIf (t.tempoChangedMs != 0);
}

TickResult soloCount (Ctx c)
{
    auto* p = c.services.processor;
    if (p == nullptr)
        return {};
    const int count = c.model.notes().soloCount();
    // Written only when it differs, so the processor is not handed the same count on every tick.
    if (count != processor::transportFacet (p)->getSoloCount())
        processor::transportFacet (p)->setSoloCount (count, true);
    return {};
}

TickResult expressionPanelSlide (Ctx c)
{
    auto& panel = c.state.panels.expression;
    const auto now = c.nowMs();
    if (panel.isSettled())
    {
        // Kept fresh at rest, so a slide's first step measures one tick and not the whole time the
        // panel stood still. If no ticks came meanwhile, the 0.1 s limit below bounds that step.
        panel.lastStepMs = now;
        return {};
    }
    uiWakeUp::recordActivity (now);
    // Elapsed time, at most 0.1 s a tick: the panel opens in 0.17 s whatever the tick rate.
    const float dt = juce::jlimit (0.0f, 0.1f, (float) platform::Clock::elapsedMs (panel.lastStepMs, now) * 0.001f);
    panel.lastStepMs = now;
    const float target = panel.target();
    const float step = dt / 0.17f;
    // The min and max stop the panel at its target without overshoot. A 34 ms tick moves it by
    // 0.034 / 0.17 = 0.2.
    panel.progress = target > panel.progress ? juce::jmin (target, panel.progress + step) : juce::jmax (target, panel.progress - step);
    c.state.layoutStale = true;
    c.host.repaintRoll();
    return busyIf (! panel.isSettled());
}

TickResult spectrogramMarkers (Ctx c)
{
    auto& f = c.state.flashes;
    static constexpr std::uint32_t delays[2] = { 160, 200 };
    bool any = false;
    for (int i = 0; i < 2; ++i)
    {
        if (! f.spectrogramMarker[i])
            continue;
        any = true;
        // The two markers last 160 and 200 ms. The flag is only read here: once the time is up,
        // the repaint is asked for on each tick that still finds it set.
        if (platform::Clock::elapsedMs (f.spectrogramMarkerMs[i], c.nowMs()) >= delays[i])
            c.host.repaintRoll();
    }
    return busyIf (any);
}

TickResult dragFlag (Ctx c)
{
    // Catches a drag that ended with the processor's flag still up, and publishes it as over.
    if (! c.state.gesture.isDragging() && c.state.timer.processorDragFlag)
        publishNoteTimingEdit (c, false);
    return {};
}

TickResult recordingWatch (Ctx c)
{
    auto* p = c.services.processor;
    if (p == nullptr)
        return {};
    const bool recording = processor::midiFacet (p)->midiRecording();
    // Remembering the last state gives one repaint for each start or stop of recording.
    if (recording != c.state.timer.recordingSeen)
    {
        c.state.timer.recordingSeen = recording;
        c.host.repaintRoll();
    }
    return {};
}

TickResult hostFollow (Ctx c)
{
    auto* p = c.services.processor;
    auto& state = c.state;
    if (p == nullptr || state.transport.playing.load() || processor::settingsFacet (p)->isStandalone() || ! processor::transportFacet (p)->hostPositionReported())
        return {};
    const double beat = processor::transportFacet (p)->hostPpq() - barOffsetBeats (state.time);
    // A host standing still costs no repaint; a position that is not finite is ignored.
    if (! std::isfinite (beat) || std::abs (beat - state.transport.lastHostBeat) <= 1.0e-6)
        return {};
    const auto g = c.surface.geometry();
    const auto grid = g.noteGridArea();
    // Only 10-pixel strips at the old and the new position are repainted. lastHostBeat has to keep
    // its old value until this loop is done, or the old mark would stay on screen.
    for (double b : { state.transport.lastHostBeat, beat })
    {
        const float x = g.beatToX (b);
        // The bound keeps a position far off screen within what the integer rectangle can hold.
        if (std::isfinite (x) && std::abs (x) < 1.0e7f)
            c.host.repaintRollArea (juce::Rectangle<float> (x - 5.0f, grid.getY(), 10.0f, grid.getHeight()).getSmallestIntegerContainer());
        // The navigation bar marks the host's position too: its old mark goes, the new one shows.
        if (const auto marker = timeline::navBarMarkerBounds (c, b); ! marker.isEmpty())
            c.host.repaintRollArea (marker);
    }
    state.transport.lastHostBeat = beat;
    if (state.tool.followMode != 0 && beat >= 0.0)
    {
        auto& view = state.view;
        const float visible = (float) view.contentBeats / view.zoomX;
        // Scrolls only when the beat is in the outer tenth of the view or beyond it, then centres
        // it. With 16 beats visible from 0, beat 15 lies past 14.4 and asks for scroll 7, before
        // clamping.
        if (beat < view.scrollX + 0.1 * visible || beat > view.scrollX + 0.9 * visible)
        {
            view.scrollX = viewport::clampBeatScroll ((float) (beat - 0.5 * visible), juce::jmax (0.0f, (float) view.contentBeats - visible),
                                                      viewport::beatScrollSlack (view, c.services.preferences->viewBeforeBarOne));
            c.host.repaintRoll();
        }
    }
    return {};
}

TickResult modelHousekeeping (Ctx c)
{
    if (auto* sequence = c.model.model())
        sequence->publishDirtyCCLanes(); // also frees retired note and lane snapshots
    if (auto* layers = c.services.scanLayers)
        layers->reclaimRetired();
    return {};
}

TickResult hostTimeSignature (Ctx c)
{
    auto* p = c.services.processor;
    if (p == nullptr)
        return {};
    const auto packed = (std::uint32_t) processor::transportFacet (p)->hostTimeSignature();
    if (! processor::settingsFacet (p)->processorSettings().timeSigFollowHost.load() || packed == 0)
        return {};
    // Nothing is recorded on this way out, so a signature that changed during playback is picked
    // up by the comparison below once playback has stopped.
    if (isPlaybackRunning (c))
        return {};
    const auto sig = model::unpackTimeSignature (packed);
    if (sig.numerator != c.state.time.numerator || sig.denominator != c.state.time.denominator)
        applyTimeSignature (c, packed, true);
    return {};
}

TickResult lfoSpring (Ctx c)
{
    auto& o = c.state.gesture.lfoSpringOffset;
    if (std::abs (o) <= 0.004f)
        return {};
    // Closes 35 % of the remaining distance each tick: 1.0, 0.65, 0.4225. That alone would only
    // creep towards 0, so the last 0.004 is snapped and the step can end.
    o += (0.0f - o) * 0.35f;
    if (std::abs (o) <= 0.004f)
        o = 0.0f;
    c.host.repaintRoll();
    return busyIf (o != 0.0f);
}

TickResult pendingRebase (Ctx c)
{
    groupUpkeep::runPendingRebase (c);
    return {};
}

TickResult groupUpkeepStep (Ctx c)
{
    groupUpkeep::runAfterModelChange (c);
    return {};
}

TickResult syncCcLanes (Ctx c)
{
    if (c.model.syncLanes())
        c.host.repaintRoll();
    return {};
}

TickResult bandHeight (Ctx c)
{
    const float s = c.surface.uiScale();
    // 40 pixels up to scale 1, then growing at 0.4 of the scale's rate: scale 1.5 gives 40 * 1.2 =
    // 48. The layout is marked stale only when the whole-pixel result changes.
    const int e = (int) (40.0f * juce::jmax (1.0f, 1.0f + 0.4f * (s - 1.0f)));
    if (e != c.state.panels.expression.bandHeight)
    {
        c.state.panels.expression.bandHeight = e;
        c.state.layoutStale = true;
    }
    return {};
}

TickResult syncModelSnapshot (Ctx c)
{
    if (c.model.syncNotes())
        c.host.repaintRoll();
    return {};
}

TickResult instancePoll (Ctx c)
{
    auto* p = c.services.processor;
    auto& t = c.state.timer;
    // The counter comes last in the test, so it advances only on ticks without an interaction;
    // every eighth of those asks the registry.
    if (p == nullptr || isInteracting (c) || ++t.instanceTick < 8)
        return {};
    t.instanceTick = 0;
    t.otherInstances = processor::InstanceRegistry::instance().otherInstanceCount (processor::sketchFacet (p)->selfInstance());
    if (t.otherInstances > 0 || c.state.panels.linkPanelOpen)
        c.host.repaintRoll();
    return {};
}

TickResult linkNoticeFade (Ctx c)
{
    auto& panels = c.state.panels;
    if (panels.linkNoticeAlpha <= 0.0f)
        return {};
    panels.linkNoticeAlpha -= 0.025f; // gone in 40 ticks
    // Landing on exactly 0 and dropping the text together leaves no stale notice behind, and
    // idleStop stops waiting for the fade.
    if (panels.linkNoticeAlpha <= 0.0f)
    {
        panels.linkNoticeAlpha = 0.0f;
        panels.linkNotice.clear();
    }
    c.host.repaintRoll();
    return busyIf (panels.linkNoticeAlpha > 0.0f);
}

TickResult pulse (Ctx c)
{
    if (! isOverlayOpen (c.state) || ! c.host.isRollShowing())
        return {};
    auto& phase = c.state.panels.pulsePhase;
    phase += 0.018f;
    // Subtracting 1 instead of restarting at 0 keeps the remainder, so the cycle of about 56 ticks
    // stays even: 0.99 goes to 0.008.
    if (phase >= 1.0f)
        phase -= 1.0f;
    c.host.repaintRoll();
    return busyIf (true);
}

TickResult midiInputKeys (Ctx c)
{
    auto* p = c.services.processor;
    if (p == nullptr)
        return {};
    auto& held = c.state.audition.heldInputKeys;
    const auto now = processor::feedsFacet (p)->heldInputKeys().words;
    // The 128 keys are two 64-bit words, so two comparisons find any key pressed or released since
    // the last tick.
    if (now[0] != held[0] || now[1] != held[1])
    {
        held[0] = now[0];
        held[1] = now[1];
        const auto g = c.surface.geometry();
        // Only the keyboard strip below the header is repainted; the max keeps its height from
        // going negative in a very short roll.
        c.host.repaintRollArea ({ 0, g.headerHeight(), g.keyboardWidth() + 4, juce::jmax (0, g.height() - g.headerHeight()) });
    }
    // Busy while a key is down, so that its release is noticed too.
    return busyIf ((held[0] | held[1]) != 0);
}

juce::String minutesAndSeconds (double seconds)
{
    // The limit keeps the value within int. 599.6 seconds round to 600 and read "10:00".
    const int total = (int) std::round (juce::jlimit (0.0, 1.0e7, seconds)); // round first: never "9:60"
    return juce::String::formatted ("%d:%02d", total / 60, total % 60);
}

// Watches for the end of a scan by comparing with the flags left by the previous tick, so that the
// warning, the notice and the centring happen once, on the first tick that finds the active
// layer's analysis over.
TickResult scanStatus (Ctx c)
{
    auto* layers = c.services.scanLayers;
    auto& t = c.state.timer;
    if (layers == nullptr)
        return {};
    bool any = false;
    for (const auto& layer : layers->layers())
        any = any || layer->analyzer->isAnalysing();
    // Read before it is overwritten: it gives one last repaint after the final layer has finished.
    const bool wasAny = t.anyLayerAnalysing;
    t.anyLayerAnalysing = any;

    if (auto* active = layers->activeLayer())
    {
        const auto& analyzer = *active->analyzer;
        if (analyzer.isAnalysing())
            t.activeLayerAnalysing = true;
        else if (t.activeLayerAnalysing)
        {
            t.activeLayerAnalysing = false;
            c.host.startRollTimer (idleTickMs);
            if (const auto failure = analyzer.failureMessage(); failure.isNotEmpty())
            {
                // A file that could not be read must not just leave a blank layer.
                c.state.panels.warning.show (failure, active->path);
            }
            else if (analyzer.sourceSeconds() > analyzer.analysedSeconds() + 0.5)
            {
                // Half a second of slack keeps small differences in length from counting as a cut.
                // A 725 s source analysed up to 600 s reads "Scanned the first 10:00 of 12:05". A
                // failed scan took the branch above and gets no such notice.
                auto& notice = c.state.panels.scanNotice;
                notice.title = "Scan sources are capped at 10 minutes for memory";
                notice.detail = "Scanned the first " + minutesAndSeconds (analyzer.analysedSeconds()) + " of "
                                + minutesAndSeconds (analyzer.sourceSeconds());
                notice.visible = true;
                notice.alpha = 1.0f;
            }
            if (t.centreAfterScan)
            {
                // The request is used up even when no pitch was found, so it cannot move the view
                // after some later scan.
                t.centreAfterScan = false;
                if (const double pitch = analyzer.medianPitch(); pitch > 0.0)
                {
                    const auto g = c.surface.geometry();
                    // Half the visible rows go above the median pitch: row position 60 with 20
                    // rows visible asks for scroll 50, before clamping.
                    c.state.view.scrollY = g.clampRowScroll ((float) g.pitchToRowPosition (pitch) - 0.5f * g.visibleRowCount());
                }
            }
            c.host.repaintRoll();
        }
    }
    if (any)
    {
        c.host.repaintRoll();
        return { true, true };
    }
    if (wasAny)
        c.host.repaintRoll();
    return {};
}

TickResult idleStop (Ctx c)
{
    const auto& s = c.state;
    // Each term stands for something that still waits for ticks, such as a fade, an armed hold or
    // a key held down. A tip counts as finished once it is shown, and a recording or a requested
    // start of Perform keeps the timer going even without playback.
    const bool idle = ! s.transport.playing.load() && s.flashes.liveNoteStrikes == 0 && ! s.flashes.auditionGhostWaiting
                      && ! s.gesture.perform.startRequested && ! s.gesture.perform.recording && ! s.audition.anyAudition()
                      && ! s.audition.countInActive && ! s.gesture.holdSelect.armed && ! s.gesture.hold.isArmed()
                      && s.panels.linkNoticeAlpha <= 0.0f && s.flashes.cursorRevertDueMs == 0
                      && ! s.flashes.spectrogramMarker[0] && ! s.flashes.spectrogramMarker[1]
                      && (s.audition.heldInputKeys[0] | s.audition.heldInputKeys[1]) == 0 && s.panels.expression.isSettled()
                      && (! s.hover.tip.hasText() || s.hover.tip.shown);
    if (idle)
    {
        c.host.stopRollTimer();
        // Leaves the screen showing the state as this last tick found it.
        c.host.repaintRoll();
    }
    return {};
}
} // namespace

void registerCoreTimerSteps (RollTicker& t)
{
    // Has no work of its own: it only reports busy while the ghost waits.
    t.bind ("auditionGhost", [] (Ctx c) { return busyIf (c.state.flashes.auditionGhostWaiting); });
    t.bind ("hoverTip", hoverTip);
    t.bind ("tempoWatch", tempoWatch);
    t.bind ("soloCount", soloCount);
    t.bind ("expressionPanelSlide", expressionPanelSlide);
    t.bind ("spectrogramMarkers", spectrogramMarkers);
    t.bind ("dragFlag", dragFlag);
    t.bind ("recordingWatch", recordingWatch);
    t.bind ("hostFollow", hostFollow);
    t.bind ("modelHousekeeping", modelHousekeeping);
    t.bind ("hostTimeSignature", hostTimeSignature);
    t.bind ("lfoSpring", lfoSpring);
    t.bind ("pendingRebase", pendingRebase);
    t.bind ("groupUpkeep", groupUpkeepStep);
    t.bind ("syncCcLanes", syncCcLanes);
    t.bind ("bandHeight", bandHeight);
    t.bind ("syncModelSnapshot", syncModelSnapshot);
    t.bind ("instancePoll", instancePoll);
    t.bind ("linkNoticeFade", linkNoticeFade);
    t.bind ("pulse", pulse);
    t.bind ("pendingHandleHold", holds::resolveHandleHold);
    t.bind ("holdMenu", holds::resolveHoldMenu);
    t.bind ("holdSelect", holds::resolveHoldSelect);
    t.bind ("countIn", runCountIn);
    t.bind ("perform", runPerformStep);
    t.bind ("midiInputKeys", midiInputKeys);
    t.bind ("scanStatus", scanStatus);
    // Bound after the core's other steps, several of which update the flags it reads.
    t.bind ("idleStop", idleStop);
}
} // namespace glimmerkey::pianoroll
