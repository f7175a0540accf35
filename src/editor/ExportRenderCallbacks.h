#pragma once

#include "files/AudioRenderSettings.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>

namespace juce
{
class AudioPlayHead;
}

namespace glimmerkey::processor
{
class WindowFacingInstruments;
}

namespace glimmerkey::editor
{
/** The offline render drives one instrument block by block on its render thread without knowing
    which one sounds the sketch: it is handed one of these callbacks, made when the render starts.
    Each renders the block into the buffer from the MIDI, then, when the settings include effects
    and carry an effect chain, runs the chain over the same buffer with the render's play head and
    the same MIDI. The render thread holds the processor's lock throughout, so neither the
    instrument nor the chain is prepared or released under it. */
struct ExportRenderCallbacks
{
    using Callback = std::function<void (juce::AudioBuffer<float>&, juce::MidiBuffer&)>;

    /** The processor's hosted instrument (WindowFacingInstruments::renderHostedSynth), rendered
        without the warm-up silence of live playback. */
    static Callback hosted (processor::WindowFacingInstruments& instruments, const files::AudioRenderSettings& settings,
                            juce::AudioPlayHead* playHead);
    /** The processor's built-in instrument of `mode` (see WindowFacingInstruments::renderInstrument),
        which the processor renders itself. */
    static Callback builtIn (processor::WindowFacingInstruments& instruments, int mode,
                             const files::AudioRenderSettings& settings, juce::AudioPlayHead* playHead);
    /** The processor's built-in synthesiser (WindowFacingInstruments::renderSynth), at the tempo its
        render prepare set. */
    static Callback synth (processor::WindowFacingInstruments& instruments, const files::AudioRenderSettings& settings,
                           juce::AudioPlayHead* playHead);
};
} // namespace glimmerkey::editor
