// The plug-in window's side of the video window: showing it, importing a video, storing the link
// in the processor, the play-head marker the window moves, re-applying a loaded state, the clock
// it is fed and the environment report.
#include "editor/bench/EditorBench.h"
#include "processor/state/BuiltInViewKeys.h"
#include "processor/state/ProcessorStateStore.h"
#include "processor/LocalPlayback.h"
#include "windows/support/FakeVideoBackend.h"
#include "windows/video/window/VideoWindowContent.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

using glimmerkey::test::EditorBench;
using glimmerkey::test::FakeVideoBackend;
namespace keys = glimmerkey::processor::state::viewkeys;

namespace
{
/** An editor bench whose video window stays off the desktop and plays through a fake engine. */
struct VideoBench
{
    explicit VideoBench (EditorBench::Options options = {}) : bench (std::move (options))
    {
        host().putOnDesktop = false;
        host().makeBackend = FakeVideoBackend::factory (script);
        clip.replaceWithText ("picture data"); // the fake engine never reads it
        other.replaceWithText ("other picture data");
    }

    glimmerkey::editor::VideoWindowHost& host() { return bench.parts().video; }
    glimmerkey::windows::VideoWindow& window() { return *host().window(); }

    EditorBench bench;
    std::shared_ptr<FakeVideoBackend::Script> script = std::make_shared<FakeVideoBackend::Script>();
    juce::File clip = bench.folder().getChildFile ("scene.mp4");
    juce::File other = bench.folder().getChildFile ("other.mp4");
};
} // namespace

TEST (VideoWindowHost, VideoWindowTwiceShowsOneWindow)
{
    VideoBench v;
    EXPECT_EQ (v.host().window(), nullptr);
    v.host().showVideoWindow (false);
    auto* first = v.host().window();
    ASSERT_NE (first, nullptr);
    v.host().showVideoWindow (false);
    EXPECT_EQ (v.host().window(), first);
    EXPECT_EQ (first->getName(), "Video - Glimmerkey");
    EXPECT_EQ (first->getWidth(), 640);
    EXPECT_EQ (first->getHeight(), 460);
    EXPECT_TRUE (first->palette() == glimmerkey::editor::VideoWindowHost::paletteFrom (v.bench.editor().getServices().themes));

    // The close button: the window is forgotten at once and deleted by a posted message.
    first->closeButtonPressed();
    EXPECT_EQ (v.host().window(), nullptr);
    glimmerkey::test::runPostedMessages();
}

TEST (VideoWindowHost, ImportOpensTheFileAndStoresTheLinkInTheSketch)
{
    VideoBench v;
    auto& chooser = v.bench.choosers();
    chooser.answer = v.clip;
    v.host().showVideoWindow (true);
    EXPECT_EQ (chooser.lastRequest.title, "Import Video");
    EXPECT_EQ (chooser.lastRequest.patterns, "*.mp4;*.mov;*.m4v;*.mkv");
    ASSERT_NE (v.host().window(), nullptr);
    auto& w = v.window();
    EXPECT_TRUE (w.isVideoOpen());
    EXPECT_EQ (w.getName(), "scene.mp4 - Glimmerkey");

    // Every change of the window's link lands in the processor's saved values.
    w.addMarker (1.5, "door");
    w.link().anchorBeat = 4.0;
    w.notifyLinkChanged();
    auto& p = v.bench.processor();
    EXPECT_EQ (p.viewState().get (keys::videoPath), v.clip.getFullPathName());
    EXPECT_EQ (p.viewState().get (keys::videoAnchorBeat), 4.0);
    {
        auto& store = p.stateStore();
        const glimmerkey::processor::state::ProcessorStateStore::DocumentLock lock (store.documentMutex);
        ASSERT_EQ (store.lists.videoMarkers.size(), 1u);
        EXPECT_EQ (store.lists.videoMarkers[0].label, "door");
    }

    // The same file again keeps the markers; another clears them; both detect the rate again.
    w.link().fps = 24.0;
    v.host().showVideoWindow (true);
    EXPECT_EQ (w.link().markers.size(), 1u);
    EXPECT_EQ (w.link().anchorBeat, 0.0);
    EXPECT_EQ (w.link().fps, 0.0);
    chooser.answer = v.other;
    v.host().showVideoWindow (true);
    EXPECT_TRUE (w.link().markers.empty());

    // A cancelled chooser changes nothing.
    chooser.answer = juce::File();
    v.host().showVideoWindow (true);
    EXPECT_EQ (w.link().path, v.other.getFullPathName());
}

TEST (VideoWindowHost, AFileTheWindowCannotOpenRaisesTheBanner)
{
    VideoBench v;
    v.script->loadFailure = "Load failed (0xbebbb1b7) - not an MP4, MOV or MKV video";
    v.bench.choosers().answer = v.clip;
    v.host().showVideoWindow (true);
    ASSERT_NE (v.host().window(), nullptr); // the window stays open
    auto& roll = v.bench.views().roll;
    EXPECT_EQ (roll.currentWarningTitle(), "Could not open scene.mp4");
    EXPECT_EQ (roll.currentWarningDetail(), v.script->loadFailure);
}

TEST (VideoWindowHost, TheWindowMovesTheMarkerOnlyWhileNothingPlays)
{
    VideoBench v;
    auto& roll = v.bench.views().roll;
    roll.playheadMarkerBeat = 8.0;
    v.host().setRollMarker (-2.5);
    EXPECT_EQ (roll.playheadMarkerBeat, 0.0);
    v.host().setRollMarker (5.0);
    EXPECT_EQ (roll.playheadMarkerBeat, 5.0);
    v.bench.processor().localPlayback().playing.store (true);
    v.host().setRollMarker (9.0);
    EXPECT_EQ (roll.playheadMarkerBeat, 5.0);
    v.bench.processor().localPlayback().playing.store (false);
}

TEST (VideoWindowHost, ALoadedStateReappliesOrClosesTheWindow)
{
    VideoBench v;
    auto& p = v.bench.processor();
    v.bench.choosers().answer = v.clip;
    v.host().showVideoWindow (true);
    v.window().link().anchorSec = 2.0;
    v.window().notifyLinkChanged();

    // A state naming another video, with other alignment: taken over quietly, the video unloaded.
    juce::MemoryBlock before;
    p.viewState().set (keys::videoPath, v.other.getFullPathName());
    p.viewState().set (keys::videoAnchorSec, 7.0);
    p.viewState().set (keys::videoOnTop, false);
    p.saveState (before);
    p.restoreState (before.getData(), (int) before.getSize());
    v.bench.tick (2);
    ASSERT_NE (v.host().window(), nullptr);
    auto& w = v.window();
    EXPECT_EQ (w.link().path, v.other.getFullPathName());
    EXPECT_EQ (w.link().anchorSec, 7.0);
    EXPECT_FALSE (w.link().onTop);
    EXPECT_FALSE (w.isVideoOpen());
    EXPECT_FALSE (w.suppressNotifications);

    // A state without a video closes the window.
    p.viewState().set (keys::videoPath, juce::String());
    juce::MemoryBlock none;
    p.saveState (none);
    p.restoreState (none.getData(), (int) none.getSize());
    v.bench.tick (2);
    EXPECT_EQ (v.host().window(), nullptr);
}

TEST (VideoWindowHost, CloseVideoForgetsTheVideoButTheCloseBoxKeepsIt)
{
    VideoBench v;
    auto& p = v.bench.processor();
    auto& menus = v.bench.parts().menus;
    v.bench.choosers().answer = v.clip;
    v.host().showVideoWindow (true);
    v.window().link().anchorBeat = 8.0;
    v.window().link().anchorSec = 3.0;
    v.window().link().fps = 25.0;
    v.window().notifyLinkChanged();

    // The window's close box: the sketch keeps the video for the next opening.
    v.window().closeButtonPressed();
    glimmerkey::test::runPostedMessages();
    EXPECT_EQ (p.viewState().get (keys::videoPath), v.clip.getFullPathName());
    EXPECT_EQ (p.viewState().get (keys::videoFps), 25.0);

    const auto expectForgotten = [&] {
        EXPECT_EQ (v.host().window(), nullptr);
        EXPECT_TRUE (p.viewState().get (keys::videoPath).isEmpty());
        EXPECT_EQ (p.viewState().get (keys::videoAnchorBeat), 0.0);
        EXPECT_EQ (p.viewState().get (keys::videoAnchorSec), 0.0);
        EXPECT_EQ (p.viewState().get (keys::videoFps), 0.0);
    };

    // "Close Video" with the window open: the video unloads and the sketch forgets it.
    menus.handleFileMenuResult (40);
    ASSERT_NE (v.host().window(), nullptr);
    ASSERT_EQ (v.window().link().path, v.clip.getFullPathName());
    menus.handleFileMenuResult (42);
    expectForgotten();

    // Also when only the sketch remembers a video (the item is enabled then too).
    p.viewState().set (keys::videoPath, v.other.getFullPathName());
    p.viewState().set (keys::videoFps, 30.0);
    menus.handleFileMenuResult (42);
    expectForgotten();

    // Nothing is left for "Video Window" to reopen, and the next tick keeps it closed.
    v.bench.tick (2);
    EXPECT_EQ (v.host().window(), nullptr);
}

TEST (VideoWindowHost, ThePlayHeadStepFeedsTheWindowItsClock)
{
    for (bool standalone : { false, true })
    {
        SCOPED_TRACE (standalone);
        EditorBench::Options options;
        options.standalone = standalone;
        VideoBench v (options);
        v.host().showVideoWindow (false);
        v.window().setSyncTraceEnabled (true);
        v.bench.views().roll.playheadMarkerBeat = 6.0;
        v.bench.tick (3);
        EXPECT_EQ (v.window().clockName(), standalone ? "" : "roll marker");
        const auto records = v.window().syncTracer().ordered();
        ASSERT_FALSE (records.empty());
        EXPECT_EQ (records.back().state, 1); // nothing open yet: the ticks only record
        EXPECT_EQ (records.back().beat, 6.0);
        EXPECT_GT (records.back().beatRead, 0.0);
    }
}

TEST (VideoWindowHost, EnvironmentReport)
{
    VideoBench v;
    const auto lines = v.host().environmentReport();
    ASSERT_GE (lines.size(), 4);
    EXPECT_TRUE (lines[0].startsWith ("app Glimmerkey 0.9.10.1 | exe "));
    EXPECT_TRUE (lines[0].contains (" | os "));
    EXPECT_TRUE (lines[1].startsWith ("wrapper "));
    EXPECT_TRUE (lines[2].startsWith ("processor sample_rate "));
    EXPECT_TRUE (lines[2].endsWith (" (processing latency only)"));
    EXPECT_EQ (lines[3], "audio_device unknown (plugin: the host owns the device and its output latency)");
    const bool display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    EXPECT_EQ (lines.size(), display ? 5 : 4);
    if (display)
    {
        EXPECT_TRUE (lines[4].startsWith ("primary_display scale "));
    }
}
