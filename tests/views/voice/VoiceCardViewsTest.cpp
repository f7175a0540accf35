// The audio and pitch cards switch their views from their header buttons, and the pitch wheel
// shows where in the octave the voice is, its needle easing the short way round.
#include "VoicePanelFixture.h"

#include "support/ComponentBench.h"
#include "views/voice/VoicePanelTimer.h"

using namespace glimmerkey;

namespace
{
struct VoiceCardViews : test::VoicePanelFixture
{
};

int greenIn (const juce::Image& image, juce::Rectangle<int> r)
{
    return test::ComponentBench::countPixels (image, r, [] (juce::Colour c) {
        return c.getGreen() > 150 && c.getRed() < 120 && c.getBlue() < 150;
    });
}
} // namespace

TEST (VoiceWheelNeedle, EasesTheShortWayRoundTheOctave)
{
    using views::VoicePanelTimer;
    EXPECT_FLOAT_EQ (VoicePanelTimer::easeWheelNeedle (-1.0f, 69.0f), 9.0f); // the first pitch places it
    EXPECT_NEAR (VoicePanelTimer::easeWheelNeedle (9.0f, 71.0f), 9.7f, 1e-4);
    // From 11.9 toward 0.1 it goes forward across 12, not back round the ring.
    const float n = VoicePanelTimer::easeWheelNeedle (11.9f, 60.1f);
    EXPECT_NEAR (n, 11.97f, 1e-4);
    EXPECT_NEAR (VoicePanelTimer::easeWheelNeedle (0.1f, 59.9f), 0.03f, 1e-4);
}

TEST_F (VoiceCardViews, HeaderButtonsSwitchTheViewsAndTheWheelShowsTheNote)
{
    auto& p = open();
    p.selectTab (views::VoiceSettingsComponent::tabTune);
    EXPECT_TRUE (p.waveButton.getToggleState());
    EXPECT_TRUE (p.rollButton.getToggleState());
    const auto pitchCard = p.lastLayout().cardRects[2];
    ASSERT_TRUE (pitchCard.contains (p.lastLayout().wheelButton));
    ASSERT_TRUE (p.lastLayout().cardRects[0].contains (p.lastLayout().freqButton));

    p.setVisible (true); // shown as in its window, so a click finds the header buttons
    test::ComponentBench bench (p);
    ASSERT_EQ (bench.componentAt (p.lastLayout().freqButton.getCentre()), &p.freqButton);
    bench.click (p.lastLayout().freqButton.getCentre());
    EXPECT_TRUE (p.viewState().audioSpectrum);
    EXPECT_TRUE (p.freqButton.getToggleState());
    EXPECT_FALSE (p.waveButton.getToggleState());
    bench.click (p.lastLayout().waveButton.getCentre());
    EXPECT_FALSE (p.viewState().audioSpectrum);

    // A sung A, 2 cents sharp: the wheel lights the A sector green and points at it.
    engine.displayPitch = 69.02f;
    for (int i = 0; i < 5; ++i)
        p.tick();
    const auto body = pitchCard.withTrimmedTop (18).reduced (5);
    bench.click (p.lastLayout().wheelButton.getCentre());
    EXPECT_TRUE (p.viewState().pitchWheel);
    EXPECT_FALSE (p.rollButton.getToggleState());
    const auto wheel = bench.render();
    EXPECT_GT (greenIn (wheel, body), 20);
    // The needle points left of the centre (A sits at 9 of 12, nine o'clock).
    const auto centre = body.getCentre();
    EXPECT_GT (greenIn (wheel, body.withRight (centre.x)), 3 * greenIn (wheel, body.withLeft (centre.x + 3)));

    // Without a voice the wheel has no needle.
    engine.displayPitch = -1.0f;
    p.tick();
    EXPECT_LT (greenIn (bench.render(), body), 5);
}
