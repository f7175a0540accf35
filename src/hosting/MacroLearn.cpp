/*
 * Arms and ends learn on the instrument and the effect chain as a pair, and turns the chain's
 * packed cell number back into a slot and parameter. Nothing is stored here; the state stays in
 * the two objects passed in.
 */
#include "hosting/MacroLearn.h"

#include "hosting/FxChainControls.h"
#include "hosting/HostedSynthControls.h"

namespace glimmerkey::hosting
{
const char* const MacroLearn::loadSynthFirst = "Load a synth first";
const char* const MacroLearn::moveAKnob = "Move a knob";
const char* const MacroLearn::noMpeGuide =
    "No specific MPE guide available for this synth.\n\nGeneral tips:\n- Enable MPE mode in the synth's settings\n"
    "- Set MPE pitch bend range to 48 semitones\n- Ensure your DAW passes MPE data to the plugin";

bool MacroLearn::start (HostedSynthControls& host, FxChainControls& chain)
{
    bool anyEffect = false;
    for (int slot = 0; slot < FxChainControls::numSlots; ++slot)
        anyEffect = anyEffect || chain.slotPlugin (slot) != nullptr;
    // Tested before either side is armed, so a false return leaves nothing to cancel.
    if (! host.isLoaded() && ! anyEffect)
        return false;
    host.startLearn();
    chain.startLearn();
    return true;
}

void MacroLearn::cancel (HostedSynthControls& host, FxChainControls& chain)
{
    juce::String ignored;
    host.finishLearn (ignored);
    chain.endLearn();
}

MacroLearn::EffectTarget MacroLearn::decodeEffectCell (int cell, FxChainControls& chain)
{
    // Needed before the division: -1 / 100000 is 0 and -1 % 100000 is -1, which would pass the
    // later tests as slot 0.
    if (cell < 0)
        return {};
    // 200017 gives slot 2, parameter 17.
    const int slot = cell / 100000;
    const int parameter = cell % 100000;
    if (slot >= FxChainControls::numSlots)
        return {};
    auto* effect = chain.slotPlugin (slot);
    if (effect == nullptr || parameter >= effect->getParameters().size())
        return {};
    return { slot, parameter };
}

juce::String MacroLearn::guideText (const juce::String& synthGuide)
{
    return synthGuide.isNotEmpty() ? synthGuide : juce::String (noMpeGuide);
}
} // namespace glimmerkey::hosting
