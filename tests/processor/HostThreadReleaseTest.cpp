// A host may destroy the plug-in, or restore a project into it, from a thread of its own while its
// message thread waits for that thread. The hosted instrument and effects expect to end on the
// message thread (the framework's VST3 instance waits for it to clean up): neither call may wait
// for the message thread, and the plug-ins still end there, once it runs again.
#include "ProcessorHarness.h"

#include "hosting/HostingSandbox.h"
#include "hosting/PluginDisposal.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

using namespace glimmerkey;

namespace
{
struct HostThreadRelease : ::testing::Test
{
    /** A prepared processor playing a hosted instrument through a hosted effect. */
    std::unique_ptr<GlimmerkeyAudioProcessor> makeHostingProcessor()
    {
        auto p = std::make_unique<GlimmerkeyAudioProcessor>();
        p->prepareToPlay (48000.0, 480);
        auto& host = p->synthHost();
        EXPECT_TRUE (test::awaitLoad ([&] (auto done) { host.loadPluginFromFile (sandbox.install ("GkSine"), done); }).success);
        EXPECT_TRUE (test::awaitLoad ([&] (auto done) {
                         p->fxChain().loadSlot (0, sandbox.install ("GkFxGain"), host.getFormatManager(), done);
                     }).success);
        return p;
    }

    /** Runs `work` on a host's thread while the message thread waits for it without running
        messages, as a host joining its worker does; true when it finished within the limit. The
        thread is always joined (the messages it may wait for run afterwards). */
    static bool finishesWithoutTheMessageThread (const std::function<void()>& work)
    {
        juce::WaitableEvent done { true };
        std::thread hostThread ([&] {
            work();
            done.signal();
        });
        const bool finished = done.wait (5000);
        test::pumpUntil ([&] { return done.wait (0); }, 30000);
        hostThread.join();
        return finished;
    }

    test::HostingSandbox sandbox;
};
} // namespace

TEST_F (HostThreadRelease, AHostDestroyingThePlugInOnItsThreadDoesNotWaitAndThePlugInsEndOnTheMessageThread)
{
    auto processor = makeHostingProcessor();
    ASSERT_TRUE (processor->synthHost().isLoaded());
    EXPECT_TRUE (finishesWithoutTheMessageThread ([&] { processor.reset(); }))
        << "the host's thread waited for the message thread";
    EXPECT_TRUE (test::pumpUntil ([] { return hosting::PluginDisposal::handedOverCount() == 0; }, 5000));
}

TEST_F (HostThreadRelease, AProjectRestoredOnTheHostsThreadReleasesTheOldEffectOnlyOnTheMessageThread)
{
    // The restore is applied on the message thread, which owns the slots: the host's thread never
    // lets go of a plug-in, so it never destroys one either.
    auto processor = makeHostingProcessor();
    juce::MemoryBlock emptyChain;
    GlimmerkeyAudioProcessor().getStateInformation (emptyChain);

    EXPECT_TRUE (finishesWithoutTheMessageThread ([&] {
        processor->setStateInformation (emptyChain.getData(), (int) emptyChain.getSize());
        EXPECT_NE (processor->fxChain().slotPlugin (0), nullptr) << "released on the host's thread";
    }));
    EXPECT_TRUE (test::pumpUntil ([&] { return processor->fxChain().slotPlugin (0) == nullptr; }, 5000));
}
