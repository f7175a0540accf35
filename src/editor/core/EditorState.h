#pragma once

#include "editor/feedback/FeedbackDetector.h"
#include "editor/feeds/LiveFeedCopies.h"
#include "editor/layout/EditorLayout.h"
#include "editor/playhead/PlayHeadMath.h"
#include "platform/JobProgress.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace glimmerkey::editor
{
/** The editor's main views: the roll, or the synth view (hosted instrument or built-in panels). */
enum class Tab
{
    roll = 0,
    synth = 1
};

/** How the window is framed: full screen, the resize drag, and what leaving full screen restores. */
struct FrameState
{
    bool fullscreen = false;
    bool keepSavedBounds = false;
    juce::Rectangle<int> savedBounds;
    int savedTitleBarHeight = 0;
    bool savedResizable = true;

    struct ResizeDrag
    {
        bool dragging = false;
        juce::Rectangle<int> startBounds;
        juce::Point<int> startMouse;
        bool pending = false;
        int pendingWidth = 0, pendingHeight = 0;
        double lastApplySeconds = 0.0; ///< 0 before the first apply of a drag
    } drag;

    /** The minimum size the constructor settled on, for the deferred resize job. */
    int minWidth = 320, minHeight = 240;
};

/** What the header's painter last handed on, so a change can ask for a re-layout once instead of
    every paint. */
struct HeaderPaintState
{
    int modeLabelShown = -1;                       ///< -1 before the first paint
    juce::String scopeStatusText;
    juce::Colour scopeStatusColour;
    juce::Rectangle<float> brandBounds;            ///< the logo's click area; empty when hidden
    bool brandHover = false;
};

/** The quick-start card, the output-mode callout and the performance overlay. */
struct OverlayState
{
    bool quickStartShowing = false;
    bool quickStartDontShow = false;
    float quickStartProgress = 0.3f;

    juce::Rectangle<float> calloutBox, calloutCloseBounds;
    juce::Rectangle<float> placedCalloutBox, placedCloseBounds; ///< what the posted placement job last set

    bool perfOverlayOn = false;
    int perfFrameCount = 0;
    double perfFrameStartMs = 0.0;
    float perfFps = 0.0f;
    juce::Rectangle<int> perfOverlayBounds;
};

/** The MPE check of the hosted synth: whether one runs, and the loaded synth's set-up hint. */
struct MpeCheckState
{
    bool running = false;
    /** How to switch the loaded synth to MPE, parts separated by 0x1F; empty when unknown. */
    juce::String setupHint;
    /** A warning about a newly loaded synth that waits for the roll to be shown (both empty: none). */
    juce::String pendingHintTitle, pendingHintText;
};

/** The pattern the roll shows and the playlist's transport (the editor's playlist record). */
struct PlaylistState
{
    int shownPatternId = 1;
    bool playlistMode = false;   ///< set by a seek in the playlist, cleared when the marker moves
    double beat = -1.0e9;
    bool active = false;
    bool timeSnapping = true, pitchSnapping = true;
};

/** The smoothed play head and the stripes the tick repaints. */
struct PlayHeadState
{
    PlayHeadPrediction prediction;        ///< also read by the vertical-blank extrapolation
    double previousPosition = 0.0;        ///< last tick's position (backwards-jitter guard)
    bool wasPlaying = false;
    int cachedPlayheadX = -1, cachedDawCursorX = -1;
    double markerBeat = -1.0e9;           ///< the copy of the roll's play-head marker
    juce::int64 lastPatternVersionSum = -1;
    juce::Rectangle<int> cachedNavMarker;
    float lastScrollX = 0.0f, lastZoomX = 0.0f, lastZoomY = 0.0f;
    bool vblankAttached = false;
    double hostCursor = 0.0;
    bool hostCursorKnown = false, hostCursorMoved = false;
    /** In playlist mode, the beat of the shown pattern under the playlist's play head (none while
        that pattern is silent); outside playlist mode, the position. */
    std::optional<double> rollBeat;
    /** Where the eight cue slots' play heads were drawn in DAW-marker mode (none: not drawn). */
    std::array<std::optional<int>, 8> markerX {};
};

/** What the timer's change detectors saw last, per window. */
struct TickCache
{
    bool undoEnabled = false, redoEnabled = false;
    int loopTipInputs = -1;
    int statusTicks = 0;            ///< counts ticks to refresh the play-head readout every 15
    juce::String playheadReadout;   ///< the play-head chord readout as last refreshed
    bool internalPlaying = false, hostPlaying = false;
    bool recordPulse = false, recording = false;
    double tempo = -1.0;
    bool stripWithoutSynth = false;
    bool hostedLoaded = false;
    const void* hostedInstance = nullptr; ///< the hosted instance whose editor was attached last
};

/** The editor's own state: everything its parts read and write, in one place, so that a part
    can be tested with a state and a context instead of a window. */
struct EditorState
{
    Tab tab = Tab::roll;
    FrameState frame;
    HeaderPaintState header;
    OverlayState overlays;
    MpeCheckState mpeCheck;
    PlaylistState playlist;
    PlayHeadState playHead;
    TickCache tick;
    LiveFeedCopies feeds;

    /** The last layout; every layout recomputes it from scratch. */
    EditorLayout layout;

    std::uint32_t openedAtMs = 0;
    /** Set by the header's hover hints: the status bar shows it instead of the roll's line. */
    juce::String pinnedStatus;
    /** A file command's work under way away from the message thread ("Reading big.gk…"), from
        when it began; the status bar shows it before any other line once it has lasted
        showAfterMs, so a quick read does not flicker. Empty: none. */
    struct Progress
    {
        static constexpr std::uint32_t showAfterMs = 150;
        juce::String text;
        std::uint32_t sinceMs = 0;
        bool shownAt (std::uint32_t nowMs) const noexcept { return text.isNotEmpty() && nowMs - sinceMs >= showAfterMs; }

        /** The work's job when it tells how far it got and can be cancelled (null: it cannot). */
        std::shared_ptr<platform::JobProgress> job;
        /** Whether the line is the roll's long command's (a removal, a bake) rather than a file
            command's: the two kinds run side by side, and each ends its own line. */
        bool fromRoll = false;
        /** Work that still runs under the line another work took over, newest last: it gets the
            line back when the work above it ends, so Esc can still reach it. */
        struct Waiting
        {
            juce::String text;
            std::shared_ptr<platform::JobProgress> job;
            std::uint32_t sinceMs = 0;
            bool fromRoll = false;
        };
        std::vector<Waiting> underneath;
        /** What became of cancelled work ("Save cancelled…"), told for outcomeMs once it ended. */
        static constexpr std::uint32_t outcomeMs = 3000;
        juce::String outcome;
        std::uint32_t outcomeSinceMs = 0;
        bool outcomeShownAt (std::uint32_t nowMs) const noexcept { return outcome.isNotEmpty() && nowMs - outcomeSinceMs < outcomeMs; }

        /** The status line's text while the work runs: "Saving big.gk… 42 %  ·  Esc to cancel". */
        juce::String line() const
        {
            if (job == nullptr)
                return text;
            return text + " " + juce::String (job->percent()) + " %  " + juce::String (juce::CharPointer_UTF8 ("\xc2\xb7")) + "  Esc to cancel";
        }
        /** Esc while the work runs: asks its job to stop; false when there is none to cancel. */
        bool cancel() const noexcept
        {
            if (text.isEmpty() || job == nullptr || job->isCancelled())
                return false;
            job->cancel();
            return true;
        }
    };
    Progress progress;
    /** One entry per host scale call, and per shrink to the host's view (the window report). */
    juce::String hostScaleLog, hostFitLog;
    std::uint32_t fitViewCheckMs = 0;
    int fitViewStrikes = 0;
    /** Whether the space bar goes to the host (a copy of the saved "spaceBarDAW"). */
    bool spaceToHost = false;
    bool whatsNewHandled = false;
    bool trackSilentWarned = false;
    /** The internal transport plays but no audio block arrived lately (the host is not running us). */
    bool trackSilent = false;
    std::uint32_t trackSilentSinceMs = 0;
    /** Per window, so a newly opened window may warn at its first check. */
    FeedbackWatch feedbackWatch;
};
} // namespace glimmerkey::editor
