/*
 * Keeps the video in step with the beat handed to tick, which turns the beat into a time in the
 * media file, lets VideoSyncPolicy::decide choose between pausing, seeking and playing, and
 * carries the choice out on the player. Two time scales meet here: the player works in media time,
 * while videoTime and videoDuration subtract videoLink.timeOffset. A requested fit waits in
 * fitPending for a tick that finds the player ready. With the tracer enabled, each path through
 * tick leaves a record of what was seen and done.
 */
#include "windows/video/window/VideoWindow.h"

#include "windows/video/window/VideoWindowContent.h"

#include <cmath>

namespace glimmerkey::windows
{
// Gives the clock's name a small number for the trace records. Two names must match exactly, while
// a prefix is enough for the third, so "roll marker 2" gives 3; other names give 4.
int VideoWindow::clockCode (const juce::String& name)
{
    if (name.isEmpty())
        return 0;
    if (name == "playlist")
        return 1;
    if (name == "DAW cursor")
        return 2;
    if (name.startsWith ("roll marker"))
        return 3;
    return 4;
}

double VideoWindow::currentTempo() const
{
    // The tempo callback is optional. A tempo below 1 is raised to 1, so the beat conversions are
    // not handed zero or a negative value.
    return owner.tempo ? juce::jmax (1.0, owner.tempo()) : 120.0;
}

double VideoWindow::beatForVideoTime (double seconds) const
{
    return videoLink.beatForVideoTime (seconds, currentTempo());
}

// Not const, because reading the time can also end a pending seek. While the player is stopped,
// the seek's destination is reported until the engine gets there, so the shown time does not fall
// back to the old position.
double VideoWindow::videoTime()
{
    auto& player = contentComponent->player;
    if (! open || ! player.ready())
        return 0.0;
    const double t = player.currentTime();
    if (pendingSeekTarget != VideoSyncPolicy::none && ! player.isRunning())
    {
        // With an offset of 2 s, frames of 0.04 s and a target of 12 s, a player still at 5 s
        // gives 10 s; at 11.99 s it is within 0.02 s, the target is dropped and 9.99 s is
        // returned.
        if (std::abs (t - pendingSeekTarget) <= 0.5 * videoLink.frameDur())
            pendingSeekTarget = VideoSyncPolicy::none;
        else
            return pendingSeekTarget - videoLink.timeOffset;
    }
    return t - videoLink.timeOffset;
}

double VideoWindow::videoDuration() const
{
    const auto& player = contentComponent->player;
    if (! open || ! player.ready())
        return 0.0;
    // A 60 s file with an offset of 5 s has 55 s left; an offset beyond the end gives 0.
    return juce::jmax (player.duration() - videoLink.timeOffset, 0.0);
}

void VideoWindow::setErrorFromCode (int code)
{
    auto& c = *contentComponent;
    // The first message stays. A failed player brings tick here again and again, and this return
    // spares the refresh and repaint each time.
    if (c.errorText.isNotEmpty())
        return;
    switch (code)
    {
        case 1: c.errorText = "Loading was aborted."; break;
        case 2: c.errorText = "The file could not be read."; break;
        case 3:
            c.errorText = "This video could not be decoded - its codec is not supported here. Export the clip as H.264 (MP4) and open "
                          "it again.";
            break;
        case 4:
            c.errorText = "This file cannot be played: it is not an MP4, MOV or MKV video with a picture track this system can "
                          "read. H.264 MP4 / MOV always works.";
            break;
        default: c.errorText = "Video error " + juce::String (code); break;
    }
    c.refreshStatus();
    c.repaint();
}

void VideoWindow::tick (double beat, bool playing)
{
    auto& c = *contentComponent;
    auto& player = c.player;
    const double now = secondsNow();
    if (! open)
    {
        traceState (1, beat, playing, now);
        return;
    }
    if (player.failed())
    {
        traceState (2, beat, playing, now);
        setErrorFromCode (player.errorCode());
        return;
    }
    if (! player.ready())
    {
        traceState (3, beat, playing, now);
        return;
    }
    // On the first tick with a ready player the policy forgets what it remembered, so that the
    // first decision does not rest on earlier positions.
    if (! primed)
    {
        primed = true;
        policy.resetMemory();
        c.refreshStatus();
    }
    // Done only here, past the ready check, because the fit needs the picture's size.
    if (fitPending)
    {
        fitPending = false;
        fitToVideo();
    }

    // Both target and videoNow are media times with the offset included, so the policy can compare
    // them directly.
    VideoSyncInputs in;
    in.target = videoLink.mediaTimeOf (beat, currentTempo());
    in.playing = playing;
    in.videoNow = player.currentTime();
    in.videoRunning = player.isRunning();
    in.duration = player.duration();
    in.start = videoLink.timeOffset;
    in.frameDur = videoLink.frameDur();
    in.now = now;

    float costMs = 0.0f;
    // Sampled before the decision, so the record shows the engine as it was before this tick's
    // commands. The time this takes is measured and recorded too.
    if (tracer.enabled)
    {
        const double before = secondsNow();
        sampleEngine (now);
        costMs = (float) ((secondsNow() - before) * 1000.0);
    }

    const auto d = VideoSyncPolicy::decide (policy, in);
    if (d.pause)
        player.pause();
    if (d.seek)
    {
        player.seekTo (d.seekTo);
        // Only a seek made while stopped is remembered; during playback videoTime follows the
        // player itself.
        pendingSeekTarget = playing ? VideoSyncPolicy::none : d.seekTo;
    }
    if (d.play)
        player.play();

    // Comes after the commands because the record includes the result codes they left in the
    // player.
    if (tracer.enabled)
        traceDecision (in, d, costMs, beat);

    if (d.edge != edge)
    {
        edge = d.edge;
        c.refreshStatus();
    }
    // Limits the regular refresh: with a tick each 16.7 ms, about every fifth one passes. A change
    // of edge above does not wait for it.
    if (now - lastRefresh > 0.08)
    {
        lastRefresh = now;
        c.refreshStatus();
    }
}

// Pauses without asking the policy, whose next decision can start the video again. There is no
// beat here, so the record carries 0.
void VideoWindow::holdVideo()
{
    traceState (4, 0.0, true, secondsNow());
    auto& player = contentComponent->player;
    if (open && player.ready() && player.isRunning())
        player.pause();
}

void VideoWindow::requestFit()
{
    auto& player = contentComponent->player;
    const auto size = player.nativeSize();
    // Repeated requests alternate between full and half size. A 1280 px video in a 1280 px window
    // gets 0.5; at 640 px the window is narrower than 1278, so the next request gives 1.0.
    fitScale = ! player.ready() || size.x <= 0 || getWidth() < size.x - 2 ? 1.0 : 0.5;
    fitPending = true;
}

void VideoWindow::fitToVideo()
{
    auto& c = *contentComponent;
    auto& player = c.player;
    const auto size = player.nativeSize();
    if (player.ready() && size.x > 0 && size.y > 0)
    {
        const int width = juce::jlimit (580, 1920, (int) std::lround (size.x * fitScale));
        // The height follows the limited width, to keep the picture's proportions. The 126 px are
        // the top bar, strip and single control row (32 + 58 + 36), and two rows need 30 more. A
        // 1280 x 720 video at 0.5 gives 640 wide and 360 + 30 + 126 = 516 high.
        const int height = juce::jlimit (300, 1200,
                                         (int) std::lround ((double) size.y * width / size.x) + (width < 958 ? 30 : 0) + 126);
        setBounds (getX(), getY(), width, height);
    }
    c.placeVideoSurface();
    if (player.ready())
        player.seekTo (juce::jmax (0.0, videoLink.timeOffset + juce::jmax (0.0, videoLink.anchorSec)));
    if (tracer.enabled)
    {
        auto& r = tracer.push();
        r.state = 5;
        r.origin = 1;
        r.tickEntry = tracer.tickEntry;
        r.beatRead = tracer.beatRead;
        r.syncCall = secondsNow();
        r.cmdSeek = true;
        r.seekTo = juce::jmax (0.0, videoLink.anchorSec) + videoLink.timeOffset;
        r.hrSeek = player.hrSeek;
        // Slot 8 counts the seeks of a fit apart from the policy's, which traceDecision keeps in
        // slots 0 to 7.
        tracer.seeksByReason[8] += 1;
    }
    player.updateVideoStream();
}

//==============================================================================
void VideoWindow::traceState (int state, double beat, bool playing, double now)
{
    if (! tracer.enabled)
        return;
    auto& r = tracer.push();
    r.state = (std::uint8_t) state;
    r.tickEntry = tracer.tickEntry;
    r.beatRead = tracer.beatRead;
    r.syncCall = now;
    r.beat = beat;
    r.playing = playing;
    r.clock = (std::uint8_t) clockCode (clock);
    // The tempo is recorded as the callback gives it, with 0 for no callback, unlike the limited
    // value of currentTempo.
    r.bpm = owner.tempo ? owner.tempo() : 0.0;
}

void VideoWindow::sampleEngine (double now)
{
    auto& player = contentComponent->player;
    // The flags and event counters are read on each call, the statistics at most every 0.25 s. A
    // negative lastStatsTime means none were read yet.
    const bool due = tracer.lastStatsTime < 0.0 || now - tracer.lastStatsTime >= 0.25;
    auto& s = tracer.snapshot;
    s.valid = true;
    if (auto* engine = player.engine())
    {
        s.paused = engine->isPaused();
        s.ended = engine->isEnded();
        s.seeking = engine->isSeeking();
        s.readyState = engine->readyState();
        for (size_t i = 0; i < s.events.size(); ++i)
            s.events[i] = engine->signals.events[i].load();
    }
    else
    {
        s.readyState = -1;
        s.events.fill (0);
    }
    if (! due)
        return;
    if (player.exists())
    {
        tracer.framesRendered = player.readStatistic (0, &tracer.statResult, &tracer.statVariantType);
        tracer.framesDropped = player.readStatistic (1);
        tracer.jitter = player.readStatistic (5);
        tracer.frameDelay = player.readStatistic (7);
    }
    else
    {
        // NaN keeps "no player to ask" apart from a true reading of zero.
        tracer.framesRendered = tracer.framesDropped = tracer.jitter = tracer.frameDelay = VideoSyncTracer::nan;
        tracer.statResult = VideoSyncTraceRecord::notIssued;
        tracer.statVariantType = -1;
    }
    tracer.lastStatsTime = now;
}

void VideoWindow::traceDecision (const VideoSyncInputs& in, const VideoSyncDecision& d, float costMs, double beat)
{
    const auto& player = contentComponent->player;
    const auto& s = tracer.snapshot;
    auto& r = tracer.push();
    r.tickEntry = tracer.tickEntry;
    r.beatRead = tracer.beatRead;
    r.syncCall = in.now;
    r.state = 0;
    r.origin = 0;
    r.clock = (std::uint8_t) clockCode (clock);
    r.beat = beat;
    r.bpm = owner.tempo ? owner.tempo() : 0.0;
    r.playing = in.playing;
    r.target = in.target;
    r.enginePos = in.videoNow;
    r.enginePlaying = in.videoRunning;
    r.paused = s.paused;
    r.ended = s.ended;
    r.seeking = s.seeking;
    r.readyState = player.exists() ? s.readyState : -1;
    // These policy values are the ones decide has just left behind, so this must run before the
    // next decision.
    r.drift = policy.drift;
    r.driftTol = policy.driftTol;
    r.discResidual = policy.jump;
    r.discTol = policy.jumpThreshold;
    r.discontinuity = policy.discontinuity;
    r.cooldownLeft = policy.cooldownLeft;
    r.reason = (std::uint8_t) d.reason;
    r.edge = (std::uint8_t) d.edge;
    r.cmdSeek = d.seek;
    r.seekTo = d.seekTo;
    // A result code is copied only when its command was given this tick; otherwise the player may
    // still hold the code of an earlier call.
    r.hrSeek = d.seek ? player.hrSeek : VideoSyncTraceRecord::notIssued;
    r.cmdPlay = d.play;
    r.hrPlay = d.play ? player.hrPlay : VideoSyncTraceRecord::notIssued;
    r.cmdPause = d.pause;
    r.hrPause = d.pause ? player.hrPause : VideoSyncTraceRecord::notIssued;
    r.queryCostMs = costMs;
    r.events = s.events;
    r.statAge = tracer.lastStatsTime < 0.0 ? -1.0 : in.now - tracer.lastStatsTime;
    r.statResult = tracer.statResult;
    r.statVariantType = tracer.statVariantType;
    r.framesRendered = tracer.framesRendered;
    r.framesDropped = tracer.framesDropped;
    r.jitter = tracer.jitter;
    r.frameDelay = tracer.frameDelay;
    // A reason above 7 is counted in slot 7, which keeps slot 8 for fits.
    if (d.seek)
        tracer.seeksByReason[(size_t) juce::jlimit (0, 7, d.reason)] += 1;
    // While stopped, the last drift measured during playback stays available.
    if (in.playing)
        tracer.lastDrift = policy.drift;
}
} // namespace glimmerkey::windows
