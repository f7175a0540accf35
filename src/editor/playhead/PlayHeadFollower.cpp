/*
 * Carries the transports' position to everything that shows a play head. On a tick, follow settles
 * whether something plays and at which beat, and repaintStripes then uses that result to redraw
 * the pixel columns that changed, so follow has to come first. Between ticks the vertical blank
 * callback moves the roll's play head on from the last stored prediction. Both drawing paths share
 * the cached column in the play-head state: whichever paints must record the column it painted, or
 * the other would leave a stale line behind.
 */
#include "editor/playhead/PlayHeadFollower.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "editor/timer/TickStep.h"
#include "pianoroll/core/PlayheadStrips.h"
#include "platform/TimeSource.h"
#include "processor/LocalPlayback.h"
#include "processor/PlaybackFeed.h"
#include "processor/ProcessorSettings.h"
#include "processor/state/BuiltInViewKeys.h"
#include "processor/TransportState.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingMidi.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingSketch.h"
#include "processor/WindowFacingTransport.h"
#include "model/Arrangement.h"
#include "model/NoteSequence.h"
#include "model/TimeSignature.h"

#include <cmath>
#include <optional>

namespace glimmerkey::editor
{
PlayHeadFollower::PlayHeadFollower (EditorContext& context) : ctx (context)
{
}

PlayHeadFollower::~PlayHeadFollower() = default;

TransportSnapshot PlayHeadFollower::snapshot() const
{
    auto& plugin = processor::settingsFacet (ctx.processor());
    auto& transport = processor::transportFacet (ctx.processor());
    const auto& settings = plugin.processorSettings();
    const auto& roll = ctx.views.roll;
    const auto range = transport.transportRange();
    const auto [num, den] = transport.timeSignature();

    TransportSnapshot t;
    t.playlistPlayback = settings.playbackMode.load() == 1;
    t.internalPlaying = transport.localPlaying();
    t.previewPlaying = transport.previewActive();
    t.hostPlaying = transport.hostPlaying();
    t.hostPosition = transport.hostPpq();
    t.internalPosition = transport.localPosition();
    t.loopStartBar = settings.loopStartBar.load();
    t.numerator = num;
    t.denominator = den;
    t.cycleOn = range.cycleOn;
    t.cycleStart = range.cycleStart;
    t.cycleEnd = range.cycleEnd;
    // A ghosted loop marker is passed on as 0, which playPosition takes as no loop end.
    t.loopEndEffective = roll.loopMarkerGhosted ? 0.0 : roll.loopEndEffective();
    t.loopWrapStart = roll.loopWrapStart;
    t.loopCount = settings.loopCount.load();
    // Cues started from the MIDI input play the playlist's patterns on their own.
    for (int slot = 0; slot < markerSlots && ! t.anyMarkerActive; ++slot)
        t.anyMarkerActive = transport.playedCue (slot).active;
    return t;
}

void PlayHeadFollower::follow (TickContext& tick)
{
    auto& state = ctx.state.playHead;
    auto& roll = ctx.views.roll;
    const auto t = snapshot();
    auto now = playPosition (t);
    const double tempo = processor::transportFacet (ctx.processor()).windowTempo();

    // Small steps back are smoothed out only during playback. The reset to 0 happens on the one
    // tick that sees playback end; on later stopped ticks the reported position passes through
    // unchanged.
    if (now.playing)
        now.position = withoutBackwardsJitter (now.position, state.previousPosition, tempo);
    else if (state.wasPlaying)
    {
        now.position = 0.0;
        // A take's held playback end goes with the playback that held it, however that ended.
        roll.storedPlaybackEnd = 0.0;
        if (roll.followMode != 0)
            roll.repaint();
    }
    // The smoothed position is stored, not the reported one, so the next tick is compared with
    // what was really used and a series of tiny steps back cannot add up unnoticed.
    state.previousPosition = now.position;
    state.wasPlaying = now.playing;
    playing = now.playing;
    lastPosition = now.position;
    ctx.state.playlist.beat = now.position;
    ctx.state.playlist.active = now.playing;
    ctx.parts.video.followPlayHead (tick, now.position, now.playing);

    if (ctx.state.playlist.playlistMode)
    {
        // The roll shows its pattern where the playlist's play head crosses it, or nothing.
        const auto& playlist = ctx.state.playlist;
        state.rollBeat = model::patternLocalBeat (playlist.active, playlist.beat, playlist.shownPatternId,
                                                  processor::sketchFacet (ctx.processor()).arrangement());
        // A speed of 0 makes extrapolate return -1. When the window leaves playlist mode, the
        // roll's play head therefore starts at the reported position instead of blending with an
        // old prediction.
        state.prediction.storedBeatsPerSecond = 0.0;
        // Outside the pattern the roll keeps its last beat but is told that it is not playing;
        // repaintStripes reads the empty `rollBeat` and clears the stripe.
        if (state.rollBeat.has_value())
            roll.playheadBeat.store (*state.rollBeat);
        roll.setPlaying (state.rollBeat.has_value());
    }
    else
    {
        state.rollBeat = now.position;
        placeRollPlayHead (now.position, tick.nowSeconds);
    }

    // The vertical blank extrapolates the play head between ticks while the roll plays.
    const bool wantVBlank = now.playing && ! t.playlistPlayback && ctx.state.tab == Tab::roll && ! ctx.state.playlist.playlistMode;
    // The attachment is made once and kept while the conditions hold, so no callbacks run
    // otherwise. Its callback captures `this`, which is sound because the attachment is a member
    // and goes with the follower.
    if (wantVBlank && vblank == nullptr)
        vblank = std::make_unique<juce::VBlankAttachment> (&ctx.window, [this] { onVBlank(); });
    else if (! wantVBlank && vblank != nullptr)
        vblank.reset();

    // Reads `playing` and `lastPosition`, so it has to follow their update above.
    followPlaylist();

    auto& play = ctx.views.playButton;
    if (play.playing != now.playing)
    {
        play.playing = now.playing;
        play.repaint();
    }
}

void PlayHeadFollower::placeRollPlayHead (double position, double nowSeconds)
{
    auto& plugin = processor::settingsFacet (ctx.processor());
    auto& transport = processor::transportFacet (ctx.processor());
    auto& roll = ctx.views.roll;
    auto& prediction = ctx.state.playHead.prediction;
    const bool moving = playing && plugin.processorSettings().playbackMode.load() != 1 && ! ctx.state.trackSilent;
    // Beats per second: a tempo of 120 gives 2.0. It is 0 when the roll's play head should not run
    // by itself, which turns off both the blending and the extrapolation; a negative tempo counts
    // as 0.
    const double bps = moving ? juce::jmax (0.0, transport.windowTempo()) / 60.0 : 0.0;

    // This has to read the old prediction before the lines below overwrite it with the new
    // starting point.
    const double shown = shownPlayHeadBeat (position, bps, prediction, nowSeconds, roll.playheadBeat.load());
    roll.playheadBeat.store (shown);
    roll.setPlaying (playing);
    prediction.storedBeat = shown;
    prediction.storedSeconds = nowSeconds;
    prediction.storedBeatsPerSecond = bps;

    const auto range = transport.transportRange();
    // The extrapolated play head must not run past the place where playback jumps back. A valid
    // cycle takes precedence over the loop marker, and -1 means there is no such place.
    if (range.cycleOn && range.cycleEnd > range.cycleStart)
        prediction.stopBeat = range.cycleEnd;
    else
        prediction.stopBeat = ! roll.loopMarkerGhosted && roll.loopEndEffective() > 0.0 ? roll.loopEndEffective() : -1.0;
}

void PlayHeadFollower::onVBlank()
{
    auto& roll = ctx.views.roll;
    auto& state = ctx.state.playHead;
    // In these cases repaintStripes redraws the whole roll on the tick, so moving single stripes
    // here is left out.
    if (ctx.state.tab != Tab::roll || roll.followMode != 0 || roll.revealOn || processor::midiFacet (ctx.processor()).midiRecording())
        return;
    const double beat = state.prediction.extrapolate (ctx.services.clock.nowSeconds());
    // A negative beat means there is nothing to extrapolate from. The play head only moves
    // forwards here; a jump back, as at a loop's end, is left to the tick.
    if (beat < 0.0 || beat <= roll.playheadBeat.load())
        return;
    roll.playheadBeat.store (beat);
    const int x = (int) std::lround (roll.beatToX (beat));
    // The beat is stored even when it falls on the same pixel column, but then nothing needs
    // painting.
    if (x == state.cachedPlayheadX)
        return;
    for (const auto& strip : pianoroll::playheadStrips (state.cachedPlayheadX, x, roll.playheadMargin(), roll.getHeight()))
        roll.repaint (strip);
    state.cachedPlayheadX = x;
}

void PlayHeadFollower::followPlaylist()
{
    auto& roll = ctx.views.roll;
    auto& state = ctx.state;
    ctx.parts.panels.syncPlaylistVisibility();
    // A stored marker below -1.0e8 counts as not read yet: the first look takes over the roll's
    // marker without treating it as a move. Any later difference is a move, and that ends playlist
    // mode.
    if (state.playHead.markerBeat < -1.0e8)
        state.playHead.markerBeat = roll.playheadMarkerBeat;
    else if (roll.playheadMarkerBeat != state.playHead.markerBeat)
    {
        state.playHead.markerBeat = roll.playheadMarkerBeat;
        state.playlist.playlistMode = false;
    }
    // Comes before the early return, so the processor learns of a change of mode while the
    // playlist is hidden too.
    publishPlaylistMode();
    if (! ctx.views.playlist.isShowing())
        return;
    if (playing && state.playlist.playlistMode)
        ctx.views.playlist.setPlayheadBeat (lastPosition);
    // A note edited in the roll changes its pattern's version: the clips' previews follow.
    juce::int64 versions = 0;
    // The sum stands for the state of all patterns: versions 3 and 5 give 8, and an edit that
    // raises one of them gives 9. It is not updated while the playlist is hidden, so an edit made
    // meanwhile shows as a difference once the playlist is back.
    for (const auto& pattern : processor::sketchFacet (ctx.processor()).arrangement().patterns())
        if (const auto& model = pattern->sequence())
            versions += (juce::int64) model->version();
    if (versions != state.playHead.lastPatternVersionSum)
    {
        state.playHead.lastPatternVersionSum = versions;
        ctx.views.playlist.repaint();
    }
}

void PlayHeadFollower::publishPlaylistMode()
{
    auto& settings = processor::settingsFacet (ctx.processor()).processorSettings();
    auto& sketch = processor::sketchFacet (ctx.processor());
    const bool mode = ctx.state.playlist.playlistMode;
    // A sketch that never entered playlist mode keeps its mode unset, so opening the window
    // changes nothing it saves.
    if (mode || settings.playlistMode.load() == 1)
        settings.playlistMode.store (mode ? 1 : 0);
    // Visible rather than showing: a minimised host window must not switch what plays.
    settings.playlistFocus.store (mode && ctx.views.playlist.isVisible()
                                  && ! processor::isSingleClipArrangement (sketch.arrangement(), sketch.getMainSequence()));
    // Called after both values are stored, so that the processor chooses from the new ones.
    sketch.updatePlaylistPlayback();
}

void PlayHeadFollower::repaintCueStripes (int margin)
{
    auto& markers = ctx.state.playHead.markerX;
    auto& roll = ctx.views.roll;
    const auto& settings = processor::settingsFacet (ctx.processor()).processorSettings();
    if (settings.triggerPolyMode.load() != 1)
        return;
    const auto& transport = processor::transportFacet (ctx.processor());
    const int h = roll.getHeight(), w = roll.getWidth();
    for (int slot = 0; slot < markerSlots; ++slot)
    {
        // Each cue sounding from the MIDI input has a play head of its own, inside its loop.
        const auto cue = transport.playedCue (slot);
        std::optional<int> x;
        // A cue whose start still lies ahead of the play head has no stripe yet. With the play
        // head at 10 and a hit at 8, loopBeat gets 2 elapsed beats to place within the cue's loop.
        if (cue.active && cue.hitBeat <= lastPosition)
        {
            const double beat = processor::TransportState::loopBeat (lastPosition - cue.hitBeat, cue.cueBeat, cue.loopLength, cue.loopBackOffset);
            const float at = std::isfinite (beat) ? roll.beatToX (beat) : NAN;
            // Converting a non-finite or huge float to int is undefined, so the first leaves `x`
            // empty and the second is clamped: a roll 800 px wide allows -10000 to 10800.
            if (std::isfinite (at))
                x = (int) juce::jlimit (-10000.0f, (float) w + 10000.0f, std::round (at));
        }
        auto& old = markers[(std::size_t) slot];
        // The old stripe is cleared when the cue moved or ended. Storing an empty `x` below makes
        // sure that an ended cue is cleared once and not on every tick.
        if (old.has_value() && old != x)
            roll.repaint (*old - margin, 0, 2 * margin, h);
        if (x.has_value())
            roll.repaint (*x - margin, 0, 2 * margin, h);
        old = x;
    }
}

void PlayHeadFollower::repaintStripes (TickContext&)
{
    auto& state = ctx.state.playHead;
    auto& roll = ctx.views.roll;
    if (ctx.state.tab != Tab::roll)
        return;

    if (playing)
    {
        // After a scroll or zoom the cached columns no longer match what is on screen, so stripes
        // cannot be used and the whole roll is redrawn.
        const bool viewMoved = roll.scrollX != state.lastScrollX || roll.zoomX != state.lastZoomX || roll.zoomY != state.lastZoomY;
        state.lastScrollX = roll.scrollX;
        state.lastZoomX = roll.zoomX;
        state.lastZoomY = roll.zoomY;
        if (viewMoved || roll.followMode != 0 || roll.revealOn || processor::midiFacet (ctx.processor()).midiRecording())
        {
            roll.repaint();
            // Emptying the caches makes the next striped tick repaint everything once and start
            // from a fresh column.
            state.cachedPlayheadX = -1;
            state.cachedNavMarker = {};
            state.markerX.fill (std::nullopt);
        }
        else
        {
            const int m = roll.playheadMargin();
            if (! state.rollBeat.has_value())
            {
                // The playlist's play head is outside the shown pattern: its stripe goes.
                if (state.cachedPlayheadX >= 0)
                    roll.repaint (state.cachedPlayheadX - m, 0, 2 * m, roll.getHeight());
                state.cachedPlayheadX = -1;
            }
            else
            {
                const int x = (int) std::lround (roll.beatToX (roll.playheadBeat.load()));
                // Without a remembered column the place of the old line is unknown, so one full
                // repaint replaces the stripes.
                if (state.cachedPlayheadX < 0)
                    roll.repaint();
                else if (x != state.cachedPlayheadX)
                    for (const auto& strip : pianoroll::playheadStrips (state.cachedPlayheadX, x, m, roll.getHeight()))
                        roll.repaint (strip);
                state.cachedPlayheadX = x;
            }
            if (! roll.playheadRepaintArea.isEmpty())
                roll.repaint (roll.playheadRepaintArea.getSmallestIntegerContainer());
            roll.repaint (roll.navCornerBounds()); // the icon turns with the playhead
            repaintCueStripes (m);
            // Without a beat in the shown pattern the marker is an empty rectangle, which differs
            // from the cached one and so has the old marker cleared.
            const auto marker = state.rollBeat.has_value() ? roll.navBarMarkerBounds (*state.rollBeat) : juce::Rectangle<int>();
            if (marker != state.cachedNavMarker)
            {
                if (! state.cachedNavMarker.isEmpty())
                    roll.repaint (state.cachedNavMarker);
                if (! marker.isEmpty())
                    roll.repaint (marker);
                state.cachedNavMarker = marker;
            }
        }
    }
    else if (state.cachedPlayheadX >= 0)
    {
        // The first stopped tick wipes the play head with one full repaint; the -1 keeps later
        // stopped ticks from repainting again.
        state.cachedPlayheadX = -1;
        state.cachedNavMarker = {};
        state.markerX.fill (std::nullopt);
        roll.repaint();
    }

    // The host's cursor while the host stands still (outside the stand-alone app).
    auto& plugin = processor::settingsFacet (ctx.processor());
    auto& sketch = processor::sketchFacet (ctx.processor());
    auto& transport = processor::transportFacet (ctx.processor());
    int x = -1;
    if (! ctx.isStandalone() && transport.hostPositionReported()
        && (! playing || plugin.processorSettings().playbackMode.load() == 1))
    {
        const auto [num, den] = transport.timeSignature();
        // Shifted by the loop's start bar, just as playPosition does for a running host, so both
        // lines use the roll's own beats. A host position before that bar gives no cursor.
        const double beat = transport.hostPpq() - model::barOffsetBeats (num, den, plugin.processorSettings().loopStartBar.load());
        if (beat >= 0.0)
            x = (int) std::lround (roll.beatToX (beat));
    }
    if (x != state.cachedDawCursorX)
    {
        // Half the stripe's width, growing with the line's thickness: 1.5 gives 6 + 3 = 9, a
        // stripe of 18 px. Old and new place are painted with the same margin.
        const int h = 6 + (int) (2.0f * sketch.viewValue (processor::state::viewkeys::playheadThickness));
        if (state.cachedDawCursorX >= 0)
            roll.repaint (state.cachedDawCursorX - h, 0, 2 * h, roll.getHeight());
        if (x >= 0)
            roll.repaint (x - h, 0, 2 * h, roll.getHeight());
        state.cachedDawCursorX = x;
    }
}
} // namespace glimmerkey::editor
