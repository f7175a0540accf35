/*
 * Registers the host parameters and routes macro moves to what they are mapped to: a hosted
 * instrument, the built-in synth, or an effect slot's parameter or mix. A mapping is a target and
 * a kind. Kind -1 addresses the instrument and kinds 0 to 3 an effect slot; target -1 means
 * unmapped and -2 the slot's mix. Each macro's change callback leads into applyMappedParameter,
 * which reads the mapping at that moment, so remapping needs no new callback. The callbacks hold a
 * pointer to this object and must be taken off before it goes away.
 */
#include "processor/ProcessorParameters.h"

#include "hosting/FxChain.h"
#include "hosting/SynthHost.h"
#include "instruments/BuiltInSynth.h"
#include "platform/CheckedNumbers.h"

#include <cmath>

namespace glimmerkey::processor
{

namespace
{
struct FixedMapping
{
    int macro, target;
    const char* name;
};

// Macro and target numbers agree up to 12, then macros 13 and 14 jump to targets 18 and 19.
// Targets 13 to 17, the filter envelope, are left out here and are reached only through an
// explicit assignment.
constexpr FixedMapping builtInSynthMappings[] = {
    { 0, 0, "Cutoff" },   { 1, 1, "Resonance" }, { 2, 2, "Attack" },     { 3, 3, "Decay" },
    { 4, 4, "Sustain" },  { 5, 5, "Release" },   { 6, 6, "Detune" },     { 7, 7, "Level" },
    { 8, 8, "Macro 1" },  { 9, 9, "Macro 2" },   { 10, 10, "Macro 3" },  { 11, 11, "Macro 4" },
    { 12, 12, "Glide" },  { 13, 18, "Vel Range" }, { 14, 19, "Vel > Cutoff" },
};

// Turns a normalised 0..1 value into the synth's own range. Squared curves give short times finer
// control: an attack value of 0.5 gives 8 out of 32, and 0.1 gives 0.32. Unknown targets are
// ignored.
void applyBuiltInSynthTarget (BuiltInSynth& synth, int target, float v)
{
    switch (target)
    {
        // Exponential, so equal moves multiply the cutoff equally: 0 gives 20, 0.5 about 632 and 1
        // gives 20000.
        case 0: synth.setFilterCutoff (20.0f * std::pow (1000.0f, v)); break;
        case 1: synth.setFilterResonance (v); break;
        case 2: synth.setAttack (32.0f * v * v); break;
        case 3: synth.setDecay (32.0f * v * v); break;
        case 4: synth.setSustain (v); break;
        case 5: synth.setRelease (32.0f * v * v); break;
        case 6: synth.setUnisonDetune (0, 100.0f * v); break;
        // Spans -60 dB at 0 to +6 dB at 1; 0 dB lies at about 0.91.
        case 7: synth.setLevelDb (66.0f * v - 60.0f); break;
        case 8: case 9: case 10: case 11: synth.setMacroValue (target - 8, v); break;
        case 12: synth.setGlide (2.0f * v * v); break;
        // Bipolar from -4 to +4, with no envelope effect at 0.5.
        case 13: synth.setFilterEnvAmount ((2.0f * v - 1.0f) * 4.0f); break;
        case 14: synth.setFilterEnvAttack (4.0f * v * v); break;
        case 15: synth.setFilterEnvDecay (4.0f * v * v); break;
        case 16: synth.setFilterEnvSustain (v); break;
        case 17: synth.setFilterEnvRelease (4.0f * v * v); break;
        case 18: synth.setVelocityAmount (v); break;
        case 19: synth.setVelocityToCutoff (3.0f * v); break;
        default: break;
    }
}
} // namespace

ProcessorParameters::ProcessorParameters (juce::AudioProcessor& owner, SynthHost& synthHost, FxChain& fxChain,
                                          BuiltInSynth& synth, const std::atomic<int>& instrumentMode)
    : processor (owner), host (synthHost), fx (fxChain), builtInSynth (synth), instrumentModeSetting (instrumentMode)
{
    // The order of addParameter calls fixes each parameter's index in the host: macros take 0 to
    // 127 and the three others follow. Reordering them would shift automation in hosts that
    // address parameters by index.
    for (int i = 0; i < numMacros; ++i)
    {
        auto parameter = std::make_unique<MappableParameter> (i);
        parameter->onChange = [this] (int index, float value) { applyMappedParameter (index, value); };
        // The processor takes ownership on release(), so the raw pointer kept here is valid only
        // as long as the processor's parameters are.
        macros[(size_t) i] = parameter.get();
        processor.addParameter (parameter.release());
    }

    auto undo = std::make_unique<juce::AudioParameterFloat> (juce::ParameterID ("_undo_guard", 0), "_internal",
                                                             juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f);
    undoGuardParam = undo.get();
    processor.addParameter (undo.release());

    auto trigger = std::make_unique<juce::AudioParameterFloat> (juce::ParameterID ("play_trigger", 0), "Play Trigger",
                                                                juce::NormalisableRange<float> (0.0f, 1.0f), 0.0f);
    playTriggerParam = trigger.get();
    processor.addParameter (trigger.release());

    // A step of 0.125 gives nine positions: 0 for off and 1 to 8 for the states.
    auto state = std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID ("state_select", 2), "State", juce::NormalisableRange<float> (0.0f, 1.0f, 0.125f), 0.0f,
        juce::AudioParameterFloatAttributes()
            .withStringFromValueFunction ([] (float v, int length) { return stateParameterText (v, length); })
            .withValueFromStringFunction ([] (const juce::String& text) { return stateParameterValue (text); }));
    stateSelectParam = state.get();
    processor.addParameter (state.release());
}

MappableParameter* ProcessorParameters::macro (int index) const noexcept
{
    return (index >= 0 && index < numMacros) ? macros[(size_t) index] : nullptr;
}

void ProcessorParameters::applyMappedParameter (int index, float value)
{
    auto* parameter = macro (index);
    if (parameter == nullptr)
        return;
    const auto [target, kind] = parameter->getMapping();

    // A negative kind means the instrument. A loaded hosted instrument takes the value ahead of
    // the built-in synth, which is driven only when none is loaded and the instrument mode is not
    // 0.
    if (kind < 0)
    {
        if (target < 0)
            return;
        // Through the hosted instrument's audio gate: a removal never frees it under this call.
        if (host.isLoaded())
        {
            host.setHostedParameter (target, value);
            return;
        }
        if (instrumentModeSetting.load (std::memory_order_relaxed) != 0)
            applyBuiltInSynthTarget (builtInSynth, target, value);
        return;
    }
    if (kind > 3)
        return;

    if (target == -2)
    {
        // The mix is written straight into the slot's atomic and clamped, since the slot is not
        // reached through a setter that could do so.
        fx.slot (kind).mix.exchange (juce::jlimit (0.0f, 1.0f, value));
        return;
    }
    if (target >= 0)
        fx.setEffectParameter (kind, target, value);
}

// Resends the unchanged value to the listeners and tells the host that parameter information
// changed, so that it can read the new name after a mapping edit.
void ProcessorParameters::announce (juce::RangedAudioParameter& parameter)
{
    parameter.sendValueChangedMessageToListeners (parameter.getValue());
    processor.updateHostDisplay (juce::AudioProcessor::ChangeDetails().withParameterInfoChanged (true));
}

void ProcessorParameters::refreshParameterMappings()
{
    // A macro on an effect slot's mix keeps driving it: the effects stay when the instrument changes.
    for (auto* parameter : macros)
        if (parameter->getTarget() >= 0)
            parameter->clear();
    for (const auto& m : builtInSynthMappings)
    {
        macros[(size_t) m.macro]->assign (m.target, m.name, -1);
        announce (*macros[(size_t) m.macro]);
    }
}

void ProcessorParameters::clearParameterMapping (int index)
{
    if (auto* parameter = macro (index))
    {
        parameter->clear();
        announce (*parameter);
    }
}

void ProcessorParameters::assignParameterMapping (int index, int target, const juce::String& name, int kind)
{
    if (auto* parameter = macro (index))
    {
        parameter->assign (target, name, kind);
        announce (*parameter);
    }
}

int ProcessorParameters::mapFxMix (int slot, const juce::String& name)
{
    // Looks for an existing mapping before taking a free macro, so asking twice for the same slot
    // returns the same index.
    for (auto* parameter : macros)
        if (parameter->getTarget() == -2 && parameter->getKind() == slot)
            return parameter->getIndex();
    for (auto* parameter : macros)
    {
        if (parameter->getTarget() != -1)
            continue;
        // Slots are counted from 0 but shown from 1: slot 1 without a name becomes "FX 2 Mix".
        const auto base = name.isEmpty() ? "FX " + juce::String (slot + 1) : name;
        parameter->assign (-2, base + " Mix", slot);
        announce (*parameter);
        return parameter->getIndex();
    }
    return -1;
}

void ProcessorParameters::touchUndoGuard()
{
    if (undoGuardParam == nullptr)
        return;
    // Alternating sides makes each call a real change of value: from the default 0.5 it goes to
    // 0.51, then 0.49, then 0.51 again. The gesture around it presents the change to the host as a
    // complete edit.
    const float next = undoGuardParam->get() > 0.5f ? 0.49f : 0.51f;
    undoGuardParam->beginChangeGesture();
    undoGuardParam->setValueNotifyingHost (next);
    undoGuardParam->endChangeGesture();
}

void ProcessorParameters::clearChangeCallbacks()
{
    for (auto* parameter : macros)
        parameter->onChange = nullptr;
}

// Rounds to the nearest state: 0.3 becomes 2.4 and shows "2", while 0.05 becomes 0.4 and shows
// "Off". A maximum length of 0 or less means no limit.
juce::String ProcessorParameters::stateParameterText (float value, int maximumLength)
{
    const int n = (int) std::lround (value * 8.0f);
    const auto text = n <= 0 ? juce::String ("Off") : juce::String (juce::jmin (n, 8));
    return maximumLength > 0 ? text.substring (0, maximumLength) : text;
}

// The inverse of stateParameterText: "3" gives 0.375, and "12" is clamped to 8 and gives 1.
float ProcessorParameters::stateParameterValue (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (trimmed.equalsIgnoreCase ("off"))
        return 0.0f;
    return (float) juce::jlimit (0, 8, platform::CheckedNumbers::leadingInt (trimmed)) * 0.125f;
}

// Uses the same rounding as stateParameterText, so the state chosen matches the one displayed.
// Returns 0 for off, and values outside 0..1 are clamped to 0..8.
int ProcessorParameters::stateParameterIndex (float value)
{
    return juce::jlimit (0, 8, (int) std::lround (value * 8.0f));
}

} // namespace glimmerkey::processor
