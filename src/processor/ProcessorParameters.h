#pragma once

#include "hosting/MappableParameter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

class SynthHost;
class FxChain;
class BuiltInSynth;

namespace glimmerkey::processor
{

/** The processor's 131 host parameters: 128 macros mapped onto targets inside the plug-in, then
    "_undo_guard", "play_trigger" and "state_select". Owns the mapping operations. */
class ProcessorParameters
{
public:
    static constexpr int numMacros = 128;

    /** Creates the parameters and adds them to the processor in host order. */
    ProcessorParameters (juce::AudioProcessor& owner, SynthHost& synthHost, FxChain& fxChain, BuiltInSynth& synth,
                         const std::atomic<int>& instrumentMode);

    MappableParameter* macro (int index) const noexcept;
    juce::AudioParameterFloat& undoGuard() const noexcept { return *undoGuardParam; }
    juce::AudioParameterFloat& playTrigger() const noexcept { return *playTriggerParam; }
    juce::AudioParameterFloat& stateSelect() const noexcept { return *stateSelectParam; }

    /** Any thread (the host's): sends a macro value to its mapped target without waiting. */
    void applyMappedParameter (int index, float value);
    /** Unmaps every macro and applies the fixed built-in synth mappings. */
    void refreshParameterMappings();
    void clearParameterMapping (int index);
    void assignParameterMapping (int index, int target, const juce::String& name, int kind);
    /** The macro mapped to an effect slot's mix, mapping the lowest free one when none is; -1 when all are taken. */
    int mapFxMix (int slot, const juce::String& name);
    /** Nudges "_undo_guard" across 0.5 so the host records a change after a state restore. */
    void touchUndoGuard();
    /** Takes the change callbacks off (processor teardown). */
    void clearChangeCallbacks();

    static juce::String stateParameterText (float value, int maximumLength);
    static float stateParameterValue (const juce::String& text);
    static int stateParameterIndex (float value);

private:
    void announce (juce::RangedAudioParameter& parameter);

    juce::AudioProcessor& processor;
    SynthHost& host;
    FxChain& fx;
    BuiltInSynth& builtInSynth;
    const std::atomic<int>& instrumentModeSetting;
    std::array<MappableParameter*, numMacros> macros {};
    juce::AudioParameterFloat* undoGuardParam = nullptr;
    juce::AudioParameterFloat* playTriggerParam = nullptr;
    juce::AudioParameterFloat* stateSelectParam = nullptr;
};

} // namespace glimmerkey::processor
