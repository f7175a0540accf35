#pragma once

#include "hosting/FxChain.h"
#include "hosting/MidiGeneratorSlot.h"
#include "hosting/SynthHost.h"
#include "instruments/BuiltInSampler.h"
#include "instruments/BuiltInSynth.h"
#include "instruments/SoundFontPlayer.h"
#include "processor/engine/CCLaneOutput.h"
#include "processor/GlimmerkeyPlayHead.h"
#include "processor/ProcessorParameters.h"
#include "processor/ProcessorSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace glimmerkey::processor
{
/** The instruments the block's MIDI can drive: the hosted instrument, the effect chain with its
    MIDI generator slot, the built-in synthesiser, sampler and SoundFont player; the macro
    parameters mapped onto them; the play head they are handed; and the latency the effects add.
    Real-time blocks only render them in their reset paths; offline renders render them fully. */
class InstrumentRack
{
public:
    /** `owner` receives the macro parameters and the latency reports. */
    InstrumentRack (juce::AudioProcessor& owner, ProcessorSettings& settings);

    SynthHost& synthHost() noexcept { return hostedSynth; }
    const SynthHost& synthHost() const noexcept { return hostedSynth; }
    FxChain& fxChain() noexcept { return effects; }
    MidiGeneratorSlot& midiGenerator() noexcept { return generator; }
    BuiltInSynth& builtInSynth() noexcept { return synth; }
    BuiltInSampler& sampler() noexcept { return builtInSampler; }
    SoundFontPlayer& soundFont() noexcept { return soundFontPlayer; }
    ProcessorParameters& parameters() noexcept { return *macroParameters; }
    const ProcessorParameters& parameters() const noexcept { return *macroParameters; }
    /** The play head the hosted plug-ins see; the block moves it. */
    GlimmerkeyPlayHead& playHead() noexcept { return ownPlayHead; }
    /** Macro lanes reach the macro parameters' targets through the parameter mapping. */
    MacroParameterSink& laneMacros() noexcept { return macroSink; }

    /** 0 the hosted instrument, 1 the built-in synthesiser, 2 the sampler, 3 the SoundFont player. */
    int instrumentMode() const noexcept { return settings.instrumentMode.load(); }
    void setInstrumentMode (int mode) noexcept { settings.instrumentMode.store (mode); }
    bool usesBuiltInInstrument() const noexcept { return instrumentMode() != 0; }

    /** Renders a block through the built-in instrument the mode names (1 synth, 2 sampler, 3 SoundFont). */
    void renderInstrument (int mode, juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi);

    /** Sums the effects' latency (waiting for their lock) and reports the total. */
    void refreshLatency();
    /** Reports the latency when it changed, re-summing the effects only when their lock is free. */
    void updateReportedLatency();

    /** Unloads the hosted instrument as the processor goes: waits for the audio thread first. */
    void shutDown();

private:
    struct LaneMacroSink : MacroParameterSink
    {
        explicit LaneMacroSink (InstrumentRack& r) : rack (r) {}
        void setMacroValue (int index, float value) noexcept override;
        InstrumentRack& rack;
    };

    juce::AudioProcessor& owner;
    ProcessorSettings& settings;
    GlimmerkeyPlayHead ownPlayHead;
    SynthHost hostedSynth;
    FxChain effects;
    MidiGeneratorSlot generator;
    BuiltInSynth synth;
    BuiltInSampler builtInSampler;
    SoundFontPlayer soundFontPlayer;
    LaneMacroSink macroSink { *this };
    std::unique_ptr<ProcessorParameters> macroParameters;
    int summedEffectLatency = 0;
    int lastReportedLatency = -1;
};
} // namespace glimmerkey::processor
