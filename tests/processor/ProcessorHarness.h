/*
 * Runs a processor block by block as a host would and collects the MIDI it sends, tagged with
 * block and sample. A test sets the play head's fields and puts input into the shared MIDI buffer,
 * then runs blocks; each run moves the musical position on while playing. The processor keeps a
 * pointer to the play head, and its audio output is tracked for silence across the whole run. The
 * free functions filter the collected events.
 */
#pragma once

#include "processor/GlimmerkeyAudioProcessor.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <limits>
#include <vector>

namespace glimmerkey::testsupport
{

/** A host transport the test scripts block by block. */
struct ScriptedPlayHead : juce::AudioPlayHead
{
    double bpm = 120.0;
    double ppq = 0.0;
    bool playing = false;
    // When false, the play head returns an empty position, like a host that reports none.
    bool reportPosition = true;

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! reportPosition)
            return {};
        PositionInfo info;
        info.setBpm (bpm);
        info.setPpqPosition (ppq);
        info.setIsPlaying (playing);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
        return info;
    }
};

/** One MIDI event with the block it left the plug-in in. */
struct SentEvent
{
    int block = 0;
    // Counted from the start of its block, so with full 480-sample blocks an event at block 200,
    // sample 10 lies at 96010.
    int sample = 0;
    juce::MidiMessage message;
};

/** Drives a processor like a host: prepared, a scripted play head, blocks of a fixed size. */
struct ProcessorHarness
{
    explicit ProcessorHarness (double rate = 48000.0, int blockSize = 480) : sampleRate (rate), samples (blockSize)
    {
        processor.setPlayHead (&head);
        processor.prepareToPlay (sampleRate, samples);
        audio.setSize (2, samples);
        midi.ensureSize (65536);
    }

    ~ProcessorHarness() { processor.releaseResources(); }

    /** One block; the play head advances by the block's length while playing. Returns its events. */
    std::vector<SentEvent> runBlock (int numSamples = -1)
    {
        const int n = numSamples < 0 ? samples : numSamples;
        // Refers to the harness's own channels without copying, so numSamples must not exceed the
        // prepared block size.
        juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), 2, n);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (view.getWritePointer (ch), 0.25f, n);
        // The buffer goes in with the test's events and comes back with the processor's output.
        processor.processBlock (view, midi);
        std::vector<SentEvent> events;
        for (const auto m : midi)
            events.push_back ({ blockNumber, m.samplePosition, m.getMessage() });
        // Keeps this block's output from being fed back in as the next block's input.
        midi.clear();
        // Once a block has sound, this stays false for the rest of the run.
        silent = silent && view.getMagnitude (0, n) == 0.0f;
        if (head.playing) // rounded, so that whole-beat positions stay exact over many blocks
            head.ppq = std::round ((head.ppq + n / sampleRate * head.bpm / 60.0) * 1e9) / 1e9;
        ++blockNumber;
        return events;
    }

    // Events queued beforehand reach the first block only, since each block empties the buffer.
    std::vector<SentEvent> runBlocks (int count)
    {
        std::vector<SentEvent> all;
        for (int i = 0; i < count; ++i)
        {
            auto events = runBlock();
            all.insert (all.end(), events.begin(), events.end());
        }
        return all;
    }

    static model::NoteData note (int number, double start, double length)
    {
        model::NoteData n;
        n.noteNumber = number;
        n.startBeat = start;
        n.lengthBeats = length;
        return n;
    }

    // Holds for full-size blocks at the current tempo: 480 / 48000 * 120 / 60 gives 0.02 beats
    // with the defaults.
    double beatsPerBlock() const { return samples / sampleRate * head.bpm / 60.0; }

    double sampleRate;
    int samples;
    // Declared before the processor so that it is destroyed after it, as the processor holds its
    // address.
    ScriptedPlayHead head;
    GlimmerkeyAudioProcessor processor;
    juce::AudioBuffer<float> audio;
    juce::MidiBuffer midi;
    int blockNumber = 0;
    bool silent = true;
};

// A negative number matches all notes. A note-on with velocity 0 is left out here, as JUCE counts
// it as a note-off.
inline std::vector<SentEvent> noteOns (const std::vector<SentEvent>& events, int noteNumber = -1)
{
    std::vector<SentEvent> out;
    for (const auto& e : events)
        if (e.message.isNoteOn() && (noteNumber < 0 || e.message.getNoteNumber() == noteNumber))
            out.push_back (e);
    return out;
}

inline std::vector<SentEvent> noteOffs (const std::vector<SentEvent>& events, int noteNumber = -1)
{
    std::vector<SentEvent> out;
    for (const auto& e : events)
        if (e.message.isNoteOff() && (noteNumber < 0 || e.message.getNoteNumber() == noteNumber))
            out.push_back (e);
    return out;
}

} // namespace glimmerkey::testsupport
