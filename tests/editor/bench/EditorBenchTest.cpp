#include "editor/bench/EditorBench.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "processor/ProcessorSettings.h"

#include <gtest/gtest.h>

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
