// The vowel map: the calibrated vowel points, the measured trail, the raw and sent positions and
// the matching template, drawn where the geometry puts them; the legend switches the layers.
#include "support/ComponentBench.h"
#include "support/HostXErrorHandler.h"
#include "support/MessagePump.h"
#include "views/voice/vowelmap/VowelMap.h"
#include "voice/engine/VoiceEngine.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using views::VowelMap;
using views::VowelMapGeometry;

namespace
{
struct VowelMapSetup : ::testing::Test
{
    voice::VoiceEngine engine;
    VowelMap map { engine };

    VowelMapSetup() { map.setSize (120, 100); }

    juce::Image render()
    {
        juce::Image image (juce::Image::ARGB, map.getWidth(), map.getHeight(), true);
        juce::Graphics g (image);
        map.paintEntireComponent (g, false);
        return image;
    }
    void sendOut (float x, float y)
    {
        engine.routes().panelOutput[voice::routeJaw].store (x);
        engine.routes().panelOutput[voice::routeTongue].store (y);
    }
    static bool isGreen (juce::Colour c) { return c.getGreen() > 150 && c.getRed() < 100 && c.getBlue() < 140; }
};
} // namespace

TEST (VowelMapGeometry, InsetsThePlotAndKeepsTheLegendStrip)
{
    const VowelMapGeometry g (120, 100);
    EXPECT_EQ (g.plotWidth, 108.0f);
    EXPECT_EQ (g.plotHeight, 75.0f);
    EXPECT_EQ (g.toScreen (0.0f, 0.0f), juce::Point<float> (6.0f, 81.0f));
    EXPECT_EQ (g.toScreen (1.0f, 1.0f), juce::Point<float> (114.0f, 6.0f));
    const VowelMapGeometry narrow (12, 20); // no plot width: every point sits at x = 6
    EXPECT_EQ (narrow.plotWidth, 0.0f);
    EXPECT_EQ (narrow.toScreen (0.9f, 0.0f).x, 6.0f);
    EXPECT_EQ (VowelMapGeometry (5, 5).plotHeight, 0.0f);
}

TEST_F (VowelMapSetup, TheSentPositionIsAGreenDotWhereTheGeometryPutsIt)
{
    sendOut (0.25f, 0.75f);
    auto image = render();
    const auto at = VowelMapGeometry (120, 100).toScreen (0.25f, 0.75f).roundToInt();
    EXPECT_TRUE (isGreen (image.getPixelAt (at.x, at.y))) << image.getPixelAt (at.x, at.y).toDisplayString (true);

    engine.settings.mapShowOut.store (false);
    image = render();
    EXPECT_FALSE (isGreen (image.getPixelAt (at.x, at.y)));
}

TEST_F (VowelMapSetup, TheLegendTogglesTheLayersAndSaysNoCalWithoutATemplate)
{
    render();
    const auto areas = map.legendAreas();
    EXPECT_EQ (areas[0].getY(), 86);
    EXPECT_EQ (areas[2].getWidth(), 38);
    test::ComponentBench bench (map);
    bench.click (areas[1].getCentre());
    EXPECT_FALSE (engine.settings.mapShowMeas.load());
    bench.click (areas[2].getCentre()); // still toggles while no template matches
    EXPECT_FALSE (engine.settings.mapShowTmpl.load());
    bench.click (areas[0].getCentre());
    EXPECT_FALSE (engine.settings.mapShowOut.load());
    bench.click ({ 60, 40 }); // the plot itself does nothing
    EXPECT_FALSE (engine.settings.mapShowOut.load());
}

TEST_F (VowelMapSetup, ARawPointShowsOnlyWhileVowelTuningPullsIt)
{
    engine.routes().panelSource[voice::routeJaw].store (0.5f);
    engine.routes().panelSource[voice::routeTongue].store (0.5f);
    engine.routes().rawJaw.store (0.9f);
    engine.routes().rawTongue.store (0.1f);
    sendOut (0.0f, 0.0f);
    const auto raw = VowelMapGeometry (120, 100).toScreen (0.9f, 0.1f).roundToInt();
    const auto blue = [&] (const juce::Image& im) { return im.getPixelAt (raw.x, raw.y).getBlue() > 120; };
    EXPECT_FALSE (blue (render()));
    engine.settings.vowelTune.store (0.5f);
    EXPECT_TRUE (blue (render()));
}

TEST_F (VowelMapSetup, AMatchingTemplateIsRingedInAmber)
{
    engine.classId.store (2);
    engine.classOpenness.store (0.8f);
    engine.classFrontness.store (0.3f);
    engine.classMargin.store (1.0f);
    sendOut (0.0f, 1.0f);
    const auto centre = VowelMapGeometry (120, 100).toScreen (0.8f, 0.3f);
    const auto image = render();
    const auto ring = image.getPixelAt (juce::roundToInt (centre.x + 5.0f), juce::roundToInt (centre.y));
    EXPECT_GT (ring.getRed(), 150);
    EXPECT_GT (ring.getGreen(), 80);
    EXPECT_LT (ring.getBlue(), 80);
}

namespace
{
/** A vowel map that counts its paints. */
struct CountedVowelMap : VowelMap
{
    using VowelMap::VowelMap;
    void paint (juce::Graphics& g) override
    {
        ++paints;
        VowelMap::paint (g);
    }
    int paints = 0;
};

void runMessagesFor (juce::uint32 ms)
{
    const auto start = juce::Time::getMillisecondCounter();
    test::runMessagesUntil ([&] { return juce::Time::getMillisecondCounter() - start >= ms; }, 100000);
}
} // namespace

// An open voice panel with no voice coming in repainted its map 20 times a second, the same
// picture each time.
TEST (VowelMapOnScreen, AStillPictureIsNotPaintedAgainAndAMoveIsPaintedAtOnce)
{
    voice::VoiceEngine engine;
    CountedVowelMap map (engine);
    map.setSize (120, 100);
    test::installHostXErrorHandler(); // a bare X server, no window manager
    map.addToDesktop (0);
    map.setVisible (true);
    // The trail's 24 positions fill with the still one: at 20 ticks a second, 1.5 s is enough.
    runMessagesFor (1500);
    ASSERT_GE (map.paints, VowelMap::trailLength);
    const int still = map.paints;
    runMessagesFor (500);
    EXPECT_EQ (map.paints, still);

    engine.routes().panelOutput[voice::routeJaw].store (0.8f);
    EXPECT_TRUE (test::runMessagesUntil ([&] { return map.paints > still; }, 200));
    map.removeFromDesktop();
}
