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
/** The values a callback holds are the ones the render started with. */
template <typename RenderInstrument>
ExportRenderCallbacks::Callback withEffects (RenderInstrument render, const files::AudioRenderSettings& settings,
                                             juce::AudioPlayHead* playHead)
{
    auto* chain = settings.includeEffects ? settings.effectChain : nullptr;
    return [render, chain, playHead] (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) {
        render (audio, midi);
        if (chain != nullptr)
            chain->processBlock (audio, playHead, &midi);
    };
}
} // namespace

ExportRenderCallbacks::Callback ExportRenderCallbacks::hosted (SynthHost& host, const files::AudioRenderSettings& settings,
                                                               juce::AudioPlayHead* playHead)
{
    auto* instrument = &host;
    return withEffects ([instrument] (auto& audio, auto& midi) { instrument->renderBlock (audio, midi); }, settings,
                        playHead);
}

ExportRenderCallbacks::Callback ExportRenderCallbacks::sampler (BuiltInSampler& sampler,
                                                                const files::AudioRenderSettings& settings,
                                                                juce::AudioPlayHead* playHead)
{
    auto* instrument = &sampler;
    return withEffects ([instrument] (auto& audio, auto& midi) { instrument->renderBlock (audio, midi); }, settings,
                        playHead);
}

ExportRenderCallbacks::Callback ExportRenderCallbacks::soundFont (SoundFontPlayer& player,
                                                                  const files::AudioRenderSettings& settings,
                                                                  juce::AudioPlayHead* playHead)
{
    auto* instrument = &player;
    return withEffects ([instrument] (auto& audio, auto& midi) { instrument->renderBlock (audio, midi); }, settings,
                        playHead);
}

ExportRenderCallbacks::Callback ExportRenderCallbacks::synth (BuiltInSynth& synth,
                                                              const files::AudioRenderSettings& settings,
                                                              juce::AudioPlayHead* playHead)
{
    auto* instrument = &synth;
    return withEffects ([instrument] (auto& audio, auto& midi) { instrument->renderBlock (audio, midi); }, settings,
                        playHead);
}
} // namespace glimmerkey::editor
