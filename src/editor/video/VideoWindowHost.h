#pragma once

#include "windows/video/window/VideoWindow.h"

#include <functional>
#include <memory>

namespace glimmerkey::prefs
{
class ThemeStore;
}
namespace glimmerkey::windows
{
class VideoBackend;
}

namespace glimmerkey::editor
{
struct EditorContext;
struct TickContext;

/** The plug-in window's side of the video window: it opens the window (with or without asking for
    a file first), hands it the sketch's remembered video and the callbacks into the window (time,
    tempo, the play-head marker, storing the link, closing, colours, the environment report,
    notices), gives it the clock every tick, and applies the remembered video again after a saved
    state was loaded. Owns the window while it exists. */
class VideoWindowHost
{
public:
    explicit VideoWindowHost (EditorContext& context);
    ~VideoWindowHost();

    /** Shows the window, creating it when needed; with `import` it asks for a video file first
        and opens it ("Import Video..."; without: "Video Window"). */
    void showVideoWindow (bool import);
    /** Closes the window, the video held still first. With `forget` ("Close Video") the window
        unloads the video and the sketch forgets it (path, anchor and frame rate); without, the
        sketch keeps it for the next opening. */
    void closeVideoWindow (bool forget);
    /** After a saved state was loaded: the window takes its remembered video again, or closes
        when the state has none. */
    void reapplyVideoLink();
    /** The remembered video as the processor keeps it. */
    windows::VideoLink readVideoLink() const;
    /** Copies the window's link into the processor (its `onLinkChanged`). */
    void storeVideoLink (const windows::VideoLink& link);
    /** The window's colours from the selected skin. */
    static windows::VideoPalette paletteFrom (const prefs::ThemeStore& themes);
    /** The lines the window's sync trace puts in its report. */
    juce::StringArray environmentReport() const;

    /** The play head's video step: chooses the clock, names it to the window and ticks it (or holds
        the video when no clock may drive it). `position` and `playing` are the play head's. */
    void followPlayHead (const TickContext& tick, double position, bool playing);
    /** The play-head marker's move the window asks for: refused while the transport plays, a
        preview sounds or the processor records; negative beats become 0. */
    void setRollMarker (double beat);

    windows::VideoWindow* window() const noexcept { return videoWindow.get(); }
    /** Builds the engine of every video the window opens (tests: a fake; empty: FFmpeg). */
    std::function<std::unique_ptr<windows::VideoBackend>()> makeBackend;
    /** Whether a new window goes on the desktop (tests without a display leave it off). */
    bool putOnDesktop = true;

private:
    windows::VideoWindow::Callbacks callbacks();
    void createWindow();
    void syncOnce();

    EditorContext& ctx;
    std::unique_ptr<windows::VideoWindow> videoWindow;
    double lastPosition = 0.0;
    bool lastPlaying = false;
    std::shared_ptr<int> alive = std::make_shared<int> (0);
};
} // namespace glimmerkey::editor
