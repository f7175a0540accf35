// The guided setup on the CAL tab: START opens the first stage that is not done, a level step is
// recorded from the live input with its take pad and shows its result, and the painted block
// carries the header, the stage rows and the meter.
#include "views/voice/VoicePanelFixture.h"

#include "support/ComponentBench.h"

using namespace glimmerkey;
using views::VoiceSettingsComponent;

namespace
{
struct GuidedSetupTab : test::VoicePanelFixture
{
    /** Blocks of a 220 Hz tone at `level` into the recorder, as the audio callback would feed them. */
    void feed (float level, int blocks = 4)
    {
        std::vector<float> block (512);
        for (int b = 0; b < blocks; ++b)
        {
            for (size_t i = 0; i < block.size(); ++i)
                block[i] = level * (float) std::sin (2.0 * M_PI * 220.0 * (double) (b * 512 + (int) i) / 48000.0);
            const float* channels[] = { block.data() };
            recorder.pushBlock (channels, 1, (int) block.size());
        }
    }
};
} // namespace

TEST_F (GuidedSetupTab, StartRecordAStepAndSeeItsResult)
{
    recorder.start (48000.0, false);
    auto& p = open();
    auto& cal = p.cal;
    ASSERT_NE (cal.setup, nullptr);
    auto& setup = cal.setup->setup();
    cal.guidedSetup.onClick();
    EXPECT_TRUE (setup.isRunning());
    EXPECT_EQ (setup.openStage, 0);
    p.tick();
    EXPECT_EQ (cal.guidedSetup.getButtonText(), "EXIT");
    ASSERT_TRUE (cal.setup->record.isVisible());

    // Record the room: the take pad starts the capture and stops it on a second click.
    cal.setup->record.onClick();
    ASSERT_TRUE (setup.isCapturing());
    EXPECT_TRUE (state.voiceInputEnabled);
    for (int i = 0; i < 10; ++i)
    {
        feed (0.01f);
        p.tick();
    }
    cal.setup->record.onClick();
    EXPECT_FALSE (setup.isCapturing());
    EXPECT_FALSE (state.voiceInputEnabled);
    EXPECT_TRUE (setup.slot (0, 0).done);
    EXPECT_TRUE (setup.stepResultText (0, 0).startsWith ("room -")) << setup.stepResultText (0, 0);
    EXPECT_EQ (setup.currentStep[0], 1);
    EXPECT_EQ (setup.stageSummaryText (0), "1 of 3 takes");

    // The painted block: header in the accent colour, the open stage outlined in green.
    test::ComponentBench bench (p);
    const auto image = bench.render();
    auto* view = cal.setup->view();
    const auto areas = view->layoutAreas();
    const auto headerArea = p.getLocalArea (view, areas.header);
    EXPECT_GT (test::ComponentBench::countPixels (image, headerArea, [] (juce::Colour c) { return c.getGreen() > 150 && c.getRed() < 120; }), 10);
    const auto openStage = p.getLocalArea (view, areas.stages[0]);
    EXPECT_GT (test::ComponentBench::countPixels (image, openStage, [] (juce::Colour c) { return c.getGreen() > 90 && c.getRed() < 60; }), 40);

    // A click on the PITCH row opens it; the take pad follows.
    test::ComponentBench viewBench (*view);
    viewBench.click (areas.stages[1].getCentre());
    EXPECT_EQ (setup.openStage, 1);
    EXPECT_EQ (view->layoutAreas().steps[1].isEmpty(), false);

    // EXIT keeps the measurements.
    cal.guidedSetup.onClick();
    EXPECT_FALSE (setup.isRunning());
    EXPECT_TRUE (setup.slot (0, 0).done);
}

TEST_F (GuidedSetupTab, TheVowelsStageShowsItsSpanUnderTheTriggerCard)
{
    auto& p = open();
    p.cal.setup->setup().clickStage (2);
    p.tick();
    // No calibrated vowels yet: the default ranges.
    EXPECT_EQ (p.trig.card->spanLine, "F1: 250 - 900 Hz    F2: 700 - 2500 Hz");
    p.cal.setup->setup().clickStage (0);
    p.tick();
    EXPECT_EQ (p.trig.card->spanLine, "");
}

TEST_F (GuidedSetupTab, TheRoundTripTestSaysWhenThereIsNoInput)
{
    auto& p = open();
    p.cal.setup->measure.onClick();
    EXPECT_EQ (p.cal.setup->latencyLabel.getText(), "No input available - check the mic below");
}
