/*
 * Carries out the window's own jobs: opening and unloading a video, editing markers, reporting
 * link changes and exporting the sync trace. The window holds the link and the sync state, while
 * the content component holds the player, the buttons and the sound envelope, so opening or
 * unloading has to update both sides. Those two methods change the engine and state first, then
 * refresh the content, and tell the owner last, so the callback finds a finished state. A slow
 * decode runs as a background job that the content starts and cancels.
 */
#include "windows/video/window/VideoWindow.h"

#include "platform/Clock.h"
#include "windows/video/media/MediaInput.h"
#include "windows/video/media/VideoFileChecks.h"
#include "windows/video/media/VideoJobs.h"
#include "windows/video/media/VideoTimingProbe.h"
#include "windows/video/sync/VideoReadout.h"
#include "windows/video/window/VideoWindowContent.h"
#include "uikit/KeepAbove.h"

#include <algorithm>
#include <cerrno>

namespace glimmerkey::windows
{
VideoWindow::VideoWindow (const VideoLink& link, Callbacks callbacks, std::function<std::unique_ptr<VideoBackend>()> makeBackend)
    : juce::DocumentWindow (title, juce::Colour (0xff0a0e1a), juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton,
                            false),
      videoLink (link), owner (std::move (callbacks))
{
    // Must be set before the first `refreshStatus`, which calls it; calling an empty std::function
    // throws.
    secondsNow = [] { return platform::Clock::ticksToSeconds (platform::Clock::ticks()); };
    setUsingNativeTitleBar (true);
    setResizable (true, false);
    setResizeLimits (580, 300, 4096, 4096);
    contentComponent = std::make_unique<Content> (*this);
    // Replaced before any file is opened, so the first engine already comes from the caller's
    // factory.
    if (makeBackend)
        contentComponent->player.makeBackend = std::move (makeBackend);
    contentComponent->setSize (720, 520);
    // Passing true makes the window take its size from the content, so the 720 by 520 set above is
    // the content's size, without the title bar. The window does not own the content; the
    // unique_ptr does.
    setContentNonOwned (contentComponent.get(), true);
    contentComponent->relabel();
    contentComponent->refreshStatus();
}

VideoWindow::~VideoWindow()
{
    // The cancel flag is raised before the wait, so a running decode can see it and end early.
    contentComponent->cancelWaveJob();
    waitForVideoJobs (500);
    // The window holds only a plain pointer to the content, so it has to let go before the content
    // is freed.
    clearContentComponent();
    contentComponent.reset();
}

VideoWindow::Palette VideoWindow::palette() const
{
    return owner.palette ? owner.palette() : Palette();
}

void VideoWindow::notifyLinkChanged()
{
    if (! suppressNotifications && owner.onLinkChanged)
        owner.onLinkChanged();
}

// Reads the setting from the link, so a caller changes `videoLink.onTop` first.
void VideoWindow::applyOnTop()
{
    uikit::setKeptAbove (*this, videoLink.onTop);
}

void VideoWindow::refreshStatus()
{
    contentComponent->refreshStatus();
}

juce::String VideoWindow::openVideo (const juce::String& path)
{
    auto& c = *contentComponent;
    videoLink.path = path;
    primed = false;
    const auto file = videoFileAt (path);
    // A rate already in the link, remembered or chosen by the user, is kept together with its time
    // offset. Only an unknown rate is probed, and a failed probe also clears the offset. With 25
    // fps in the link the file is not probed; with 0 it is.
    if (videoLink.fps <= 0.0)
    {
        double offset = 0.0;
        videoLink.fps = probeMp4Timing (file, &offset);
        videoLink.timeOffset = videoLink.fps > 0.0 ? offset : 0.0;
    }
    policy.resetMemory();
    pendingSeekTarget = VideoSyncPolicy::none;
    edge = 0;
    fitPending = false;

    c.attachVideoSurface();
    // The old engine goes before the new file is checked, so a failed open does not leave the
    // previous video playing under the new path.
    c.player.close();
    juce::String result;
    if (! file.existsAsFile() || ! isReadableRegularFile (file))
        result = "Load failed " + hexResult (-ENOENT) + " - the file could not be read";
    else
        result = c.player.open (file, videoLink.timeOffset);

    open = result.isEmpty();
    c.errorText = result;
    // The mute choice lives in the content and outlasts an engine, so it is handed over after each
    // open.
    c.player.setMuted (c.muteOn);
    setName ((open ? videoFileName (path) : juce::String ("Video")) + " - Glimmerkey");

    // Cancelling also makes a result still on its way from the previous file stale, so it cannot
    // fill the envelope cleared here. The new job looks for a frame rate only if the probe above
    // found none.
    c.cancelWaveJob();
    c.envelope.clear();
    c.waveDuration = 0.0;
    c.waveStatus = {};
    c.startWaveJob (path, videoLink.fps <= 0.0);

    c.relabel();
    c.refreshStatus();
    notifyLinkChanged();
    return result;
}

// Drops the engine, the envelope and the pending seek but leaves `videoLink` alone, so path,
// markers and alignment are still there for a later load.
void VideoWindow::clearVideo()
{
    auto& c = *contentComponent;
    c.cancelWaveJob();
    c.player.close();
    policy.resetMemory();
    pendingSeekTarget = VideoSyncPolicy::none;
    open = false;
    c.errorText = {};
    c.envelope.clear();
    c.waveDuration = 0.0;
    c.waveStatus = {};
    setName (title);
    c.refreshStatus();
    notifyLinkChanged();
}

void VideoWindow::addMarker (double time, const juce::String& label)
{
    // The default label counts the markers before this one is added: with two stored, the new one
    // is "M3", wherever its time places it.
    VideoMarker marker { juce::jmax (0.0, time), label.isNotEmpty() ? label : "M" + juce::String ((int) videoLink.markers.size() + 1) };
    videoLink.markers.push_back (marker);
    // Keeps the list in time order, and markers at equal times in the order they were added. An
    // index from before this call may therefore point at another marker afterwards.
    std::stable_sort (videoLink.markers.begin(), videoLink.markers.end(),
                      [] (const VideoMarker& a, const VideoMarker& b) { return a.t < b.t; });
    refreshStatus();
    contentComponent->repaint();
    notifyLinkChanged();
}

// `index` is a position in the time-sorted list. One out of range changes nothing and sends no
// notification.
bool VideoWindow::removeMarker (int index)
{
    if (index < 0 || index >= (int) videoLink.markers.size())
        return false;
    videoLink.markers.erase (videoLink.markers.begin() + index);
    refreshStatus();
    contentComponent->repaint();
    notifyLinkChanged();
    return true;
}

void VideoWindow::closeButtonPressed()
{
    auto& player = contentComponent->player;
    if (player.ready() && player.isRunning())
        player.pause();
    // The window neither hides nor deletes itself; that is left to the owner. The callback comes
    // last, so no member is touched after it.
    if (owner.onClose)
        owner.onClose();
}

void VideoWindow::resetSync()
{
    policy.resetMemory();
    pendingSeekTarget = VideoSyncPolicy::none;
    primed = false;
}

void VideoWindow::setClockName (const juce::String& name)
{
    if (name == clock)
        return;
    clock = name;
    refreshStatus();
}

//==============================================================================
void VideoWindow::setSyncTraceEnabled (bool on)
{
    tracer.setEnabled (on);
    if (owner.notify)
        owner.notify (on ? "Video sync trace ON - play the clip, then Ctrl+Shift+E in the video window to export" : "Video sync trace off");
    refreshStatus();
}

juce::StringArray VideoWindow::traceReportLines()
{
    auto& player = contentComponent->player;
    const auto size = player.nativeSize();
    // An unknown rate is reported with the frame length of 30 fps, so 0.033333 can stand beside an
    // fps_model of 0; at 25 fps it is 0.040000.
    const double frameDur = videoLink.fps > 0.0 ? 1.0 / videoLink.fps : 1.0 / 30.0;
    juce::StringArray lines;
    lines.add ("Glimmerkey video sync trace - diagnostic only (F-107); times are monotonic seconds");
    lines.add ("records " + juce::String (tracer.count) + " of " + juce::String (VideoSyncTracer::capacity));
    lines.add ("beat_read is when the ROLL transport beat was read; a playlist / DAW-cursor beat is read at sync time");
    lines.add ("file " + videoFileName (videoLink.path));
    lines.add ("native " + juce::String (size.x) + "x" + juce::String (size.y) + " | fps_model " + juce::String (videoLink.fps, 4)
               + " | frame_dur " + juce::String (frameDur, 6) + " | duration " + juce::String (player.duration(), 4) + " | time_offset "
               + juce::String (videoLink.timeOffset, 6));
    lines.add ("anchor beat " + juce::String (videoLink.anchorBeat, 4) + " = " + juce::String (videoLink.anchorSec, 4) + " s | muted "
               + juce::String (contentComponent->muteOn ? 1 : 0) + " | clock_now " + (clock.isEmpty() ? juce::String ("roll/local") : clock));
    lines.add ("policy driftTolFrames " + juce::String (policy.driftTolFrames, 2) + " driftTolMin " + juce::String (policy.driftTolMin, 3)
               + " driftCooldown " + juce::String (policy.driftCooldown, 2) + " scrubMinGap " + juce::String (policy.scrubMinGap, 3)
               + " discontinuitySlack " + juce::String (policy.discontinuitySlack, 3));
    if (owner.environment)
        lines.addArray (owner.environment());
    return lines;
}

void VideoWindow::exportSyncTrace()
{
    // The test is on recorded steps, not on whether tracing is on, so records still held after
    // switching it off can be exported.
    if (tracer.count == 0)
    {
        if (owner.notify)
            owner.notify ("Video sync trace is empty - turn it on first (Ctrl+Shift+T)");
        return;
    }
    const auto file = tracer.exportCsv (traceReportLines());
    if (owner.notify)
        owner.notify (("Video sync trace -> " + file.getFullPathName()).toStdString());
}
} // namespace glimmerkey::windows
