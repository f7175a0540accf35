// The built-in synthesiser inside the plug-in's saved state: a sound made in one instance comes
// back in another, with the same bytes saved again.
#include "StateTestSupport.h"

#include "instruments/synth/ModRoute.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using namespace glimmerkey::testsupport;

TEST (SynthStateRoundTrip, ASynthSoundSurvivesTheHostStateByteForByte)
{
    GlimmerkeyAudioProcessor original;
    auto& synth = original.builtInSynth();
    synth.setFilterEnabled (true);
    synth.setFilterCutoff (880.0);
    synth.buildFactoryWavetable (6, 1);
    synth.setLayerOn (1, true);
    std::vector<float> samples (3 * 2048);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = (float) std::sin ((double) i * 0.02);
    synth.setUserWavetable (samples, "Mine", 0);
    synth.setModRoute (instruments::ModSource::lfo1, instruments::ModTarget::cutoff, 0.25, true);
    synth.setMacroName (2, "Air");
    const auto first = saveState (original);
    ASSERT_NE (first.xml, nullptr);
    // The name is checked in the saved document first, because two blocks that both lacked the
    // sound would still compare equal further down.
    EXPECT_EQ (first.xml->getStringAttribute ("bisWtName"), "Mine");

    GlimmerkeyAudioProcessor restored;
    restoreState (restored, first.block);
    // Work that the restore posts to the message thread has to run before the second save, or that
    // save could capture a half-restored synth.
    runPostedMessages();
    const auto second = saveState (restored);
    // The whole block is compared, so the sketch's id and its other saved values must come back
    // too, not just the sound.
    EXPECT_TRUE (first.block == second.block);
    EXPECT_EQ (restored.builtInSynth().waveName (0), "Mine");
    // Layer 1 got factory table 6 above.
    EXPECT_EQ (restored.builtInSynth().waveName (1), "Vowel");
    EXPECT_EQ (restored.builtInSynth().macroName (2), "Air");
    EXPECT_EQ (restored.builtInSynth().modRoutes().size(), 1u);
}
