#pragma once

#include "model/sequence/PublishedNotes.h"
#include "processor/engine/BlockMidiList.h"
#include "processor/engine/ModulationBlock.h"
#include "processor/engine/PlaybackId.h"
#include "processor/engine/PlaybackNotes.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <limits>

namespace glimmerkey::processor
{
class EngineTraceLog;

/** Turns the played notes into MIDI, one audio block at a time, on the audio thread.

    Output mode 0 (MPE): each sounding note owns one of 14 voices; voice v plays on MIDI channel
    v + 2, channel 1 is the manager channel of a lower zone. The multi-channel mode is this output
    remapped by MpeChannelAllocator. Output mode 1 (pitch wheel): all notes on channel 1, up to 16
    held, one pitch wheel and one set of expression controllers following a lead note.

    The engine keeps no notes: every block it matches its voices to the played set by playback id,
    so edits made while the transport runs take effect at the next block.

    Use from the block path, per block: the setters with the current settings, then
    render(midi, notes, startBeat, endBeat, numSamples, playing). The MIDI buffer must have
    midiRoomBytes reserved: the engine writes a call's events into a list of its own and hands
    them to the buffer in time order at its end, never past that room (BlockMidiList says what
    gives way when a block writes more). prepare() from prepareToPlay. Other threads
    may call requestResync(), setHoldDuringDrag(), setSoloCount(), setKeepVoicesOnResync() and
    read activeVoiceCount(); everything else belongs to the audio thread. */
class PlaybackEngine
{
public:
    static constexpr int numVoices = 14;
    static constexpr int numHeldNotes = 16;
    static constexpr int numLanes = 8;
    /** The room the block path reserves in every buffer it hands the engine (BlockRenderer,
        HostMidiOutput, the offline render); the engine's events other than releases leave
        midiKeptFreeBytes of it to what the block adds after the engine. */
    static constexpr int midiRoomBytes = 65536;
    static constexpr int midiKeptFreeBytes = 4096;
    /** noteIdOnChannel's answer for a channel that plays nothing. */
    static constexpr std::int64_t noNote = std::numeric_limits<std::int32_t>::min();

    struct Voice
    {
        bool active = false;
        std::int64_t noteId = PlaybackId::none;
        int noteNumber = 0;
        double startBeat = 0.0, endBeat = 0.0;
        int lastBend = 8192;
        int lastPressure = 0, lastSlide = 0, lastPan = 0;
        int startSample = -1;
        /** The sample of this block at which the voice's note ends (-1: it does not end inside
            it), and the velocity of that note-off: it goes out there at the end of the block
            unless the voice is taken earlier. */
        int endSample = -1;
        int endVelocity = 0;
        /** Where the voice's note-on sits in the block's list while startSample holds (-1 when
            it was not written), so a voice taken before its note sounded can take it back. */
        int noteOnEvent = -1;
        /** Where the expression written just before that note-on begins in the list (-1: none):
            it is taken back with the note-on, or it would reach the channel after the note that
            took the voice had started. */
        int expressionEvent = -1;
    };

    struct HeldNote
    {
        bool active = false;
        std::int64_t noteId = PlaybackId::none;
        int noteNumber = 0;
        double startBeat = 0.0, endBeat = 0.0;
        int startSample = -1;
        /** As Voice::noteOnEvent. */
        int noteOnEvent = -1;
    };

    explicit PlaybackEngine (EngineTraceLog* traceLog = nullptr);

    /** Renders one block into `midi` (sample positions relative to the block start). */
    void render (juce::MidiBuffer& midi, const PlaybackNoteSet& notes, double startBeat, double endBeat,
                 int numSamples, bool playing) noexcept;
    /** The same for a published snapshot: its id index finds voices' notes, its start order the
        notes starting in the block. */
    void render (juce::MidiBuffer& midi, const model::PublishedNotes& snapshot, double startBeat,
                 double endBeat, int numSamples, bool playing) noexcept;

    // Settings, applied by the block path before each render.
    void setMpeBendRange (int semitones) noexcept;
    void setManagerBendRange (int semitones) noexcept;
    void setMonoBendRange (int semitones) noexcept;
    void setWheelEnabled (bool enabled) noexcept;
    void setOutputMode (int mode) noexcept;
    void setLanesEnabled (bool enabled) noexcept { lanesEnabled = enabled; }
    int getOutputMode() const noexcept { return outputMode; }
    /** The member channels' bend range in semitones (1..96; 48 when made). Any thread. */
    double mpeBendRange() const noexcept { return memberBendRange.load (std::memory_order_relaxed); }

    // Requests from any thread.
    void requestResync() noexcept { resyncRequested.store (true); }
    void setKeepVoicesOnResync (bool keep) noexcept { keepVoicesOnResync.store (keep); }
    void setHoldDuringDrag (bool hold) noexcept { holdDuringDrag.store (hold, std::memory_order_relaxed); }
    void setSoloCount (int count) noexcept { soloCount.store (count, std::memory_order_relaxed); }
    /** How many of the 14 voices (or held notes on the pitch-wheel path) sound. Any thread. */
    int activeVoiceCount() const noexcept { return activeVoices.load(); }

    /** The modulation blocks the trigger routes write; reset them at the start of each block. */
    ModulationBlock& globalModulation() noexcept { return globalMod; }
    ModulationBlock& laneModulation (int lane) noexcept { return laneMods[(std::size_t) (lane & 7)]; }
    void resetModulation() noexcept;

    // Releases and resets (audio thread, or under the processor lock).
    void releaseVoices (juce::MidiBuffer& midi) noexcept;
    void silenceVoices (juce::MidiBuffer& midi) noexcept;
    void resetVoices() noexcept;
    void releaseHeldNotes (juce::MidiBuffer& midi) noexcept;
    void stop (juce::MidiBuffer& midi) noexcept;
    void releaseLaneVoices (juce::MidiBuffer& midi, int sample, int lane) noexcept;
    /** prepareToPlay: voices reset, range messages sent again at the next playing block. */
    void prepare();

    /** The playback id that MPE channel 1..16 plays, or noNote. */
    std::int64_t noteIdOnChannel (int channel) const noexcept;
    const Voice& voice (int index) const noexcept { return voices[(std::size_t) index]; }
    const HeldNote& heldNote (int index) const noexcept { return heldNotes[(std::size_t) index]; }
    /** Whether the pitch-wheel path holds this key on channel 1 now (audio thread). */
    bool holdsKeyOnChannelOne (int noteNumber) const noexcept;

private:
    // The public calls' work, written into the block's list.
    void renderInto (BlockMidiList&, const PlaybackNoteSet&, double startBeat, double endBeat, int numSamples, bool playing) noexcept;
    void releaseVoices (BlockMidiList&) noexcept;
    void silenceVoices (BlockMidiList&) noexcept;
    void releaseHeldNotes (BlockMidiList&) noexcept;
    void releaseLaneVoices (BlockMidiList&, int sample, int lane) noexcept;
    /** Hands the block's list to `midi` in time order. */
    void finishWrites (juce::MidiBuffer& midi) noexcept;

    // MPE path
    void renderMpe (BlockMidiList&, const PlaybackNoteSet&, double startBeat, double endBeat, int numSamples) noexcept;
    void sendRangeMessages (BlockMidiList&) noexcept;
    void sendBendRangeMessages (BlockMidiList&) noexcept;
    void chaseMpeVoices (BlockMidiList&, const PlaybackNoteSet&, double beat) noexcept;
    void mpeNoteOffPass (BlockMidiList&, const PlaybackNoteSet&, double startBeat, double endBeat, int numSamples) noexcept;
    /** Sends the note-offs of the voices whose notes end inside this block, at their samples,
        and frees the voices. */
    void endVoicesInBlock (BlockMidiList&) noexcept;
    void mpeNoteOnPass (BlockMidiList&, const PlaybackNoteSet&, double startBeat, double endBeat, int numSamples) noexcept;
    void mpeCurvePass (BlockMidiList&, const PlaybackNoteSet&, double startBeat, double endBeat, int numSamples) noexcept;
    int allocateVoice (BlockMidiList&, int sample) noexcept;
    void startChasedVoice (BlockMidiList&, int v, const PlaybackNote&, double beat) noexcept;
    void freeVoice (int v) noexcept;
    int countActiveVoices() const noexcept;

    // Pitch-wheel path
    void renderMonoBend (BlockMidiList&, const PlaybackNoteSet&, double startBeat, double endBeat, int numSamples) noexcept;
    void resyncHeldNotes (BlockMidiList&, const PlaybackNoteSet&, double beat) noexcept;
    int pickLeadHeldNote (const PlaybackNoteSet&) const noexcept;
    void sendHeldExpression (BlockMidiList&, const PlaybackNote&, double beat, int sample) noexcept;
    int allocateHeldSlot (BlockMidiList&, int sample) noexcept;
    int countHeldNotes() const noexcept;

    // Shared
    /** Writes a note-on and returns its index in the list (-1 when the full list dropped it). */
    static int writeNoteOn (BlockMidiList&, int sample, int channel, int noteNumber, int velocity) noexcept;
    bool isPlayable (const PlaybackNote&) const noexcept;
    /** Whether this block holds the notes a drag moves: while the roll drags, and for one block
        more, so the drag's last move (which can land together with its release) is held too. */
    bool holdsForDrag() noexcept;
    int velocityFor (const PlaybackNote&) const noexcept;
    const ModulationBlock& laneBlockFor (std::int64_t playbackId) const noexcept;
    void tracePath (const char* line) noexcept;
    static int curvePointCount (int numSamples, int& step) noexcept;
    static int sampleOffset (double start, double startBeat, double endBeat, int numSamples) noexcept;

    EngineTraceLog* trace;

    std::atomic<int> soloCount { 0 };
    std::atomic<bool> resyncRequested { false };
    std::array<ModulationBlock, numLanes> laneMods {};
    ModulationBlock globalMod {};
    const ModulationBlock neutralMod {};
    bool lanesEnabled = false;
    std::atomic<bool> holdDuringDrag { false };
    bool heldForDragLastBlock = false; // audio thread
    std::atomic<bool> keepVoicesOnResync { false };
    std::array<Voice, numVoices> voices {};
    int nextVoice = 0;
    bool wasPlaying = false, rangesSent = false, memberRangesSent = false;
    double lastBlockEndBeat = -1.0;
    std::atomic<int> activeVoices { 0 };
    std::atomic<double> memberBendRange { 48.0 }; // written by the audio thread, read by the editor
    double managerBendRange = 2.0;
    bool wheelEnabled = false;
    int outputMode = 0;
    bool outputModeChanged = false;
    double monoBendRange = 12.0;
    std::array<HeldNote, numHeldNotes> heldNotes {};
    int monoLastBend = 8192, monoLastPressure = -1, monoLastSlide = -1, monoLastPan = -1;

    std::uint32_t lastPathTraceMs = 0;
    bool pathTraced = false;

    static constexpr int maxStartsPerBlock = 1024;
    static constexpr int chaseMatchLimit = 256;
    std::array<int, maxStartsPerBlock> startScratch {};
    BlockMidiList blockMidi;
};
} // namespace glimmerkey::processor
