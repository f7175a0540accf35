#pragma once

#include "model/NoteData.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <vector>

namespace glimmerkey::processor
{

/** The one place where the block path talks to the playback engine: settings before each render,
    the render itself, and the stop, silence and reset requests.

    Until the playback engine joins the build, this renders the notes plainly itself: one voice
    per note on channels 2 to 15, note-ons and note-offs at their samples, no curves. */
class EngineBridge
{
public:
    using NoteList = std::vector<model::NoteData>;

    struct Settings
    {
        int mpeBendRange = 48;
        int managerBendRange = 2;
        bool wheelEnabled = false;
        int outputMode = 0;
        int monoBendRange = 12;
        bool lanesEnabled = false;
    };

    void prepare (double sampleRate) noexcept;
    void applySettings (const Settings& settings) noexcept;
    /** Audio thread: the block's MIDI for the notes between the two beats. */
    void render (juce::MidiBuffer& midi, const NoteList& notes, double startBeat, double endBeat, int numSamples,
                 bool playing) noexcept;
    void stop (juce::MidiBuffer& midi) noexcept;
    void silenceVoices (juce::MidiBuffer& midi) noexcept;
    void resetVoices() noexcept;
    void requestResync() noexcept { resyncRequested.store (true); }
    void setSoloCount (int count) noexcept { soloCount.store (count); }
    int activeVoiceCount() const noexcept;

private:
    struct Voice
    {
        int noteId = -1;
        int noteNumber = 0;
        double endBeat = 0.0;
    };

    bool playable (const model::NoteData& note, bool anySolo) const noexcept;
    void startVoice (juce::MidiBuffer& midi, const model::NoteData& note, int sample) noexcept;
    void releaseAll (juce::MidiBuffer& midi) noexcept;

    std::array<Voice, 14> voices;
    int nextVoice = 0;
    bool wasPlaying = false;
    double lastEndBeat = -1.0;
    std::atomic<bool> resyncRequested { false };
    std::atomic<int> soloCount { 0 };
    Settings current;
};

} // namespace glimmerkey::processor
