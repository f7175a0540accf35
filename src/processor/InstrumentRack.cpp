/*
 * Renders the built-in instrument a mode names and keeps the host told of the summed latency.
 * Macro lane values pass through the sink into the parameter mapping. Both latency methods end in
 * the same comparison with the last reported total, so the owner is called only on a change.
 */
#include "processor/InstrumentRack.h"

#include <cmath>

namespace glimmerkey::processor
{
InstrumentRack::InstrumentRack (juce::AudioProcessor& o, ProcessorSettings& s) : owner (o), settings (s)
{
    macroParameters = std::make_unique<ProcessorParameters> (owner, hostedSynth, effects, synth, settings.instrumentMode);
    hostedSynth.setOutputSettings (&settings.midiOutputMode, &settings.multiChannelOut);
}

void InstrumentRack::LaneMacroSink::setMacroValue (int index, float value) noexcept
{
    rack.macroParameters->applyMappedParameter (index, value);
}

void InstrumentRack::renderInstrument (int mode, juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    switch (mode)
    {
        case 1:
        {
            const double tempo = ownPlayHead.tempo;
            // A tempo of 1 or less leaves the synth's own in place; a change from 120 to
            // 120.0000001 is within the tolerance and skipped.
            if (tempo > 1.0 && std::abs (tempo - synth.getTempo()) > 1e-6)
                synth.setTempo (tempo);
            synth.renderBlock (audio, midi);
            break;
        }
        case 2: builtInSampler.renderBlock (audio, midi); break;
        case 3: soundFontPlayer.renderBlock (audio, midi); break;
        default: break;
    }
}

void InstrumentRack::refreshLatency()
{
    effects.lockSlots();
    summedEffectLatency = effects.summedLatency();
    effects.unlockSlots();
    updateReportedLatency();
}

void InstrumentRack::updateReportedLatency()
{
    // When the lock is taken, the last stored sum stands in for this call.
    if (effects.tryLockSlots())
    {
        summedEffectLatency = effects.summedLatency();
        effects.unlockSlots();
    }
    int total = summedEffectLatency;
    if (settings.internalAudioEnabled.load() && hostedSynth.isLoaded())
        total += hostedSynth.getPluginLatencySamples();
    // The last total starts at -1, so even a first total of 0 gets past this check.
    if (total == lastReportedLatency)
        return;
    lastReportedLatency = total;
    if (total != owner.getLatencySamples())
        owner.setLatencySamples (total);
}

void InstrumentRack::shutDown()
{
    macroParameters->clearChangeCallbacks();
    hostedSynth.unload(); // cancels loads under way and waits for the audio thread
}
} // namespace glimmerkey::processor
