/*
 * Checks the processor's automatable parameters and a few of its fixed answers to the host. Values
 * are set through a macro's setValueNotifyingHost and read back from the built-in synth or the
 * effect chain without running a block, so the path under test is parameter to mapping to target.
 * The order and ids of the parameter list are pinned as well, since hosts store automation against
 * them. Each test builds its own processor, so nothing carries over between tests.
 */
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using processor::ProcessorParameters;

TEST (Parameters, HostSeesTheMacrosThenTheThreeControls)
{
    GlimmerkeyAudioProcessor p;
    const auto& list = p.getParameters();
    // 128 macros at indices 0 to 127 plus three controls at 128 to 130. A parameter added in
    // between would shift the indices below.
    ASSERT_EQ (list.size(), 131);
    auto id = [&] (int i) { return dynamic_cast<juce::AudioProcessorParameterWithID*> (list[i])->paramID; };
    EXPECT_EQ (id (0), "mappedParam0");
    EXPECT_EQ (id (127), "mappedParam127");
    EXPECT_EQ (id (128), "_undo_guard");
    EXPECT_EQ (id (129), "play_trigger");
    EXPECT_EQ (id (130), "state_select");
    // Ids count from zero but names count from one, so index 5 is mappedParam5 and reads as "Param
    // 6".
    EXPECT_EQ (list[5]->getName (100), "Param 6");
    EXPECT_EQ (list[128]->getName (100), "_internal");
    EXPECT_FLOAT_EQ (list[128]->getValue(), 0.5f);
    EXPECT_EQ (list[130]->getName (100), "State");
}

TEST (Parameters, StateParameterText)
{
    EXPECT_EQ (ProcessorParameters::stateParameterText (0.0f, 10), "Off");
    // The value is cut into eight steps: 0.125 times 8 is state 1, and 0.25 gives index 2. Zero
    // means no state.
    EXPECT_EQ (ProcessorParameters::stateParameterText (0.125f, 10), "1");
    EXPECT_EQ (ProcessorParameters::stateParameterText (1.0f, 10), "8");
    EXPECT_FLOAT_EQ (ProcessorParameters::stateParameterValue ("OFF"), 0.0f);
    EXPECT_FLOAT_EQ (ProcessorParameters::stateParameterValue ("5"), 0.625f);
    // Typed numbers beyond the range are clamped rather than refused: 12 / 8 would be 1.5 and
    // becomes 1, and -3 becomes 0.
    EXPECT_FLOAT_EQ (ProcessorParameters::stateParameterValue ("12"), 1.0f);
    EXPECT_FLOAT_EQ (ProcessorParameters::stateParameterValue ("-3"), 0.0f);
    EXPECT_EQ (ProcessorParameters::stateParameterIndex (0.25f), 2);
}

TEST (Parameters, MacrosReachTheBuiltInSynthAndEffectMixes)
{
    GlimmerkeyAudioProcessor p;
    auto& params = p.parameters();
    const int fxMacro = params.mapFxMix (2, {});
    ASSERT_GE (fxMacro, 0);
    EXPECT_EQ (params.macro (fxMacro)->getName (100), "FX 3 Mix");
    // Mapping a slot that has a macro already returns that same macro, even when an effect name is
    // now given.
    EXPECT_EQ (params.mapFxMix (2, "Delay"), fxMacro);
    params.macro (fxMacro)->setValueNotifyingHost (0.25f);
    EXPECT_FLOAT_EQ (p.fxChain().slot (2).mix.load(), 0.25f);

    params.refreshParameterMappings();
    EXPECT_FALSE (params.macro (fxMacro)->isMapped() && params.macro (fxMacro)->getKind() == 2);
    EXPECT_EQ (params.macro (0)->getName (100), "Cutoff");
    EXPECT_EQ (params.macro (14)->getName (100), "Vel > Cutoff");
    EXPECT_EQ (params.macro (15)->getName (100), "Param 16");
    EXPECT_EQ (params.macro (127)->getName (100), "Param 128");

    params.macro (0)->setValueNotifyingHost (0.5f);
    EXPECT_NEAR (p.builtInSynth().getFilterCutoff(), 632.46f, 0.05f);
    params.macro (7)->setValueNotifyingHost (0.5f);
    EXPECT_NEAR (p.builtInSynth().getLevelDb(), -27.0f, 1e-4f);

    // Without a built-in instrument the instrument macros reach nothing.
    p.setInstrumentMode (0);
    // The level keeps the value that the half-way setting gave it, so an unchanged reading shows
    // that the macro no longer reaches the synth.
    params.macro (7)->setValueNotifyingHost (1.0f);
    EXPECT_NEAR (p.builtInSynth().getLevelDb(), -27.0f, 1e-4f);
}

TEST (Parameters, UndoGuardAlternatesAroundTheMiddle)
{
    GlimmerkeyAudioProcessor p;
    // The guard starts at 0.5 and steps to 0.51, then to 0.49, so two touches in a row never leave
    // the same value.
    p.parameters().touchUndoGuard();
    EXPECT_NEAR (p.parameters().undoGuard().get(), 0.51f, 1e-6f);
    p.parameters().touchUndoGuard();
    EXPECT_NEAR (p.parameters().undoGuard().get(), 0.49f, 1e-6f);
}

TEST (Processor, FixedAnswersAndBusLayouts)
{
    GlimmerkeyAudioProcessor p;
    EXPECT_DOUBLE_EQ (p.getTailLengthSeconds(), 10.0);
    EXPECT_TRUE (p.supportsMPE());
    juce::AudioProcessor::BusesLayout layout;
    layout.outputBuses.add (juce::AudioChannelSet::mono());
    layout.inputBuses.add (juce::AudioChannelSet::disabled());
    // The output must be stereo. The input may be absent or mono, but 5.1 is refused.
    EXPECT_FALSE (p.checkBusesLayoutSupported (layout));
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::stereo();
    EXPECT_TRUE (p.checkBusesLayoutSupported (layout));
    layout.inputBuses.getReference (0) = juce::AudioChannelSet::mono();
    EXPECT_TRUE (p.checkBusesLayoutSupported (layout));
    layout.inputBuses.getReference (0) = juce::AudioChannelSet::create5point1();
    EXPECT_FALSE (p.checkBusesLayoutSupported (layout));

    p.prepareToPlay (48000.0, 64);
    // The buffer is not a fixed multiple of the block: 64 samples give 512, eight times as much,
    // while 1024 give 4096, four times.
    EXPECT_EQ (p.recorderFeed().voiceBufferSize(), 512);
    p.prepareToPlay (48000.0, 1024);
    EXPECT_EQ (p.recorderFeed().voiceBufferSize(), 4096);
    p.releaseResources();
}
