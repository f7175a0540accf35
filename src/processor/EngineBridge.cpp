/*
 * Passes block settings and note sets to the playback engine, then lets the allocator rewrite the
 * rendered MIDI. Both render overloads record which set they used, and remap reads that same set,
 * so it belongs after the block's render.
 */
#include "processor/EngineBridge.h"

namespace glimmerkey::processor
{

EngineBridge::EngineBridge() = default;

void EngineBridge::prepare()
{
    engine.prepare();
}

void EngineBridge::applySettings (const Settings& s) noexcept
{
    engine.setMpeBendRange (s.mpeBendRange);
    engine.setManagerBendRange (s.managerBendRange);
    engine.setWheelEnabled (s.wheelEnabled);
    engine.setOutputMode (s.outputMode);
    engine.setMonoBendRange (s.monoBendRange);
    engine.resetModulation();
    engine.setLanesEnabled (s.lanesEnabled);
}

void EngineBridge::render (juce::MidiBuffer& midi, const model::PublishedNoteList& notes, double startBeat,
                           double endBeat, int numSamples, bool playing) noexcept
{
    // Kept in a member, not a local, because renderedSet still points at it when remap runs after
    // this call returns.
    currentSet = SnapshotNoteSet (notes);
    renderedSet = &currentSet;
    engine.render (midi, currentSet, startBeat, endBeat, numSamples, playing);
}

void EngineBridge::render (juce::MidiBuffer& midi, const PlaybackNoteSet& notes, double startBeat, double endBeat,
                           int numSamples, bool playing) noexcept
{
    renderedSet = &notes;
    engine.render (midi, notes, startBeat, endBeat, numSamples, playing);
}

void EngineBridge::remap (juce::MidiBuffer& midi, double bendRange) noexcept
{
    allocator.remap (midi, *renderedSet, bendRange, engine);
}

} // namespace glimmerkey::processor
