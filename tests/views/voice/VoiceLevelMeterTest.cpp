// The input level meter: the gate thresholds are handles a user takes and drags on any tab, the
// level fills the zone colours up to where it is, and a threshold at the floor draws no flag.
#include "VoicePanelFixture.h"

#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"
#include "views/voice/cards/LevelMeterPaint.h"

using namespace glimmerkey;
using namespace glimmerkey::views;

namespace
{
struct VoiceMeterDrag : test::VoicePanelFixture
{
};

float linear (float db) { return std::pow (10.0f, db / 20.0f); }
} // namespace

TEST (VoiceLevelMeter, GateHandlesAreTakenWithinThreePixelsOfTheirThreshold)
{
    const juce::Rectangle<int> strip (0, 0, 352, 14); // bar 2..298 across, -60..0 dB
    const auto b = levelmeter::bar (strip, 1.0f);
    EXPECT_EQ (b, juce::Rectangle<float> (2.0f, 2.5f, 296.0f, 9.0f));
    EXPECT_FLOAT_EQ (levelmeter::xOf (b, -30.0f), 150.0f);
    EXPECT_FLOAT_EQ (levelmeter::xOf (b, -75.0f), 2.0f);
    EXPECT_NEAR (levelmeter::dbAt (b, 150.0f), -30.0, 1e-9);
    EXPECT_FLOAT_EQ (levelmeter::toDb (0.0f), -60.0f);

    const float on = linear (-30.0f), off = linear (-40.0f); // x 150 and 100.7
    struct Case
    {
        int x, expected;
    } cases[] = { { 150, 1 }, { 144, 1 }, { 155, 1 }, { 143, 0 }, { 157, 0 }, { 100, 2 }, { 94, 2 }, { 93, 0 }, { 320, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ (levelmeter::handleAt (strip, 1.0f, on, off, { c.x, 7 }), c.expected) << c.x;
    // Both at one place: gate on wins, so the pair can always be pulled apart.
    EXPECT_EQ (levelmeter::handleAt (strip, 1.0f, on, on, { 150, 7 }), 1);
    EXPECT_EQ (levelmeter::handleAt (strip, 1.0f, on, off, { 150, 20 }), 0); // below the strip
}

TEST (VoiceLevelMeter, TheLevelFillsItsZonesAndAThresholdAtTheFloorHasNoFlag)
{
    const juce::Rectangle<int> strip (0, 0, 352, 14);
    const auto b = levelmeter::bar (strip, 1.0f);
    const auto render = [&] (const levelmeter::Inputs& in) {
        juce::Image image (juce::Image::ARGB, strip.getWidth(), strip.getHeight(), true);
        juce::Graphics g (image);
        levelmeter::paint (g, strip, in);
        return image;
    };
    levelmeter::Inputs in;
    in.level = linear (-27.0f);
    in.peak = linear (-27.0f);
    in.gateOn = linear (-50.0f);
    in.gateOff = 0.0f; // silence: the floor
    in.accent = prefs::ThemeStore::instance().accent();
    const auto image = render (in);
    const int y = 8;
    const auto filled = test::ComponentBench::pixel (image, { (int) levelmeter::xOf (b, -35.0f), y });
    EXPECT_EQ (filled, juce::Colour (0xff0e7490)) << "below the level the zone is filled opaque";
    const auto past = test::ComponentBench::pixel (image, { (int) levelmeter::xOf (b, -21.0f), y });
    EXPECT_LT (past.getBlue(), 60) << "above it only the zone's faint tint";
    // Gate on's flag hangs right of its line at the top; gate off at the floor has none.
    const auto accent = prefs::ThemeStore::instance().accent();
    const auto flag = test::ComponentBench::pixel (image, { (int) levelmeter::xOf (b, -50.0f) + 1, (int) b.getY() + 1 });
    EXPECT_LT (std::abs ((int) flag.getGreen() - (int) accent.getGreen()), 40);
    const auto floorFlag = test::ComponentBench::pixel (image, { (int) b.getX() - 1, (int) b.getY() });
    EXPECT_LT (floorFlag.getRed(), 100);
    // Clipping lights the bar's right end red.
    in.clipHold = 3;
    const auto clipped = test::ComponentBench::pixel (render (in), { (int) b.getRight() - 2, 1 });
    EXPECT_EQ (clipped, juce::Colour (0xffef4444));
}

TEST_F (VoiceMeterDrag, DraggingAHandleMovesItsGateOnAnyTab)
{
    auto& p = open();
    p.selectTab (VoiceSettingsComponent::tabTune);
    state.gateSame = false;
    auto& s = engine.settings;
    s.gateOn = linear (-30.0f);
    s.gateOff = linear (-40.0f);
    p.input.noteOff.setEnabled (true);
    test::ComponentBench bench (p);
    const auto strip = p.lastLayout().meter;
    const auto b = levelmeter::bar (strip, 1.0f);
    const int y = strip.getCentreY();

    const float onBefore = s.gateOn.load();
    bench.click ({ (int) levelmeter::xOf (b, -50.0f), y }); // no handle there
    EXPECT_FLOAT_EQ (s.gateOn.load(), onBefore);

    bench.drag ({ (int) levelmeter::xOf (b, -30.0f), y }, { (int) levelmeter::xOf (b, -20.0f), y });
    EXPECT_NEAR (levelmeter::toDb (s.gateOn.load()), -20.0f, 0.6f);
    EXPECT_EQ (p.viewState().draggedThreshold, 0) << "released";
    bench.drag ({ (int) levelmeter::xOf (b, -40.0f), y }, { (int) levelmeter::xOf (b, -45.0f), y });
    EXPECT_NEAR (levelmeter::toDb (s.gateOff.load()), -45.0f, 0.6f);
    EXPECT_NEAR (levelmeter::toDb (s.gateOn.load()), -20.0f, 0.6f);
}
