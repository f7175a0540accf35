/*
 * Owns the video window and links it to the sketch, the roll and the play head. The stored link is
 * read into a window when it is created and written back through onLinkChanged. On each
 * followPlayHead call the play state is gathered into a VideoClockChoice input, and the chosen
 * beat either ticks the window or, if there is none, holds it. syncOnce replays the last known
 * position after changes made between ticks. Callbacks and the file dialog can outlive a call, so
 * they carry a weak token to detect that the host is gone.
 */
#include "editor/video/VideoWindowHost.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "editor/timer/TickStep.h"
#include "editor/video/VideoClockChoice.h"
#include "model/Arrangement.h"
#include "platform/FileChooserPresenter.h"
#include "platform/TimeSource.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "processor/LocalPlayback.h"
#include "processor/ProcessorSettings.h"
#include "processor/state/BuiltInViewKeys.h"
#include "processor/state/ProcessorStateStore.h"
#include "processor/state/SketchLists.h"
#include "processor/state/ViewStateMirror.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingMidi.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingSketch.h"
#include "processor/WindowFacingTransport.h"
#include "windows/video/media/VideoFileChecks.h"
#include "windows/video/media/VideoJobs.h"
#include "windows/video/window/VideoWindowContent.h"
#include "model/TimeSignature.h"

namespace glimmerkey::editor
{
namespace keys = processor::state::viewkeys;

VideoWindowHost::VideoWindowHost (EditorContext& context) : ctx (context)
{
}

VideoWindowHost::~VideoWindowHost()
{
    // The window goes first, while the host's members still exist for any callback it makes. reset
    // nulls videoWindow before deleting, so onLinkChanged and onClose do nothing by then.
    videoWindow.reset();
    windows::waitForVideoJobs (500);
}

// With forget false only the window goes, and the stored link stays for the next createWindow.
// With forget true the link is cleared in the window and in the sketch.
void VideoWindowHost::closeVideoWindow (bool forget)
{
    if (videoWindow != nullptr)
    {
        auto& w = *videoWindow;
        w.holdVideo();
        if (forget)
        {
            // The window lets the file go first, so its last word to the sketch is "no video".
            w.clearVideo();
            w.link().path = {};
            syncOnce();
            // Has to come before the reset below: onLinkChanged stores nothing once videoWindow is
            // null.
            w.notifyLinkChanged();
        }
        videoWindow.reset();
    }
    if (! forget)
        return;
    // Also without a window: the sketch stops remembering the video, so "Video Window" has
    // nothing to reopen and a saved sketch carries no stale link.
    auto& p = processor::sketchFacet (ctx.processor());
    // Only the path, the anchors and the frame rate are cleared. The time offset, the on-top flag
    // and the markers stay in the sketch.
    p.setViewValue (keys::videoPath, juce::String());
    p.setViewValue (keys::videoAnchorBeat, 0.0);
    p.setViewValue (keys::videoAnchorSec, 0.0);
    p.setViewValue (keys::videoFps, 0.0);
    p.markStateChanged();
}

//==============================================================================
windows::VideoLink VideoWindowHost::readVideoLink() const
{
    auto& p = processor::sketchFacet (ctx.processor());
    windows::VideoLink link;
    link.path = p.viewValue (keys::videoPath);
    link.anchorBeat = p.viewValue (keys::videoAnchorBeat);
    link.anchorSec = p.viewValue (keys::videoAnchorSec);
    link.fps = p.viewValue (keys::videoFps);
    link.timeOffset = p.viewValue (keys::videoTimeOffset);
    link.onTop = p.viewValue (keys::videoOnTop);
    for (const auto& m : p.videoMarkers())
        link.markers.push_back ({ m.time, m.label });
    return link;
}

void VideoWindowHost::storeVideoLink (const windows::VideoLink& link)
{
    auto& p = processor::sketchFacet (ctx.processor());
    p.setViewValue (keys::videoPath, link.path);
    p.setViewValue (keys::videoAnchorBeat, link.anchorBeat);
    p.setViewValue (keys::videoAnchorSec, link.anchorSec);
    p.setViewValue (keys::videoFps, link.fps);
    p.setViewValue (keys::videoTimeOffset, link.timeOffset);
    p.setViewValue (keys::videoOnTop, link.onTop);
    std::vector<processor::state::VideoMarker> markers;
    for (const auto& m : link.markers)
        markers.push_back ({ m.t, m.label });
    // Replaces the whole marker list, so a marker removed from the link also disappears from the
    // sketch.
    p.setVideoMarkers (std::move (markers));
    p.markStateChanged();
}

windows::VideoPalette VideoWindowHost::paletteFrom (const prefs::ThemeStore& themes)
{
    const auto& theme = themes.currentTheme();
    auto argb = [] (juce::Colour c) { return c.getARGB(); };
    windows::VideoPalette p;
    // The entries are positional and must keep the order of the VideoPalette indices, since
    // readers such as createWindow look colours up by index. A theme whose buttonBg is 0 counts as
    // having none and gets the fixed dark colour instead.
    p.argb = { argb (themes.background()),
               theme.headerBg,
               argb (themes.surfaceRaised()),
               argb (theme.buttonBackground()),
               argb (themes.textPrimary()),
               argb (themes.textSecondary()),
               argb (themes.accent()),
               argb (themes.playColour()),
               0xFFF87171,
               theme.buttonBg != 0 ? theme.buttonBg : 0xE0080C14,
               argb (themes.buttonEdge (juce::Colour (0xF0040810))),
               argb (themes.buttonOverlay (juce::Colour (0x15FFFFFF))),
               theme.isToolbarLight() ? 0x33000000u : 0xFF475569u,
               argb (theme.rulerBackground()),
               argb (themes.contrastText()),
               theme.playheadColor };
    return p;
}

juce::StringArray VideoWindowHost::environmentReport() const
{
    const auto& settings = processor::settingsFacet (ctx.processor());
    const auto module = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    juce::StringArray lines;
    lines.add ("app Glimmerkey 0.9.10.1 | exe " + module.getLastModificationTime().toISO8601 (true) + " | os "
               + juce::SystemStats::getOperatingSystemName());
    const auto wrapper = settings.pluginWrapperType();
    const bool standalone = wrapper == juce::AudioProcessor::wrapperType_Standalone;
    lines.add ("wrapper " + juce::String (juce::AudioProcessor::getWrapperTypeDescription (wrapper)) + " | host "
               + (standalone ? juce::String ("Standalone") : juce::String (juce::PluginHostType().getHostDescription())));
    lines.add ("processor sample_rate " + juce::String (settings.hostSampleRate(), 1) + " | block " + juce::String (settings.hostBlockSize())
               + " | plugin_latency_samples " + juce::String (settings.reportedLatencySamples()) + " (processing latency only)");
    lines.add ("audio_device unknown (plugin: the host owns the device and its output latency)");
    // Without a primary display this line is left out, so the number of lines in the report can
    // vary.
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        lines.add ("primary_display scale " + juce::String (display->scale, 2) + " | " + juce::String (display->totalArea.getWidth()) + "x"
                   + juce::String (display->totalArea.getHeight()) + " logical | refresh unknown | ui_scale "
                   + juce::String (ctx.services.preferences.uiScaleFactor(), 2));
    return lines;
}

//==============================================================================
void VideoWindowHost::setRollMarker (double beat)
{
    auto& midi = processor::midiFacet (ctx.processor());
    auto& transport = processor::transportFacet (ctx.processor());
    // Three sources are checked because any one of them may report playback alone. While something
    // plays, previews or records, the request is dropped, not queued.
    const bool playing = ctx.parts.playHead.isPlaying() || transport.localPlaying() || transport.hostPlaying();
    if (playing || transport.previewActive() || midi.midiRecording())
        return;
    auto& roll = ctx.views.roll;
    // Negative beats are clamped: -1.5 puts the marker at 0.
    roll.playheadMarkerBeat = juce::jmax (0.0, beat);
    roll.repaint();
}

windows::VideoWindow::Callbacks VideoWindowHost::callbacks()
{
    // The weak pointer expires when the host's alive token is destroyed, so a late call can be
    // turned away before it touches self or c.
    const std::weak_ptr<int> token = alive;
    auto* self = this;
    auto* c = &ctx;
    windows::VideoWindow::Callbacks cb;
    // Once the host is gone, the getters answer with neutral values: beat 0 here and 120 for the
    // tempo below.
    cb.rollMarkerBeat = [token, c] { return token.expired() ? 0.0 : c->views.roll.playheadMarkerBeat; };
    cb.tempo = [token, c] { return token.expired() ? 120.0 : processor::transportFacet (c->processor()).windowTempo(); };
    cb.setRollMarker = [token, self] (double beat) {
        if (! token.expired())
            self->setRollMarker (beat);
    };
    // videoWindow is also null while createWindow is still constructing the window, so a link
    // change reported from the constructor is not written back to the sketch.
    cb.onLinkChanged = [token, self] {
        if (! token.expired() && self->videoWindow != nullptr)
            self->storeVideoLink (self->videoWindow->link());
    };
    cb.onClose = [token, self] {
        if (token.expired() || self->videoWindow == nullptr)
            return;
        // The notice comes from inside the window: it is deleted once the call has returned.
        auto* closing = self->videoWindow.release();
        juce::MessageManager::callAsync ([closing] { delete closing; });
    };
    cb.palette = [c] { return paletteFrom (c->services.themes); };
    cb.environment = [token, self] { return token.expired() ? juce::StringArray() : self->environmentReport(); };
    cb.notify = [token, c] (const std::string& text) {
        if (! token.expired())
            c->views.roll.showToast (juce::String (text), 6000);
    };
    return cb;
}

void VideoWindowHost::createWindow()
{
    videoWindow = std::make_unique<windows::VideoWindow> (readVideoLink(), callbacks(), makeBackend);
    auto& w = *videoWindow;
    auto* clock = &ctx.services.clock;
    // The window reads the same clock as the editor's ticks, so its own times can be compared with
    // those passed to markTickTimes.
    w.secondsNow = [clock] { return clock->nowSeconds(); };
    w.setFileChooserPresenter (&ctx.services.fileChoosers);
    w.setBackgroundColour (w.palette()[windows::VideoPalette::background]);
    w.centreWithSize (640, 460);
    // With putOnDesktop off the window is built and synced all the same, but is never shown and
    // takes no focus.
    if (putOnDesktop)
    {
        w.addToDesktop();
        w.setVisible (true);
        w.applyOnTop();
        w.content().grabKeyboardFocus();
    }
    // Places the new window at the position of the last followPlayHead call instead of waiting for
    // the next tick.
    syncOnce();
}

// Without import, it creates the window if needed, restores it if minimised and brings it to the
// front. With import, it asks for a file first and opens the window only once an existing one is
// chosen, so cancelling changes nothing.
void VideoWindowHost::showVideoWindow (bool import)
{
    if (! import)
    {
        if (videoWindow == nullptr)
            createWindow();
        auto& w = *videoWindow;
        if (auto* peer = w.getPeer(); peer != nullptr && peer->isMinimised())
            peer->setMinimised (false);
        if (w.isOnDesktop())
            w.toFront (true);
        return;
    }

    platform::FileChooserPresenter::Request request;
    request.title = "Import Video";
    request.startingPoint = juce::File::getSpecialLocation (juce::File::userMoviesDirectory);
    request.patterns = "*.mp4;*.mov;*.m4v;*.mkv";
    // The choice may arrive after the host is gone, so the token is tested before this is used.
    const std::weak_ptr<int> token = alive;
    ctx.services.fileChoosers.chooseFile (request, [token, this] (const juce::File& chosen) {
        if (token.expired() || ! chosen.existsAsFile())
            return;
        // Makes sure videoWindow is set before it is dereferenced, as the user may have closed it
        // while the dialog was up.
        showVideoWindow (false);
        auto& w = *videoWindow;
        auto& link = w.link();
        const auto path = chosen.getFullPathName();
        // Markers belong to the file they were set on. Importing the same path again keeps them,
        // while the anchors and the frame rate below are reset either way.
        if (path != link.path)
            link.markers.clear();
        link.anchorBeat = 0.0;
        link.anchorSec = 0.0;
        link.fps = 0.0;
        w.content().frameRateChoice = 0;
        const auto error = w.openVideo (path);
        if (error.isNotEmpty())
            ctx.views.roll.showWarning ("Could not open " + chosen.getFileName(), error);
    });
}

// Brings an open window in line with the link now stored in the sketch; without a window there is
// nothing to do, as createWindow reads the link itself.
void VideoWindowHost::reapplyVideoLink()
{
    if (videoWindow == nullptr)
        return;
    const auto link = readVideoLink();
    // No stored video means no window. It is dropped without a notification, so nothing is written
    // back to the sketch.
    if (link.path.isEmpty())
    {
        videoWindow.reset();
        return;
    }
    auto& w = *videoWindow;
    // The link comes from the sketch, so reporting it back would store it again and mark the state
    // changed. The previous flag is put back at the end, not plain false, so an outer suppression
    // survives.
    const bool wasSuppressed = std::exchange (w.suppressNotifications, true);
    // Compared before the next line overwrites the window's link; afterwards the two paths would
    // always be equal.
    const bool pathDiffers = link.path != w.link().path;
    w.link() = link;
    w.resetSync();
    if (pathDiffers && w.isVideoOpen())
        w.clearVideo();
    auto& content = w.content();
    content.resized();
    content.relabel();
    content.refreshStatus();
    content.repaint();
    w.applyOnTop();
    syncOnce();
    w.suppressNotifications = wasSuppressed;
}

//==============================================================================
void VideoWindowHost::syncOnce()
{
    TickContext tick { ctx, false, ctx.services.clock.nowMs(), ctx.services.clock.nowSeconds() };
    followPlayHead (tick, lastPosition, lastPlaying);
}

void VideoWindowHost::followPlayHead (const TickContext& tick, double position, bool playing)
{
    // Remembered even without a window, so that one opened later starts from the current position
    // through syncOnce.
    lastPosition = position;
    lastPlaying = playing;
    if (videoWindow == nullptr)
        return;
    auto& settings = processor::settingsFacet (ctx.processor());
    auto& sketch = processor::sketchFacet (ctx.processor());
    auto& transport = processor::transportFacet (ctx.processor());
    auto& state = ctx.state;

    VideoClockChoice::Input in;
    in.playlistMode = state.playlist.playlistMode;
    // Outside playlist mode patternBeat stays empty and the choice does not look at it.
    if (in.playlistMode)
        in.patternBeat = model::patternLocalBeat (state.playlist.active, state.playlist.beat, state.playlist.shownPatternId, sketch.arrangement());
    in.playing = playing;
    in.position = position;
    in.markerBeat = ctx.views.roll.playheadMarkerBeat;
    in.standalone = ctx.isStandalone();
    const auto host = transport.hostCursor();
    in.hostPositionReported = host.reported;
    in.hostCursor = host.ppq;
    const auto [num, den] = transport.timeSignature();
    // With a loop start 8 beats in, a host cursor at 10 becomes beat 2. At 6 it becomes -2, which
    // lies before the loop, and the choice falls back to the roll's marker.
    in.hostCursorBeat = in.hostCursor - model::barOffsetBeats (num, den, settings.processorSettings().loopStartBar.load());

    // The memory lives in the editor's state, so it outlasts the window. It is copied in, updated
    // by choose and copied back; without the copy back, each tick would look like the first report
    // and the host's cursor would never take over.
    VideoClockChoice::CursorMemory cursor { state.playHead.hostCursorKnown, state.playHead.hostCursorMoved, state.playHead.hostCursor };
    const auto choice = VideoClockChoice::choose (in, cursor);
    state.playHead.hostCursorKnown = cursor.known;
    state.playHead.hostCursorMoved = cursor.moved;
    state.playHead.hostCursor = cursor.remembered;

    auto& w = *videoWindow;
    w.setClockName (choice.label);
    // Passes both the time the tick began and the time now, so the window can tell how long the
    // earlier steps of the tick took.
    w.markTickTimes (tick.nowSeconds, ctx.services.clock.nowSeconds());
    // An empty beat differs from beat 0: a playlist that plays while the shown pattern is silent
    // holds the video where it is instead of sending it to the start.
    if (choice.beat.has_value())
        w.tick (*choice.beat, choice.playing);
    else
        w.holdVideo();
}
} // namespace glimmerkey::editor
