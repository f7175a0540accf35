// A host may prepare or release the plug-in from a thread of its own at any moment, also while
// the window runs an audio export, which takes the processor lock on the message thread at its
// start and end and on the render thread for the whole render. The hosted plug-ins' preparation
// wants the message thread; neither side may end up waiting for the other for ever, and the
// window keeps answering while a render makes the host wait.
#include "ProcessorHarness.h"

#include "hosting/HostingSandbox.h"
#include "processor/WindowFacingInstruments.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using namespace glimmerkey;

namespace
{
struct HostThreadPreparation : ::testing::Test
{
    void SetUp() override
    {
        auto& host = h.processor.synthHost();
        ASSERT_TRUE (test::awaitLoad ([&] (auto done) { host.loadPluginFromFile (sandbox.install ("GkSine"), done); }).success);
        ASSERT_TRUE (test::awaitLoad ([&] (auto done) {
                         h.processor.fxChain().loadSlot (0, sandbox.install ("GkFxGain"), host.getFormatManager(), done);
                     }).success);
    }

    /** What a host's own thread does. */
    const std::vector<std::pair<const char*, std::function<void (GlimmerkeyAudioProcessor&)>>> hostCalls {
        { "prepare", [] (GlimmerkeyAudioProcessor& p) { p.prepareToPlay (44100.0, 256); } },
        { "release", [] (GlimmerkeyAudioProcessor& p) { p.releaseResources(); } },
    };

    test::HostingSandbox sandbox;
    testsupport::ProcessorHarness h { 48000.0, 480 };
};

/** Whether the message thread gets the lock an export start takes within `limit`, without running
    messages meanwhile (taking it blocks the message thread just as long). */
bool exportStartGetsTheLock (GlimmerkeyAudioProcessor& p, std::chrono::milliseconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until)
    {
        const juce::ScopedTryLock held (p.getProcessorLock());
        if (held.isLocked())
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    return false;
}
} // namespace

TEST_F (HostThreadPreparation, AnExportStartingWhileTheHostPreparesOnItsThreadIsNotBlockedByIt)
{
    for (const auto& [name, call] : hostCalls)
    {
        SCOPED_TRACE (name);
        std::atomic<bool> done { false };
        std::thread hostThread ([&, call = call] {
            call (h.processor);
            done = true;
        });
        // The host's call is under way (and waits for the message thread, which is busy here).
        std::this_thread::sleep_for (std::chrono::milliseconds (200));
        EXPECT_TRUE (exportStartGetsTheLock (h.processor, std::chrono::seconds (3)))
            << "the host's call held the lock while it waited for the message thread";
        processor::WindowFacingInstruments& window = h.processor;
        window.withRenderLock ([] {}); // the export's own start, now that it can
        ASSERT_TRUE (test::runMessagesUntil ([&] { return done.load(); }, 2000)) << "the host's call never finished";
        hostThread.join();
    }
}

TEST_F (HostThreadPreparation, WhileARenderHoldsTheLockAHostsCallWaitsAndTheWindowKeepsAnswering)
{
    for (const auto& [name, call] : hostCalls)
    {
        SCOPED_TRACE (name);
        std::atomic<bool> rendering { true }, renderHasLock { false }, done { false };
        processor::WindowFacingInstruments& window = h.processor;
        std::thread render ([&] {
            window.withRenderLock ([&] {
                renderHasLock = true;
                while (rendering.load())
                    std::this_thread::sleep_for (std::chrono::milliseconds (1));
            });
        });
        while (! renderHasLock.load())
            std::this_thread::yield();
        std::thread hostThread ([&, call = call] {
            call (h.processor);
            done = true;
        });
        std::this_thread::sleep_for (std::chrono::milliseconds (100));

        // The window's messages still run (the progress and its Cancel), again and again.
        for (int i = 0; i < 3; ++i)
        {
            auto answered = std::make_shared<std::atomic<bool>> (false);
            juce::MessageManager::callAsync ([answered] { *answered = true; });
            EXPECT_TRUE (test::runMessagesUntil ([&] { return answered->load(); }, 200)) << "the window stopped answering";
        }
        EXPECT_FALSE (done.load()) << "the host's call ran inside the render";

        rendering = false;
        render.join();
        ASSERT_TRUE (test::runMessagesUntil ([&] { return done.load(); }, 2000)) << "the host's call never finished";
        hostThread.join();
    }
    EXPECT_EQ (h.processor.synthHost().getSampleRate(), 44100.0);
}
