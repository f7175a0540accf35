#pragma once

#include "windows/video/sync/VideoLink.h"
#include "windows/video/sync/VideoSyncPolicy.h"
#include "windows/video/sync/VideoSyncTracer.h"
#include "windows/video/window/VideoPalette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>

namespace glimmerkey::platform
{
class FileChooserPresenter;
}

namespace glimmerkey::windows
{
class VideoBackend;

/** A floating, resizable window that shows a video in step with the sketch, so the user can
    write music to picture. Its owner (the plug-in window) creates it on demand, feeds it the
    clock every timer tick (tick or holdVideo) and keeps the sketch's remembered video; the window
    works on its own copy of that link and reports every change of it. */
class VideoWindow : public juce::DocumentWindow
{
public:
    using Palette = VideoPalette;
    class Content;

    /** What the window asks of its owner; any member may be empty (defaults are used or the call
        is skipped). */
    struct Callbacks
    {
        std::function<double()> rollMarkerBeat;
        std::function<double()> tempo;
        std::function<void (double beat)> setRollMarker;
        std::function<void()> onLinkChanged;
        std::function<void()> onClose;
        std::function<Palette()> palette;
        std::function<juce::StringArray()> environment;
        std::function<void (const std::string&)> notify;
    };

    /** A window (not yet on the desktop) over a copy of `link`. `makeBackend` builds the engine of
        each opened video (empty: the FFmpeg engine). */
    VideoWindow (const VideoLink& link, Callbacks callbacks,
                 std::function<std::unique_ptr<VideoBackend>()> makeBackend = {});
    ~VideoWindow() override;

    static constexpr const char* title = "Video - Glimmerkey";

    //==============================================================================
    // The remembered video
    VideoLink& link() noexcept { return videoLink; }
    const VideoLink& link() const noexcept { return videoLink; }
    /** Opens a video file; empty on success, else the failure text (also shown in the window). */
    juce::String openVideo (const juce::String& path);
    /** Unloads the video; the link keeps remembering it. */
    void clearVideo();
    void addMarker (double time, const juce::String& label);
    bool removeMarker (int index);
    /** The owner's palette, or the window's own. */
    Palette palette() const;
    /** While set, link changes are not reported to the owner. */
    bool suppressNotifications = false;
    /** Tells the owner the link changed, unless suppressed. */
    void notifyLinkChanged();
    /** Applies always-on-top from the link. */
    void applyOnTop();
    /** Where LOAD VIDEO and LOCATE ask for a file (null: the system's chooser). */
    void setFileChooserPresenter (platform::FileChooserPresenter* presenter) noexcept { chooserPresenter = presenter; }
    platform::FileChooserPresenter* fileChooserPresenter() const noexcept { return chooserPresenter; }

    //==============================================================================
    // Sync to the timeline
    /** One sync step with the beat to show and whether it advances in real time. */
    void tick (double beat, bool playing);
    /** Instead of a tick when no clock may drive the video: pauses a running video. */
    void holdVideo();
    /** The name of the clock the owner follows; a change refreshes the readout. */
    void setClockName (const juce::String& name);
    const juce::String& clockName() const noexcept { return clock; }
    static int clockCode (const juce::String& name);
    /** The picture's time in video seconds (0 without a ready video). */
    double videoTime();
    /** The video's length in video seconds (0 without a ready video). */
    double videoDuration() const;
    double beatForVideoTime (double seconds) const;
    /** The owner's tempo, at least 1 BPM; 120 without the callback. */
    double currentTempo() const;
    /** Chooses the fit scale and runs the fit at the next tick. */
    void requestFit();
    /** The fit step: sizes the window to the picture and seeks to the anchor. */
    void fitToVideo();
    /** Forgets the previous tick and the last seek and scrub targets. */
    void resetPolicyMemory() noexcept { policy.resetMemory(); }
    /** The sync state after a new link (the owner's re-apply): no previous tick, no pending seek. */
    void resetSync();

    bool isVideoOpen() const noexcept { return open; }
    int lastEdge() const noexcept { return edge; }
    double pendingSeek() const noexcept { return pendingSeekTarget; }
    const VideoSyncPolicy& syncPolicy() const noexcept { return policy; }

    //==============================================================================
    // Sync trace
    void setSyncTraceEnabled (bool on);
    void exportSyncTrace();
    VideoSyncTracer& syncTracer() noexcept { return tracer; }
    /** The report lines that head an exported trace. */
    juce::StringArray traceReportLines();
    /** The trace's seconds; the high-resolution clock unless a test sets another. */
    std::function<double()> secondsNow;
    /** The owner's timer marks when its callback began and when it read the beat. */
    void markTickTimes (double tickEntry, double beatRead) noexcept
    {
        tracer.tickEntry = tickEntry;
        tracer.beatRead = beatRead;
    }

    //==============================================================================
    Content& content() noexcept { return *contentComponent; }
    void closeButtonPressed() override;
    const Callbacks& callbacks() const noexcept { return owner; }

private:
    friend class Content;

    void traceState (int state, double beat, bool playing, double now);
    void sampleEngine (double now);
    void traceDecision (const VideoSyncInputs& in, const VideoSyncDecision& d, float costMs, double beat);
    void setErrorFromCode (int code);
    void refreshStatus();

    VideoLink videoLink;
    Callbacks owner;
    VideoSyncPolicy policy;
    VideoSyncTracer tracer;
    platform::FileChooserPresenter* chooserPresenter = nullptr;
    std::unique_ptr<Content> contentComponent;

    bool open = false, primed = false, fitPending = false;
    double fitScale = 1.0;
    double pendingSeekTarget = VideoSyncPolicy::none;
    int edge = 0;
    juce::String clock;
    double lastRefresh = -1e9;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VideoWindow)
};
} // namespace glimmerkey::windows
