// The header bar as a user sees it: the playback segments show the mode in force, the state
// buttons light up with what they switch, the key label appears with the scale highlight (and
// the tool strip keeps clear of it), and the Space pill shows only inside a host.

#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/TransportStripLayout.h"
#include "pianoroll/support/RollBench.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/ProcessorSettings.h"

#include <gtest/gtest.h>

using namespace glimmerkey::pianoroll;
using glimmerkey::test::RollBench;

namespace
{
RollBench::Options headerBenchOptions (bool processor, int width = 1300)
{
    RollBench::Options o;
    o.width = width;
    o.height = 600;
    o.withProcessor = processor;
    return o;
}

juce::Rectangle<float> headerBox (RollBench& bench, const char* id)
{
    return bench.roll().surface().layout().boundsOf (id);
}

/** The colour a few pixels inside a box's top-left corner (clear of its text). */
juce::Colour cornerColour (const juce::Image& image, juce::Rectangle<float> box)
{
    return image.getPixelAt ((int) box.getX() + 4, (int) box.getY() + 4);
}

/** Pixels of the box in which green stands out: the theme's play colour lights a glyph. */
int greenPixels (const juce::Image& image, juce::Rectangle<float> box)
{
    int n = 0;
    const auto r = box.getSmallestIntegerContainer().getIntersection (image.getBounds());
    for (int y = r.getY(); y < r.getBottom(); ++y)
        for (int x = r.getX(); x < r.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            n += (c.getGreen() > c.getRed() + 50 && c.getGreen() > c.getBlue() + 30) ? 1 : 0;
        }
    return n;
}

bool sameColour (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue()) <= 6;
}
} // namespace

TEST (HeaderBarPainting, TheSelectedPlaybackSegmentFollowsTheModeAndTheOutput)
{
    RollBench bench (headerBenchOptions (true));
    EXPECT_TRUE (bench.paintReport().contains ("drawPlaybackBar"));
    auto& settings = bench.processor()->processorSettings();
    const auto autoBox = headerBox (bench, "playbackAuto"), triggerBox = headerBox (bench, "playbackTrigger"),
               offBox = headerBox (bench, "playbackOff");
    ASSERT_FALSE (autoBox.isEmpty());

    bench.state().tool.playbackMode = 0;
    auto image = bench.render();
    const auto autoSelected = cornerColour (image, autoBox), triggerIdle = cornerColour (image, triggerBox);
    EXPECT_FALSE (sameColour (autoSelected, triggerIdle));
    EXPECT_TRUE (sameColour (triggerIdle, cornerColour (image, offBox)));

    bench.state().tool.playbackMode = 1;
    image = bench.render();
    EXPECT_FALSE (sameColour (cornerColour (image, triggerBox), triggerIdle));
    EXPECT_FALSE (sameColour (cornerColour (image, autoBox), autoSelected));

    // Output off: OFF is selected whatever the mode; on again, the mode shows again.
    settings.outputEnabled.store (false);
    image = bench.render();
    EXPECT_TRUE (sameColour (cornerColour (image, triggerBox), triggerIdle));
    EXPECT_FALSE (sameColour (cornerColour (image, offBox), triggerIdle));
    settings.outputEnabled.store (true);
    image = bench.render();
    EXPECT_FALSE (sameColour (cornerColour (image, triggerBox), triggerIdle));
}

TEST (HeaderBarPainting, StateButtonsLightUpWithWhatTheySwitch)
{
    RollBench bench (headerBenchOptions (false));
    auto& grid = bench.state().grid;
    auto& groove = bench.state().groove.current;
    grid.timeSnap = grid.pitchSnap = false;
    groove.enabled = false;
    auto image = bench.render();
    EXPECT_EQ (greenPixels (image, headerBox (bench, "snappingPill")), 0);
    EXPECT_EQ (greenPixels (image, headerBox (bench, "scalePill")), 0);

    grid.pitchSnap = true;
    bench.state().scale.highlight = true;
    bench.state().layoutStale = true;
    image = bench.render();
    EXPECT_GT (greenPixels (image, headerBox (bench, "snappingPill")), 10);
    EXPECT_GT (greenPixels (image, headerBox (bench, "scalePill")), 5);
}

TEST (HeaderBarPainting, TheKeyLabelShowsWithTheHighlightAndTheToolStripKeepsClearOfIt)
{
    struct Case
    {
        int root, mode;
        bool flats;
        const char* text;
    };
    const Case cases[] = { { 0, 0, false, "C Major (Ionian)" }, { 6, 2, false, "F# Dorian" }, { 10, 1, true, "Bb Natural Minor" } };
    for (const auto& k : cases)
    {
        RollScaleState scale;
        scale.highlight = true;
        scale.root = k.root;
        scale.mode = k.mode;
        scale.flats = k.flats;
        EXPECT_EQ (headerKeyLabelText (scale), juce::String (k.text)) << k.text;
    }

    // A narrow window: the strip cannot keep clear of the label, so the buttons keep their width.
    RollBench bench (headerBenchOptions (false));
    auto& scale = bench.state().scale;
    const float plainEnd = headerLeftClusterEnd (scale, 1.0f);
    EXPECT_FLOAT_EQ (plainEnd, headerBox (bench, "scalePill").getRight());
    auto before = bench.render();
    scale.highlight = true;
    scale.root = 6;
    scale.mode = 2;
    bench.roll().repaint();
    auto after = bench.render();
    const auto label = headerKeyLabelBox (scale, 1.0f, (float) bench.state().header.toolbarHeight);
    EXPECT_GT (headerLeftClusterEnd (scale, 1.0f), plainEnd + 20.0f);
    int changed = 0;
    for (int y = (int) label.getY(); y < (int) label.getBottom(); ++y)
        for (int x = (int) label.getX(); x < (int) label.getRight(); ++x)
            changed += before.getPixelAt (x, y) != after.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (changed, 20);
    EXPECT_GE (bench.roll().surface().layout().transport.left, label.getRight());
}

TEST (HeaderBarPainting, TheSpacePillShowsOnlyInsideAHostAndNamesWhatSpaceDrives)
{
    RollBench alone (headerBenchOptions (false));
    alone.render();
    EXPECT_TRUE (headerBox (alone, "spaceToggle").isEmpty());

    RollBench hosted (headerBenchOptions (true, 1700));
    const auto pill = headerBox (hosted, "spaceToggle");
    ASSERT_FALSE (pill.isEmpty());
    hosted.state().tool.spaceBarDrivesHost = true;
    const auto daw = cornerColour (hosted.render(), pill);
    hosted.state().tool.spaceBarDrivesHost = false;
    const auto plugin = cornerColour (hosted.render(), pill);
    EXPECT_FALSE (sameColour (daw, plugin));
    // The pill sits right of the gear, clear of the tool strip.
    EXPECT_GT (pill.getX(), headerBox (hosted, "playbackSettings").getRight());
    EXPECT_LT (pill.getRight(), hosted.roll().surface().layout().transport.left);
}
