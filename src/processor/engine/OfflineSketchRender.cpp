/*
 * Plays a stretch of a sketch through its own PlaybackEngine, block by block as a host would, and
 * gathers the result as one MIDI buffer with positions from 0. renderThroughSynth() feeds that
 * buffer to the synthesiser. Both take their length from samplesBetween(), so the MIDI and the
 * audio agree on where the notes end.
 */
#include "processor/engine/OfflineSketchRender.h"

#include "instruments/BuiltInSynth.h"
#include "model/NoteExpansion.h"
#include "processor/engine/PlaybackEngine.h"
#include "processor/engine/PlaybackNotes.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::processor
{
int OfflineSketchRender::samplesBetween (double startBeat, double endBeat, const Settings& s) noexcept
{
    // A reversed stretch counts as empty. Four beats at 120 bpm last 2 seconds, which is 96000
    // samples at 48000 Hz.
    const double seconds = std::max (0.0, endBeat - startBeat) * 60.0 / std::max (1.0, s.bpm);
    return (int) std::ceil (seconds * std::max (1.0, s.sampleRate));
}

juce::MidiBuffer OfflineSketchRender::midiFor (const model::NoteSequence& sequence, double startBeat, double endBeat,
                                               const Settings& s)
{
    const auto notes = model::expandNotesForExport (sequence.copyNotes());
    const auto index = SnapshotNoteSet::buildIdIndex (notes);
    NoteStartOrder order;
    order.reserve ((int) notes.size());
    order.update (notes, 1);
    const SnapshotNoteSet set (notes, index, &order);

    PlaybackEngine engine;
    engine.prepare ((int) notes.size());
    engine.setMpeBendRange (s.mpeBendRange);
    engine.setOutputMode (0);

    const int blockSize = std::max (1, s.blockSize);
    const double beatsPerSample = std::max (1.0, s.bpm) / 60.0 / std::max (1.0, s.sampleRate);
    const int total = samplesBetween (startBeat, endBeat, s);
    juce::MidiBuffer all, block;
    block.ensureSize (65536);
    // The playing blocks, then one stopped block: the engine releases every voice in it.
    for (int start = 0;; start += blockSize)
    {
        const bool playing = start < total;
        const int n = playing ? std::min (blockSize, total - start) : blockSize;
        const double from = startBeat + start * beatsPerSample;
        block.clear();
        engine.render (block, set, from, from + n * beatsPerSample, n, playing);
        // Events carry positions within their block, so each block is shifted to its place in the
        // whole.
        all.addEvents (block, 0, -1, playing ? start : total);
        if (! playing)
            break;
        // With 1000 samples and blocks of 512, the second block is 488 long; start becomes 488
        // here and the loop's increment takes it to exactly 1000.
        if (start + n >= total)
            start = total - blockSize; // the next turn starts at `total`, stopped
    }
    return all;
}

juce::AudioBuffer<float> OfflineSketchRender::renderThroughSynth (BuiltInSynth& synth, const model::NoteSequence& sequence,
                                                                  double startBeat, double endBeat, const Settings& s)
{
    synth.prepare (s.sampleRate, s.blockSize);
    synth.setTempo (s.bpm);
    synth.setBendRanges (s.mpeBendRange, 12, false);
    const auto midi = midiFor (sequence, startBeat, endBeat, s);
    // The extra block holds the final releases: 96000 + 512 + 24000 samples for the stretch above
    // with a half-second tail.
    const int length = samplesBetween (startBeat, endBeat, s) + std::max (1, s.blockSize)
                       + (int) std::ceil (std::max (0.0, s.tailSeconds) * s.sampleRate);
    return synth.renderOffline (midi, length, s.blockSize);
}
} // namespace glimmerkey::processor
