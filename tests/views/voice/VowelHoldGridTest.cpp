// The vowel stage's ten holds as five vowel columns: where each circle sits and what a click
// near it picks, what a taken, an armed and a recording hold look like, and the click through
// the guided setup.
#include "VoicePanelFixture.h"

#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"
#include "views/voice/setup/GuidedSetupView.h"
#include "views/voice/setup/VowelHoldGrid.h"

using namespace glimmerkey;
using namespace glimmerkey::views;

namespace
{
struct VowelHoldClicks : test::VoicePanelFixture
{
};

bool near (juce::Colour a, juce::Colour b, int tolerance = 24)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}
} // namespace

TEST (VowelHoldGrid, FiveColumnsOfALowAndAHighCircle)
{
    const juce::Rectangle<int> area (10, 20, 500, vowelgrid::preferredHeight (1.0f));
    const auto c = vowelgrid::circles (area, 1.0f);
    // Column pitch 100, inner width 92: column 0's centre is 10 + 4 + 46 = 60; circles of 15
    // sit 10.5 either side of it.
    EXPECT_EQ (c[0], juce::Rectangle<int> (42, 24, 15, 15)); // OO low
    EXPECT_EQ (c[1], juce::Rectangle<int> (63, 24, 15, 15)); // OO high
    EXPECT_EQ (c[9].getX(), 463);                           // EE high
    for (int h = 0; h < 10; ++h)
        EXPECT_EQ (c[(size_t) h].getY(), 24) << h;

    // A click up to 4 px outside a circle still takes it.
    EXPECT_EQ (vowelgrid::holdAt (area, 1.0f, { 42 - 4, 30 }), 0);
    EXPECT_EQ (vowelgrid::holdAt (area, 1.0f, { 42 - 6, 30 }), -1);
    EXPECT_EQ (vowelgrid::holdAt (area, 1.0f, c[7].getCentre()), 7);
    EXPECT_EQ (vowelgrid::holdAt (area, 1.0f, { 260, area.getBottom() - 2 }), -1); // the words below are not holds

    // A short area keeps the circles inside it; an empty one has none.
    EXPECT_LE (vowelgrid::circles ({ 0, 0, 500, 10 }, 1.0f)[0].getHeight(), 10);
    EXPECT_TRUE (vowelgrid::circles ({ 0, 0, 0, 60 }, 1.0f)[3].isEmpty());
    EXPECT_STREQ (vowelgrid::exampleWord (2), "as in f-A-ther");
}

TEST (VowelHoldGrid, TakenArmedAndRecordingHoldsLookApart)
{
    const juce::Rectangle<int> area (0, 0, 500, vowelgrid::preferredHeight (1.0f));
    const auto c = vowelgrid::circles (area, 1.0f);
    const auto accent = prefs::ThemeStore::instance().accent();
    const auto render = [&] (const vowelgrid::State& st) {
        juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        vowelgrid::paint (g, area, 1.0f, st);
        return image;
    };
    vowelgrid::State st;
    st.accent = accent;
    st.taken[2] = true;
    st.armed = 5;
    auto image = render (st);
    // A taken hold is a disc; the others are rings, open in the middle.
    EXPECT_TRUE (near (test::ComponentBench::pixel (image, c[2].getCentre().translated (-4, 0)), accent));
    EXPECT_TRUE (near (test::ComponentBench::pixel (image, c[4].getCentre().translated (-4, 0)), juce::Colours::black));
    // The armed hold's outer ring: accent while waiting, red while it records.
    const juce::Point<int> outerRing (c[5].getCentreX(), c[5].getY() - 3);
    EXPECT_GT (test::ComponentBench::pixel (image, outerRing).getBlue(), 40);
    st.capturing = true;
    image = render (st);
    const auto ring = test::ComponentBench::pixel (image, outerRing);
    EXPECT_GT (ring.getRed(), 120);
    EXPECT_LT (ring.getGreen(), 80);
    // The vowel's name lights once either of its holds is taken (OH: hold 2), not otherwise (AH).
    const auto litIn = [&] (int vowel) {
        const juce::Rectangle<int> name (4 + vowel * 100, 30, 92, 13);
        return test::ComponentBench::countPixels (image, name, [&] (juce::Colour p) { return near (p, accent, 40); });
    };
    EXPECT_GT (litIn (1), 5);
    EXPECT_EQ (litIn (2), 0);
}

TEST_F (VowelHoldClicks, AClickOnAHoldCircleArmsThatHold)
{
    auto& p = open();
    auto& setup = p.cal.setup->setup();
    setup.clickStage (2);
    p.tick();
    auto* view = p.cal.setup->view();
    ASSERT_NE (view, nullptr);
    const auto areas = view->layoutAreas();
    ASSERT_FALSE (areas.holdGrid.isEmpty());
    ASSERT_TRUE (view->getLocalBounds().contains (areas.holdGrid)) << "the panel gives the grid its height";
    test::ComponentBench bench (*view);
    bench.click (areas.holds[7].getCentre().translated (0, areas.holds[7].getHeight() / 2 + 2));
    EXPECT_EQ (setup.selectedHold, 7);
}
