#include "editor/ExportRenderCallbacks.h"

#include "hosting/OfflineEffects.h"
#include "processor/WindowFacingInstruments.h"

namespace glimmerkey::editor
{
namespace
{
/** `render` fills the block; the values the callback holds are the ones the render started with. */
template <typename Render>
ExportRenderCallbacks::Callback thenEffects (Render render, const files::AudioRenderSettings& settings, juce::AudioPlayHead* playHead)
{
    auto* chain = settings.includeEffects ? settings.effectChain : nullptr;
    return [render, chain, playHead] (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) {
        render (audio, midi);
        if (chain != nullptr)
            chain->processBlock (audio, playHead, &midi);
    };
}
} // namespace

ExportRenderCallbacks::Callback ExportRenderCallbacks::hosted (processor::WindowFacingInstruments& instruments,
                                                               const files::AudioRenderSettings& settings, juce::AudioPlayHead* playHead)
{
    auto* rack = &instruments;
    return thenEffects ([rack] (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) { rack->renderHostedSynth (audio, midi); },
                        settings, playHead);
}

ExportRenderCallbacks::Callback ExportRenderCallbacks::builtIn (processor::WindowFacingInstruments& instruments, int mode,
                                                                const files::AudioRenderSettings& settings,
                                                                juce::AudioPlayHead* playHead)
{
    auto* rack = &instruments;
    return thenEffects ([rack, mode] (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) { rack->renderInstrument (mode, audio, midi); },
                        settings, playHead);
}

ExportRenderCallbacks::Callback ExportRenderCallbacks::synth (processor::WindowFacingInstruments& instruments,
                                                              const files::AudioRenderSettings& settings, juce::AudioPlayHead* playHead)
{
    auto* rack = &instruments;
    return thenEffects ([rack] (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) { rack->renderSynth (audio, midi); },
                        settings, playHead);
}
} // namespace glimmerkey::editor
