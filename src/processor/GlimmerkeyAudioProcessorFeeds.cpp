// The block path's outputs besides the engine: CC lanes, and what the oscilloscope window reads.
#include "processor/GlimmerkeyAudioProcessor.h"

using namespace glimmerkey;

void GlimmerkeyAudioProcessor::LaneMacroSink::setMacroValue (int index, float value) noexcept
{
    owner.processorParameters->applyMappedParameter (index, value);
}

void GlimmerkeyAudioProcessor::emitCCLanes (double startBeat, double blockBeats, int numSamples, juce::MidiBuffer& out) noexcept
{
    // With no played sequence nothing is written to out. laneMacros goes along as the sink through
    // which a lane can set a parameter instead of sending MIDI.
    if (playedSequence != nullptr)
        processor::emitCCLanes<model::CCLaneEvent> (*playedSequence, startBeat, blockBeats, numSamples, out, &laneMacros);
}

void GlimmerkeyAudioProcessor::forgetCCLaneOutput() noexcept
{
    // Every lane is sent again when playback resumes, whichever sequence it resumes from.
    for (auto* sequence : { &mainSequence, &playlistSequence, &mergeSequence, &previewSequence })
        sequence->resetCCLaneOutput();
}

void GlimmerkeyAudioProcessor::feedOscilloscope (const juce::AudioBuffer<float>& audio, const juce::MidiBuffer& output,
                                                 const processor::BlockTimeline::Block& block, double tempo) noexcept
{
    // While the window is closed a block costs one atomic load, and lockNote does not follow the
    // output either.
    if (! settings.oscilloscopeOpen.load())
        return;
    const int n = audio.getNumSamples();
    oscilloscope.feed (audio, n, block.start, block.playing, tempo, currentSampleRate);

    // The built-in synth's pitch offset counts only when no hosted synth is loaded and the last
    // instrument mode was 1; otherwise the note is followed with an offset of 0.0.
    const bool synthSounds = ! hostedSynth.isLoaded() && lastInstrumentMode == 1;
    processor::LockNotePitch::BendRanges ranges;
    // Loaded afresh for each block, so a changed bend range or output mode applies from the next
    // one.
    ranges.mpe = settings.mpePitchBendRange.load();
    ranges.mono = settings.monoBendRange.load();
    ranges.monoMode = settings.midiOutputMode.load() == 1;
    lockNote.follow (output, synthSounds ? processor::LockNotePitch::builtInSynthOffset (synth) : 0.0, ranges);
}
