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

    /** Message thread: resets the voices. */
    void prepare();
    void applySettings (const Settings& settings) noexcept;
    /** Audio thread: the block's MIDI for the published notes between the two beats. */
    void render (juce::MidiBuffer& midi, const model::PublishedNoteList& notes, double startBeat, double endBeat,
                 int numSamples, bool playing) noexcept;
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
    void setHoldDuringDrag (bool hold) noexcept { engine.setHoldDuringDrag (hold); }
    int activeVoiceCount() const noexcept { return engine.activeVoiceCount(); }

    PlaybackEngine& playbackEngine() noexcept { return engine; }
    const PlaybackEngine& playbackEngine() const noexcept { return engine; }

private:
    PlaybackEngine engine;
    MpeChannelAllocator allocator;
    SnapshotNoteSet currentSet;
    const PlaybackNoteSet* renderedSet = &currentSet;
};

} // namespace glimmerkey::processor
