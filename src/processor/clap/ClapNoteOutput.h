#pragma once

#include "processor/clap/ClapEventTypes.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

/** The processor's MIDI output settings that decide how pitch bends map to note tuning. */
struct ClapBlockSettings
{
    double mpeBendRange = 48.0;     // semitones on MPE member channels
    double managerBendRange = 2.0;  // semitones on the MPE manager channel (channel 1)
    double monoBendRange = 12.0;    // semitones in the one-channel pitch-wheel mode
    int outputMode = 0;             // 0 MPE, 1 pitch wheel, others multi-channel
    bool multiChannel = false;
};

/** Turns a block's MIDI into CLAP output events: plain CLAP MIDI events, or (when expression
    output is on) CLAP notes with their own ids and tuning, pressure, brightness and pan
    expressions derived from each channel's pitch bend, pressure, CC74 and CC10.
    addOutboundEvents runs on the audio thread and never allocates. */
class ClapNoteOutput
{
public:
    static constexpr int numChannels = 16;
    static constexpr int maxNotesPerChannel = 16;

    ClapNoteOutput();

    /** Whether the next blocks go out as CLAP notes with expressions (any thread); true when
        this switched the form. */
    bool setExpressionOutput (bool on) noexcept { return expressionOutput.exchange (on) != on; }
    bool isExpressionOutputOn() const noexcept { return expressionOutput.load(); }

    /** Which form the converter used for the last block. */
    bool isExpressionModeActive() const noexcept { return expressionModeActive.load (std::memory_order_relaxed); }
    /** Notes sent as CLAP notes with expressions since the processor was made (the preferences
        row tells the user it works). Any thread. */
    int expressionNotesSent() const noexcept { return notesSent.load (std::memory_order_relaxed); }

    /** Ends every tracked note at the next block (prepare and release call this; any thread). */
    void requestReset() noexcept { resetRequested.store (true); }

    /** Writes the block's MIDI into the host's output queue. Event times are shifted by
        sampleOffset and never negative. */
    void addOutboundEvents (const clapabi::OutputEvents* queue, const juce::MidiBuffer& midi,
                            int sampleOffset, const ClapBlockSettings& settings) noexcept;

private:
    struct TrackedNote
    {
        int32_t noteId = 0;
        int16_t key = 0;
    };

    struct ChannelState
    {
        double bend = 0.0, pressure = 0.0, brightness = 0.5, pan = 0.5;
        bool pressureSet = false, brightnessSet = false, panSet = false;
        std::array<TrackedNote, maxNotesPerChannel> notes {};
        int count = 0;

        void resetControllers() noexcept;
        void remove (int index) noexcept;
    };

    // Per-call context: the queue, the settings and the time base of the current block.
    struct Block
    {
        const clapabi::OutputEvents* queue;
        const ClapBlockSettings& settings;
        bool mpeMode() const noexcept { return settings.outputMode == 0 && ! settings.multiChannel; }
        bool isMember (int channel) const noexcept { return ! mpeMode() || channel != 0; }
    };

    void convertExpressionForm (const Block&, const juce::MidiMessage&, uint32_t time) noexcept;
    void handleNoteOn (const Block&, int channel, int key, int velocity, uint32_t time) noexcept;
    void handlePitchBend (const Block&, int channel, int value, uint32_t time) noexcept;
    void handleController (const Block&, const juce::MidiMessage&, int channel, uint32_t time) noexcept;

    void endNote (const Block&, int channel, int index, double velocity, uint32_t time) noexcept;
    void endChannelNotes (const Block&, int channel, uint32_t time) noexcept;
    void endAllNotes (const Block&, uint32_t time) noexcept;
    void sendTuningForChannel (const Block&, int channel, double semitones, uint32_t time) noexcept;
    void sendForChannel (const Block&, int channel, int32_t expressionId, double value, uint32_t time) noexcept;

    static void pushMidi (const Block&, const uint8_t* data, int size, uint32_t time) noexcept;
    static void pushNote (const Block&, uint16_t type, const TrackedNote&, int channel, double velocity, uint32_t time) noexcept;
    static void pushExpression (const Block&, int32_t expressionId, const TrackedNote&, int channel, double value, uint32_t time) noexcept;

    int32_t takeNoteId() noexcept;

    std::atomic<bool> expressionOutput { false };
    std::atomic<bool> expressionModeActive { false };
    std::atomic<bool> resetRequested { false };
    std::atomic<int> notesSent { 0 };
    std::array<ChannelState, numChannels> channels {};
    int32_t nextNoteId = 0;
};
