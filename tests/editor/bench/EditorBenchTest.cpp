#include "editor/bench/EditorBench.h"
#include "editor/frame/DisplayQuery.h"
#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "processor/ProcessorSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

using namespace glimmerkey;
using glimmerkey::test::ComponentBench;
using glimmerkey::test::EditorBench;

TEST (EditorBench, BuildsTheWindowAtTheChosenSizeAndScaleWithoutShowingIt)
{
    EditorBench::Options options;
    options.width = 1200;
    options.height = 800;
    options.uiScalePercent = 150;
    EditorBench bench (options);

    EXPECT_FALSE (bench.editor().isShowing());
    EXPECT_EQ (bench.editor().getWidth(), 1200);
    EXPECT_EQ (bench.editor().getHeight(), 800);
    EXPECT_EQ (bench.layout().header.headerHeight, 72);
    EXPECT_EQ (bench.views().roll.getY(), 72);
    EXPECT_EQ (bench.views().roll.getBottom(), 800);
}

TEST (EditorBench, RendersThePassesAndTheViewsIntoAnImage)
{
    EditorBench bench;
    bench.tick();
    const auto image = bench.render();
    ASSERT_EQ (image.getWidth(), 1400);
    ASSERT_EQ (image.getHeight(), 850);

    // With the header scope shown the playback status goes to the scope instead of a chip.
    const auto& report = bench.paintReport();
    // The output-mode pill's callout wants the room between the header's left group (the brand
    // measured as it is drawn) and the pill: at this width the header leaves too little.
    EXPECT_EQ (report.passNames().joinIntoString (","), "background,headerBand,controlShadows,transportBox,brand");
    EXPECT_EQ (bench.views().headerScope.getStatusText(), "IDLE");
    EXPECT_EQ (report.boundsOf ("headerBand"), juce::Rectangle<int> (0, 0, 1400, 48));
    EXPECT_TRUE (report.boundsOf ("transportBox").intersects (bench.views().playButton.getBounds()));

    // The header band is lighter at its top than at its bottom, and the roll is drawn below it.
    const auto top = ComponentBench::pixel (image, { 700, 1 });
    const auto bottom = ComponentBench::pixel (image, { 700, 46 });
    EXPECT_GT (top.getBrightness(), bottom.getBrightness());
    // Below it the roll paints its grid over the background: row shades, not the bare background.
    const auto roll = ComponentBench::pixel (image, { 700, 400 });
    EXPECT_TRUE (roll.isOpaque());
    EXPECT_NE (roll, bench.editor().getServices().themes.background());
    EXPECT_NE (roll, bottom);

    // A wider window has the room: the callout is drawn between the brand and the pill.
    bench.resize (1800, 850);
    bench.tick();
    bench.render();
    EXPECT_TRUE (bench.paintReport().contains ("pillCallout"));
    const auto callout = bench.state().overlays.calloutBox;
    ASSERT_FALSE (callout.isEmpty());
    EXPECT_GT (callout.getX(), bench.state().header.brandBounds.getRight());
    EXPECT_LT (callout.getRight(), (float) bench.views().outputModePill.getX());
}

// A check that reads only the paint report paints without pixels: it must list the passes, in
// order and at the rectangles, that a full render lists, in the plug-in's window and the wide one.
TEST (EditorBench, APaintForTheReportListsWhatARenderLists)
{
    for (const auto& [width, height] : { std::pair { 1000, 650 }, std::pair { 1400, 850 } })
    {
        SCOPED_TRACE (juce::String (width) + " x " + juce::String (height));
        EditorBench::Options options;
        options.width = width;
        options.height = height;
        EditorBench bench (options);
        bench.answerFirstRun();
        bench.tick (2);
        bench.render();
        const auto rendered = bench.paintReport().getEntries();
        bench.paintForReport();
        const auto& painted = bench.paintReport().getEntries();
        ASSERT_GT (rendered.size(), 3u);
        ASSERT_EQ (painted.size(), rendered.size()) << bench.paintReport().passNames().joinIntoString (", ");
        for (size_t i = 0; i < rendered.size(); ++i)
        {
            EXPECT_EQ (painted[i].pass, rendered[i].pass);
            EXPECT_EQ (painted[i].bounds, rendered[i].bounds) << rendered[i].pass;
        }
    }
}

TEST (EditorBench, MouseAndKeysReachTheWindowAsAUserWouldSendThem)
{
    EditorBench bench;
    auto& prefs = prefs::Preferences::instance();
    ASSERT_FALSE (prefs.playlistOpen);

    // A click on the playlist button opens the playlist band above the roll.
    bench.input().click (bench.layout().header.playlistNav.getCentre());
    EXPECT_TRUE (prefs.playlistOpen);
    EXPECT_TRUE (bench.views().playlist.isVisible());
    EXPECT_EQ (bench.views().roll.getY(), bench.views().playlist.getBottom());

    // F10 raises the performance overlay, which the next paint draws.
    EXPECT_TRUE (bench.input().pressKey (juce::KeyPress (juce::KeyPress::F10Key)));
    EXPECT_TRUE (bench.processor().processorSettings().probeEnabled.load());
    bench.render();
    EXPECT_TRUE (bench.paintReport().contains ("perfOverlay"));
    EXPECT_FALSE (bench.input().pressKey (juce::KeyPress ('q')));
}

// The benches of one test program share its process: one that goes out of turn must leave neither
// its wrapper type nor its folder nor its displays in force for what follows.
TEST (EditorBench, BenchesGoneInAnyOrderLeaveInForceWhatWasBeforeThem)
{
    const auto wrapperBefore = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
    const auto onScreenOf = [] (int width) {
        EditorBench::Options o;
        o.displays = { { { 0, 0, width, 760 }, { 0, 0, width, 800 }, 1.0, true } };
        return o;
    };
    const auto screenWidth = [] {
        const auto shown = editor::DisplayQuery::current();
        return shown.empty() ? 0 : shown.front().total.getWidth();
    };
    auto standalone = onScreenOf (1600);
    standalone.standalone = true;
    {
        EditorBench outer (onScreenOf (1280));
        {
            // A fixture's stand-alone bench replaced by another: the new one is made first.
            auto bench = std::make_unique<EditorBench> (standalone);
            bench = std::make_unique<EditorBench> (standalone);
            EXPECT_TRUE (bench->processor().isStandalone());
            EXPECT_TRUE (platform::AppFolders::userData().isAChildOf (bench->folder())) << "the newest bench's folder holds";
            EXPECT_EQ (screenWidth(), 1600);
            {
                // A test's own bench beside it: when it goes, the one beside is in force again.
                EditorBench inner (onScreenOf (1024));
                EXPECT_TRUE (platform::AppFolders::userData().isAChildOf (inner.folder()));
                EXPECT_EQ (screenWidth(), 1024);
            }
            EXPECT_TRUE (platform::AppFolders::userData().isAChildOf (bench->folder())) << "the folder went back to the system's";
            EXPECT_EQ (screenWidth(), 1600);
        }
        EXPECT_EQ (juce::PluginHostType::jucePlugInClientCurrentWrapperType, wrapperBefore) << "the stand-alone wrapper type stayed";
        EXPECT_FALSE (outer.processor().isStandalone());
        EXPECT_TRUE (platform::AppFolders::userData().isAChildOf (outer.folder())) << "the folder went back to the system's";
        EXPECT_EQ (screenWidth(), 1280);
    }
    EXPECT_EQ (juce::PluginHostType::jucePlugInClientCurrentWrapperType, wrapperBefore);

    // The next plug-in window is a plug-in's: no stand-alone header.
    EditorBench hosted;
    EXPECT_FALSE (hosted.processor().isStandalone());
    EXPECT_FALSE (hosted.views().fullscreenButton.isVisible());
}
