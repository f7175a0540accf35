#include "editor/ExportRenderCallbacks.h"

#include "hosting/FxChain.h"
#include "hosting/SynthHost.h"
#include "instruments/BuiltInSynth.h"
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

/** An instrument the window holds renders through its renderBlock. */
template <typename Instrument>
ExportRenderCallbacks::Callback renderThenEffects (Instrument& instrument, const files::AudioRenderSettings& settings,
                                                   juce::AudioPlayHead* playHead)
{
    auto* rendered = &instrument;
    return thenEffects ([rendered] (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) { rendered->renderBlock (audio, midi); },
                        settings, playHead);
}
} // namespace

ExportRenderCallbacks::Callback ExportRenderCallbacks::hosted (SynthHost& host, const files::AudioRenderSettings& settings,
                                                               juce::AudioPlayHead* playHead)
{
    return renderThenEffects (host, settings, playHead);
}

ExportRenderCallbacks::Callback ExportRenderCallbacks::builtIn (processor::WindowFacingInstruments& instruments, int mode,
                                                                const files::AudioRenderSettings& settings,
                                                                juce::AudioPlayHead* playHead)
{
    auto* rack = &instruments;
    return thenEffects ([rack, mode] (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) { rack->renderInstrument (mode, audio, midi); },
                        settings, playHead);
}

ExportRenderCallbacks::Callback ExportRenderCallbacks::synth (BuiltInSynth& synth, const files::AudioRenderSettings& settings,
                                                              juce::AudioPlayHead* playHead)
{
    return renderThenEffects (synth, settings, playHead);
}
} // namespace glimmerkey::editor
