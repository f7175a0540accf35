// A capture belongs to the tab that shows it: a guided-setup take on CAL and trigger capture on
// TRIG end when the user switches to another tab, and live input they turned on goes off again.
#include "VoicePanelFixture.h"

#include "support/MessagePump.h"

#include <functional>

using namespace glimmerkey;
using views::VoiceSettingsComponent;

namespace
{
struct VoiceTabCapture : test::VoicePanelFixture
{
};
} // namespace

TEST_F (VoiceTabCapture, LeavingTheTabEndsItsCaptureAndTheInputItTurnedOn)
{
    recorder.start (48000.0, false);
    auto& p = open();
    auto& setup = p.cal.setup->setup();
    auto& teacher = p.trig.teacher();
    struct Case
    {
        const char* name;
        int tab;
        std::function<void()> arm;
        std::function<bool()> capturing;
    };
    const Case cases[] = {
        { "a guided-setup take", VoiceSettingsComponent::tabCal,
          [&] {
              p.cal.guidedSetup.onClick();
              p.tick();
              p.cal.setup->record.onClick();
          },
          [&] { return setup.isCapturing(); } },
        { "trigger capture", VoiceSettingsComponent::tabTrig,
          [&] {
              if (! p.trig.active.getToggleState())
              {
                  p.trig.active.setToggleState (true, juce::dontSendNotification);
                  p.trig.active.onClick();
              }
              p.trig.card->capture.onClick();
          },
          [&] { return teacher.isCapturing(); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        p.selectTab (c.tab);
        c.arm();
        ASSERT_TRUE (c.capturing());
        ASSERT_TRUE (state.voiceInputEnabled) << "the capture turned live input on";
        p.selectTab (c.tab);
        EXPECT_TRUE (c.capturing()) << "showing the same tab again keeps it";

        p.selectTab (VoiceSettingsComponent::tabInput);
        test::runPostedMessages();
        EXPECT_FALSE (c.capturing());
        EXPECT_FALSE (state.voiceInputEnabled);
    }
    EXPECT_FALSE (setup.slot (0, 0).done) << "an abandoned take keeps nothing";
    EXPECT_EQ (setup.currentStep[0], 0);

    // Input the user turned on stays on when a capture did not turn it on.
    p.selectTab (VoiceSettingsComponent::tabCal);
    state.voiceInputEnabled = true;
    p.cal.setup->record.onClick();
    ASSERT_TRUE (setup.isCapturing());
    p.selectTab (VoiceSettingsComponent::tabOut);
    EXPECT_FALSE (setup.isCapturing());
    EXPECT_TRUE (state.voiceInputEnabled);
}
