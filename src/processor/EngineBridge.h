#pragma once

#include "model/NoteSequence.h"
#include "processor/engine/MpeChannelAllocator.h"
#include "processor/engine/PlaybackEngine.h"
#include "processor/engine/PlaybackNotes.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace glimmerkey::processor
{

/** The one place where the block path talks to the playback engine and the multi-channel
    allocator: settings before each render, the render itself, the remap, and the stop, silence
    and reset requests. */
class EngineBridge
{
public:
    using NoteList = std::vector<model::NoteData>;
    using IdIndex = std::vector<model::NoteSequence::IdIndexEntry>;

    struct Settings
    {
        int mpeBendRange = 48;
        int managerBendRange = 2;
        bool wheelEnabled = false;
        int outputMode = 0;
        int monoBendRange = 12;
        bool lanesEnabled = false;
    };

    EngineBridge();

    /** Message thread: resets the voices and reserves room to order lists of up to `maxNotes` notes. */
    void prepare (int maxNotes);
    void applySettings (const Settings& settings) noexcept;
    /** Audio thread: the block's MIDI for the notes between the two beats. `idIndex` is the notes'
        index by id (empty when the list has none: voices are then matched by a scan). */
    void render (juce::MidiBuffer& midi, const NoteList& notes, const IdIndex& idIndex, uint64_t version,
                 double startBeat, double endBeat, int numSamples, bool playing) noexcept;
    /** Audio thread: the block's MIDI for a prepared set of note views (trigger playback). The set
        must stay alive until the block's remap has run. */
    void render (juce::MidiBuffer& midi, const PlaybackNoteSet& notes, double startBeat, double endBeat,
                 int numSamples, bool playing) noexcept;

    /** Multi-channel output: a new channel range, and the rewrite of the rendered block onto it. */
    void setRemapRange (int low, int high) noexcept { allocator.setRange (low, high); }
    void remap (juce::MidiBuffer& midi, double bendRange) noexcept;
    void remapStopMessages (juce::MidiBuffer& midi, double bendRange) noexcept { allocator.remapStopMessages (midi, bendRange); }
    int remappedChannel (int sourceChannel) const noexcept { return allocator.outputChannelFor (sourceChannel); }

    void stop (juce::MidiBuffer& midi) noexcept { engine.stop (midi); }
    void silenceVoices (juce::MidiBuffer& midi) noexcept { engine.silenceVoices (midi); }
    void resetVoices() noexcept { engine.resetVoices(); }
    void requestResync() noexcept { engine.requestResync(); }
    void setSoloCount (int count) noexcept { engine.setSoloCount (count); }
    int activeVoiceCount() const noexcept { return engine.activeVoiceCount(); }

    PlaybackEngine& playbackEngine() noexcept { return engine; }
    const PlaybackEngine& playbackEngine() const noexcept { return engine; }

private:
    PlaybackEngine engine;
    MpeChannelAllocator allocator;
    NoteStartOrder startOrder;
    SnapshotNoteSet currentSet;
    const PlaybackNoteSet* renderedSet = &currentSet;
};

} // namespace glimmerkey::processor
