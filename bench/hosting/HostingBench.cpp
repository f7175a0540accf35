// Plug-in hosting against the test fixtures: what the host adds around a hosted instrument and its
// effects per block (gate, fault guard, output fold, effect slots with dry/wet), and how long a
// plug-in whose description is cached takes to load.
#include "hosting/FxChain.h"
#include "hosting/PluginDescriptionCache.h"
#include "hosting/SynthHost.h"
#include "platform/AppFolders.h"

#include <benchmark/benchmark.h>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 64;

/** Keeps the benchmarks' files out of the user's folders. */
struct Sandbox
{
    Sandbox() { glimmerkey::platform::AppFolders::overrideRootForTesting (root); }
    ~Sandbox()
    {
        glimmerkey::platform::AppFolders::overrideRootForTesting ({});
        root.deleteRecursively();
    }

    juce::String install (const juce::String& name, const juce::String& folder = "vst3")
    {
        const auto target = root.getChildFile (folder).getChildFile (name + ".vst3");
        juce::File (GK_HOSTING_FIXTURES_DIR).getChildFile (name + ".vst3").copyDirectoryTo (target);
        return target.getFullPathName();
    }

    juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("gk-bench-" + juce::Uuid().toString());
};

void pumpUntil (const std::function<bool()>& done)
{
    const auto start = juce::Time::getMillisecondCounter();
    while (! done() && juce::Time::getMillisecondCounter() - start < 20000)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

bool loadInstrument (SynthHost& host, const juce::String& path)
{
    bool finished = false, success = false;
    host.loadPluginFromFile (path, [&] (bool ok, const juce::String&) {
        finished = true;
        success = ok;
    });
    pumpUntil ([&] { return finished; });
    return success;
}

/** A six-output instrument and four effect slots at mix 0.5: every part of the host's path runs. */
struct Rig
{
    Sandbox sandbox;
    SynthHost host;
    FxChain chain;
    bool ready = false;

    Rig()
    {
        host.prepareToPlay (sampleRate, blockSize);
        chain.prepare (sampleRate, blockSize);
        if (! loadInstrument (host, sandbox.install ("GkSine6")))
            return;
        const auto effect = sandbox.install ("GkFxGain");
        int loaded = 0;
        for (int slot = 0; slot < FxChain::numSlots; ++slot)
            chain.loadSlot (slot, effect, host.getFormatManager(), [&] (bool ok, const juce::String&) { loaded += ok ? 1 : 0; });
        pumpUntil ([&] { return loaded == FxChain::numSlots; });
        for (int slot = 0; slot < FxChain::numSlots; ++slot)
            chain.slot (slot).mix = 0.5f;
        ready = loaded == FxChain::numSlots;
    }
};

juce::MidiBuffer heldNote()
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100), 0);
    return midi;
}

/** The plug-ins called straight, as a host without any of our protection would. */
void BM_HostedPlugInsCalledDirectly (benchmark::State& state)
{
    Rig rig;
    if (! rig.ready)
        return state.SkipWithError ("fixtures did not load");
    auto* instrument = rig.host.getHostedInstance();
    juce::AudioBuffer<float> six (6, blockSize);
    auto midi = heldNote();
    juce::MidiBuffer none;
    for (auto _ : state)
    {
        six.clear();
        instrument->processBlock (six, midi);
        juce::AudioBuffer<float> stereo (six.getArrayOfWritePointers(), 2, blockSize);
        for (int slot = 0; slot < FxChain::numSlots; ++slot)
            rig.chain.slot (slot).plugin->processBlock (stereo, none);
        benchmark::DoNotOptimize (six.getReadPointer (0));
    }
}
BENCHMARK (BM_HostedPlugInsCalledDirectly);

/** The same plug-ins through SynthHost::processBlock and FxChain::processBlock. The difference to
    the direct calls is the host's overhead; the budget of a 64-sample block at 48 kHz is 1333 us. */
void BM_HostedPlugInsThroughTheHost (benchmark::State& state)
{
    Rig rig;
    if (! rig.ready)
        return state.SkipWithError ("fixtures did not load");
    juce::AudioBuffer<float> stereo (2, blockSize);
    auto midi = heldNote();
    rig.host.renderBlock (stereo, midi);
    for (auto _ : state)
    {
        rig.host.renderBlock (stereo, midi);
        rig.chain.processBlock (stereo, nullptr, nullptr);
        benchmark::DoNotOptimize (stereo.getReadPointer (0));
    }
}
BENCHMARK (BM_HostedPlugInsThroughTheHost);

/** Loading a plug-in whose description is cached: from the request to the completion, with a
    fresh copy of the bundle each time, so its module is opened from disk as in a new session. */
void BM_LoadCachedPlugIn (benchmark::State& state)
{
    Sandbox sandbox;
    SynthHost host;
    host.prepareToPlay (sampleRate, 512);
    const auto first = sandbox.install ("GkSine");
    if (! loadInstrument (host, first))
        return state.SkipWithError ("fixture did not load");
    auto description = *glimmerkey::hosting::PluginDescriptionCache::read (first);
    int copy = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const auto path = sandbox.install ("GkSine", "copy" + juce::String (++copy));
        description.fileOrIdentifier = path;
        glimmerkey::hosting::PluginDescriptionCache::write (path, description);
        state.ResumeTiming();
        if (! loadInstrument (host, path))
            return state.SkipWithError ("load failed");
    }
}
BENCHMARK (BM_LoadCachedPlugIn)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (5);
} // namespace
