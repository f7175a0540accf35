#pragma once

#include "voice/analysis/TrackerFrame.h"
#include "voice/engine/PercussiveTriggerEvent.h"
#include "voice/common/PublishedRecord.h"
#include "voice/engine/TriggerSlot.h"
#include "voice/engine/VoiceEngineSettings.h"
#include "voice/engine/VoiceMidiSender.h"

#include <array>
#include <atomic>

namespace glimmerkey::voice
{
/** Fires drum-pad notes on channel 16 from short percussive mouth sounds: each sound event opens a
    window, its spectral shape is frozen over the first frames and compared with up to eight taught
    slots, and the best clear match fires its note. Runs inside the voice engine on the analysis
    thread; publishes its decisions and teaching captures for the panel. */
class TriggerDetector
{
public:
    static constexpr int maxSlots = 8;

    /** Decision codes, as the scoreboard shows them. */
    enum Code
    {
        noSlot = 0, fire, belowFloor, ambiguous, tooQuiet, pitched, brightnessOut, guarded, tiltOut, decayed, heldBack
    };

    struct Decision
    {
        float bestSimilarity = 0.0f, similarityFloor = 0.0f, peakDb = -30.0f, levelDb = 0.0f, highestConfidence = 0.0f;
        int code = 0;
        float meanBrightness = 0.5f, tilt = 0.0f;
        int bestSlot = -1;
        float brightLow = 0.0f, brightHigh = 1.0f, tiltLow = 0.0f, tiltHigh = 0.0f;
    };
    struct Features
    {
        std::array<float, 16> means {}, deltas {};
        float meanBrightness = 0.5f;
        float peakDb = -30.0f;
    };
    struct Capture
    {
        std::array<float, 16> means {}, deltas {};
        float windowPeak = 0.0f, peakAtFreeze = 0.0f, meanBrightness = 0.5f;
    };
    struct Hit
    {
        double beat = 0.0;
        int note = 0;
        int velocity = 0;
    };

    TriggerDetector (const VoiceEngineSettings& settings, const VoiceMidiSender& midi, const double& hopMs);

    /** Message thread: replaces the slots (out-of-range values are clamped). The table is
        published under a sequence counter; the detector takes a whole new table at the start of
        a frame, so a detection never sees parts of two tables however often they change. */
    void loadSlots (const std::array<TriggerSlot, maxSlots>& slots, int count);
    /** Message thread: arms the guard-interval measurement. */
    void armGuardMeasurement() noexcept;

    /** One frame (only while triggers are active or being taught). */
    void detect (const TrackerFrame& frame) noexcept;
    /** Fires one slot. */
    void fireTrigger (int slot) noexcept;
    /** Every frame: per-slot guards, and the note-off of a trigger note whose time is up. */
    void tick() noexcept;
    /** The engine's reset: a sounding trigger note ends, the window and the hold-off clear. */
    void reset() noexcept;

    /** Frames during which no sung note may start. */
    int voiceHoldOff() const noexcept { return holdOff; }
    void consumeHoldOff() noexcept
    {
        if (holdOff > 0)
            --holdOff;
    }
    int triggerNote() const noexcept { return soundingNote; }

    PublishedRecord<Decision> decision;
    PublishedRecord<Features> features;
    PublishedRecord<Capture> capture;
    std::atomic<float> lastBestSimilarity { 0.0f };
    std::atomic<int> hitCounter { 0 }, lastFiredSlot { -1 };
    /** The last unmuted hit, which plays its pad's sample. */
    PercussiveTriggerEvent lastHit;
    std::atomic<int> hitLogCount { 0 };
    std::array<PublishedRecord<Hit>, 256> hitLog;
    std::atomic<bool> guardArmed { false };
    std::atomic<int> guardCounter { -1 };
    std::atomic<float> guardResultMs { -1.0f };

private:
    struct SlotTable
    {
        std::array<TriggerSlot, maxSlots> slots {};
        int count = 0;
    };

    /** The table the detector decides with: taken anew when one was published since, except in
        the middle of a detection. */
    const TriggerSlot* activeSlots (int& count) noexcept;
    void takePublishedSlots() noexcept;
    float threshold (const TriggerSlot* slots, int count) const noexcept;
    void decide (const TrackerFrame& frame, const std::array<float, 16>& v, const TriggerSlot* slots, int count, bool died) noexcept;

    const VoiceEngineSettings& settings;
    const VoiceMidiSender& midi;
    const double& hopMs;

    PublishedRecord<SlotTable> publishedSlots;
    /** The analysis thread's own copies: the one in use and a spare that a torn read may spoil. */
    std::array<SlotTable, 2> slotCopies {};
    int slotsInUse = 0;
    uint32_t slotsVersion = publishedSlots.version();
    bool detecting = false;

    bool windowOpen = false;
    int phase = -1;
    int framesSinceOnset = 0;
    float windowPeak = 0.0f;
    int quietCount = 0;
    std::array<float, 16> onsetVector {}, sum {};
    int vectorCount = 0;
    float brightSum = 0.0f;
    int brightCount = 0;
    float highestConfidence = 0.0f;
    std::array<float, 16> frozenMeans {}, frozenDeltas {};
    bool frozen = false;
    float peakAtFreeze = 0.0f, frozenBrightness = 0.5f;
    int lockout = 0;
    std::array<int, maxSlots> guards {};
    int soundingNote = -1;
    int noteCountdown = 0;
    int holdOff = 0;
};
} // namespace glimmerkey::voice
