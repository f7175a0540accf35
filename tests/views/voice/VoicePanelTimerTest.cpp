// The panel's timer reads what the audio and analysis threads publish without ever making them
// wait or allocate, and turns a clip into advice a user can act on.
#include "VoicePanelFixture.h"

#include "support/AllocationCounter.h"
#include "support/LockCounter.h"
#include "views/voice/VoicePanelPainter.h"

#include <atomic>
#include <thread>

using namespace glimmerkey;

namespace
{
struct VoicePanelTicks : test::VoicePanelFixture
{
};
} // namespace

TEST_F (VoicePanelTicks, NeverBlocksOrAllocatesOnTheAudioThread)
{
    auto& p = open();
    p.selectTab (views::VoiceSettingsComponent::tabInput);
    ASSERT_TRUE (recorder.start (48000.0, true));
    std::atomic<bool> stop { false };
    std::atomic<int64_t> allocations { 0 }, locks { 0 }, blocks { 0 };
    std::thread audio ([&] {
        std::vector<float> block (256);
        const float* channels[] = { block.data() };
        double phase = 0.0;
        testsupport::AllocationCounter allocs;
        testsupport::LockCounter lockCount;
        while (! stop.load())
        {
            for (auto& s : block)
                s = 0.4f * (float) std::sin (phase += 0.05);
            recorder.pushBlock (channels, 1, (int) block.size());
            blocks.fetch_add (1);
            std::this_thread::yield();
        }
        allocations = allocs.count();
        locks = lockCount.count();
    });
    for (int i = 0; i < 200; ++i)
        p.tick();
    stop = true;
    audio.join();
    recorder.stopForRestart();
    EXPECT_GT (blocks.load(), 0);
    EXPECT_EQ (allocations.load(), 0);
    EXPECT_EQ (locks.load(), 0);
    EXPECT_GT (p.viewState().level, 0.0f);
}

TEST_F (VoicePanelTicks, AClipGivesGainAdviceThatFixApplies)
{
    using T = views::VoicePanelTimer;
    EXPECT_FLOAT_EQ (T::adviceCutDb (1.0f, 4.0f, false), 6.0f);
    EXPECT_FLOAT_EQ (T::adviceCutDb (1.0f, -10.0f, false), 2.0f); // GAIN can only go to -12
    EXPECT_FLOAT_EQ (T::adviceCutDb (1.0f, 4.0f, true), 0.0f);

    auto& p = open();
    p.selectTab (views::VoiceSettingsComponent::tabInput);
    p.input.gain.setValue (4.0, juce::sendNotificationSync);
    ASSERT_TRUE (recorder.start (48000.0, false));
    std::vector<float> clip (512, 1.0f);
    for (size_t i = 1; i < clip.size(); i += 2)
        clip[i] = -1.0f; // full scale at the top of the band, which no cut filter takes away
    const float* channels[] = { clip.data() };
    recorder.pushBlock (channels, 1, 512);
    p.tick();
    EXPECT_GT (p.viewState().gainAdviceTicks, 0);
    EXPECT_TRUE (p.fix.isVisible());
    p.fix.onClick();
    EXPECT_FLOAT_EQ (recorder.chain.inputGainDb.load(), -2.0f);
    EXPECT_FALSE (p.fix.isVisible());
    EXPECT_EQ (views::VoiceDisplayCards::noteAndCents (69.12f), "A5 +12c");
}
