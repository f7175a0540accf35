/*
 * Renders the roll's banners and the synth swap modal without a live plug-in and checks them
 * through three views: the boxes in the layout, the report of what a paint drew, and pixels
 * sampled from the image. The tests write straight into the bench's state and then ask for a
 * layout or a render. Where a change adds, moves or removes a laid-out box, `layoutStale` is set
 * first so that the boxes are worked out again. Report and layout are compared together because a
 * box that outlives its drawing could still take presses.
 */
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/paint/Banners.h"
#include "pianoroll/support/RollPaintBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::RollPaintBench;

// Drawing needs both the visible flag and an alpha above zero. A NaN alpha must count as not
// drawn, although it is neither above zero nor equal to it.
TEST (BannersPainting, TheWarningShowsWhileVisibleAndNotFadedOut)
{
    RollPaintBench bench;
    auto& warning = bench.state.panels.warning;
    warning.title = "Something went wrong";
    warning.detail = "and here is why";

    struct Case
    {
        const char* name;
        bool visible;
        float alpha;
        bool drawn;
    };
    const Case cases[] = { { "shown", true, 1.0f, true },
                           { "half faded", true, 0.5f, true },
                           { "faded out", true, 0.0f, false },
                           { "hidden", false, 1.0f, false },
                           { "broken alpha", true, std::nanf (""), false } };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        warning.visible = k.visible;
        warning.alpha = k.alpha;
        // One bench serves every case, so the report has to be that of the latest render: "faded
        // out" follows two cases that drew the banner.
        const auto image = bench.render();
        EXPECT_EQ (bench.report.contains ("warningBanner"), k.drawn);
        if (k.drawn)
        {
            // The panel darkens the middle of the roll.
            const auto mid = RollPaintBench::pixel (image, juce::Point<int> (bench.geometry().width() / 2 - 250,
                                                                             bench.geometry().height() / 2));
            EXPECT_LT (mid.getBrightness(), 0.35f) << mid.toDisplayString (true);
        }
    }
}

TEST (BannersPainting, ATitleWiderThanTheRollIsCutInsideItsMarginsFromItsFirstWord)
{
    // A 360-pixel roll and a title about three times as wide: the text box is the roll less 20
    // pixels each side, and the title is cut to it, so its first words stay readable instead of
    // a middle slice centred past both edges.
    RollPaintBench bench (360, 500);
    auto& warning = bench.state.panels.warning;
    warning.show ("Something went wrong while the hosted instrument was loading its sounds from disk", "");
    const auto image = bench.render();
    ASSERT_TRUE (bench.report.contains ("warningBanner"));

    const int W = bench.geometry().width(), centreY = bench.geometry().height() / 2;
    // Started the wrong way round, so that a render without any ink leaves `lastInk` at -1 and
    // stops at the assertion below.
    int firstInk = W, lastInk = -1;
    // Only the 27 rows above the middle are searched, for pixels bright enough to be title text
    // rather than the dark panel.
    for (int y = centreY - 27; y < centreY; ++y)
        for (int x = 0; x < W; ++x)
            if (RollPaintBench::pixel (image, juce::Point<int> (x, y)).getBrightness() > 0.85f)
            {
                firstInk = juce::jmin (firstInk, x);
                lastInk = juce::jmax (lastInk, x);
            }
    ASSERT_GE (lastInk, 0) << "the title is drawn";
    EXPECT_GE (firstInk, 20);
    EXPECT_LE (lastInk, W - 20);
    // With a width of 360, the first ink must fall in 20 to 39 and the last in 301 to 340.
    EXPECT_LT (firstInk, 40) << "the title starts at the box's left edge, not somewhere in its middle";
    EXPECT_GT (lastInk, W - 60) << "the cut title fills the box";
}

TEST (BannersPainting, TheKeyboardBannerStepsAsideForTheHelpOverlayAndIsLaidOutForPresses)
{
    RollPaintBench bench;
    bench.state.overlays.computerKeyboardMidi = true;
    bench.state.layoutStale = true;
    const auto box = bench.layout().boundsOf ("keyboardBanner");
    ASSERT_FALSE (box.isEmpty());
    const auto grid = bench.layout().grid;
    EXPECT_NEAR (box.getCentreX(), grid.getCentreX(), 0.5f);
    EXPECT_NEAR (box.getBottom(), grid.getBottom() - 32.0f, 0.5f);
    EXPECT_NEAR (box.getHeight(), 26.0f, 0.01f);

    const auto image = bench.render();
    EXPECT_TRUE (bench.report.contains ("keyboardBanner"));
    // The amber outline and text over the dark fill.
    bool amber = false;
    // One clearly amber pixel along the box's middle row is enough; exact shades would depend on
    // how the text is smoothed.
    for (int x = (int) box.getX(); x < (int) box.getRight() && ! amber; ++x)
    {
        const auto px = RollPaintBench::pixel (image, juce::Point<int> (x, (int) box.getCentreY()));
        amber = px.getRed() > 150 && px.getGreen() > 110 && px.getBlue() < 90;
    }
    EXPECT_TRUE (amber);

    bench.state.panels.helpShown = true;
    // The help overlay takes the banner's box away, so the layout must be redone or the old box
    // would remain.
    bench.state.layoutStale = true;
    bench.render();
    EXPECT_FALSE (bench.report.contains ("keyboardBanner"));
    EXPECT_TRUE (bench.layout().boundsOf ("keyboardBanner").isEmpty());
}

TEST (BannersPainting, TheSynthSwapModalCentresItsPanelAndPlacesItsButtons)
{
    RollPaintBench bench (1200, 700);
    auto& modal = bench.state.overlays.synthSwap;
    const juce::Point<int> outside (40, 650);
    // Measured before the modal opens, as the reference for how much it dims the roll.
    const float undimmed = RollPaintBench::pixel (bench.render(), outside).getBrightness();
    modal.open = true;
    modal.otherName = "Track 2";

    for (const bool restoring : { false, true })
    {
        SCOPED_TRACE (restoring ? "restoring" : "swapping");
        modal.restoring = restoring;
        bench.state.layoutStale = true;
        const auto& layout = bench.layout();
        const auto panel = layout.boundsOf ("synthSwapPanel");
        // The centre is that of the 1200 x 700 roll. When swapping, the panel spans 390 to 810
        // across and 230 to 470 down, so Confirm starts at (668, 416) and Cancel at (536, 416), 12
        // pixels apart. When restoring, the panel is 50 pixels shorter and the buttons move up by
        // 25.
        EXPECT_EQ (panel, juce::Rectangle<float> (420.0f, restoring ? 190.0f : 240.0f).withCentre ({ 600.0f, 350.0f }));
        const auto confirm = layout.boundsOf ("synthSwapConfirm"), cancel = layout.boundsOf ("synthSwapCancel");
        EXPECT_EQ (confirm, juce::Rectangle<float> (panel.getRight() - 142.0f, panel.getBottom() - 54.0f, 120.0f, 36.0f));
        EXPECT_EQ (cancel, confirm.translated (-132.0f, 0.0f));

        const auto image = bench.render();
        EXPECT_TRUE (bench.report.contains ("synthSwapModal"));
        // Everything outside the panel is dimmed.
        EXPECT_LT (RollPaintBench::pixel (image, outside).getBrightness(), undimmed * 0.25f + 0.02f);
    }

    modal.open = false;
    bench.state.layoutStale = true;
    bench.render();
    EXPECT_FALSE (bench.report.contains ("synthSwapModal"));
    // The buttons' boxes must go with the modal, or presses on the roll could still land on them.
    EXPECT_TRUE (bench.layout().boundsOf ("synthSwapConfirm").isEmpty());
}

TEST (BannersPainting, TheRecArmedStripWidensForItsLabels)
{
    RollPaintBench bench (1200, 700);
    const auto geo = bench.geometry();
    const auto strip = pianoroll::recArmedStripBounds (bench.state, geo);
    // Only a lower bound, as the width grows with the labels; the right edge stays at 1148, so a
    // wider strip extends to the left.
    EXPECT_GE (strip.getWidth(), 186.0f);
    EXPECT_EQ (strip.getRight(), 1200.0f - 52.0f);
    EXPECT_EQ (strip.getY(), (float) geo.headerHeight() + 10.0f);
    EXPECT_EQ (strip.getHeight(), 26.0f);
    // Without a processor nothing is armed, so nothing is drawn.
    bench.render();
    EXPECT_FALSE (bench.report.contains ("recArmedStrip"));
    EXPECT_FALSE (bench.report.contains ("disabledOverlay"));
}
