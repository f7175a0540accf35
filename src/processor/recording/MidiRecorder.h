#pragma once

#include "processor/ProcessorRings.h"
#include "processor/recording/RecordedNoteHandoff.h"
#include "processor/recording/RecorderWatchEntry.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <mutex>
#include <vector>

namespace glimmerkey::processor
{
/** Records the notes played into the plug-in, with their pitch bend, pressure, slide (CC74) and
    pan (CC10) as curves, and captures controllers for the CC lanes being recorded.

    Everything here runs on the audio thread once per block (recordBlock), except the setters and
    the watch list, which the message thread sets. Finished notes leave through a
    RecordedNoteHandoff that the editor drains; nothing allocates on the audio thread. */
class MidiRecorder
{
public:
    static constexpr int numVoices = 32;
    static constexpr int maxWatchEntries = 1024;

    /** What the block tells the recorder about time and settings. */
    struct BlockContext
    {
        double startBeat = 0.0;     ///< S: the block's start beat
        double lengthBeats = 0.0;   ///< L: the block's length in beats
        int numSamples = 0;         ///< N
        double tempo = 120.0;       ///< host tempo (for the record offset)
        bool transportPlaying = false;
        bool previewRunning = false;
        bool cycleOn = false;
        double cycleStart = 0.0, cycleEnd = 0.0;
        double rangeEnd = 0.0;      ///< playback range end, 0 when none
        double pitchBendRange = 48.0; ///< the bend range in use for member channels
        bool mpeWheelEnabled = true;
        double managerBendRange = 2.0;
    };

    using WatchEntry = RecorderWatchEntry;

    /** Written by the trace log when it is on; lines are formatted without allocating. */
    struct TraceSink
    {
        virtual ~TraceSink() = default;
        virtual bool isOn() const noexcept = 0;
        virtual void write (const char* line) noexcept = 0;
    };

    explicit MidiRecorder (processor::ProcessorRings& rings);

    //==============================================================================
    // Settings (any thread)
    /** Arms recording; arming reserves the curve storage first (message thread). */
    void setRecording (bool shouldRecord);
    bool isRecording() const noexcept { return recording.load(); }
    void setRecordExpression (bool on) noexcept { recordExpression.store (on); }
    void setRecordHighResolution (bool on) noexcept { recordHighResolution.store (on); }
    void setRecordNotes (bool on) noexcept { recordNotes.store (on); }
    bool recordsNotes() const noexcept { return recordNotes.load(); }
    bool recordsHighResolution() const noexcept { return recordHighResolution.load(); }
    void setRecordedCurves (RecordedCurveFlags flags) noexcept;
    RecordedCurveFlags recordedCurves() const noexcept
    {
        return { recordPitch.load(), recordPressure.load(), recordSlide.load(), recordPan.load() };
    }
    void setRecordOffsetMs (int ms) noexcept { recordOffsetMs.store (ms); }
    void setTraceSink (TraceSink* sink) noexcept { trace = sink; }

    /** Message thread: the controllers the CC lanes record. */
    void setWatchList (const std::vector<WatchEntry>& entries);

    /** The notes finished so far, for the editor to drain. */
    RecordedNoteHandoff& getHandoff() noexcept { return handoff; }

    //==============================================================================
    /** Audio thread: one block of the host MIDI (after the external input and the generators
        were merged in). Held keys that start with the recording are sent again at sample 0 into
        `output` and reported through `resentKeys` (note | channel << 8, at most 128). */
    struct BlockResult
    {
        std::array<int, 128> resentKeys {};
        int numResent = 0;
    };
    BlockResult recordBlock (const juce::MidiBuffer& hostMidi, juce::MidiBuffer& output, const BlockContext& context) noexcept;

    /** The raw input lines of the trace log ("RAW ON ch=..."), written only while it is on. */
    void traceRawInput (const juce::MidiBuffer& hostMidi) noexcept;

    /** Audio thread: the notes being recorded, for the live display. Calls
        `voice (note, velocity, startBeat, const RecordedCurves*)` for every active recording voice
        in voice order (the curves may be null), then `plain (note, velocity, startBeat)` for every
        active plain slot. */
    template <typename VoiceFn, typename PlainFn>
    void visitActiveNotes (VoiceFn&& voice, PlainFn&& plain) const noexcept
    {
        for (const auto& v : voices)
            if (v.active)
                voice (v.note, v.velocity, v.startBeat, static_cast<const RecordedCurves*> (v.curves));
        for (int note = 0; note < (int) plainSlots.size(); ++note)
            if (const auto& slot = plainSlots[(size_t) note]; slot.active)
                plain (note, slot.velocity, slot.startBeat);
    }

    /** Counters for diagnostics. */
    int getNoteOnsSeen() const noexcept { return noteOnsSeen.load(); }
    int getNotesStarted() const noexcept { return notesStarted.load(); }
    int getRecordedBlocks() const noexcept { return recordedBlocks.load(); }
    int getNoteOffsSeen() const noexcept { return noteOffsSeen.load(); }
    /** Notes the recorder finished and handed on (with curves or plain). */
    int getNotesClosed() const noexcept { return notesClosed.load(); }
    /** Changes at every recording start; with the first key already held then (note | channel
        << 8), or -1 when none was held. */
    int getRecordStartCount() const noexcept { return recordStarts.load(); }
    int getRecordStartKey() const noexcept { return recordStartKey.load(); }
    int getActiveVoiceCount() const noexcept;

private:
    struct Voice
    {
        bool active = false;
        int channel = 0;
        int note = 0;
        int velocity = 0;
        double startBeat = 0.0;
        double bendBase = 0.0;
        std::uint64_t startOrder = 0;
        RecordedCurves* curves = nullptr;
    };

    struct PlainSlot
    {
        bool active = false;
        int velocity = 0;
        double startBeat = 0.0;
    };

    struct HeldKey
    {
        bool held = false;
        int velocity = 0;
        int channel = 1;
    };

    void startVoice (Voice&, int channel, int note, int velocity, double beat, double bendBase, double pitchStart) noexcept;
    void finishVoice (Voice&, double length, int releaseVelocity) noexcept;
    void resetVoice (Voice&) noexcept;
    Voice* freeVoice() noexcept;
    Voice* findVoice (int channel, int note) noexcept;
    Voice* latestVoiceOn (int channel) noexcept;
    void postPlain (int note, int velocity, double start, double length) noexcept;
    void continueAfterWrap (double wrapEnd, double restart) noexcept;
    void stopAll (double lastBeat) noexcept;
    void handleMessage (const juce::MidiMessageMetadata&, const BlockContext&, double position, bool active) noexcept;
    void captureController (const juce::MidiMessage&, double position) noexcept;
    void copyWatchList() noexcept;
    void traceLine (const char* format, ...) noexcept;

    processor::ProcessorRings& rings;
    RecordedNoteHandoff handoff;
    TraceSink* trace = nullptr;

    std::atomic<bool> recording { false };
    std::atomic<bool> recordExpression { true };
    std::atomic<bool> recordHighResolution { false };
    std::atomic<bool> recordNotes { true };
    std::atomic<bool> recordPitch { true }, recordPressure { true }, recordSlide { true }, recordPan { false };
    std::atomic<int> recordOffsetMs { 0 };

    std::array<Voice, numVoices> voices {};
    std::array<PlainSlot, 128> plainSlots {};
    std::array<HeldKey, 128> heldKeys {};
    std::array<int, 16> lastChannelWheel {};
    double masterBend = 0.0;
    double lastRecordBeat = -1.0;
    bool wasRecording = false;
    bool wasArmed = false;
    std::uint64_t startCounter = 0;

    std::mutex watchMutex; // the audio thread only try-locks it
    std::vector<WatchEntry> pendingWatchList;
    std::array<WatchEntry, maxWatchEntries> watchList {};
    int numWatched = 0;

    std::atomic<int> noteOnsSeen { 0 }, noteOffsSeen { 0 }, notesStarted { 0 }, plainFinished { 0 };
    std::atomic<int> lastStartedKey { 0 }, recordedBlocks { 0 };
    std::atomic<int> notesClosed { 0 }, recordStarts { 0 }, recordStartKey { -1 };
};
} // namespace glimmerkey::processor
