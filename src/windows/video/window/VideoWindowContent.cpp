/*
 * Builds the window's inside: the buttons, the picture, the readout texts and the sound envelope.
 * A button click changes the window's link or the player, and `refreshStatus` then compares the
 * present state with what it last saw, to decide what must be laid out or painted again. The
 * envelope is decoded on a background job whose result is posted back and accepted only if its id
 * is still the current one. Work that finishes later, such as that job, the file chooser or the
 * rate menu, holds a SafePointer and does nothing once the content is gone.
 */
#include "windows/video/window/VideoWindowContent.h"

#include "platform/FileChooserPresenter.h"
#include "platform/PostFromAnyThread.h"
#include "uikit/UiFonts.h"
#include "windows/video/media/SoundTrackEnvelope.h"
#include "windows/video/media/VideoFileChecks.h"
#include "windows/video/media/VideoJobs.h"
#include "windows/video/media/VideoTimingProbe.h"
#include "windows/video/sync/VideoReadout.h"
#include "uikit/MenuPlacement.h"

#include <cmath>

namespace glimmerkey::windows
{
namespace
{
constexpr const char* videoPatterns = "*.mp4;*.mov;*.m4v;*.mkv";
// The order is tied to the menu ids 10 to 17, so a rate added or moved here also changes
// `fixedRate` and the loop in `showFrameRateMenu`.
const double contentFixedRates[] = { 23.976, 24.0, 25.0, 29.97, 30.0, 50.0, 59.94, 60.0 };
} // namespace

// Ids 10 to 17 pick the table entry at id minus 10: 10 gives 23.976 and 13 gives 29.97. Any other
// id gives 0, which the link treats as an unknown rate.
double VideoWindow::Content::fixedRate (int choice)
{
    return choice >= 10 && choice <= 17 ? contentFixedRates[choice - 10] : 0.0;
}

VideoWindow::Content::Content (VideoWindow& owner) : window (owner)
{
    setWantsKeyboardFocus (true);
    setupButton (load, "LOAD VIDEO", "Open an MP4, MOV or MKV video (H.264 and the other common codecs play)", [this] { chooseVideoFile (false); });
    setupButton (loadRemembered, "LOAD", "Load the video this sketch remembers", [this] {
        // Checked again at the click, because the button's visibility dates from the last layout
        // and the file may have gone since.
        if (isReadableRegularFile (videoFileAt (window.videoLink.path)))
            window.openVideo (window.videoLink.path);
    });
    setupButton (locate, "LOCATE", "The remembered video is not where it was - point at it (alignment and markers are kept)",
                 [this] { chooseVideoFile (true); });
    setupButton (unload, "UNLOAD", "Close the video (the sketch keeps remembering it)", [this] { window.clearVideo(); });
    setupButton (stepBack, {}, "Step the roll playhead back one frame (Left)", [this] { stepFrames (-1); });
    stepBack.icon = [] (juce::Rectangle<float> box) { return ChromeButton::stepIcon (box, false); };
    setupButton (stepForward, {}, "Step the roll playhead forward one frame (Right)", [this] { stepFrames (1); });
    stepForward.icon = [] (juce::Rectangle<float> box) { return ChromeButton::stepIcon (box, true); };
    setupButton (mark, "MARK", "Drop a marker at this frame (M). Right-click a marker to remove it", [this] { markHere(); });
    setupButton (alignEarlier, "ALIGN -1f", "Shift the alignment: this beat shows one frame earlier", [this] { nudgeAlignment (-1); });
    setupButton (alignLater, "ALIGN +1f", "Shift the alignment: this beat shows one frame later", [this] { nudgeAlignment (1); });
    setupButton (anchor, "FRAME = PLAYHEAD", "Anchor: the frame on screen plays at the roll's playhead marker",
                 [this] { anchorFrameToPlayhead(); });
    setupButton (frameRate, "fps ?", "Source frame rate (probed from the file; override if it is wrong)", [this] { showFrameRateMenu(); });
    setupButton (fit, "FIT", "Resize the window to half the video's size / its full size", [this] { window.requestFit(); });
    setupButton (onTop, "ON TOP", "Keep this window above every other window (system-wide, not just Glimmerkey)", [this] { flipOnTop(); });
    setupButton (mute, "MUTE", "The video's own sound (not played here: Glimmerkey makes the sound)", [this] { flipMute(); });
    mute.on = muteOn;

    // Called after the buttons are added, although it also sends the picture to the back, so the
    // order of child components holds either way.
    attachVideoSurface();
    vblank = std::make_unique<juce::VBlankAttachment> (this, [this] { onVBlank(); });
}

// The display callback is stopped before the player closes, since it asks the player for its
// engine.
VideoWindow::Content::~Content()
{
    cancelWaveJob();
    vblank.reset();
    chooser.reset();
    player.close();
}

void VideoWindow::Content::setupButton (ChromeButton& button, const juce::String& label, const juce::String& tooltip,
                                        std::function<void()> click)
{
    button.label = label;
    button.setTooltip (tooltip);
    button.onClick = std::move (click);
    // The palette is asked for at use rather than stored, so a button can follow a change of the
    // owner's colours.
    button.paletteSource = [this] { return window.palette(); };
    addAndMakeVisible (button);
}

// Two sources of failure count: `errorText` is set when opening fails, `player.failed()` when the
// engine signals an error later. This can be true before the engine is ready, so code that needs
// the picture's size checks `ready()` as well.
bool VideoWindow::Content::presentable() const
{
    return window.open && errorText.isEmpty() && ! player.failed();
}

// `refreshStatus` does not update these two buttons, so code that changes the link's rate or
// on-top setting calls this too.
void VideoWindow::Content::relabel()
{
    const double fps = window.videoLink.fps;
    frameRate.label = fps > 0.0 ? VideoReadout::rateText (fps) + " fps" : juce::String ("fps ?");
    onTop.on = window.videoLink.onTop;
    frameRate.repaint();
    onTop.repaint();
}

//==============================================================================
void VideoWindow::Content::resized()
{
    const auto& link = window.videoLink;
    // At most one of three buttons is asked for: UNLOAD while a video is open, LOAD with the file
    // name when the remembered file can be read, LOCATE when a path is remembered but cannot be
    // read. With no path and nothing open, none of them is.
    const bool rememberedExists = link.path.isNotEmpty() && isReadableRegularFile (videoFileAt (link.path));
    VideoWindowLayout::Input in;
    in.width = getWidth();
    in.height = getHeight();
    in.showUnload = window.open;
    in.showLoadRemembered = ! window.open && rememberedExists;
    in.showLocate = ! window.open && link.path.isNotEmpty() && ! rememberedExists;
    loadRemembered.label = "LOAD " + videoFileName (link.path);
    // The label is set first because its measured width goes into the layout.
    in.loadRememberedTextWidth = uikit::uiCondensedFontSemiBold (11.5f).getStringWidthFloat (loadRemembered.label);
    places = VideoWindowLayout::compute (in);

    auto place = [] (ChromeButton& button, juce::Rectangle<int> box, bool shown) {
        button.setBounds (box);
        // An empty box from the layout hides a button, even one that is asked for here.
        button.setVisible (shown && ! box.isEmpty());
    };
    place (load, places.load, true);
    place (locate, places.locate, in.showLocate);
    place (loadRemembered, places.loadRemembered, in.showLoadRemembered);
    place (unload, places.unload, in.showUnload);
    place (stepBack, places.stepBack, true);
    place (stepForward, places.stepForward, true);
    place (mark, places.mark, true);
    place (alignEarlier, places.alignEarlier, true);
    place (alignLater, places.alignLater, true);
    place (anchor, places.anchor, true);
    place (frameRate, places.frameRate, true);
    place (fit, places.fit, true);
    place (onTop, places.onTop, true);
    place (mute, places.mute, true);
    // Comes last because it fits the picture into the `places.video` just computed.
    placeVideoSurface();
}

// A new parent can bring another scale factor, so the physical size is worked out again.
void VideoWindow::Content::parentHierarchyChanged()
{
    attachVideoSurface();
    placeVideoSurface();
}

void VideoWindow::Content::attachVideoSurface()
{
    // The picture is a child component: it survives a new native window, so nothing re-opens.
    if (picture.getParentComponent() != this)
    {
        // The engine is looked up at each call instead of being captured, because opening another
        // file replaces it. Without an engine the null image makes the surface black.
        picture.pictureSource = [this] {
            auto* engine = player.engine();
            return engine != nullptr ? engine->currentPicture() : juce::Image();
        };
        // Added hidden; `placeVideoSurface` shows it once there is something to present.
        addChildComponent (picture);
        picture.toBack();
    }
}

// Fits the picture into the video area with its proportions kept, then tells the engine the size
// in physical pixels. Until the engine is ready and its size is known, the whole area is used.
void VideoWindow::Content::placeVideoSurface()
{
    const auto area = places.video;
    const auto native = player.nativeSize();
    auto box = area;
    if (player.ready() && native.x > 0 && native.y > 0 && ! area.isEmpty())
    {
        const double aspect = (double) native.x / native.y;
        int w = area.getWidth();
        // Full width is tried first, and full height only if that is too tall. For 1920 by 1080 in
        // an area of 700 by 300, full width would need a height of 394, so the height becomes 300
        // and the width 533.
        int h = (int) std::lround (area.getWidth() / aspect);
        if (h > area.getHeight())
        {
            h = area.getHeight();
            w = (int) std::lround (area.getHeight() * aspect);
        }
        // The minimum of 1 keeps a very flat or very narrow picture from rounding to an empty box.
        box = juce::Rectangle<int> (juce::jmax (1, w), juce::jmax (1, h)).withCentre (area.getCentre());
    }
    const float scale = juce::Component::getApproximateScaleFactorForComponent (this);
    // At a scale of 2, a box of 533 by 300 becomes 1066 by 600 pixels. It must be stored in
    // `surfaceRect` before `updateVideoStream`, which hands that size to the engine.
    const auto pixels = (box.toFloat() * scale).toNearestInt();
    const bool show = presentable();
    picture.setBounds (box);
    player.surfaceRect = pixels;
    picture.setVisible (show && ! pixels.isEmpty());
    if (show && ! pixels.isEmpty())
        player.updateVideoStream();
}

//==============================================================================
void VideoWindow::Content::refreshStatus()
{
    const bool ready = player.ready();
    const bool nowPresentable = presentable();
    const float scale = juce::Component::getApproximateScaleFactorForComponent (this);
    // The native size can be used once the engine is ready, so the box that filled the whole area
    // until then is fitted again.
    if (ready != lastReady)
    {
        lastReady = ready;
        placeVideoSurface();
        player.updateVideoStream();
        repaint();
    }
    // A change of scale alters the physical size while the logical bounds stay the same, so
    // `resized` need not run and the surface is placed from here.
    if (nowPresentable != lastPresentable || scale != lastScale)
    {
        lastPresentable = nowPresentable;
        lastScale = scale;
        placeVideoSurface();
        repaint();
    }
    // Which load buttons appear depends on these two values, so the whole layout is redone.
    if (window.open != lastOpen || window.videoLink.path != lastPath)
    {
        lastOpen = window.open;
        lastPath = window.videoLink.path;
        resized();
        repaint();
    }
    const auto background = window.palette().argb[VideoPalette::background];
    if (background != lastBackground)
    {
        lastBackground = background;
        repaint();
        for (auto* child : getChildren())
            child->repaint();
    }

    auto& tracer = window.tracer;
    const double now = window.secondsNow();
    if (! tracer.enabled)
        traceSummary = {};
    else if (traceSummary.isEmpty() || now - traceSummaryTime >= 0.25)
    {
        traceSummaryTime = now;
        std::array<int, 6> seeks {};
        // Six slots are filled from reasons 1 to 5 and 8: slot 0 takes reason 1, slot 4 takes
        // reason 5 and slot 5 takes reason 8.
        for (size_t i = 0; i < seeks.size(); ++i)
            seeks[i] = i < 5 ? tracer.seeksByReason[i + 1] : tracer.seeksByReason[8];
        traceSummary = VideoReadout::traceSummary (tracer.count, tracer.lastDrift, seeks, tracer.framesDropped);
    }

    VideoReadout::Input in;
    in.open = window.open;
    in.failed = errorText.isNotEmpty() || player.failed();
    in.ready = ready;
    in.seeking = player.isSeeking();
    in.edge = window.edge;
    in.videoTime = window.videoTime();
    in.frameDur = window.videoLink.frameDur();
    in.fps = window.videoLink.fps;
    in.anchorSec = window.videoLink.anchorSec;
    in.anchorBeat = window.videoLink.anchorBeat;
    in.clockName = window.clock;
    in.traceSummary = traceSummary;
    const auto readout = VideoReadout::build (in);
    statusText = readout.status;
    timeText = readout.time;
    frameText = readout.frame;
    infoItems = readout.info;

    repaint (places.readout);
    repaint (places.strip);
    // The repaints above cover only the readout and the strip; a changed edge state repaints the
    // whole content.
    if (window.edge != lastEdgeSeen)
    {
        lastEdgeSeen = window.edge;
        repaint();
    }
}

void VideoWindow::Content::onVBlank()
{
    displayRefresh();
}

void VideoWindow::Content::displayRefresh()
{
    if (! window.open)
        return;
    if (auto* engine = player.engine())
    {
        const auto serial = engine->pictureSerial();
        // The serial shows whether the engine has a new picture, so a display refresh without one
        // does not redraw the surface.
        if (serial != lastPictureSerial)
        {
            lastPictureSerial = serial;
            picture.repaint();
        }
    }
    // The strip is repainted while the video runs even if no new picture came.
    if (player.ready() && player.isRunning())
        repaint (places.strip);
}

//==============================================================================
void VideoWindow::Content::cancelWaveJob()
{
    // The flag asks the worker to stop. The worker holds its own shared pointer to the job, so
    // letting go here does not free the flag it still reads.
    if (waveJob != nullptr)
        waveJob->cancel.store (true);
    waveJob.reset();
    // Covers a result already posted, which the flag can no longer stop: if job 4 has posted and
    // the id moves to 5, `applyWaveResult` drops the result.
    ++waveJobId;
}

// Does not cancel an earlier job, so the caller runs `cancelWaveJob` first, as `openVideo` does.
void VideoWindow::Content::startWaveJob (const juce::String& path, bool wantFrameRate)
{
    waveJob = std::make_shared<WaveJob>();
    const int id = ++waveJobId;
    juce::Component::SafePointer<Content> safe (this);
    // The worker gets copies only and does not touch the content; its findings travel back in
    // `WaveJobResult`.
    launchVideoJob ([safe, job = waveJob, id, file = videoFileAt (path), wantFrameRate] {
        WaveJobResult result;
        result.jobId = id;
        SharedStatusText status;
        result.envelope = SoundTrackEnvelope::decode (file, result.duration, status, &job->cancel);
        result.status = status.get();
        // This second query runs only when the caller had no frame rate, and is skipped once the
        // job is cancelled.
        if (wantFrameRate && ! job->cancel.load())
            result.frameRate = SoundTrackEnvelope::queryFrameRate (file, &job->cancel);
        if (job->cancel.load())
            return;
        // `safe` was made on the message thread, before the job started: the result goes with the
        // window if it closed meanwhile.
        platform::postFromAnyThread ([safe, result = std::move (result)]() mutable {
            if (auto* content = safe.getComponent())
                content->applyWaveResult (std::move (result));
        });
    });
}

void VideoWindow::Content::applyWaveResult (WaveJobResult result)
{
    // The video may have been changed or unloaded between posting and arrival; a result with an
    // old id must not overwrite the current envelope.
    if (result.jobId != waveJobId)
        return;
    envelope = std::move (result.envelope);
    waveDuration = result.duration;
    waveStatus = result.status;
    // The rate is tested again because the user may have chosen one while the job ran: if 25 was
    // picked meanwhile, a found 24 is ignored.
    if (result.frameRate > 0.0 && window.videoLink.fps <= 0.0)
    {
        window.videoLink.fps = result.frameRate;
        window.notifyLinkChanged();
        relabel();
    }
    repaint();
}

//==============================================================================
void VideoWindow::Content::chooseVideoFile (bool locateRemembered)
{
    platform::FileChooserPresenter::Request request;
    request.title = locateRemembered ? "Locate Video" : "Open Video";
    request.patterns = videoPatterns;
    if (locateRemembered)
    {
        const auto& path = window.videoLink.path;
        // Accepts either kind of separator. "/videos/clip.mp4" gives the folder "/videos"; a file
        // directly under the root has its slash at 0 and gives no folder.
        const int slash = juce::jmax (path.lastIndexOfChar ('/'), path.lastIndexOfChar ('\\'));
        const juce::String folder = slash > 0 ? path.substring (0, slash) : juce::String();
        // A juce::File must be built from an absolute path, so anything else leaves the starting
        // point empty.
        request.startingPoint = juce::File::isAbsolutePath (folder) ? juce::File (folder) : juce::File();
    }
    else
        request.startingPoint = juce::File::getSpecialLocation (juce::File::userMoviesDirectory);

    juce::Component::SafePointer<Content> safe (this);
    auto answer = [safe, locateRemembered] (const juce::File& chosen) {
        auto* content = safe.getComponent();
        // A cancelled chooser returns a file that does not exist, so the link and the open video
        // stay as they were.
        if (content == nullptr || ! chosen.existsAsFile())
            return;
        auto& link = content->window.videoLink;
        // A newly chosen video starts with no markers and no alignment, and the zero rate makes
        // `openVideo` probe it. Locating skips this, so the remembered settings carry over to the
        // new path.
        if (! locateRemembered)
        {
            link.fps = 0.0;
            link.markers.clear();
            link.anchorBeat = 0.0;
            link.anchorSec = 0.0;
            content->frameRateChoice = 0;
        }
        content->window.openVideo (chosen.getFullPathName());
    };

    if (auto* presenter = window.chooserPresenter)
    {
        presenter->chooseFile (request, answer);
        return;
    }
    // Kept in a member because the chooser must outlive this call; destroying it would end the
    // dialog.
    chooser = std::make_shared<juce::FileChooser> (request.title, request.startingPoint, request.patterns);
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [answer] (const juce::FileChooser& fc) { answer (fc.getResult()); });
}

void VideoWindow::Content::showFrameRateMenu()
{
    juce::PopupMenu menu;
    menu.addItem (1, "fps: probed from the file", true, frameRateChoice == 0);
    for (int id = 10; id <= 17; ++id)
        menu.addItem (id, VideoReadout::rateText (fixedRate (id)) + " fps", true, frameRateChoice == id);
    juce::Component::SafePointer<Content> safe (this);
    menu.showMenuAsync (glimmerkey::uikit::menuPlacement::besideComponent (menu, frameRate), [safe] (int result) {
        // 0 means the menu was dismissed. Item 1 becomes choice 0, the probed rate, since a menu
        // id of 0 cannot stand for an item; 10 to 17 pass through unchanged.
        if (auto* content = safe.getComponent(); content != nullptr && result != 0)
            content->chooseFrameRate (result == 1 ? 0 : result);
    });
}

void VideoWindow::Content::chooseFrameRate (int choice)
{
    frameRateChoice = choice;
    auto& link = window.videoLink;
    // Choice 0 reads the rate from the file again. No offset is requested, so the link's
    // `timeOffset` stays as it is.
    link.fps = choice == 0 ? probeMp4Timing (videoFileAt (link.path), nullptr) : fixedRate (choice);
    alignmentChanged();
}

void VideoWindow::Content::flipOnTop()
{
    // The link changes first because both `applyOnTop` and `relabel` read the setting from it.
    window.videoLink.onTop = ! window.videoLink.onTop;
    window.applyOnTop();
    window.notifyLinkChanged();
    relabel();
    refreshStatus();
}

// Mute belongs to this window and not to the link, so the owner is not notified. `openVideo`
// passes the value on to each new engine.
void VideoWindow::Content::flipMute()
{
    muteOn = ! muteOn;
    mute.on = muteOn;
    player.setMuted (muteOn);
    mute.repaint();
}
} // namespace glimmerkey::windows
