// A hosted synth that crashes on the audio thread, in the real window: the built-in synth takes
// over, the user reads why, and nothing loads the crashed plug-in again by itself.
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "editor/core/SynthNotices.h"
#include "hosting/HostingSandbox.h"
#include "hosting/SynthHost.h"
#include "processor/GlimmerkeyAudioProcessor.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using glimmerkey::test::EditorBench;

TEST (SynthNotices, ACrashedSynthGivesWayToTheBuiltInOneWithANotice)
{
    test::HostingSandbox sandbox;
    const auto bundle = sandbox.install ("GkCrash");
    EditorBench bench;
    auto& host = bench.processor().synthHost();
    host.prepareToPlay (48000.0, 256);
    ASSERT_TRUE (test::awaitLoad ([&] (auto done) { host.loadPluginFromFile (bundle, done); }).success);
    bench.tick(); // the window takes the new synth in

    test::parameterNamed (*host.getHostedInstance(), "Crash")->setValue (1.0f);
    juce::AudioBuffer<float> audio (2, 256);
    test::onAudioThread ([&] { host.renderBlock (audio, juce::MidiBuffer()); });
    ASSERT_TRUE (test::pumpUntil ([&] { return ! host.isLoaded(); }, 2000));
    ASSERT_TRUE (test::pumpUntil ([&] { return bench.views().roll.currentToast().isNotEmpty(); }, 2000));

    EXPECT_EQ (bench.views().roll.currentToast(),
               "GkCrash crashed while processing audio and was unloaded. The built-in synth is active; reload the plugin to try again.");
    EXPECT_EQ (bench.processor().instrumentMode(), 1);
    EXPECT_EQ (bench.views().paramStrip.synthName(), "Glimmerkey Synth");
    EXPECT_EQ (bench.views().synthView.getPluginEditor(), nullptr);

    for (int i = 0; i < 10; ++i)
        bench.tick();
    test::pumpFor (300);
    EXPECT_FALSE (host.isLoaded()); // never reloaded by itself
}
