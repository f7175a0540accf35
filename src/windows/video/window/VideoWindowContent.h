#pragma once

#include "windows/video/window/ChromeButton.h"
#include "windows/video/window/VideoPlayer.h"
#include "windows/video/window/VideoSurface.h"
#include "windows/video/window/VideoWindow.h"
#include "windows/video/window/VideoWindowLayout.h"

#include <atomic>
#include <memory>
#include <vector>

namespace glimmerkey::windows
{
/** The video window's content: the picture (a surface child laid over the video area), the top
    bar with the load buttons, the timeline strip with the sound-track envelope, the anchor handle
    and the markers, the readout, and the two rows of buttons; its keys, mouse gestures and menus. */
class VideoWindow::Content : public juce::Component
{
public:
    explicit Content (VideoWindow& window);
    ~Content() override;

    /** The state one sound-track job shares with the content. */
    struct WaveJob
    {
        std::atomic<bool> cancel { false };
    };
    /** What a sound-track job posts back. */
    struct WaveJobResult
    {
        int jobId = 0;
        std::vector<float> envelope;
        double duration = 0.0;
        juce::String status;
        double frameRate = 0.0;
    };

    VideoPlayer player;
    juce::String errorText;
    bool muteOn = true;

    ChromeButton load, loadRemembered, locate, unload, stepBack, stepForward, mark, alignEarlier, alignLater, anchor, frameRate,
        fit, onTop, mute;

    /** The readout texts (rebuilt by refreshStatus). */
    juce::String statusText, timeText, frameText;
    juce::StringArray infoItems;
    juce::String traceSummary;
    double traceSummaryTime = -1e9;

    /** 0: the probed rate; 10 to 17: one of the fixed rates. */
    int frameRateChoice = 0;
    static double fixedRate (int choice);

    std::vector<float> envelope;
    double waveDuration = 0.0;
    juce::String waveStatus;
    int waveJobId = 0;
    std::shared_ptr<WaveJob> waveJob;

    //==============================================================================
    void refreshStatus();
    void relabel();
    void setupButton (ChromeButton& button, const juce::String& label, const juce::String& tooltip, std::function<void()> click);
    void chooseVideoFile (bool locateRemembered);
    void attachVideoSurface();
    void placeVideoSurface();
    void cancelWaveJob();
    /** Starts the sound-track job of `path`; it also asks for the frame rate when `wantFrameRate`. */
    void startWaveJob (const juce::String& path, bool wantFrameRate);
    void applyWaveResult (WaveJobResult result);
    void drawTimeline (juce::Graphics& g, juce::Rectangle<int> area);
    bool hitAnchorHandle (juce::Point<int> point) const;
    /** The marker nearest to x within `within` px on the strip; -1 when none. */
    int markerNear (int x, float within) const;

    void stepFrames (int direction);
    void scrubTimeline (int x);
    void nudgeAlignment (int direction);
    void anchorFrameToPlayhead();
    void lineUpWithRollStart();
    void dragAnchor (int x);
    void chooseFrameRate (int choice);
    void alignmentChanged();
    /** The frame-rate menu's and the context menus' results, as their callbacks apply them. */
    void applyDiagnosticsMenu (int result);
    void applyAnchorMenu (int result);

    /** At each display refresh: repaints the picture when the engine has a new one, and the strip
        while the video plays. */
    void displayRefresh();

    /** The picture is shown: a video is open, no failure text and the engine did not fail. */
    bool presentable() const;
    const VideoWindowLayout& layout() const noexcept { return places; }
    VideoSurface& surface() noexcept { return picture; }
    /** The strip's x of video time t (the strip as last laid out). */
    float stripX (double seconds) const;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void parentHierarchyChanged() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    void paintReadout (juce::Graphics& g, juce::Rectangle<int> box);
    void paintVideoArea (juce::Graphics& g);
    void onVBlank();
    void showFrameRateMenu();
    void showContextMenu (juce::Point<int> at);
    void flipOnTop();
    void flipMute();
    void markHere();
    void removeNearestMarker();

    VideoWindow& window;
    VideoWindowLayout places;
    VideoSurface picture;
    std::unique_ptr<juce::VBlankAttachment> vblank;
    std::shared_ptr<juce::FileChooser> chooser;

    bool anchorHover = false, anchorDrag = false, scrubMoved = false;
    juce::Point<int> pressAt;

    // What the last refresh saw (repaint triggers).
    bool lastReady = false, lastPresentable = false, lastOpen = false;
    float lastScale = 1.0f;
    juce::String lastPath;
    juce::uint32 lastBackground = 0;
    int lastEdgeSeen = 0;
    std::uint32_t lastPictureSerial = 0;

    std::shared_ptr<int> alive = std::make_shared<int> (0);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Content)
};
} // namespace glimmerkey::windows
