#include "editor/ExportRenderCallbacks.h"

#include "hosting/FxChain.h"
#include "hosting/SynthHost.h"
#include "instruments/BuiltInSampler.h"
#include "instruments/BuiltInSynth.h"
#include "instruments/SoundFontPlayer.h"

namespace glimmerkey::editor
{
namespace
{
/** Every instrument renders through its renderBlock; the values the callback holds are the ones
    the render started with. */
template <typename Instrument>
ExportRenderCallbacks::Callback renderThenEffects (Instrument& instrument, const files::AudioRenderSettings& settings,
                                                   juce::AudioPlayHead* playHead)
{
    auto* rendered = &instrument;
    auto* chain = settings.includeEffects ? settings.effectChain : nullptr;
    return [rendered, chain, playHead] (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) {
        rendered->renderBlock (audio, midi);
        if (chain != nullptr)
            chain->processBlock (audio, playHead, &midi);
    };
}
} // namespace

ExportRenderCallbacks::Callback ExportRenderCallbacks::hosted (SynthHost& host, const files::AudioRenderSettings& settings,
                                                               juce::AudioPlayHead* playHead)
{
    return renderThenEffects (host, settings, playHead);
}

ExportRenderCallbacks::Callback ExportRenderCallbacks::sampler (BuiltInSampler& sampler,
                                                                const files::AudioRenderSettings& settings,
                                                                juce::AudioPlayHead* playHead)
{
    return renderThenEffects (sampler, settings, playHead);
}

ExportRenderCallbacks::Callback ExportRenderCallbacks::soundFont (SoundFontPlayer& player,
                                                                  const files::AudioRenderSettings& settings,
                                                                  juce::AudioPlayHead* playHead)
{
    return renderThenEffects (player, settings, playHead);
}

ExportRenderCallbacks::Callback ExportRenderCallbacks::synth (BuiltInSynth& synth, const files::AudioRenderSettings& settings,
                                                              juce::AudioPlayHead* playHead)
{
    return renderThenEffects (synth, settings, playHead);
}
} // namespace glimmerkey::editor
