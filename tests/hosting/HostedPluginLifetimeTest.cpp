// Where hosted plug-ins end: always on the message thread, whichever thread lets go of them, and
// never while a load still holds them.
#include "FakePluginFormat.h"
#include "HostingSandbox.h"

#include "hosting/FxChain.h"
#include "hosting/MidiGeneratorSlot.h"
#include "hosting/PluginDisposal.h"
#include "hosting/SynthHost.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

using namespace glimmerkey;
using test::FakePluginFormat;
using test::FakePluginLife;

namespace
{
struct HostedPluginLifetimeTest : ::testing::Test
{
    test::HostingSandbox sandbox;
    std::shared_ptr<FakePluginLife> life = std::make_shared<FakePluginLife>();
    const std::thread::id messageThread = std::this_thread::get_id();

    /** A file the fake format lists one plug-in in, named after it. */
    juce::String fakeFile (const juce::String& name)
    {
        const auto file = sandbox.root.get().getChildFile (name + ".fake");
        EXPECT_TRUE (file.replaceWithText ("fake plug-in"));
        return file.getFullPathName();
    }

    void addFakeFormat (SynthHost& host) { host.getFormatManager().addFormat (new FakePluginFormat (life)); }

    bool allDestroyed (int timeoutMs = 5000)
    {
        return test::pumpUntil ([&] { return life->created.load() > 0 && life->destroyed.load() == life->created.load(); },
                                timeoutMs);
    }

    /** Lets `work` run on a host's thread of its own, the message thread waiting for it. */
    static void onHostThread (const std::function<void()>& work) { std::thread (work).join(); }
};

/** What a host destroys on a thread of its own: each of the processor's plug-in slots. */
enum class SlotOwner
{
    instrument,
    effectChain,
    generator
};
} // namespace

TEST_F (HostedPluginLifetimeTest, APlugInLetGoOfOnAnotherThreadIsDestroyedOnTheMessageThread)
{
    for (const bool asNode : { false, true })
    {
        SCOPED_TRACE (asNode ? "graph node" : "instance");
        life = std::make_shared<FakePluginLife>();
        auto instance = std::make_unique<test::FakePlugin> (life, FakePluginFormat::describe (fakeFile ("Plain")));
        juce::AudioProcessorGraph graph;
        juce::AudioProcessorGraph::Node::Ptr node;
        if (asNode)
        {
            node = graph.addNode (std::move (instance));
            graph.removeNode (node->nodeID);
        }

        onHostThread ([&] {
            if (asNode)
                hosting::PluginDisposal::dispose (std::move (node));
            else
                hosting::PluginDisposal::dispose (std::unique_ptr<juce::AudioPluginInstance> (std::move (instance)));
        });
        EXPECT_EQ (life->destroyed.load(), 0); // posted, not destroyed on the host's thread
        EXPECT_EQ (hosting::PluginDisposal::handedOverCount(), 1);

        ASSERT_TRUE (allDestroyed());
        EXPECT_EQ (life->destroyedOn, messageThread);
        EXPECT_EQ (hosting::PluginDisposal::handedOverCount(), 0);
    }
}

TEST_F (HostedPluginLifetimeTest, AHostDestroyingTheSlotsOnItsOwnThreadLeavesTheirPlugInsToTheMessageThread)
{
    for (const auto owner : { SlotOwner::instrument, SlotOwner::effectChain, SlotOwner::generator })
    {
        SCOPED_TRACE ((int) owner);
        life = std::make_shared<FakePluginLife>();
        auto host = std::make_unique<SynthHost>();
        addFakeFormat (*host);
        auto chain = std::make_unique<FxChain>();
        auto generator = std::make_unique<MidiGeneratorSlot>();
        const auto file = fakeFile ("Plain");

        test::LoadOutcome outcome;
        if (owner == SlotOwner::instrument)
            outcome = test::awaitLoad ([&] (auto done) { host->loadPluginFromFile (file, done); });
        else if (owner == SlotOwner::effectChain)
            outcome = test::awaitLoad ([&] (auto done) { chain->loadSlot (2, file, host->getFormatManager(), done); });
        else
            outcome = test::awaitLoad ([&] (auto done) { generator->loadPlugin (file, host->getFormatManager(), done); });
        ASSERT_TRUE (outcome.success) << outcome.error;
        ASSERT_EQ (life->created.load(), 1);

        onHostThread ([&] {
            generator.reset();
            chain.reset();
            host.reset();
        });
        EXPECT_EQ (life->destroyed.load(), 0);
        ASSERT_TRUE (allDestroyed());
        EXPECT_EQ (life->destroyedOn, messageThread);
    }
}

TEST_F (HostedPluginLifetimeTest, AHostWaitingOnItsMessageThreadForTheThreadThatDestroysAVst3InstrumentDoesNotHang)
{
    auto host = std::make_unique<SynthHost>();
    host->prepareToPlay (48000.0, 256);
    const auto outcome = test::awaitLoad ([&] (auto done) { host->loadPluginFromFile (sandbox.install ("GkSine"), done); });
    ASSERT_TRUE (outcome.success) << outcome.error;

    // The message thread blocks on the host's thread without running messages, as a host joining
    // its worker does; the framework's VST3 instance cleans up only on the message thread.
    juce::WaitableEvent destroyed { true };
    std::thread hostThread ([&] {
        host.reset();
        destroyed.signal();
    });
    const bool finished = destroyed.wait (5000);
    EXPECT_TRUE (finished) << "the host's thread waited for the message thread";
    test::pumpUntil ([&] { return destroyed.wait (0); }, 30000);
    hostThread.join();
    EXPECT_TRUE (test::pumpUntil ([] { return hosting::PluginDisposal::handedOverCount() == 0; }));
}

TEST_F (HostedPluginLifetimeTest, AnInstrumentUnloadedWhileItsLoadRunsItsCodeIsNeitherInstalledNorCalled)
{
    // Messages may run inside the instrument's own calls; one of them unloads it, or chooses another.
    enum class Inside
    {
        prepare,
        presetSwitch
    };
    for (const auto inside : { Inside::prepare, Inside::presetSwitch })
        for (const bool choosesAnother : { false, true })
        {
            SCOPED_TRACE (juce::String (inside == Inside::prepare ? "prepare" : "preset switch")
                          + (choosesAnother ? ", another chosen" : ", unloaded"));
            life = std::make_shared<FakePluginLife>();
            SynthHost host;
            addFakeFormat (host);
            host.prepareToPlay (48000.0, 256);
            // The name takes the preset quirk whose switch the instrument is asked to turn on.
            const auto first = fakeFile ("VitalLike");
            const auto second = fakeFile ("Other");
            int completions = 0;
            auto& hook = inside == Inside::prepare ? life->onPrepare : life->onMpeSwitch;
            hook = [&] {
                if (choosesAnother)
                    host.loadPluginFromFile (second, [] (bool, const juce::String&) {});
                else
                    host.unload();
            };
            host.loadPluginFromFile (first, [&] (bool, const juce::String&) { ++completions; });

            if (choosesAnother)
            {
                ASSERT_TRUE (test::pumpUntil ([&] { return host.loadedPluginName() == "Other"; }));
                EXPECT_EQ (life->created.load(), 2);
                EXPECT_EQ (life->destroyed.load(), 1); // the first, dropped
            }
            else
            {
                test::pumpUntil ([&] { return life->destroyed.load() == 1; }, 3000);
                EXPECT_FALSE (host.isLoaded());
                EXPECT_FALSE (host.slotActive.load());
                EXPECT_EQ (host.getHostedInstance(), nullptr);
                EXPECT_EQ (life->destroyed.load(), 1);
            }
            EXPECT_EQ (completions, 0); // overtaken: never reported

            // The audio thread finds no instrument of the dropped load behind the gate.
            juce::AudioBuffer<float> audio (2, 256);
            test::onAudioThread ([&] { host.processBlock (audio, test::noteOn (60)); });
            EXPECT_EQ (audio.getMagnitude (0, 256), 0.0f);
        }
}

TEST_F (HostedPluginLifetimeTest, AnEffectOrGeneratorSlotEmptiedWhileItsLoadPreparesThePlugInStaysEmpty)
{
    for (const bool effect : { true, false })
    {
        SCOPED_TRACE (effect ? "effect" : "generator");
        life = std::make_shared<FakePluginLife>();
        SynthHost formats;
        addFakeFormat (formats);
        FxChain chain;
        MidiGeneratorSlot generator;
        chain.prepare (48000.0, 256);
        generator.prepare (48000.0, 256);
        const auto file = fakeFile ("Plain");
        int completions = 0;
        const auto count = [&] (bool, const juce::String&) { ++completions; };

        life->onPrepare = [&] {
            if (effect)
                chain.unloadSlot (1);
            else
                generator.unload();
        };
        if (effect)
            chain.loadSlot (1, file, formats.getFormatManager(), count);
        else
            generator.loadPlugin (file, formats.getFormatManager(), count);

        test::pumpUntil ([&] { return life->destroyed.load() == 1; }, 3000);
        EXPECT_EQ (life->destroyed.load(), 1);
        EXPECT_EQ (completions, 0);
        if (effect)
            EXPECT_EQ (chain.slotPlugin (1), nullptr);
        else
            EXPECT_FALSE (generator.isLoaded());
    }
}

TEST_F (HostedPluginLifetimeTest, AnEffectLoadStillOnItsWayWhenTheSlotIsEmptiedIsNotInstalled)
{
    SynthHost formats;
    addFakeFormat (formats);
    FxChain chain;
    int completions = 0;
    chain.loadSlot (0, fakeFile ("Plain"), formats.getFormatManager(), [&] (bool, const juce::String&) { ++completions; });
    chain.unloadSlot (0); // before the posted creation ran
    test::pumpUntil ([&] { return life->destroyed.load() == 1; }, 3000);
    EXPECT_EQ (chain.slotPlugin (0), nullptr);
    EXPECT_EQ (completions, 0);
}

TEST_F (HostedPluginLifetimeTest, AHostDestroyingTheInstrumentHostWhileItsTimerReportsACrashWaitsForTheReport)
{
    sandbox.trustScanFolder();
    auto host = std::make_unique<SynthHost>();
    host->prepareToPlay (48000.0, 256);
    ASSERT_TRUE (test::awaitLoad ([&] (auto done) { host->loadPluginFromFile (sandbox.install ("GkCrash"), done); }).success);

    // The host's thread destroys the instrument host while the message thread's tick is inside
    // the crash report's unload.
    std::atomic<bool> started { false }, destroyed { false };
    std::thread hostThread;
    host->onPluginRemoving = [&] {
        if (started.exchange (true))
            return;
        hostThread = std::thread ([&] {
            host.reset();
            destroyed = true;
        });
        std::this_thread::sleep_for (std::chrono::milliseconds (300));
    };
    test::parameterNamed (*host->getHostedInstance(), "Crash On Prepare")->setValue (1.0f);
    host->prepareToPlay (44100.0, 256); // crashes inside; the tick reports it

    EXPECT_TRUE (test::pumpUntil ([&] { return destroyed.load(); }, 10000));
    if (started.load())
        hostThread.join();
}
