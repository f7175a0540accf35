// The offline render's instrument callbacks, and the processor as a stand-alone wrapper drives it
// with a fixture instrument, effect and MIDI generator loaded from their paths.
#include "editor/ExportRenderCallbacks.h"

#include "hosting/FxChain.h"
#include "hosting/HostingSandbox.h"
#include "hosting/SynthHost.h"
#include "processor/ProcessorHarness.h"

using namespace glimmerkey;
using editor::ExportRenderCallbacks;

namespace
{
bool loadInstrument (SynthHost& host, const juce::String& path)
{
    return test::awaitLoad ([&] (auto done) { host.loadPluginFromFile (path, done); }).success;
}

bool loadEffect (FxChain& chain, SynthHost& host, const juce::String& path)
{
    return test::awaitLoad ([&] (auto done) { chain.loadSlot (0, path, host.getFormatManager(), done); }).success;
}

float renderPeak (const ExportRenderCallbacks::Callback& render, juce::MidiBuffer midi)
{
    juce::AudioBuffer<float> audio (2, 256);
    audio.clear();
    test::onAudioThread ([&] { render (audio, midi); });
    return audio.getMagnitude (0, 0, 256);
}
} // namespace

TEST (ExportRenderCallbacks, TheHostedInstrumentRendersAtOnceAndTheEffectsOnlyWhenIncluded)
{
    test::HostingSandbox sandbox;
    // The processor renders its hosted instrument for the window.
    testsupport::ProcessorHarness harness (48000.0, 256);
    auto& rack = harness.processor;
    auto& host = rack.synthHost();
    FxChain chain;
    chain.prepare (48000.0, 256);
    ASSERT_TRUE (loadInstrument (host, sandbox.install ("GkSine")));
    ASSERT_TRUE (loadEffect (chain, host, sandbox.install ("GkFxGain"))); // halves its input

    files::AudioRenderSettings settings;
    settings.effectChain = &chain;
    // No warm-up silence in an export: the first block after the load already sounds.
    const float wet = renderPeak (ExportRenderCallbacks::hosted (rack, settings, nullptr), test::noteOn (69));
    EXPECT_GT (wet, 0.03f);

    settings.includeEffects = false;
    const float dry = renderPeak (ExportRenderCallbacks::hosted (rack, settings, nullptr), test::noteOn (69));
    EXPECT_NEAR (wet, dry * 0.5f, 1e-3f);

    settings.includeEffects = true;
    settings.effectChain = nullptr;
    EXPECT_NEAR (renderPeak (ExportRenderCallbacks::hosted (rack, settings, nullptr), test::noteOn (69)), dry, 1e-3f);
}

TEST (ExportRenderCallbacks, BuiltInInstrumentsGoThroughTheSameChain)
{
    test::HostingSandbox sandbox;
    SynthHost host; // lends its format manager
    FxChain chain;
    chain.prepare (48000.0, 64);
    ASSERT_TRUE (loadEffect (chain, host, sandbox.install ("GkFxGain")));
    test::parameterNamed (*chain.slot (0).plugin, "Offset")->setValue (0.75f); // adds 0.5 to what it gets

    // The processor renders its own built-in instruments for the window.
    testsupport::ProcessorHarness harness (48000.0, 64);
    auto& rack = harness.processor;
    struct Case
    {
        const char* name;
        std::function<ExportRenderCallbacks::Callback (const files::AudioRenderSettings&)> make;
        std::function<juce::uint64()> renders;
    };
    for (const auto& c : { Case { "synth", [&] (auto& s) { return ExportRenderCallbacks::synth (rack, s, nullptr); },
                                  [&] { return (juce::uint64) rack.builtInSynth().renderCount(); } },
                           Case { "sampler", [&] (auto& s) { return ExportRenderCallbacks::builtIn (rack, 2, s, nullptr); },
                                  [&] { return rack.builtInSampler().renderCount(); } },
                           Case { "SoundFont", [&] (auto& s) { return ExportRenderCallbacks::builtIn (rack, 3, s, nullptr); },
                                  [&] { return rack.soundFontPlayer().renderCount(); } } })
    {
        SCOPED_TRACE (c.name);
        for (const bool include : { true, false })
        {
            files::AudioRenderSettings settings;
            settings.includeEffects = include;
            settings.effectChain = &chain;
            const auto before = c.renders();
            juce::AudioBuffer<float> audio (2, 64);
            audio.clear();
            juce::MidiBuffer silence;
            test::onAudioThread ([&] { c.make (settings) (audio, silence); });
            EXPECT_EQ (c.renders(), before + 1);
            EXPECT_NEAR (audio.getSample (0, 10), include ? 0.5f : 0.0f, 1e-6f);
        }
    }
}

TEST (StandaloneWithFixturePlugIns, TheSketchSoundsTheGeneratorTransposesAndACrashIsSurvived)
{
    test::HostingSandbox sandbox;
    testsupport::ProcessorHarness harness (48000.0, 480);
    auto& p = harness.processor;
    p.setInstrumentMode (0);
    ASSERT_TRUE (loadInstrument (p.synthHost(), sandbox.install ("GkSine")));

    // The sketch's MIDI, as the playback engine writes it, rendered by the export callback.
    p.getMainSequence().addNote (testsupport::ProcessorHarness::note (69, 0.0, 2.0));
    harness.head.playing = true;
    files::AudioRenderSettings settings;
    settings.effectChain = &p.offlineEffects();
    const auto render = ExportRenderCallbacks::hosted (p, settings, &p.renderPlayHead());
    float loudest = 0.0f;
    for (int block = 0; block < 4; ++block)
    {
        juce::MidiBuffer sketchMidi;
        for (const auto& e : harness.runBlock())
            sketchMidi.addEvent (e.message, e.sample);
        loudest = juce::jmax (loudest, renderPeak (render, sketchMidi));
    }
    EXPECT_GT (loudest, 0.03f);

    // The MIDI generator moves a played note an octave up on its way to the output.
    bool generatorLoaded = false;
    p.midiGeneratorSlot().loadPlugin (sandbox.install ("GkTranspose"), p.synthHost().getFormatManager(),
                                      [&] (bool ok, const juce::String&) { generatorLoaded = ok; });
    ASSERT_TRUE (test::pumpUntil ([&] { return generatorLoaded; }));
    harness.midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    const auto events = harness.runBlock();
    EXPECT_EQ (testsupport::noteOns (events, 72).size(), 1u);
    EXPECT_TRUE (testsupport::noteOns (events, 60).empty());
    // It sees the host's transport with a time in samples, which the framework's VST3 hosting
    // needs in every position it passes on, though this host's play head gives none.
    ASSERT_FALSE (harness.head.getPosition()->getTimeInSamples().hasValue());
    const auto seen = p.midiGeneratorSlot().getPlugin()->getPlayHead()->getPosition();
    ASSERT_TRUE (seen.hasValue());
    EXPECT_TRUE (seen->getTimeInSamples().hasValue());
    EXPECT_EQ (seen->getBpm().orFallback (0.0), harness.head.bpm);
    EXPECT_EQ (seen->getIsPlaying(), harness.head.playing);

    // An instrument that crashes on the sketch's note: the render goes on in silence, the user is
    // told, and the instrument is gone from the session.
    juce::String crashed;
    p.synthHost().onAudioFault = [&] (const juce::String& name) { crashed = name; };
    ASSERT_TRUE (loadInstrument (p.synthHost(), sandbox.install ("GkCrash")));
    EXPECT_EQ (renderPeak (render, test::noteOn (1)), 0.0f);
    ASSERT_TRUE (test::pumpUntil ([&] { return crashed.isNotEmpty(); }, 2000));
    EXPECT_EQ (crashed, "GkCrash");
    EXPECT_FALSE (p.synthHost().isLoaded());
    EXPECT_TRUE (sandbox.breadcrumbs().contains ("[AUDIO-AV] 'GkCrash' faulted inside processBlock"));
    harness.runBlocks (4); // the processor plays on
}
